/*
 * Passes a finished command to its document's undo list.
 */
#include "edit/undo/EditCmd.h"

#include <memory>

#include "edit/doc/EditMng.h"

// Wraps `this` in a unique_ptr, so the command must come from new and have no other owner.
int CEditCmd::Do(CEditMng* doc) { return doc->PushUndo(std::unique_ptr<CEditCmd>(this), false); }
