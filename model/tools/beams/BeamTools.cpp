#include "model/tools/beams/BeamTools.h"

#include <utility>

#include "core/scene/attach/Attach.h"
#include "core/scene/attach/Container.h"
#include "core/scene/render/pick/PickContext.h"
#include "model/document/doc/ModelDoc.h"
#include "model/document/state/StatusText.h"
#include "model/document/undo/PendingRec.h"
#include "model/elements/reference/planes/Pln.h"
#include "model/elements/structure/beams/Beam.h"
#include "model/tools/beams/BeamRecords.h"
#include "model/tools/common/PointerSteps.h"
#include "model/tools/common/ToolSteps.h"
#include "model/tools/common/ToolSupport.h"

namespace {

constexpr char kHorizontalHeading[] = "水平の梁作成";
constexpr char kPerpendicularHeading[] = "垂直の梁作成";
constexpr char kCreateFailed[] = "梁を作成できない場所です";
// The kind byte of a start point the tool sets itself from the placement.
constexpr uint8_t kPointOfPlacement = 130;

// Set by every beam made since the create tool began; commit needs it.
int g_beamMade = 0;

bool IsHorizontal(const CModelDoc* doc) { return doc->m_state.m_command == kCmdBeamHorizontal; }

void BeamStatus(CModelDoc* doc, int kind) {
  const char* heading = IsHorizontal(doc) ? kHorizontalHeading : kPerpendicularHeading;
  switch (kind) {
    case kToolTextFailed:
      SetToolText(doc, heading, kind, kCreateFailed);
      break;
    case kToolTextEmpty:
      SetToolText(doc, heading, kind);
      break;
    default:
      SetToolText(doc, heading, kToolTextBegin);
      break;
  }
}

bool IsBeamCarrier(int type) { return type == kTypeWalPnl || type == kTypeClmPnl; }

// The beam from the pointer: on the wall or column surface under it, at the
// cursor taken into the world by the plane of the last snap.
std::unique_ptr<CBemAddRec> BeamFromPointer(CModelDoc* doc) {
  const CModelState& state = doc->m_state;
  if (!IsBeamCarrier(state.m_preType) || state.m_preselection.empty() || !state.m_cursor.IsSet()) return nullptr;
  auto* panel = dynamic_cast<CContainer*>(state.m_preselection.front());
  if (panel == nullptr) return nullptr;
  CVector3D point = state.m_cursor.point;
  if (state.m_pSnapPlane != nullptr) point = state.m_pSnapPlane->Transform(point);
  return BuildBeamRecord(doc, panel, point, IsHorizontal(doc));
}

// The beam from the typed start point on the selected wall or column
// surface plane.
std::unique_ptr<CBemAddRec> BeamFromTyped(CModelDoc* doc) {
  const CModelState& state = doc->m_state;
  CPln* plane = state.GetSelectionPlane();
  if (plane == nullptr || plane->m_type != kTypeWalPln || !state.m_start.IsSet()) return nullptr;
  CContainer* panel = plane->GetSurface();
  if (panel == nullptr || !IsBeamCarrier(panel->m_type)) return nullptr;
  const CVector3D point = plane->ToWorld({state.m_start.point.x, state.m_start.point.y});
  return BuildBeamRecord(doc, panel, point, IsHorizontal(doc));
}

// Places the beam at the point and position and reports whether its
// placement holds there.
bool BeamHolds(CModelDoc* doc, CBeam* beam, const CVector3D& point, const CVector2D& position) {
  CBemMovRec::PlaceBeam(doc, beam->m_pAttach, beam, point, position);
  return beam->m_pAttach->CheckLinks() != 0;
}

COptVector3D PlacementInPlane(const CBeam* beam, const CPln* plane) {
  return SetPoint(plane->ToPlane(beam->m_pAttach->GetPosition()));
}

}  // namespace

void ResetBeamCommit() { g_beamMade = 0; }

std::unique_ptr<CBemAddRec> BuildBeamRecord(CModelDoc* doc, CContainer* panel, CVector3D point, int horizontal) {
  auto* beam = new CBeam(panel, point, horizontal);
  CAttach* attach = panel->AttachAt(beam, point, 0);
  if (attach == nullptr || !attach->CElement::IsAlive()) {
    BeamStatus(doc, kToolTextFailed);
    // A refused placement stays listed on the panel until it is deleted.
    delete attach;
    delete beam;
    return nullptr;
  }
  attach->UpdatePanels(1);
  doc->UpdateRooms(0);
  attach->m_outline = 1;
  auto rec = std::make_unique<CBemAddRec>(attach, beam);
  g_beamMade = 1;
  BeamStatus(doc, kToolTextValues);
  return rec;
}

std::unique_ptr<CBemMovRec> BuildBeamMoveRecord(CModelDoc* doc, CBeam* beam, CVector3D point) {
  CAttach* attach = beam->m_pAttach;
  point = beam->ClampToCarrier(point);
  const CVector2D position = beam->m_pCarrier->ToPanel2D(point);
  auto rec = std::make_unique<CBemMovRec>();
  rec->m_pAttach = attach;
  rec->m_pBeam = beam;
  rec->m_oldPoint = attach->GetPosition();
  rec->m_oldPos = attach->m_offset;
  rec->m_newPoint = point;
  rec->m_newPos = position;
  if (!BeamHolds(doc, beam, point, position)) {
    BeamHolds(doc, beam, rec->m_oldPoint, rec->m_oldPos);
    return nullptr;
  }
  attach->m_outline = 1;
  doc->UpdateActive(0);
  return rec;
}

