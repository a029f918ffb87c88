#include "model/tools/parts/PartTools.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "core/geometry/primitives/Loop.h"
#include "core/geometry/primitives/SnapGrid.h"
#include "core/geometry/primitives/Tolerance.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/attach/Container.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/render/pick/PickContext.h"
#include "model/document/doc/ModelDoc.h"
#include "model/document/state/StatusText.h"
#include "model/document/undo/PendingRec.h"
#include "model/elements/reference/planes/Pln.h"
#include "model/tools/common/PanelPlacement.h"
#include "model/tools/common/PointerSteps.h"
#include "model/tools/common/ToolSteps.h"
#include "model/tools/common/ToolSupport.h"
#include "model/tools/parts/PartOnPartTools.h"
#include "model/tools/parts/PartRecords.h"
#include "model/tools/parts/WallTurn.h"

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;
// The pointer turns a placement in steps of 5 degrees.
constexpr double kTurnStep = std::numbers::pi / 36.0;
// The kind byte of a cursor the tool sets itself from the placement.
constexpr uint8_t kPointOfPlacement = 130;

// The angle a move carries: the placement's at the begin, turned towards
// the nearest edge as the part goes.
double g_moveAngle = 0.0;
// The placement's angle when the turn tool began.
double g_turnBegin = 0.0;

CAttach* SelectedPlacement(CModelDoc* doc) {
  auto* attach = static_cast<CAttach*>(doc->m_state.GetSelected(kTypePnlAtc));
  return attach != nullptr && attach->m_pElm != nullptr ? attach : nullptr;
}

bool OnPart(const CAttach* attach) {
  return attach->GetCarrier() != nullptr && attach->GetCarrier()->m_type == kTypePrt;
}

// The work plane of the placement's panel: the vertical-surface plane of a
// wall or beam side, the horizontal one of a floor or ceiling.
CPln* PanelPlane(const CAttach* attach) {
  auto* carrier = dynamic_cast<CContainer*>(attach->GetCarrier());
  if (carrier == nullptr) return nullptr;
  if (carrier->m_category == kCategoryPltPnl) return carrier->GetWalPln();
  if (carrier->m_category == kCategoryRomPnl) return carrier->GetRomPln();
  return nullptr;
}

// The host holds Shift: it asks for hits on back faces first.
bool ShiftHeld(const CPC* pc) { return pc->faceFlags == CPC::kBackFaces; }

// The point offset for the part's link: a floor part that reaches the
// ceiling stands upright, with the lowest point of its footprint on a
// sloped carrier at the point's height.
CVector3D LinkOffsetPoint(const CAttach* attach, CVector3D point) {
  const auto* part = dynamic_cast<const CParts*>(attach->m_pElm);
  auto* carrier = dynamic_cast<CContainer*>(attach->GetCarrier());
  if (part == nullptr || carrier == nullptr || carrier->GetOutline() == nullptr) return point;
  CVector3D normal = carrier->GetOutline()->normal;
  part->GetLinkOffset(&point, &normal);
  return point;
}

}  // namespace

std::unique_ptr<CPrtMovRec> BuildPartMoveRecord(CModelDoc* doc, CAttach* attach, const CVector3D& pointed,
                                                bool turnToEdge) {
  CVector3D point = pointed;
  auto* panel = dynamic_cast<CContainer*>(attach->GetCarrier());
  if (turnToEdge) {
    double angle = 0.0;
    if (TurnToNearestWall(panel, dynamic_cast<CParts*>(attach->m_pElm), point, angle)) g_moveAngle = angle;
  }
  auto rec = std::make_unique<CPrtMovRec>();
  rec->m_pAttach = attach;
  rec->m_oldPoint = attach->GetPosition();
  rec->m_oldPos = attach->m_offset;
  rec->m_oldAngle = attach->m_angle;
  SetPanelPoint(attach, LinkOffsetPoint(attach, point));
  attach->m_angle = g_moveAngle;
  // Refused, as a part put at the pointer, where the surface's outline
  // reaches into the footprint.
  if (!PlaceHolds(doc, attach) || (panel != nullptr && !KeepsOutlineOut(*attach, *panel))) {
    SetPanelPoint(attach, rec->m_oldPoint);
    attach->m_angle = rec->m_oldAngle;
    PlaceHolds(doc, attach);
    return nullptr;
  }
  attach->m_outline = 1;
  rec->m_newPoint = attach->GetPosition();
  rec->m_newPos = attach->m_offset;
  rec->m_newAngle = attach->m_angle;
  doc->UpdateActive(0);
  return rec;
}

