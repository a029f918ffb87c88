/*
 * Applies a display mode to one element, leaving transparency and other attributes untouched.
 */
#include "player/core/scene/KvvElement.h"

namespace kvv {

bool CKvvTreeElm::SetDisplay(std::vector<CKvvTreeElm*>* list, uint8_t mode) {
  if (!Alive() || id == 0) return false;
  display = mode;
  if (list != nullptr) list->push_back(this);
  return true;
}

}  // namespace kvv
