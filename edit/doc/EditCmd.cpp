/*
 * Hands a finished command to its document, which owns it from then on.
 */
#include "edit/doc/EditCmd.h"

#include <memory>

#include "edit/doc/EditMng.h"

int CEditCmd::Do(CEditMng* doc) {
  m_done = 1;
  // The pointer takes over this object, so it must come from new and have no other owner.
  doc->PushUndo(std::unique_ptr<CEditCmd>(this), false);
  doc->m_state.BeginTreeStep();
  doc->m_state.m_modified = 1;
  return 1;
}
