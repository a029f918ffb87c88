#include "model/document/undo/UndoRec.h"

#include "core/scene/attach/Container.h"
#include "core/scene/element/TreeElm.h"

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
  for (CTreeElm* element : elements) {
    if (element != nullptr && !element->IsAlive()) delete element;
  }
  elements.clear();
}