std::unique_ptr<CPrtRotRec> BuildPartTurnRecord(CModelDoc* doc, CAttach* attach, double degrees) {
  const double old = attach->m_angle;
  attach->m_angle = degrees * kRadiansPerDegree;
  // Refused, as a move is, where the surface's outline reaches into the
  // turned footprint.
  auto* panel = dynamic_cast<CContainer*>(attach->GetCarrier());
  if (!PlaceHolds(doc, attach) || (panel != nullptr && !KeepsOutlineOut(*attach, *panel))) {
    attach->m_angle = old;
    PlaceHolds(doc, attach);
    return nullptr;
  }
  attach->m_outline = 1;
  auto rec = std::make_unique<CPrtRotRec>();
  rec->m_pAttach = attach;
  rec->m_oldAngle = old;
  rec->m_newAngle = attach->m_angle;
  rec->m_oldPoint = attach->GetPosition();
  rec->m_newPoint = attach->GetPosition();
  doc->UpdateActive(0);
  return rec;
}

namespace {

// The turn that takes the pick point about the placement point to the new
// point, added to the begin angle in 5-degree steps.
std::unique_ptr<CPrtRotRec> BuildPartTurnByPointer(CModelDoc* doc, CAttach* attach, const CVector3D& point) {
  const CVector3D centre = attach->GetPosition();
  CVector3D a = doc->m_state.m_pickPoint - centre;
  CVector3D b = point - centre;
  if (a.Length() < kTolerance || b.Length() < kTolerance) return nullptr;
  a = a.GetUnit();
  b = b.GetUnit();
  auto* carrier = dynamic_cast<CContainer*>(attach->GetCarrier());
  const CLoop3D* outline = carrier != nullptr ? carrier->GetOutline() : nullptr;
  const CVector3D normal = outline != nullptr ? outline->normal : CVector3D::AxisZ;
  const double sign = a.Cross(b).Dot(normal) > 0.0 ? 1.0 : -1.0;
  double angle = sign * std::acos(std::clamp(a.Dot(b), -1.0, 1.0)) + g_turnBegin;
  CSnapGrid(kTurnStep).Snap(angle);
  return BuildPartTurnRecord(doc, attach, ToDegrees(angle));
}

// The commit of a placement's move or turn: a placement left where it was
// is no longer drawn as an outline.
template <typename Rec, typename Changed>
int CommitPlacementDrag(CModelDoc* doc, CAttach* attach, Changed changed) {
  if (CommitDrag<Rec>(doc, changed)) return 1;
  attach->m_outline = 0;
  return 0;
}

}  // namespace

int PartMoveTool(CModelDoc* doc, CPC* pc, int event) {
  CModelState& state = doc->m_state;
  CAttach* attach = SelectedPlacement(doc);
  CPln* plane = attach != nullptr ? PanelPlane(attach) : nullptr;
  if (plane == nullptr) return 0;
  // Relative moves follow the measuring dimension picked for dragging, or the
  // typed measure.
  const bool relative = state.m_pickedHandle != 0 || doc->m_gui.m_measureEntry != 0;
  ToolSteps steps;
  steps.begin = [&] {
    g_moveAngle = attach->m_angle;
    BeginDrag(doc);
    BeginTool(doc, pc, CPC::kPlaneOfSelection);
    state.m_cursor = kNoPoint;
    if (!relative) state.m_cursor = COptVector3D(CVector3D(plane->ToPlane(attach->GetPosition())), kPointOfPlacement);
    doc->UpdateActive(0);
    return 1;
  };
  steps.move = [&] {
    const bool turn = !relative && !ShiftHeld(pc);
    // The surface's own edges do not attract the part while it moves.
    state.m_snapSurfaceEdges = 0;
    COptVector3D p = plane->ProjectPoint(doc, pc);
    state.m_snapSurfaceEdges = 1;
    if (p.IsSet()) {
      if (relative) {
        p.point = attach->GetPosition() + pc->hitNormal;
      } else {
        state.m_cursor = p;
        p.point = plane->ToWorld({p.point.x, p.point.y});
      }
    }
    return DragToPoint(doc, p, [&] { return BuildPartMoveRecord(doc, attach, p.point, turn); });
  };
  steps.typed = [&] {
    // Taken before the pending move is undone: the undo shows the part's old
    // place in the measure again.
    const COptDouble measure = state.m_lengthValue;
    return RebuildTyped(doc, true, [&]() -> std::unique_ptr<CPrtMovRec> {
      CVector3D move;
      if (!plane->GetMovePoint(measure, &move).IsSet()) return nullptr;
      return BuildPartMoveRecord(doc, attach, attach->GetPosition() + move.Rotated(plane->m_matrix), false);
    });
  };
  steps.commit = [doc, attach] {
    const auto moved = [](const CPrtMovRec& rec) { return !rec.m_newPoint.IsEqual(rec.m_oldPoint); };
    return CommitPlacementDrag<CPrtMovRec>(doc, attach, moved);
  };
  steps.cancel = [doc] { return CancelInput(doc); };
  steps.end = [doc, attach] { return EndPlacementTool(doc, attach); };
  return RunToolSteps(doc, event, steps);
}

