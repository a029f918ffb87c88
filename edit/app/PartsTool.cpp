/*
 * Moves and turns an attachment in step with host events, by pointer or by typed values. Parts
 * looks up the document and the selected attachment, then the mouse mode, the sub-selection and
 * the rotate switch choose one of three phase handlers. A handler keeps nothing between calls: the
 * start cursor, last point and typed values live in the document's m_gui and m_state, the start
 * angle in EditModule(). So begin has to come before the moves. Moves replace the pending command,
 * and commit or cancel settles it.
 */
#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "core/geometry/primitives/Loop.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/element/ElementType.h"
#include "core/scene/render/pick/PickContext.h"
#include "edit/app/EditApp.h"
#include "edit/app/EditModule.h"
#include "edit/app/ExportGuard.h"
#include "edit/attach/AttachMoveCmd.h"
#include "edit/doc/EditMng.h"
#include "edit/draw/EditAttach.h"
#include "edit/tool/ToolEvent.h"
#include "edit/tool/ToolPick.h"
#include "edit/undo/PendingCmd.h"

namespace {

using edt::kEventBegin;
using edt::kEventCancel;
using edt::kEventCommit;
using edt::kEventEnd;
using edt::kEventMove;
using edt::kEventTyped;

// The pick context's mode while an attachment is dragged.
constexpr uint8_t kPickModeDragging = 2;

// The cast is unchecked, so the pending command at commit must be a CAttachMoveCmd; the handlers
// in this namespace make no other kind.
bool MoveChanges(const CEditCmd& cmd) { return static_cast<const CAttachMoveCmd&>(cmd).Changes(); }

// Where the pointer meets the attachment's outline plane; false on a miss,
// which leaves the drag as it was.
bool PointOnOutline(const CAttach& attach, const CPC& pc, CVector3D* point) {
  CLoop3D outline;
  // An attachment without an outline counts as a miss too; the test also keeps front() from being
  // called on an empty list.
  if (edt::GetAttachOutline(attach, outline) == 0 || outline.points.empty()) return false;
  return edt::CutDragPlane(pc, outline.points.front(), outline.normal, point);
}

// The first step of a drag: the tool's header, the start point and no
// pending command; `prepare` sets what the tool keeps besides.
template <typename Prepare>
void BeginDrag(CEditMng* doc, const std::string& header, Prepare prepare) {
  doc->m_state.SetInfo(header);
  doc->m_gui.m_startCursor = doc->m_gui.m_cursor;
  // Forgets the last point, so that the first move is not compared with one from an earlier drag.
  doc->m_gui.m_dropPoint.kind = COptVector3D::kUnset;
  prepare();
  edt::CancelPending(doc);
  doc->UpdateStatus();
  doc->m_state.SetInfo(header);  // the tool's header over the refreshed values
}

// Cancel blanks the header while end keeps it, and only end reports a changed selection; both drop
// the pending command.
int EndDrag(CEditMng* doc, int phase, const std::string& header) {
  CEditState& state = doc->m_state;
  state.SetInfo(phase == kEventCancel ? std::string() : header);
  edt::CancelPending(doc);
  state.m_dropPoint.kind = COptVector3D::kUnset;
  if (phase == kEventEnd) state.m_selChanged = 1;
  return 1;
}

int CommitDrag(CEditMng* doc, const std::string& header) {
  doc->m_state.SetInfo(header);
  doc->m_state.m_selChanged = 1;
  return edt::CommitPending(doc, MoveChanges);
}

// A typed value rebuilds the pending command from the typed point or
// angles, when they are set.
template <typename Make>
int RebuildTyped(CEditMng* doc, const COptVector3D& typed, Make make) {
  // The old command goes even when the typed value is unset, and the result is 1 in both cases.
  // m_valueEnter is raised only when a new command was made.
  edt::CancelPending(doc);
  if (typed.IsSet() && edt::ReplacePending(doc, [&] { return make(typed.point); })) doc->m_state.m_valueEnter = 1;
  return 1;
}

int MoveAttach(CEditMng* doc, CAttach* attach, CPC* pc, int phase) {
  CEditState& state = doc->m_state;
  CEditGUI& gui = doc->m_gui;
  const std::string header = edt::AttachMoveHeader(*attach);
  switch (phase) {
    case kEventBegin:
      BeginDrag(doc, header, [&] {
        if (pc != nullptr) pc->pickMode = kPickModeDragging;
      });
      return 1;
    case kEventMove: {
      CVector3D point;
      if (pc == nullptr || !PointOnOutline(*attach, *pc, &point)) return 0;
      state.m_position.Set(point);
      // The position is stored before this test, so the field follows the pointer, while a
      // repeated point builds no new command.
      if (gui.m_dropPoint.IsEqual(state.m_position)) return 0;
      gui.m_dropPoint = state.m_position;
      edt::ReplacePending(doc, [&] { return CAttachMoveCmd::MakeMove(doc, attach, point); });
      return 1;
    }
    case kEventTyped:
      return RebuildTyped(doc, state.m_position,
                          [&](const CVector3D& point) { return CAttachMoveCmd::MakeMove(doc, attach, point); });
    case kEventCommit:
      return CommitDrag(doc, header);
    case kEventCancel:
    case kEventEnd:
      return EndDrag(doc, phase, header);
    default:
      return 0;
  }
}

int TurnAtCorner(CEditMng* doc, CAttach* attach, CPC* pc, int phase) {
  CEditState& state = doc->m_state;
  CEditGUI& gui = doc->m_gui;
  const std::string header = edt::AttachTurnHeader(*attach);
  // Corners are numbered from -1 downwards: -1 gives index 0 and -4 gives index 3.
  const int corner = -state.m_selSub - 1;
  switch (phase) {
    case kEventBegin:
      BeginDrag(doc, header, [&] {
        // Moves arrive in later calls, so the angle the turn starts from is kept in the module for
        // MakeCornerTurn.
        EditModule().turnStartAngle = attach->m_angle;
        state.m_dropPoint.kind = COptVector3D::kUnset;
        state.m_angles.Set(edt::AttachAngles(*attach));
      });
      return 0;
    case kEventMove: {
      CVector3D point;
      if (pc == nullptr || !PointOnOutline(*attach, *pc, &point)) return 0;
      const COptVector3D reached(point, COptVector3D::kSet);
      if (gui.m_dropPoint.IsEqual(reached)) return 0;
      gui.m_dropPoint = reached;
      const double start = EditModule().turnStartAngle;
      edt::ReplacePending(doc, [&] { return CAttachMoveCmd::MakeCornerTurn(doc, attach, corner, point, start); });
      return 1;
    }
    case kEventCommit:
      return CommitDrag(doc, header);
    case kEventCancel:
    case kEventEnd:
      return EndDrag(doc, phase, header);
    default:
      return 0;
  }
}

int TiltOrTypedTurn(CEditMng* doc, CAttach* attach, CPC* pc, int phase) {
  CEditState& state = doc->m_state;
  CEditGUI& gui = doc->m_gui;
  const std::string header = edt::AttachTurnHeader(*attach);
  switch (phase) {
    case kEventBegin:
      BeginDrag(doc, header, [&] { state.m_dropPoint.kind = COptVector3D::kUnset; });
      return 0;
    case kEventMove: {
      if (pc == nullptr || gui.m_cursor.IsEqual(gui.m_lastCursor)) return 0;
      gui.m_lastCursor = gui.m_cursor;
      const CVector2D moved = gui.m_cursor - gui.m_startCursor;
      // Counted from the start of the drag, not from the last move. The dot product is in half
      // turns: 0.5 gives pi / 2, a quarter turn.
      const double angle = moved.Dot(pc->dragFactor) * std::numbers::pi;
      const int edge = state.m_selSub;
      edt::ReplacePending(doc, [&] { return CAttachMoveCmd::MakeTilt(doc, attach, edge, angle); });
      return 1;
    }
    case kEventTyped:
      return RebuildTyped(doc, state.m_angles,
                          [&](const CVector3D& angles) { return CAttachMoveCmd::MakeTypedTurn(doc, attach, angles); });
    case kEventCommit:
      return CommitDrag(doc, header);
    case kEventCancel:
    case kEventEnd:
      return EndDrag(doc, phase, header);
    default:
      return 0;
  }
}

}  // namespace

int COrvEditApp::Parts(void* doc, CPC* pc, int phase) {
  return edt::Exports().Run(0, [&] {
    CEditMng* found = FindDoc(doc);
    if (found == nullptr) return 0;
    // A part attachment wins over a panel one when both are selected.
    CElement* selected = found->m_state.GetSelected(kTypePrtAtc);
    if (selected == nullptr) selected = found->m_state.GetSelected(kTypePnlAtc);
    if (selected == nullptr) return 0;
    auto* attach = static_cast<CAttach*>(selected);
    const int sub = found->m_state.m_selSub;
    if (found->m_gui.m_mouseMode != 0) {
      // Zero is the body, negative values are corners and positive ones are edges counted from 1.
      if (sub == 0) return MoveAttach(found, attach, pc, phase);
      if (sub < 0) return TurnAtCorner(found, attach, pc, phase);
      return TiltOrTypedTurn(found, attach, pc, phase);
    }
    // With the mouse mode off, the rotate switch alone makes the choice, whatever the
    // sub-selection is.
    return found->m_gui.m_rotate != 0 ? TiltOrTypedTurn(found, attach, pc, phase)
                                      : MoveAttach(found, attach, pc, phase);
  });
}
