/*
 * Deletes the selected element, switches the attach-area mode and moves an attach surface, each
 * through a command on the open document. DeleteElm and SetAttachMode build their command and run
 * it at once. AttachPanel works over several calls: begin notes the starting state, moves and
 * typed values replace the pending command, and commit or end settles it.
 */
#include <memory>
#include <string>

#include "core/scene/element/ElementType.h"
#include "core/scene/parts/Parts.h"
#include "edit/app/EditApp.h"
#include "edit/app/ExportGuard.h"
#include "edit/attach/AtcPnlCmd.h"
#include "edit/cmd/DelCmd.h"
#include "edit/doc/EditMng.h"
#include "edit/marker/AtcPnl.h"
#include "edit/marker/StcBox.h"
#include "edit/size/StcCmd.h"
#include "edit/tool/ToolEvent.h"
#include "edit/undo/PendingCmd.h"

namespace {

using edt::kEventBegin;
using edt::kEventCommit;
using edt::kEventEnd;
using edt::kEventMove;
using edt::kEventTyped;

// The cast relies on the pending command coming from AttachPanel, which is why its begin phase
// cancels whatever was pending before.
bool OffsetChanges(const CEditCmd& cmd) { return static_cast<const CAtcPnlMovCmd&>(cmd).Changes(); }

// The delete command of the element, applied; null for an element that is
// not deleted.
std::unique_ptr<CEditCmd> MakeDelete(CEditMng* doc, CElement* element) {
  switch (element->m_type) {
    case kTypePnlAtc:
      // A dead attachment yields null, so DeleteElm answers 0 and leaves the selection as it was.
      if (!element->IsAlive()) return nullptr;
      return std::make_unique<CDelCmd>(doc, element);
    case kTypePrj:
      return std::make_unique<CDelCmd>(doc, element);
    case kTypeStcBX:
    case kTypeStcBY:
    case kTypeStcBZ:
      return std::make_unique<CStcDelCmd>(doc, static_cast<CStcBox*>(element));
    default:
      return nullptr;
  }
}

}  // namespace

int COrvEditApp::DeleteElm(void* doc) {
  return edt::Exports().Run(0, [&] {
    CEditMng* found = FindDoc(doc);
    if (found == nullptr || found->m_state.m_selList.empty() || found->m_state.m_selList.front() == nullptr) return 0;
    std::unique_ptr<CEditCmd> cmd = MakeDelete(found, found->m_state.m_selList.front());
    if (cmd == nullptr) return 0;
    // Ownership leaves the unique_ptr here; the command must not be touched after Do.
    cmd.release()->Do(found);
    // The selection still names the deleted element, so it is cleared before UpdateStatus reads
    // it.
    found->m_state.ClearSelection();
    // The refreshed values keep the delete's own text.
    const std::string text = found->m_state.m_info;
    found->UpdateStatus();
    found->m_state.SetInfo(text);
    return 1;
  });
}

int COrvEditApp::SetAttachMode(void* doc, int mode) {
  return edt::Exports().Run(0, [&] {
    CEditMng* found = FindDoc(doc);
    if (found == nullptr || found->GetParts() == nullptr) return 0;
    // The range test has to precede the cast to a byte, or 256 would pass as mode 0. An unchanged
    // mode makes no command.
    if (mode < 0 || mode >= edt::kAttachModeCount || mode == found->GetParts()->m_sizeBoxMode) return 0;
    (new CAtcModeCmd(found, static_cast<uint8_t>(mode)))->Do(found);
    return 1;
  });
}

int COrvEditApp::AttachPanel(void* doc, CPC* pc, int phase) {
  return edt::Exports().Run(0, [&] {
    CEditMng* found = FindDoc(doc);
    CElement* selected = found != nullptr ? found->m_state.GetSelected(kTypeAtcPnl) : nullptr;
    if (selected == nullptr) return 0;
    auto* marker = static_cast<CAtcPnl*>(selected);
    CEditState& state = found->m_state;
    CEditGUI& gui = found->m_gui;
    // `v` is the whole new offset, not a step from the last one, so each value replaces the
    // pending command instead of adding to it.
    const auto make = [&](double v) {
      return edt::ReplacePending(found, [&] { return CAtcPnlMovCmd::Make(found, marker, v); });
    };
    switch (phase) {
      case kEventBegin:
        state.SetInfo(edt::kInfoSurfaceMove);
        state.m_value.Set(marker->m_offset);
        gui.m_startCursor = gui.m_cursor;
        gui.m_curValue = kEditNoValue;
        gui.m_startValue = state.m_value;
        edt::CancelPending(found);
        found->UpdateStatus();
        state.SetInfo(edt::kInfoSurfaceMove);  // the tool's header over the refreshed values
        return 0;
      case kEventMove: {
        const double candidate = edt::DraggedValue(gui, *pc, state.m_stepLength);
        // A candidate not taken leaves the pending command alone, and the 0 spares a redraw.
        if (!edt::TakeCandidate(gui, candidate)) return 0;
        make(candidate);
        return 1;
      }
      case kEventTyped:
        // m_valueEnter is set only when the typed value gave a command; the redraw is asked for
        // either way.
        if (state.m_value.IsSet() && make(state.m_value.value)) state.m_valueEnter = 1;
        return 1;
      case kEventCommit: {
        state.SetInfo(edt::kInfoSurfaceMove);
        state.m_selChanged = 1;
        const int pushed = edt::CommitPending(found, OffsetChanges);
        if (pushed != 0) state.m_value.Set(marker->m_offset);
        return pushed;
      }
      case kEventEnd:
        state.SetInfo("");
        edt::CancelPending(found);
        // Read after the cancel, so the value shown is the marker's offset once the pending move
        // is dropped.
        state.m_value.Set(marker->m_offset);
        state.m_selChanged = 1;
        return 1;
      default:
        return 0;
    }
  });
}
