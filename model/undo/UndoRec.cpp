/*
 * Applies, reverts and repeats a change to the model's elements by queueing them as tree additions
 * or deletions and flipping their alive flags. An element's alive flag also settles who owns it:
 * FreeDead deletes the dead ones and merely forgets the living, which the model still uses.
 */
#include "model/undo/UndoRec.h"

#include "core/scene/attach/Container.h"
#include "core/scene/element/TreeElm.h"
#include "model/doc/ModelDoc.h"

CUndoRec::~CUndoRec() { FreeDeadAdded(); }

void CUndoRec::FreeDead(std::vector<CTreeElm*>& elements) {
  // Dead panels leave their holders first: a dead wall or column among the
  // elements then deletes only the panels it still holds.
  for (CTreeElm* element : elements) {
    if (element == nullptr || element->IsAlive()) continue;
    if (element->m_category == kCategoryPltPnl || element->m_category == kCategoryRomPnl) {
      if (auto* panel = dynamic_cast<CContainer*>(element)) panel->RemoveFromOwner();
    }
  }
  // Deleting waits for this second pass, when no dead panel is still held by an owner. An element
  // may be listed only once, as a second entry would be read after its deletion.
  for (CTreeElm* element : elements) {
    if (element != nullptr && !element->IsAlive()) delete element;
  }
  elements.clear();
}

void CUndoRec::Do(CModelDoc* doc) {
  m_done = 1;
  CModelState& state = doc->m_state;
  state.ResetTreeLists();
  // The alive flags are left as they are here, unlike in Undo and Redo. An element the first
  // category does not accept is tried under the second.
  for (CTreeElm* element : m_removed) {
    if (!state.QueueDelete(element, kCategoryRom)) state.QueueDelete(element, kCategoryStr);
  }
  for (CTreeElm* element : m_added) state.QueueAdd(element, kCategoryRom);
  state.m_modified = 1;
}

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
