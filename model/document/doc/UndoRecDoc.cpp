// How an undo record applies itself to its document's state: the tree
// changes it queues and the modified mark.
#include "core/scene/element/TreeElm.h"
#include "model/document/doc/ModelDoc.h"
#include "model/document/undo/UndoRec.h"

// Unlike Undo and Redo, this empties the tree lists itself and sets the modified mark; for those
// two, CModelDoc::Undo and CModelDoc::Redo do both. It leaves the alive flags of the elements
// untouched.
void CUndoRec::Do(CModelDoc* doc) {
  m_done = 1;
  CModelState& state = doc->m_state;
  state.ResetTreeLists();
  for (CTreeElm* element : m_removed) {
    // The structure category is tried only when the room category does not take the element.
    if (!state.QueueDelete(element, kCategoryRom)) state.QueueDelete(element, kCategoryStr);
  }
  for (CTreeElm* element : m_added) state.QueueAdd(element, kCategoryRom);
  state.m_modified = 1;
}

// Reverses the record: removed elements come back to life and into the tree, added ones leave it
// and are marked dead.
int CUndoRec::Undo(CModelDoc* doc) {
  CModelState& state = doc->m_state;
  for (CTreeElm* element : m_removed) {
    element->SetAlive(true);
    if (!state.QueueAdd(element, kCategoryRom)) state.QueueAdd(element, kCategoryStr);
  }
  for (CTreeElm* element : m_added) {
    state.QueueDelete(element, kCategoryRom);
    element->SetAlive(false);
  }
  return 1;
}

int CUndoRec::Redo(CModelDoc* doc) {
  CModelState& state = doc->m_state;
  for (CTreeElm* element : m_removed) {
    element->SetAlive(false);
    if (!state.QueueDelete(element, kCategoryRom)) state.QueueDelete(element, kCategoryStr);
  }
  for (CTreeElm* element : m_added) {
    state.QueueAdd(element, kCategoryRom);
    element->SetAlive(true);
  }
  return 1;
}

// Forward queues the new elements for adding and the old ones for deletion; backward swaps the two
// lists. Alive flags are not changed here.
void CUndoRec::QueueReplaced(CModelDoc* doc, bool forward) const {
  CModelState& state = doc->m_state;
  for (CTreeElm* element : forward ? m_added : m_removed) state.QueueAdd(element, 0);
  for (CTreeElm* element : forward ? m_removed : m_added) state.QueueDelete(element, 0);
}
