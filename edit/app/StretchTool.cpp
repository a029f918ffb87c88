/*
 * Adds an area to the part along one axis or moves an edge of an existing one. StretchBox gives
 * events to MoveEdge when the mouse mode is on and to AddArea when it is off. AddArea at first
 * only shows the value under the pointer; from a press on, or from a typed value, it builds a
 * pending CStcAddCmd, while MoveEdge replaces a pending CStcMovCmd. The two share m_state and
 * m_gui for the current value and header, and begin sets up what the later events read.
 */
#include <memory>

#include "core/scene/element/ElementType.h"
#include "edit/app/EditApp.h"
#include "edit/app/ExportGuard.h"
#include "edit/doc/EditMng.h"
#include "edit/marker/StcBox.h"
#include "edit/size/StcCmd.h"
#include "edit/tool/ToolEvent.h"
#include "edit/tool/ToolPick.h"
#include "edit/undo/PendingCmd.h"

namespace {

using edt::kEventBegin;
using edt::kEventCancel;
using edt::kEventCommit;
using edt::kEventDrag;
using edt::kEventEnd;
using edt::kEventMove;
using edt::kEventPress;
using edt::kEventTyped;

double Along(const CVector3D& p, int axis) { return axis == 0 ? p.x : (axis == 1 ? p.y : p.z); }

// An added area is a change in itself, so nothing is compared before the commit.
bool AlwaysChanges(const CEditCmd&) { return true; }
bool EdgeChanges(const CEditCmd& cmd) { return static_cast<const CStcMovCmd&>(cmd).Changes(); }

// Returns a reference, so the caller can switch the flag on. A code that is neither X nor Y
// selects Z, so codes must be checked beforehand.
uint8_t& DisplaySwitch(CEditState& state, uint8_t axisCode) {
  return axisCode == kTypeStcBX ? state.m_dspStcX : (axisCode == kTypeStcBY ? state.m_dspStcY : state.m_dspStcZ);
}

// The coordinate of the box point under the pointer along the axis, rounded
// to the step, into the state's value; false when the pointer misses.
bool PointedValue(CEditMng* doc, CPC* pc, uint8_t axisCode) {
  CVector3D point;
  if (!edt::HitPartBox(doc, pc, &point)) return false;
  // The difference turns the type code into 0, 1 or 2 for x, y or z, which relies on the three
  // codes being consecutive.
  doc->m_state.m_value.Set(edt::RoundToStep(Along(point, axisCode - kTypeStcBX), doc->m_state.m_stepLength));
  return true;
}

bool MakeAdd(CEditMng* doc, uint8_t axisCode, double v) {
  return edt::ReplacePending(doc, [&] { return CStcAddCmd::Make(doc, axisCode, v); });
}

int AddArea(CEditMng* doc, CPC* pc, int phase) {
  CEditState& state = doc->m_state;
  CEditGUI& gui = doc->m_gui;
  const uint8_t axisCode = gui.m_axisCode;
  if (axisCode < kTypeStcBX || axisCode > kTypeStcBZ) return 0;
  const char* header = edt::FixedAddHeader(axisCode);
  // Once a press has set m_dragging, moves count as drag steps until commit, end or a new begin
  // clears it.
  if (phase == kEventMove && gui.m_dragging != 0) phase = kEventDrag;
  if (phase == kEventPress) {
    // Forgets the value last taken while hovering, so a press on the same spot is accepted and
    // builds a command.
    gui.m_curValue = kEditNoValue;
    gui.m_dragging = 1;
    phase = kEventDrag;
  }
  switch (phase) {
    case kEventBegin:
      state.SetInfo(header);
      DisplaySwitch(state, axisCode) = 1;
      state.m_value = kEditNoValue;
      gui.m_curValue = kEditNoValue;
      gui.m_dragging = 0;
      edt::CancelPending(doc);
      state.ClearSelection();
      doc->UpdateStatus();
      state.SetInfo(header);  // the tool's header over the refreshed values
      state.m_valueChanged = 1;
      return 0;
    case kEventMove:
      // Hovering shows a value but holds no command, so a preview still pending is dropped before
      // the pointer is tested.
      edt::CancelPending(doc);
      if (!PointedValue(doc, pc, axisCode) || !edt::TakeCandidate(gui, state.m_value.value)) return 0;
      state.m_valueChanged = 1;
      state.m_valueEnter = 1;
      return 1;
    case kEventDrag: {
      if (!PointedValue(doc, pc, axisCode)) return 0;
      const double v = state.m_value.value;
      if (!edt::TakeCandidate(gui, v) || !MakeAdd(doc, axisCode, v)) return 0;
      state.m_valueChanged = 1;
      return 1;
    }
    case kEventTyped:
      if (state.m_value.IsSet() && MakeAdd(doc, axisCode, state.m_value.value)) state.m_valueEnter = 1;
      return 1;
    case kEventCommit:
      state.SetInfo(header);
      gui.m_dragging = 0;
      state.m_value = kEditNoValue;
      return edt::CommitPending(doc, AlwaysChanges);
    case kEventCancel:
      state.SetInfo("");
      edt::CancelPending(doc);
      return 1;
    case kEventEnd:
      state.SetInfo(header);
      gui.m_dragging = 0;
      state.m_value = kEditNoValue;
      edt::CancelPending(doc);
      return 1;
    default:
      return 0;
  }
}

int MoveEdge(CEditMng* doc, CPC* pc, int phase) {
  CStcBox* area = nullptr;
  for (const int type : {kTypeStcBX, kTypeStcBY, kTypeStcBZ}) {
    // There is no break: with several selected, the last in the order X, Y, Z wins.
    if (CElement* selected = doc->m_state.GetSelected(type)) area = static_cast<CStcBox*>(selected);
  }
  if (area == nullptr) return 0;
  CEditState& state = doc->m_state;
  CEditGUI& gui = doc->m_gui;
  const int32_t edge = state.m_selSub == 0 ? CStcMovCmd::kStartEdge : CStcMovCmd::kEndEdge;
  const char* header = edt::FixedMoveHeader(static_cast<uint8_t>(area->m_type));
  // Read through the area at call time, so the value follows what the pending command has done to
  // the edge.
  const auto edgeValue = [&] { return edge == CStcMovCmd::kStartEdge ? area->m_start : area->m_end; };
  const auto make = [&](double v) {
    return edt::ReplacePending(doc, [&] { return CStcMovCmd::Make(doc, area, edge, v); });
  };
  switch (phase) {
    case kEventBegin:
      state.SetInfo(header);
      state.m_value.Set(edgeValue());
      gui.m_startCursor = gui.m_cursor;
      gui.m_curValue = kEditNoValue;
      gui.m_startValue = state.m_value;
      edt::CancelPending(doc);
      doc->UpdateStatus();
      state.SetInfo(header);  // the tool's header over the refreshed values
      return 0;
    case kEventMove: {
      const double candidate = edt::DraggedValue(gui, *pc, state.m_stepLength, edge == CStcMovCmd::kStartEdge);
      if (!edt::TakeCandidate(gui, candidate)) return 0;
      make(candidate);
      return 1;
    }
    case kEventTyped:
      if (state.m_value.IsSet() && make(state.m_value.value)) state.m_valueEnter = 1;
      return 1;
    case kEventCommit: {
      state.SetInfo(header);
      // Set before the commit, so the selection is marked changed even when EdgeChanges finds no
      // difference.
      state.m_selChanged = 1;
      const int pushed = edt::CommitPending(doc, EdgeChanges);
      if (pushed != 0) state.m_value.Set(edgeValue());
      return pushed;
    }
    case kEventEnd:
      state.SetInfo("");
      edt::CancelPending(doc);
      // Read only after the cancel, so the field shows the edge without the dropped preview.
      state.m_value.Set(edgeValue());
      state.m_selChanged = 1;
      return 1;
    default:
      return 0;
  }
}

}  // namespace

int COrvEditApp::StretchBox(void* doc, CPC* pc, int phase) {
  return edt::Exports().Run(0, [&] {
    CEditMng* found = FindDoc(doc);
    if (found == nullptr || found->GetParts() == nullptr) return 0;
    return found->m_gui.m_mouseMode != 0 ? MoveEdge(found, pc, phase) : AddArea(found, pc, phase);
  });
}
