/*
 * Holds at most one uncommitted undo record in a module-wide slot until it is undone, discarded,
 * replaced or handed to the document.
 */
#include "model/document/undo/PendingRec.h"

#include <utility>

#include "model/document/doc/ModelDoc.h"
#include "model/document/doc/ModelModule.h"
#include "model/document/undo/UndoRec.h"

CUndoRec* GetPendingRec() { return ModelModule().pending.get(); }

int CancelPendingRec(CModelDoc* doc) {
  // The slot is emptied first, so GetPendingRec returns null while Undo runs.
  std::unique_ptr<CUndoRec> pending = std::move(ModelModule().pending);
  if (pending == nullptr) return 0;
  pending->Undo(doc);
  return 1;
}

int DropPendingRec() {
  std::unique_ptr<CUndoRec> pending = std::move(ModelModule().pending);
  return pending != nullptr ? 1 : 0;
}

int ReplacePendingRec(CModelDoc* doc, std::unique_ptr<CUndoRec> rec) {
  std::unique_ptr<CUndoRec>& pending = ModelModule().pending;
  // Null keeps the held record and reapplies it, yet returns 0.
  if (rec == nullptr) {
    if (pending != nullptr) pending->Redo(doc);
    return 0;
  }
  // Destroys the record held before without undoing it.
  pending = std::move(rec);
  return 1;
}

int CommitPendingRec(CModelDoc* doc) {
  std::unique_ptr<CUndoRec> pending = std::move(ModelModule().pending);
  if (pending == nullptr) return 0;
  doc->Commit(std::move(pending));
  return 1;
}
