/*
 * Turns pointer drags on a projection's handles into undoable changes of its matrix or its size.
 * Each Make function builds the command first, so that the constructor records the old state, then
 * changes the projection itself and calls TakeNew to record the result and refresh the layers. The
 * change is therefore already in place when the caller receives the command. Undo and Redo pass
 * the recorded old or new values to Apply, which writes back either the size or the matrix,
 * depending on the command's kind.
 */
#include "edit/prj/PrjDragCmd.h"

#include <cmath>
#include <numbers>

#include "core/geometry/primitives/Line.h"
#include "core/geometry/primitives/SnapGrid.h"
#include "core/geometry/primitives/Tolerance.h"
#include "core/scene/faces/FaceAry.h"
#include "core/scene/faces/VtxAry.h"
#include "core/scene/layers/MultiTxt.h"
#include "core/scene/layers/MultiTxtAry.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/projection/PrjPlane.h"
#include "core/scene/projection/Projection.h"
#include "core/scene/render/camera/Camera.h"
#include "core/scene/render/pick/PickContext.h"
#include "edit/doc/EditMng.h"
#include "edit/tool/ToolPick.h"

namespace {

constexpr double kPrjTurnStep = 5.0 * std::numbers::pi / 180.0;
constexpr int kRingZ = 1;
constexpr int kRingX = 2;
constexpr int kRingY = 3;
constexpr int kSidesPerProjection = 4;

// Axis numbers count from 1, so 1, 2 and 3 are matrix axes 0, 1 and 2. Another number gives a
// default vector, which MakeTurn then rejects by its length.
CVector3D UnitAxis(const CMatrix3D& m, int number) {
  return number >= 1 && number <= 3 ? m.GetAxis(number - 1).GetUnit() : CVector3D();
}

CPrjPlane* PlaneOf(CProjection* prj) {
  return prj->GetKind() == kPrjKindPlane ? static_cast<CPrjPlane*>(prj) : nullptr;
}

double DepthOf(CProjection* prj) {
  const CPrjPlane* plane = PlaneOf(prj);
  return plane != nullptr ? plane->m_depth : 0.0;
}

}  // namespace

CPrjDragCmd::CPrjDragCmd(Kind kind, CEditMng* doc, CProjection* prj)
    : m_kind(kind), m_prj(prj), m_oldMatrix(prj->GetMatrix()), m_newMatrix(prj->GetMatrix()) {
  prj->GetParams(m_oldWidth, m_oldHeight);
  m_newWidth = m_oldWidth;
  m_newHeight = m_oldHeight;
  m_oldDepth = DepthOf(prj);
  m_newDepth = m_oldDepth;
  std::vector<CPolygon*> shapes;
  if (doc->GetParts() != nullptr) doc->GetParts()->GetAllShapes(&shapes);
  for (CPolygon* shape : shapes) {
    if (shape != nullptr && shape->GetLayers() != nullptr && shape->GetLayers()->UsesProjection(prj)) {
      m_pgns.push_back(shape);
    }
  }
}

CVector3D CPrjDragCmd::RingNormal(const CMatrix3D& m, int ring) {
  switch (ring) {
    case kRingZ:
      return m.GetAxis(2).GetUnit();
    case kRingX:
      return m.GetAxis(0).GetUnit();
    case kRingY:
      return m.GetAxis(1).GetUnit();
    default:
      return {};
  }
}

// Reads the values back from the projection instead of keeping the requested ones, so that redo
// restores what the setters really stored.
void CPrjDragCmd::TakeNew() {
  m_newMatrix = m_prj->GetMatrix();
  m_prj->GetParams(m_newWidth, m_newHeight);
  m_newDepth = DepthOf(m_prj);
  UpdateLayers();
}

void CPrjDragCmd::UpdateLayers() {
  for (CPolygon* shape : m_pgns) {
    CMultiTxtAry* layers = shape->GetLayers();
    CMultiTxt* layer = layers != nullptr ? layers->Find(m_prj, 1) : nullptr;
    if (layer == nullptr) continue;
    const CVtxAry vertices(*shape);
    const CFaceAry faces(*shape);
    layer->Update(&vertices, &faces);
  }
}

// Only the values that belong to the command's kind are compared, so a drag that ends where it
// began counts as no change.
bool CPrjDragCmd::Changes() const {
  if (m_kind == kSize) {
    return std::fabs(m_newWidth - m_oldWidth) >= kTolerance || std::fabs(m_newHeight - m_oldHeight) >= kTolerance;
  }
  return !m_oldMatrix.IsEqual(m_newMatrix);
}

std::unique_ptr<CPrjDragCmd> CPrjDragCmd::MakeMove(CEditMng* doc, CProjection* prj, int handle, const CVector3D& start,
                                                   const CVector3D& point) {
  auto cmd = std::make_unique<CPrjDragCmd>(kPlacement, doc, prj);
  CMatrix3D m = prj->GetMatrix();
  CVector3D way = point - start;
  if ((handle & edt::kPrjHandleAxis) != 0) {
    const CVector3D u = UnitAxis(m, handle & edt::kPrjHandleNumber);
    // Keeps only the part of the way along the axis: with u = (1, 0, 0), a way of (3, 4, 0)
    // becomes (3, 0, 0).
    way = u * way.Dot(u);
  }
  m.SetOrigin(m.GetOrigin() + way);
  prj->SetMatrix(m);
  cmd->TakeNew();
  return cmd;
}

