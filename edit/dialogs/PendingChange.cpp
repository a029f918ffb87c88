/*
 * Ends a dialog's applied change: ownership is released for Do, or Undo runs and the change is
 * destroyed.
 */
#include "edit/dialogs/PendingChange.h"

#include "edit/doc/EditCmd.h"
#include "edit/doc/EditMng.h"

namespace edt {

int FinishPending(CEditMng& doc, bool ok, std::unique_ptr<CEditCmd> pending) {
  if (pending == nullptr) return 0;
  if (ok) {
    pending.release()->Do(&doc);
    return 1;
  }
  pending->Undo(&doc);
  doc.m_state.m_redraw = 1;
  return 0;
}

}  // namespace edt
