/*
 * Assigns an attachable element base by base and switches its display state.
 */
#include "core/scene/attach/AttachElm.h"

CAttachElm& CAttachElm::operator=(const CAttachElm& other) {
  if (this == &other) return *this;
  CTreeElm::operator=(other);
  CDspObj::operator=(other);
  m_lamp = other.m_lamp;
  return *this;
}

void CAttachElm::SetDisplayTree(CElement* excepted, std::vector<CTreeElm*>* changed) {
  // Only whether excepted is null counts; it is not compared with this element.
  GetTreeInfo()->SetDisplay(excepted != nullptr ? kDisplayHidden : kDisplayShown);
  if (changed != nullptr) changed->push_back(this);
}
