#include "model/tools/parts/PartOnPartTools.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "core/geometry/primitives/Line.h"
#include "core/geometry/primitives/Loop.h"
#include "core/geometry/primitives/Plane.h"
#include "core/geometry/primitives/SnapGrid.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/render/camera/Camera.h"
#include "core/scene/render/pick/PickContext.h"
#include "model/document/doc/ModelDoc.h"
#include "model/document/state/StatusText.h"
#include "model/document/undo/PendingRec.h"
#include "model/tools/common/PointerSteps.h"
#include "model/tools/common/ToolSteps.h"
#include "model/tools/common/ToolSupport.h"
#include "model/tools/parts/PartRecords.h"

namespace {

// A pixel of sideways pointer travel turns by 0.9 degrees, in 10-degree steps.
constexpr double kTurnPerPixel = 0.015707963267948967;
constexpr double kTurnStep = std::numbers::pi / 18.0;

// The placement's angle when the turn tool began.
double g_turnBegin = 0.0;

// The texts of the tools by the attached element's kind.
struct OnPartTexts {
  const char* part;
  const char* lamp;
};
constexpr OnPartTexts kMoveTexts = {"設置部品の移動", "設置光源の移動"};
constexpr OnPartTexts kTurnTexts = {"設置部品の回転", "設置光源の回転"};

// The heading by the attached element's kind, then its name; the undo and
// redo texts come from the records.
void OnPartStatus(CModelDoc* doc, const CAttach* attach, const OnPartTexts& texts, int kind) {
  const bool lamp = attach->m_pElm->m_type == kTypeLmp;
  if (kind == kToolTextEmpty) {
    SetToolText(doc, lamp ? texts.lamp : texts.part, kind);
    return;
  }
  SetToolText(doc, lamp ? texts.lamp : texts.part, kToolTextValues,
              FormatText("名前=%s ", attach->m_pElm->GetTreeInfo()->GetName().c_str()));
}

void MoveStatus(CModelDoc* doc, const CAttach* attach, int kind) { OnPartStatus(doc, attach, kMoveTexts, kind); }
void TurnStatus(CModelDoc* doc, const CAttach* attach, int kind) { OnPartStatus(doc, attach, kTurnTexts, kind); }

CAttach* SelectedOnPart(CModelDoc* doc) {
  auto* attach = static_cast<CAttach*>(doc->m_state.GetSelected(kTypePnlAtc));
  if (attach == nullptr || attach->m_pElm == nullptr || attach->GetCarrier() == nullptr) return nullptr;
  return attach->GetCarrier()->m_type == kTypePrt ? attach : nullptr;
}

// The placement in the model of the part that carries the placement: the
// first one that shows that part; identity when it stands nowhere.
CMatrix3D CarrierFrame(const CModelDoc* doc, const CAttach* attach) {
  std::vector<CAttach*> carriers;
  doc->CollectAttachmentsOfPart(static_cast<const CParts*>(attach->GetCarrier()), carriers);
  CMatrix3D frame;
  if (!carriers.empty()) frame = carriers.front()->m_placement;
  return frame;
}

// The outline's normal in the model.
CVector3D ModelNormal(const CAttach* attach, const CMatrix3D& frame) {
  CLoop3D outline;
  return attach->GetOutline(outline, &frame) != 0 ? outline.normal.GetUnit() : CVector3D::AxisZ;
}

// The plane the pointer drags the placement in, through the picked point:
// with Shift the outline's own plane, else the plane that holds the
// outline's normal and the camera axis that lies most across it.
CPlane3D DragPlane(const CPC* pc, const CVector3D& normal, bool shift) {
  if (shift) return {pc->hitPoint, normal};
  const CVector3D x = pc->camera->GetAxis(0);
  const CVector3D y = pc->camera->GetAxis(1);
  const CVector3D axis = std::fabs(x.Dot(normal)) < std::fabs(y.Dot(normal)) ? x : y;
  return {pc->hitPoint, axis.Cross(normal)};
}

std::unique_ptr<CPrtAtcMovRec> BuildOnPartMove(CModelDoc* doc, CAttach* attach, const CVector3D& point,
                                               const CVector3D& from) {
  CMatrix3D toPart;
  CarrierFrame(doc, attach).Inverse(toPart);
  auto rec = std::make_unique<CPrtAtcMovRec>();
  rec->m_pAttach = attach;
  rec->m_oldPoint = attach->GetPosition();
  rec->m_newPoint = rec->m_oldPoint + (point - from).Rotated(toPart);
  PlaceOnPart(attach, rec->m_newPoint);
  doc->UpdateActive(0);
  MoveStatus(doc, attach, kToolTextValues);
  return rec;
}

std::unique_ptr<CPrtAtcRotRec> BuildOnPartTurn(CModelDoc* doc, CAttach* attach) {
  const CModelGUI& gui = doc->m_gui;
  const double pixels = std::trunc(gui.m_pointerPos.x - gui.m_beginPos.x);
  double angle = pixels * kTurnPerPixel + g_turnBegin;
  CSnapGrid(kTurnStep).Snap(angle);
  auto rec = std::make_unique<CPrtAtcRotRec>();
  rec->m_pAttach = attach;
  rec->m_oldAngle = attach->m_angle;
  rec->m_newAngle = angle;
  attach->m_angle = angle;
  PlaceOnPart(attach, attach->GetPosition());
  doc->UpdateActive(0);
  TurnStatus(doc, attach, kToolTextValues);
  return rec;
}

// The end point of the turn tool: the outline normal's two angles and the
// placement's angle, in degrees.
void ShowTurn(CModelDoc* doc, const CAttach* attach, double angle) {
  double azimuth = 0.0;
  double elevation = 0.0;
  ModelNormal(attach, CarrierFrame(doc, attach)).GetAngles(azimuth, elevation);
  doc->m_state.m_end =
      COptVector3D(CVector3D(ToDegrees(azimuth), ToDegrees(elevation), ToDegrees(angle)), COptVector3D::kSet);
}

}  // namespace