std::unique_ptr<CPrjDragCmd> CPrjDragCmd::MakeSurfaceMove(CEditMng* doc, CProjection* prj, const CVector3D& point,
                                                          const CVector3D& normal) {
  auto cmd = std::make_unique<CPrjDragCmd>(kPlacement, doc, prj);
  // The new placement starts from a fresh matrix, so the old turn about the normal is not carried
  // over. If no Z axis can be made from the normal, the projection stays as it was.
  CMatrix3D m;
  if (m.SetZAxis(normal.GetUnit()) == 0) return nullptr;
  m.SetOrigin(point);
  prj->SetMatrix(m);
  cmd->TakeNew();
  return cmd;
}

std::unique_ptr<CPrjDragCmd> CPrjDragCmd::MakeTurn(CEditMng* doc, CProjection* prj, int handle,
                                                   const CVector3D& point) {
  const CMatrix3D& m = prj->GetMatrix();
  const int number = handle & edt::kPrjHandleNumber;
  // One number picks both the ring's normal and its reference axis: 1 gives Z and X, 2 gives X and
  // Y, 3 gives Y and Z. The two are thus different axes of the matrix.
  const CVector3D normal = RingNormal(m, number);
  const CVector3D u = UnitAxis(m, number);
  const CVector3D c = point - m.GetOrigin();
  if (normal.Length() < kTolerance || u.Length() < kTolerance || c.Length() < kTolerance) return nullptr;
  double angle = edt::SignedAngle(u, c, normal);
  CSnapGrid(kPrjTurnStep).Snap(angle);
  auto cmd = std::make_unique<CPrjDragCmd>(kPlacement, doc, prj);
  // `m` refers to the projection's own matrix, so the command must have copied the old one before
  // this call. The turn is about the origin, which leaves the position unchanged.
  prj->SetMatrix(m * edt::TurnAbout(m.GetOrigin(), normal, angle));
  cmd->TakeNew();
  doc->UpdateStatus();
  return cmd;
}

std::unique_ptr<CPrjDragCmd> CPrjDragCmd::MakeResize(CEditMng* doc, CProjection* prj, int handle, const CPC& pc) {
  if (pc.camera == nullptr) return nullptr;
  double width = 0.0;
  double height = 0.0;
  prj->GetParams(width, height);
  // The cross product of the camera's first two axes is the normal of the drag plane, which passes
  // through the point where the side was picked.
  const CVector3D across = pc.camera->GetAxis(0).Cross(pc.camera->GetAxis(1));
  CVector3D point;
  if (!edt::CutDragPlane(pc, pc.hitPoint, across, &point)) return nullptr;
  // The size grows on both sides of the centre, hence the factor 2: pulling a side out by 1.5 adds
  // 3 to the value.
  double d = 2.0 * (point - pc.hitPoint).Dot(pc.hitNormal);
  if (std::fabs(d) < kTolerance) return nullptr;
  // Sides repeat in groups of four, and odd k changes the first value: number 2 gives k = 1 and
  // the width, number 3 gives k = 2 and the height.
  const int k = ((handle & edt::kPrjHandleNumber) - 1) % kSidesPerProjection;
  const bool firstValue = k % 2 != 0;
  const uint8_t kind = prj->GetKind();
  if (kind == kPrjKindSphere || (firstValue && kind == kPrjKindCylinder)) {
    if (prj->m_size < kTolerance) return nullptr;
    // Here the value is not a length, so the way is scaled by the projection's size: with m_size
    // 10, a d of 4 becomes 4 * pi / 20, about 0.63.
    d = d * std::numbers::pi / (2.0 * prj->m_size);
  }
  auto cmd = std::make_unique<CPrjDragCmd>(kSize, doc, prj);
  if (prj->SetParams(firstValue ? width + d : width, firstValue ? height : height + d) == 0) return nullptr;
  cmd->TakeNew();
  doc->UpdateStatus();
  return cmd;
}

void CPrjDragCmd::Apply(CEditMng* doc, const CMatrix3D& matrix, double width, double height, double depth) {
  if (m_kind == kSize) {
    m_prj->SetParams(width, height);
    // The depth is written after SetParams, which would otherwise overwrite it with one that
    // follows the size.
    if (CPrjPlane* plane = PlaneOf(m_prj)) plane->m_depth = depth;
  } else {
    m_prj->SetMatrix(matrix);
  }
  UpdateLayers();
  if (IsDone()) doc->UpdateStatus();
}

int CPrjDragCmd::Undo(CEditMng* doc) {
  if (CEditCmd::Undo(doc) == 0) return 0;
  Apply(doc, m_oldMatrix, m_oldWidth, m_oldHeight, m_oldDepth);
  return 1;
}

int CPrjDragCmd::Redo(CEditMng* doc) {
  if (CEditCmd::Redo(doc) == 0) return 0;
  Apply(doc, m_newMatrix, m_newWidth, m_newHeight, m_newDepth);
  return 1;
}
