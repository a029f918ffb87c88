/*
 * Carries the behaviour that rectangle, ellipse and polygon share. Setup chooses the fixing and
 * creates empty loops, BuildLoops fills them from the 2-D outline, and Place has the subclass
 * refresh its meshes through Update before it anchors the attachment on the carrier. A result of 0
 * from Place travels back through Rebuild to the editing methods, which then restore the former
 * shape. CreateParts finally moves the display polygons out of m_shapes into named groups. Setup
 * must run before BuildLoops, which writes to loop 0 without checking that it exists.
 */
#include "model/elements/structure/holes/Hol.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "core/geometry/primitives/Tolerance.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/attach/AttachHolder.h"
#include "core/scene/attach/Container.h"
#include "core/scene/mesh/PgnMesh.h"
#include "core/scene/render/context/RenderContext.h"
#include "model/context/ModelContext.h"
#include "model/elements/faces/panels/WalPnl.h"
#include "model/elements/reference/planes/Pln.h"

namespace {

constexpr char kHolName[] = "加工面";
constexpr char kHolNameFormat[] = "加工面-%d";
constexpr char kRectGroupName[] = "矩形";
constexpr char kEllipseGroupName[] = "楕円";
constexpr char kPolygonGroupName[] = "多角形";
constexpr double kQuarterTurn = 1.5707963267948966;
constexpr float kOutlineWidth = 2.0f;
constexpr float kPlainWidth = 1.0f;

// The two frame corners' vertices of a quad face carry its normal.
constexpr int kQuadCorners = 4;

const char* GroupName(int32_t shapeKind) {
  switch (shapeKind) {
    case CHol::kShapeRect:
      return kRectGroupName;
    case CHol::kShapeEllipse:
      return kEllipseGroupName;
    default:
      return kPolygonGroupName;
  }
}

// Both panel types get the quarter-turned frame, though Setup gives a second loop to kTypeWalPnl
// alone.
bool IsWallSide(const CContainer* carrier) {
  return carrier != nullptr && (carrier->m_type == kTypeWalPnl || carrier->m_type == kTypeClmPnl);
}

}  // namespace

CHol::CHol(int32_t shapeKind, CContainer* carrier) : m_shapeKind(shapeKind) {
  m_category = kCategoryHol;
  GetTreeInfo()->SetName(kHolName);
  if (CModelContext* doc = CurrentModelContext()) {
    // The settings must be copied before Setup, which reads their kind. Without a current context
    // the built-in defaults of CHolDef stay: a penetration of depth 100.
    m_def = doc->GetHoleDefaults();
    m_pDoc = doc;
  }
  SetAlive(true);
  Setup(carrier);
}

void CHol::Setup(CContainer* carrier) {
  // The three shape kinds share this type code; m_shapeKind tells them apart.
  m_type = kTypePlyHol;
  SetAlive(true);
  m_pCarrier = carrier;
  if (carrier != nullptr) {
    if (IsWallSide(carrier)) {
      m_carrierKind = kCarrierWall;
    } else if (carrier->m_type == kTypeBemPnl || carrier->m_type == kTypeFlrPnl || carrier->m_type == kTypeCelPnl) {
      m_carrierKind = kCarrierFloor;
    }
  }
  // The loops made below are empty, so a Rebuild has to follow before the shape has an outline
  // again.
  m_attachLoops.clear();
  m_holeOutlines.DeleteAll();
  int loops = 1;
  m_through = 0;
  switch (m_def.m_kind) {
    case CHolDef::kRecess:
      m_fixing = kFixEmbedded;
      break;
    case CHolDef::kProtrude:
      m_fixing = kFixHoleCut;
      break;
    case CHolDef::kPenetrate:
      // On other carriers a penetration is fixed like a recess and has one loop.
      if (carrier != nullptr && carrier->m_type == kTypeWalPnl) {
        m_through = 1;
        m_fixing = kFixThroughWall;
        loops = 2;
      } else {
        m_fixing = kFixEmbedded;
      }
      break;
    default:
      break;
  }
  // One slot per loop: CCirHol::Update stores the fill mesh of loop i in slot i.
  m_holeOutlines.Reset(loops);
  for (int i = 0; i < loops; ++i) m_attachLoops.push_back(std::make_unique<CLoop3D>());
}

