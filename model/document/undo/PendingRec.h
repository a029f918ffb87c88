#pragma once

#include <memory>

class CModelDoc;
class CUndoRec;

// The pending record: the change a mouse tool is building, applied to the
// active document so that it is seen and snapped against, but not yet on
// its undo stack. The module holds the active document's one; every other
// document keeps its own while it is not active.

// The active document's pending record, or null.
CUndoRec* GetPendingRec();
// Undoes and deletes the pending record; 0 when there is none.
int CancelPendingRec(CModelDoc* doc);
// Deletes the pending record that was undone already (UndoPending), without
// undoing it again; 0 when there is none.
int DropPendingRec();
// With a record: deletes the current pending record without undoing it and
// takes the new one (1). With null: applies the current one again (0).
int ReplacePendingRec(CModelDoc* doc, std::unique_ptr<CUndoRec> rec);
// Commits the pending record to the document's stack; 0 when there is none.
int CommitPendingRec(CModelDoc* doc);
