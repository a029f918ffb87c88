/*
 * Changes the display state of elements listed in the tree and copies an element's base part
 * together with its tree entry.
 */
#include "core/scene/element/TreeElm.h"

void CTreeElm::SetDisplay(std::vector<CTreeElm*>* changed, char state) {
  if (!IsAlive() || m_treeInfo.GetItem() == nullptr) return;
  m_treeInfo.SetDisplay(static_cast<uint8_t>(state));
  if (changed != nullptr) changed->push_back(this);
}

void CTreeElm::CopyElmAttr(const CTreeElm& other) {
  // The qualified call copies the base part alone; this class's own operator= forwards to
  // CopyElmAttr and would recurse without end.
  CElement::operator=(other);
  m_treeInfo = other.m_treeInfo;
}