int CHol::GetAttachKind() {
  switch (m_def.m_kind) {
    case CHolDef::kRecess:
      return kAttachRecess;
    case CHolDef::kProtrude:
      return kAttachProtrude;
    case CHolDef::kPenetrate:
      return kAttachPenetrate;
    default:
      return 0;
  }
}

CMaterial* CHol::GetProcessingMaterial() const { return DefaultMaterialOf(m_pDoc, CModelContext::kMtlDrawing); }

CMatrix3D CHol::GetLocalFrame() const {
  CMatrix3D frame;
  // The quarter turn about x takes (300, 200, 0) to (300, 0, 200).
  if (m_carrierKind == kCarrierWall) frame.RotateX(kQuarterTurn);
  return frame;
}

CMatrix3D CHol::GetCarrierMatrix() const {
  const CPln* plane = m_pCarrier != nullptr ? m_pCarrier->GetPlane(0) : nullptr;
  return plane != nullptr ? plane->m_matrix : CMatrix3D();
}

std::unique_ptr<CPolygon> CHol::NewShape() const {
  auto shape = std::make_unique<CPolygon>();
  shape->m_pOwner = const_cast<CHol*>(this);
  shape->m_pMaterial = GetProcessingMaterial();
  return shape;
}

double CHol::GetOffset(double minimum) const {
  const double depth = m_def.m_depth;
  switch (m_def.m_kind) {
    case CHolDef::kRecess:
      return -depth;
    case CHolDef::kProtrude:
      return depth;
    default:
      // With a minimum of 1, a penetration of depth 0 gives -1 and one of depth 100 gives -100, so
      // its frame never collapses to nothing.
      return depth < kTolerance ? -minimum : -depth;
  }
}

CVector2D CHol::BuildLoops(const std::vector<CVector2D>& outline, std::vector<uint8_t>* endFlags) {
  // This is the plane's normal (0, 0, 1) as GetLocalFrame turns it: on a wall it becomes (0, -1,
  // 0).
  m_direction = m_carrierKind == kCarrierWall ? CVector3D(0.0, -1.0, 0.0) : CVector3D(0.0, 0.0, 1.0);
  const CMatrix3D frame = GetLocalFrame();
  CLoop2D plan;
  plan.points = outline;
  // Subtracting the centre puts the loops around the part's origin; Place uses the returned centre
  // to set the attachment where the outline was drawn.
  const CVector2D c = plan.GetCenter();
  const size_t n = outline.size();
  // The outline counter-clockwise: a clockwise one is walked backwards.
  std::vector<size_t> order(n);
  // For four clockwise points the order becomes 3, 2, 1, 0.
  const bool backwards = plan.IsClockwise();
  for (size_t i = 0; i < n; ++i) order[i] = backwards ? n - 1 - i : i;

  CLoop3D& front = *m_attachLoops[0];
  front.points.clear();
  for (size_t i : order) front.points.push_back(frame.Transform(CVector3D(outline[i] - c)));
  front.CalcNormal();

  // m_def is public and can change after Setup, so the kind, the fixing and the loop count are all
  // tested before loop 1 is touched.
  if (m_fixing != kFixThroughWall || m_def.m_kind != CHolDef::kPenetrate || m_attachLoops.size() < 2) return c;
  const bool fit = endFlags != nullptr && m_def.m_fitToBack != 0;
  if (endFlags != nullptr) {
    endFlags->clear();
    // An empty vector tells BuildFrames to keep the frame of each edge, so flags exist only when
    // fitting and edge removal are both on.
    if (fit && m_def.m_removeEdges != 0) endFlags->assign(n, 0);
  }
  auto* panel = dynamic_cast<CWalPnl*>(m_pCarrier);
  CLoop3D& back = *m_attachLoops[1];
  back.points.clear();
  // Walking the order from its end makes loop 1 run against loop 0. The flag goes to index k, the
  // point's place in loop 0, because BuildFrames looks flags up by that index.
  for (size_t k = n; k-- > 0;) {
    const size_t i = order[k];
    // A copy: fitting shifts the back loop only, and the outline stays as drawn.
    CVector2D p = outline[i];
    if (fit && panel != nullptr) {
      const int moved = panel->AlignToPanelEdge(p.x);
      if (endFlags != nullptr && !endFlags->empty()) (*endFlags)[k] = static_cast<uint8_t>(moved);
    }
    back.points.push_back(frame.Transform(CVector3D(p - c)));
  }
  back.CalcNormal();
  return c;
}

