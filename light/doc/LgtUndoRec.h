#pragma once

class CLightDoc;

// An undo record of a light document: a material or texture change that can
// be done, undone and redone, or previewed while a drag tool runs.
class CLgtUndoRec {
 public:
  virtual ~CLgtUndoRec() = default;
  virtual void Do(CLightDoc* doc) = 0;
  virtual void Undo(CLightDoc* doc) = 0;
  virtual void Redo(CLightDoc* doc) = 0;
};
