#pragma once

#include <vector>

#include "core/scene/element/TreeElm.h"

// The display state of a light-scene element: a live element takes it (one
// reported in `changed` only when it has a tree item) and is appended to
// `changed`; false when nothing was taken.
inline bool TakeDisplay(CTreeElm& element, std::vector<CTreeElm*>* changed, char state) {
  if (!element.IsAlive()) return false;
  if (changed != nullptr && element.GetTreeInfo()->GetItem() == nullptr) return false;
  element.GetTreeInfo()->SetDisplay(static_cast<uint8_t>(state));
  if (changed != nullptr) changed->push_back(&element);
  return true;
}