void CHol::BuildFrames(const std::vector<uint8_t>& endFlags) {
  // Clearing comes before the count test, so an outline that falls below three points also loses
  // its old meshes.
  m_shapes.DeleteAll();
  const CLoop3D& front = *m_attachLoops[0];
  const int n = front.GetSize();
  if (n < 3) return;
  const bool closed = m_def.m_kind == CHolDef::kRecess || m_def.m_kind == CHolDef::kProtrude;
  if (closed) {
    const double plate = m_def.m_kind == CHolDef::kRecess ? -m_def.m_depth : m_def.m_depth;
    if (std::unique_ptr<CPolygon> mesh = CreateLopMesh(&front, front.normal * plate, 1)) {
      mesh->m_pOwner = this;
      mesh->m_pMaterial = GetProcessingMaterial();
      m_shapes.Add(std::move(mesh));
    }
  }
  double d = GetOffset(1.0);
  CLoop3D far = front;
  // Frames join points of equal index, so loop 1, which runs the other way, is taken through a
  // turned copy. The offset changes sign too: depth 100 gives -100 from GetOffset and +100 here.
  if (m_through != 0 && m_attachLoops.size() > 1) {
    far = CLoop3D(*m_attachLoops[1], true);
    d = -d;
  }
  if (m_def.m_kind != CHolDef::kPenetrate && std::fabs(d) < kTolerance) return;
  if (far.GetSize() != n) return;
  std::vector<CVector3D> ring;
  for (const CVector3D& p : far.points) ring.push_back(p + far.normal * d);
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    const size_t si = static_cast<size_t>(i);
    const size_t sj = static_cast<size_t>(j);
    // An edge loses its frame when both ends were moved and share the same x. With both ends at x
    // = 200 and flagged it is skipped; an edge from x = -200 to 200 keeps its quad.
    if (!endFlags.empty() && std::fabs(ring[si].x - ring[sj].x) < kTolerance && endFlags[si] != 0 &&
        endFlags[sj] != 0) {
      continue;
    }
    CLoop3D quad;
    // The corners go along the surface edge and back along the offset edge. Each quad has its own
    // four vertices, so neighbouring frames do not share normals and the corners look sharp.
    quad.points = {front.points[si], front.points[sj], ring[sj], ring[si]};
    quad.CalcNormal();
    std::unique_ptr<CPolygon> shape = NewShape();
    shape->AllocVertex(kQuadCorners, CPolygon::kPositions | CPolygon::kVertexNormals);
    shape->AllocIndex(kQuadCorners);
    shape->AllocFace(1);
    for (int k = 0; k < kQuadCorners; ++k) {
      shape->m_positions[static_cast<size_t>(k)] = CVector3F(quad.points[static_cast<size_t>(k)]);
      shape->m_normals[static_cast<size_t>(k)] = CVector3F(quad.normal);
      shape->m_indices[static_cast<size_t>(k)] = k;
    }
    shape->m_corners[0] = kQuadCorners;
    m_shapes.Add(std::move(shape));
  }
}

int CHol::Place(CAttach* attach, int flag, const CVector2D& centre) {
  // The meshes and box are refreshed before the attachment is looked at, so a shape without one
  // still displays and counts as a success.
  Update(1);
  UpdateBox();
  m_dirty = 0;
  UpdateStretchBox();
  if (attach == nullptr || m_pCarrier == nullptr) return 1;
  const CLoop3D* outline = m_pCarrier->GetOutline();
  if (outline == nullptr) return 0;
  if (GetFootprint() == nullptr) {
    // Too few points to cut anything: the attachment keeps no links, and the
    // carrier loses a cut it had.
    attach->ClearLinks();
    if (CAttachHolder* holder = attach->GetCarrierHolder()) {
      const auto& listed = holder->GetAttaches();
      // The search keeps repeated calls from listing the attachment twice.
      if (std::find(listed.begin(), listed.end(), attach) == listed.end()) holder->Add(attach);
    }
    m_pCarrier->Update(1);
    attach->SetAlive(true);
    return 1;
  }
  CVector3D point = GetCarrierMatrix().Transform(CVector3D(centre));
  // Side panels keep the position along their segment, other surfaces in
  // their plane.
  const CVector2D onPanel = m_pCarrier->ToPanel2D(point);
  attach->m_offset = dynamic_cast<const CLinPnl*>(m_pCarrier) != nullptr ? onPanel : centre;
  // Stored before GetLinkOffset gets a pointer to the point and may shift it; the placement below
  // uses the point as that call leaves it.
  attach->m_position = point;
  CVector3D normal = outline->normal;
  GetLinkOffset(&point, &normal);
  attach->Place(outline->normal, point, m_pCarrier->m_type == kTypeBemPnl ? &outline->points : nullptr);
  SetupAttach(attach, flag);
  const int valid = attach->CheckLinks();
  // A refused attachment is switched off here. When the caller restores the old shape and
  // rebuilds, this same line revives it if its links hold again.
  attach->SetAlive(valid != 0);
  if (valid == 0) return 0;
  attach->UpdatePanels(1);
  return 1;
}

