#pragma once

#include <cstdint>
#include <memory>

class CLightDoc;

// An undo record of a light document: a material or texture change that can
// be done, undone and redone, or previewed while a drag tool runs.
class CLgtUndoRec {
 public:
  virtual ~CLgtUndoRec() = default;
  // The first doing of the change, once the record is on the stack (DoRecord).
  virtual void Do(CLightDoc* doc) = 0;
  virtual int Undo(CLightDoc* doc) = 0;
  virtual int Redo(CLightDoc* doc) = 0;

  uint8_t recorded = 0;  // on the document's stack: undo and redo write status texts
};

// Cuts the redo tail (newest first), appends the record, redoes it when
// applyNow is set, and updates the undo flags.
void PushUndo(CLightDoc& doc, std::unique_ptr<CLgtUndoRec> record, int applyNow);
// Pushes the record, starts a set of tree changes, marks the document
// modified and does the record; returns it, now owned by the stack.
CLgtUndoRec* DoRecord(CLightDoc& doc, std::unique_ptr<CLgtUndoRec> record);
// Undoes the newest done record; 0 when there is none.
int UndoLast(CLightDoc& doc);
// Redoes the oldest undone record; 0 when there is none.
int RedoNext(CLightDoc& doc);