int BeamCreateTool(CModelDoc* doc, CPC* pc, int event) {
  CModelState& state = doc->m_state;
  ToolSteps steps;
  steps.moveDragsAfterStart = true;
  steps.status = [doc](int code) { BeamStatus(doc, code); };
  steps.begin = [&] {
    g_beamMade = 0;
    ResetPointTool(doc, pc, CPC::kPlaneOfKeptElement);
    return 0;
  };
  steps.move = [&] { return TrackStartPoint(doc, pc); };
  // The click places the beam at once; a drag moves it on. A click off a
  // wall or column surface makes none and says nothing; a surface that
  // refuses the beam says so.
  steps.click = [&] { return ClickPlaces(doc, pc, [&](const COptVector3D&) { return BeamFromPointer(doc); }); };
  steps.drag = [&] {
    const COptVector3D p = SnapInput(doc, pc, 0);
    if (SamePoint(p, state.m_start)) return 0;
    if (p.IsSet()) {
      const int built = RebuildPending(doc, [&] { return BeamFromPointer(doc); });
      state.m_start = p;
      if (built) state.m_valueChanged = 1;
    }
    return 1;
  };
  steps.typed = [&] { return RebuildTyped(doc, true, [&] { return BeamFromTyped(doc); }); };
  // Only a beam that fits is committed: the carrier stops outlining it.
  steps.commit = [doc] {
    ForgetStart(doc);
    auto* pending = dynamic_cast<CBemAddRec*>(GetPendingRec());
    if (GetPendingRec() == nullptr) return 0;
    if (g_beamMade == 1 && pending != nullptr) {
      if (auto* carrier = pending->m_pAttach->GetCarrierHolder()) carrier->SetOutline(pending->m_pBeam, 0);
      CommitPendingRec(doc);
    } else {
      CancelPendingRec(doc);
    }
    return 1;
  };
  steps.cancel = [doc] { return CancelInput(doc); };
  steps.end = [doc] { return EndOnePoint(doc); };
  return RunToolSteps(doc, event, steps);
}

int BeamMoveTool(CModelDoc* doc, CPC* pc, int event) {
  CModelState& state = doc->m_state;
  auto* beam = static_cast<CBeam*>(state.GetSelected(kTypeBem));
  if (beam == nullptr || beam->m_pAttach == nullptr || beam->m_pCarrier == nullptr) return 0;
  CPln* plane = beam->m_pCarrier->GetPlane(0);
  if (plane == nullptr) return 0;
  CAttach* attach = beam->m_pAttach;
  // Relative moves follow the measuring dimension picked for dragging, or the
  // typed measure; typed values place the beam at the typed point.
  const bool relative = state.m_pickedHandle != 0 || doc->m_gui.m_measureEntry != 0;
  const auto moveTo = [doc, beam](const CVector3D& point) { return BuildBeamMoveRecord(doc, beam, point); };
  ToolSteps steps;
  steps.begin = [&] {
    BeginDrag(doc);
    state.m_cursor = kNoPoint;
    BeginTool(doc, pc, CPC::kPlaneOfSelection);
    if (!relative) state.m_start = COptVector3D(CVector3D(plane->ToPlane(attach->GetPosition())), kPointOfPlacement);
    doc->UpdateActive(0);
    return 1;
  };
  steps.move = [&] {
    COptVector3D p;
    if (relative) {
      p = plane->ProjectPoint(doc, pc);
      if (p.IsSet()) p.point = attach->GetPosition() + pc->hitNormal;
    } else {
      p = SnapInput(doc, pc, 0);
      if (p.IsSet()) p.point = plane->ToWorld({p.point.x, p.point.y});
    }
    const int moved = DragToPoint(doc, p, [&] { return moveTo(p.point); });
    // The start point shows where the beam stands after the move.
    if (moved && p.IsSet()) state.m_start = PlacementInPlane(beam, plane);
    return moved;
  };
  steps.typed = [&] {
    // Taken before the pending move is undone: the undo shows the beam's old
    // place in the fields again.
    const COptVector3D start = state.m_start;
    const COptDouble measure = state.m_lengthValue;
    return RebuildTyped(doc, true, [&]() -> std::unique_ptr<CBemMovRec> {
      if (relative) {
        CVector3D move;
        if (!plane->GetMovePoint(measure, &move).IsSet()) return nullptr;
        return moveTo(attach->GetPosition() + move.Rotated(plane->m_matrix));
      }
      if (!start.IsSet()) return nullptr;
      return moveTo(plane->ToWorld({start.point.x, start.point.y}));
    });
  };
  steps.commit = [&] {
    const auto moved = [](const CBemMovRec& rec) { return !rec.m_newPoint.IsEqual(rec.m_oldPoint); };
    if (!CommitDrag<CBemMovRec>(doc, moved)) return 0;
    // The move is done: the next one starts from no point; the selection's
    // values show the beam's new place when they are shown anew.
    state.m_start = kNoPoint;
    return 1;
  };
  steps.cancel = [doc] { return CancelInput(doc); };
  steps.end = [doc, attach] { return EndPlacementTool(doc, attach); };
  return RunToolSteps(doc, event, steps);
}

int BeamTool(CModelDoc* doc, CPC* pc, int event) {
  return doc->m_gui.m_moveMode ? BeamMoveTool(doc, pc, event) : BeamCreateTool(doc, pc, event);
}
