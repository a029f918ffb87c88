/*
 * Resizes the part, either by dragging a size handle or by typing all three sizes. SizeBox sends
 * events to DragSize when the mouse mode is on and to TypeSize otherwise. Both preview through a
 * pending command and settle it on commit or end; the drag's start and current values live in
 * m_gui, so begin must come before the moves.
 */
#include <memory>
#include <string>

#include "core/scene/element/ElementType.h"
#include "edit/app/EditApp.h"
#include "edit/app/ExportGuard.h"
#include "edit/doc/EditMng.h"
#include "edit/marker/SizBox.h"
#include "edit/size/SizeCmd.h"
#include "edit/tool/ToolEvent.h"
#include "edit/undo/PendingCmd.h"

namespace {

using edt::kEventBegin;
using edt::kEventCommit;
using edt::kEventEnd;
using edt::kEventMove;
using edt::kEventTyped;

// The selected size handle, or null.
CSizArw* SelectedArrow(CEditMng* doc) {
  // Axes are tried in the order X, Y, Z and the first selected handle is returned.
  for (const int type : {kTypeSizAX, kTypeSizAY, kTypeSizAZ}) {
    if (CElement* selected = doc->m_state.GetSelected(type)) return static_cast<CSizArw*>(selected);
  }
  return nullptr;
}

// Each test casts without a check, so it fits only its own tool: CSizCmd comes from DragSize and
// CSizAllCmd from TypeSize.
bool SizeChanges(const CEditCmd& cmd) { return static_cast<const CSizCmd&>(cmd).Changes(); }
bool SizeAllChanges(const CEditCmd& cmd) { return static_cast<const CSizAllCmd&>(cmd).Changes(); }

int DragSize(CEditMng* doc, CPC* pc, int phase) {
  CSizArw* arrow = SelectedArrow(doc);
  if (arrow == nullptr) return 0;
  CEditState& state = doc->m_state;
  CEditGUI& gui = doc->m_gui;
  const char* header = edt::SizeHeader(arrow->GetAxis());
  const auto make = [&](double length) {
    const bool made = edt::ReplacePending(doc, [&] { return CSizCmd::Make(doc, arrow, length); });
    return made;
  };
  switch (phase) {
    case kEventBegin:
      state.SetInfo(header);
      state.m_value.Set(arrow->GetLength());
      gui.m_startCursor = gui.m_cursor;
      // No value has been taken yet, so the first candidate is not compared with one left from an
      // earlier drag.
      gui.m_curValue = kEditNoValue;
      gui.m_startValue = state.m_value;
      edt::CancelPending(doc);
      // Read after the pending command is dropped, so the size shown is not that of a preview.
      state.m_size.Set(doc->GetPartSize());
      return 0;
    case kEventMove: {
      const double candidate = edt::DraggedValue(gui, *pc, state.m_stepLength);
      if (!edt::TakeCandidate(gui, candidate)) return 0;
      // Back at the length the drag began with: nothing is left to do.
      if (gui.m_startValue.IsEqual(COptDouble(candidate))) {
        edt::CancelPending(doc);
        state.SetInfo(header);
        return 1;
      }
      make(candidate);
      return 1;
    }
    case kEventTyped:
      // Enter is offered only if a command was really made; a refused length leaves m_valueEnter
      // as it was.
      if (state.m_value.IsSet() && make(state.m_value.value)) state.m_valueEnter = 1;
      return 1;
    case kEventCommit:
      state.SetInfo(header);
      return edt::CommitPending(doc, SizeChanges);
    case kEventEnd:
      state.SetInfo("");
      edt::CancelPending(doc);
      return 1;
    default:
      return 0;
  }
}

int TypeSize(CEditMng* doc, int phase) {
  CEditState& state = doc->m_state;
  switch (phase) {
    case kEventBegin:
      state.SetInfo(edt::kInfoSizeTyped);
      edt::CancelPending(doc);
      state.m_size.Set(doc->GetPartSize());
      return 0;
    case kEventTyped: {
      // A field left empty or refused shows the part as it is: the preview
      // of what was typed before is dropped (the views draw again), and
      // nothing is there to enter.
      if (!state.m_size.IsSet()) {
        state.m_valueEnter = 0;
        return edt::CancelPending(doc);
      }
      // Copied, so the factory does not depend on m_size staying the same while the commands are
      // swapped.
      const CVector3D size = state.m_size.point;
      if (edt::RetypePending(doc, [&] { return CSizAllCmd::Make(doc, size); })) state.m_valueEnter = 1;
      return 1;
    }
    case kEventCommit:
      state.SetInfo(edt::kInfoSizeTyped);
      return edt::CommitPending(doc, SizeAllChanges);
    case kEventEnd:
      state.SetInfo("");
      edt::CancelPending(doc);
      return 1;
    default:
      return 0;
  }
}

}  // namespace

int COrvEditApp::SizeBox(void* doc, CPC* pc, int phase) {
  return edt::Exports().Run(0, [&] {
    CEditMng* found = FindDoc(doc);
    if (found == nullptr || found->GetParts() == nullptr) return 0;
    return found->m_gui.m_mouseMode != 0 ? DragSize(found, pc, phase) : TypeSize(found, phase);
  });
}
