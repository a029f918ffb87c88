#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CModelDoc;
class CSlp;
class CTreeElm;

// One change to a model: the elements it removed and the elements it added,
// which it can take out of the model and put back. A record never frees a
// live element; when it is discarded it frees the dead elements it added,
// since only it could have brought them back.
class CUndoRec {
 public:
  CUndoRec() = default;
  CUndoRec(const CUndoRec&) = delete;
  CUndoRec& operator=(const CUndoRec&) = delete;
  // Frees the dead elements of the added list.
  virtual ~CUndoRec();

  // Commits the record once it is on the document's stack: opens a tree
  // change batch, queues its elements and marks the document modified.
  virtual void Do(CModelDoc* doc);
  // Takes the added elements out and puts the removed ones back; 1.
  virtual int Undo(CModelDoc* doc);
  // Takes the removed elements out and puts the added ones back; 1.
  virtual int Redo(CModelDoc* doc);
  // Hides (1) or shows (0) the record's new elements while a tool snaps.
  virtual void Hide(int /*hide*/) {}
  // Hands over the sections the record holds out of place. A closing
  // document frees them after every record: records made before this one
  // may still point into them (the lines and frames they added).
  virtual void HandOverSections(std::vector<std::unique_ptr<CSlp>>& /*kept*/) {}

  // The operation of the record's tool family (壁の作成 ...): the stack
  // writes it into the status text when it undoes or redoes a committed
  // record. Empty for records that leave the text alone.
  virtual std::string GetOperationName() const { return {}; }
  // Whether the record's Undo writes its own undo text, before it updates
  // the selection (a selected element's text then stays), so that the stack
  // writes none after it.
  virtual bool WritesUndoText() const { return false; }

  bool IsDone() const { return m_done != 0; }

  uint8_t m_done = 0;  // set once the record was committed
  int32_t m_reserved = 0;
  std::vector<CTreeElm*> m_removed;
  std::vector<CTreeElm*> m_added;

 protected:
  // Deletes the dead elements of the list and empties it: a dead plate or
  // room panel first leaves the element that holds it.
  static void FreeDead(std::vector<CTreeElm*>& elements);
  void FreeDeadAdded() { FreeDead(m_added); }
  // Queues every element of both lists for the host's tree, whatever its
  // category (the base queues only rooms, walls and columns): forward (Do,
  // Redo) the added ones to add and the removed ones to delete, else (Undo)
  // the other way. For records that replace floor and ceiling surfaces in
  // rooms that stay, whose tree nodes would otherwise show dead surfaces.
  void QueueReplaced(CModelDoc* doc, bool forward) const;
};