int PartTurnTool(CModelDoc* doc, CPC* pc, int event) {
  CModelState& state = doc->m_state;
  CAttach* attach = SelectedPlacement(doc);
  CPln* plane = attach != nullptr ? PanelPlane(attach) : nullptr;
  if (plane == nullptr) return 0;
  ToolSteps steps;
  steps.begin = [&] {
    g_turnBegin = attach->m_angle;
    BeginDrag(doc);
    state.m_cursor = kNoPoint;
    CancelPendingRec(doc);
    // The turn follows the pointer itself, not the reference lines.
    pc->refSnap = 0;
    return 0;
  };
  steps.move = [&] {
    const int snapped = plane->SnapPoint(pc, nullptr);
    const COptVector3D p(pc->hitPoint, snapped ? COptVector3D::kSet : COptVector3D::kUnset);
    return DragToPoint(doc, p, [&] { return BuildPartTurnByPointer(doc, attach, p.point); });
  };
  steps.typed = [&] {
    const COptDouble degrees = state.m_angleValue;
    return RebuildTyped(doc, degrees.IsSet(), [&] { return BuildPartTurnRecord(doc, attach, degrees.value); });
  };
  steps.commit = [doc, attach] {
    const auto turned = [](const CPrtRotRec& rec) { return rec.m_newAngle != rec.m_oldAngle; };
    return CommitPlacementDrag<CPrtRotRec>(doc, attach, turned);
  };
  steps.cancel = [doc] { return CancelTurn(doc); };
  steps.end = [doc, attach] { return EndPlacementTool(doc, attach); };
  return RunToolSteps(doc, event, steps);
}

int PartsTool(CModelDoc* doc, CPC* pc, int event) {
  const CModelState& state = doc->m_state;
  const CModelGUI& gui = doc->m_gui;
  const CAttach* attach = SelectedPlacement(doc);
  if (attach == nullptr) return 0;
  // Placements on parts are moved and turned in the parts' own frames.
  if (OnPart(attach)) return PartOnPartMoveTool(doc, pc, event);
  // A placement picked by its turn handle turns, unless a measure is typed to move it.
  const bool handle = state.m_selSubKind == kSubKindHandle && state.m_pickedHandle == 0 && gui.m_measureEntry == 0;
  return handle || gui.m_angleEntry != 0 ? PartTurnTool(doc, pc, event) : PartMoveTool(doc, pc, event);
}

int PartsExTool(CModelDoc* doc, CPC* pc, int event, int kind) {
  const CAttach* attach = SelectedPlacement(doc);
  if (attach == nullptr) return 0;
  const bool onPart = OnPart(attach);
  if (kind == kPartsMoveKind) return onPart ? PartOnPartMoveTool(doc, pc, event) : PartMoveTool(doc, pc, event);
  if (kind == kPartsTurnKind) return onPart ? PartOnPartTurnTool(doc, pc, event) : PartTurnTool(doc, pc, event);
  return 0;
}
