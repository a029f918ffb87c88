#pragma once

#include "platform/dialogs/dragdrop/DropTarget.h"

class CElement;
class CViewDoc;

// What the tree drop target asks of the tree control it serves.
class CTreeDropOwner {
 public:
  // The element of the shown tree's node at the point of the control; null
  // over a folder, over nothing or without a shown tree.
  virtual CElement* ElementAt(int x, int y) const = 0;
  // The shown tree, if any, takes the engine's queued changes.
  virtual void ApplyShownTreeChanges() = 0;
  // Tells the control's host that the document changed.
  virtual void FireUpdate() = 0;

 protected:
  ~CTreeDropOwner() = default;
};

// The drop target of the element tree control: a library item dragged over
// a node is pasted onto that node's element at once, through the engine, as
// a preview that the engine's undo takes back when the pointer moves on or
// leaves; the drop keeps it as one undo step.
class CTreeDropTarget : public COleDropTarget {
 public:
  explicit CTreeDropTarget(CTreeDropOwner* owner) : m_owner(owner) {}

  // The document of the shown tree; null refuses every drag.
  void SetDocument(CViewDoc* doc);
  CViewDoc* GetDocument() const { return m_pDoc; }

  DROPEFFECT OnDragEnter(QWidget* window, COleDataObject* data, unsigned keyState, CPoint point) override;
  DROPEFFECT OnDragOver(QWidget* window, COleDataObject* data, unsigned keyState, CPoint point) override;
  bool OnDrop(QWidget* window, COleDataObject* data, DROPEFFECT effect, CPoint point) override;
  void OnDragLeave(QWidget* window) override;

 private:
  // The element of the shown tree's node under the point of the control.
  CElement* Candidate(CPoint point) const;
  // Pastes onto the candidate when it takes what the data offers; true when
  // the candidate takes it (whether the engine pasted or not).
  bool TryPaste(COleDataObject& data, CElement* candidate);
  // Takes the pending preview back.
  void UndoPreview();

  CTreeDropOwner* m_owner;
  CViewDoc* m_pDoc = nullptr;
  // The element on which a paste is pending.
  CElement* m_preview = nullptr;
};