void CHol::Draw(CRC* rc) {
  if (!IsAlive()) return;
  // The part's drawing lets go of the attachment it is drawn for; the outline
  // still needs its placement.
  const CAttach* drawnFor = GetAttach();
  CParts::Draw(rc);
  if (m_drawing == 0) return;
  const int mode = rc->SetDrawMode(0);
  glColor3f(1.0f, 1.0f, 1.0f);
  glLineWidth(kOutlineWidth);
  DrawShapeOutline(rc, drawnFor);
  glLineWidth(kPlainWidth);
  rc->SetDrawMode(mode);
}

void CHol::DrawShapeOutline(CRC* rc, const CAttach* /*drawnFor*/) {
  if (!m_attachLoops.empty()) m_attachLoops[0]->DrawOutline(rc);
}

int CHol::SetCorners(CLine2D& current, CAttach* attach, const CLine2D& corners) {
  const CVector2D side = corners.GetVector();
  // The sides are tested one by one: (0,0) to (500,0) has length but no height, and is refused.
  if (corners.IsEqual(current) || std::fabs(side.x) < kTolerance || std::fabs(side.y) < kTolerance) return 0;
  const CLine2D old = current;
  current = corners;
  if (Rebuild(attach, 0) != 0) return 1;
  current = old;
  // The failed attempt has already overwritten the loops, meshes and attachment, so restoring the
  // corners alone would not be enough.
  Rebuild(attach, 0);
  return 0;
}

void CHol::CreateParts() {
  auto top = std::make_unique<CShapeGrp>();
  top->SetParent(this);
  top->GetTreeInfo()->SetName(GroupName(m_shapeKind));
  CShapeGrp* group = m_groups.Add(std::move(top));
  const bool closed = m_def.m_kind == CHolDef::kRecess || m_def.m_kind == CHolDef::kProtrude;
  // m_shapes is empty from here on; the groups own the polygons. The naming below relies on the
  // plate having been added first.
  std::vector<std::unique_ptr<CPolygon>> shapes = m_shapes.TakeAll();
  for (size_t i = 0; i < shapes.size(); ++i) {
    std::unique_ptr<CPolygon>& shape = shapes[i];
    if (shape == nullptr) continue;
    // The part's own copy of the material; an equal one it has is reused.
    int added = 0;
    if (shape->m_pMaterial != nullptr) shape->m_pMaterial = m_materials.Add(shape->m_pMaterial, &added);
    shape->m_attr.SetMark(1);
    auto child = std::make_unique<CShapeGrp>();
    child->SetParent(group);
    child->GetTreeInfo()->SetName(closed && i == 0 ? kPlateName : kFrameName);
    // Ownership passes from the shape to its group, set while the polygon pointer is still valid,
    // before the move.
    shape->m_pOwner = child.get();
    child->m_polygons.Add(std::move(shape));
    group->m_children.Add(std::move(child));
  }
  CountPolygon(1);
  UpdateBox();
  if (closed) m_placeFlags |= kPlaceNoSkyLight;
}

void CHol::SetDefName() {
  if (m_pDoc == nullptr) return;
  // The counter is raised first: at 4 it becomes 5 and the name ends in -5. In UTF-8 the longest
  // name takes 22 bytes with its terminator, within the buffer.
  const int32_t number = ++m_pDoc->GetNameCounter(CModelContext::kCountHole);
  char name[32];
  std::snprintf(name, sizeof(name), kHolNameFormat, number);
  GetTreeInfo()->SetName(name);
}
