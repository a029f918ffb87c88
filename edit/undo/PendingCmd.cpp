/*
 * Keeps one applied but uncommitted command for each document while a tool is dragging. Replacing
 * or cancelling undoes it first, so previews don't pile up, and committing moves it to the undo
 * list.
 */
#include "edit/undo/PendingCmd.h"

#include <string>
#include <utility>

#include "edit/doc/EditCmd.h"
#include "edit/doc/EditDocs.h"
#include "edit/doc/EditMng.h"

namespace edt {

std::unique_ptr<CEditCmd>& PendingOf(CEditMng* doc) {
  CEditRegistry& registry = EditRegistry();
  return registry.current == doc ? registry.pending : doc->m_parkedPending;
}

bool ReplacePending(CEditMng* doc, const std::function<std::unique_ptr<CEditCmd>()>& make) {
  std::unique_ptr<CEditCmd>& slot = PendingOf(doc);
  // Undone before `make` runs, so the new command is built from the state at the start of the
  // drag.
  if (slot != nullptr) slot->Undo(doc);
  std::unique_ptr<CEditCmd> made = make();
  if (made == nullptr) {
    // The refusal that make wrote stays in the status text.
    const std::string refusal = doc->m_state.m_info;
    if (slot != nullptr) slot->Redo(doc);
    // Written after Redo, which may set a status text of its own.
    doc->m_state.SetInfo(refusal);
    return false;
  }
  slot = std::move(made);
  return true;
}

bool RetypePending(CEditMng* doc, const std::function<std::unique_ptr<CEditCmd>()>& make) {
  CancelPending(doc);
  std::unique_ptr<CEditCmd> made = make();
  if (made == nullptr) return false;
  PendingOf(doc) = std::move(made);
  return true;
}

int CancelPending(CEditMng* doc) {
  // Moved out first, so the slot is already empty while Undo runs.
  std::unique_ptr<CEditCmd> pending = std::move(PendingOf(doc));
  if (pending == nullptr) return 0;
  pending->Undo(doc);
  return 1;
}

int CommitPending(CEditMng* doc, const std::function<bool(const CEditCmd&)>& changed) {
  std::unique_ptr<CEditCmd>& slot = PendingOf(doc);
  if (slot == nullptr) return 0;
  if (!changed(*slot)) {
    CancelPending(doc);
    return 0;
  }
  // Released because Do takes ownership itself; keeping it in the slot would delete it twice.
  slot.release()->Do(doc);
  return 1;
}

}  // namespace edt