int PartOnPartMoveTool(CModelDoc* doc, CPC* pc, int event) {
  CModelState& state = doc->m_state;
  CAttach* attach = SelectedOnPart(doc);
  if (attach == nullptr) return 0;
  // The point where the drag began on the part: every move is measured from it.
  COptVector3D& from = doc->m_gui.m_lastPoint;
  ToolSteps steps;
  steps.status = [doc, attach](int code) { MoveStatus(doc, attach, code); };
  steps.begin = [&] {
    BeginDrag(doc);
    from = COptVector3D(pc->hitPoint, COptVector3D::kSet);
    BeginTool(doc, pc, CPC::kPlaneOfSelection);
    doc->UpdateActive(0);
    // Shown again: UpdateActive put the placement's own text in its place.
    MoveStatus(doc, attach, kToolTextBegin);
    return 1;
  };
  steps.move = [&] {
    if (pc->camera == nullptr || !from.IsSet()) return 0;
    const CMatrix3D frame = CarrierFrame(doc, attach);
    CPC dragged = *pc;
    dragged.hitPoint = from.point;
    // The host asks for back faces first while Shift is held.
    const CPlane3D plane = DragPlane(&dragged, ModelNormal(attach, frame), pc->faceFlags == CPC::kBackFaces);
    CVector3D hit;
    if (plane.Intersect(pc->camera->ScreenToWorld(pc->point), hit) == CPlane3D::kNoHit) return 0;
    state.m_start = COptVector3D(hit, COptVector3D::kSet);
    if (SamePoint(state.m_start, from)) return 0;
    RebuildPending(doc, [&] { return BuildOnPartMove(doc, attach, hit, from.point); });
    return 1;
  };
  steps.typed = [&] {
    return RebuildTyped(doc, state.m_start.IsSet() && from.IsSet(),
                        [&] { return BuildOnPartMove(doc, attach, state.m_start.point, from.point); });
  };
  steps.commit = [doc] {
    doc->m_state.m_selectionChanged = 1;
    return CommitChanged<CPrtAtcMovRec>(doc, [](const CPrtAtcMovRec& rec) {
      return rec.m_newPoint.x != rec.m_oldPoint.x || rec.m_newPoint.y != rec.m_oldPoint.y ||
             rec.m_newPoint.z != rec.m_oldPoint.z;
    });
  };
  steps.cancel = [doc] { return CancelInput(doc); };
  steps.end = [doc] {
    CancelInput(doc);
    doc->m_state.m_selectionChanged = 1;
    return 1;
  };
  return RunToolSteps(doc, event, steps);
}

int PartOnPartTurnTool(CModelDoc* doc, CPC* /*pc*/, int event) {
  CModelState& state = doc->m_state;
  CAttach* attach = SelectedOnPart(doc);
  if (attach == nullptr) return 0;
  ToolSteps steps;
  steps.status = [doc, attach](int code) { TurnStatus(doc, attach, code); };
  steps.begin = [&] {
    g_turnBegin = attach->m_angle;
    BeginDrag(doc);
    state.m_cursor = kNoPoint;
    CancelPendingRec(doc);
    doc->UpdateActive(0);
    ShowTurn(doc, attach, attach->m_angle);
    // Shown again: UpdateActive put the placement's own text in its place.
    TurnStatus(doc, attach, kToolTextBegin);
    return 0;
  };
  // The turn follows the pointer's horizontal distance from where it began.
  steps.move = [&] {
    RebuildPending(doc, [&] { return BuildOnPartTurn(doc, attach); });
    ShowTurn(doc, attach, attach->m_angle);
    doc->m_gui.m_lastPoint = kNoPoint;
    return 1;
  };
  steps.commit = [doc] {
    doc->m_state.m_selectionChanged = 1;
    return CommitChanged<CPrtAtcRotRec>(doc, [](const CPrtAtcRotRec& rec) { return rec.m_newAngle != rec.m_oldAngle; });
  };
  steps.cancel = [doc] { return CancelTurn(doc); };
  steps.end = [doc] {
    CancelPendingRec(doc);
    doc->m_state.m_selectionChanged = 1;
    return 1;
  };
  return RunToolSteps(doc, event, steps);
}
