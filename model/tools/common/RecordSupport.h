#pragma once

#include <vector>

#include "core/scene/element/Element.h"

class CTreeElm;

// The elements as the rebuild takes them.
template <typename T>
std::vector<CElement*> AsElements(const std::vector<T*>& elements) {
  return std::vector<CElement*>(elements.begin(), elements.end());
}

// Deletes the dead elements of a record's own list: what only the record
// could have brought back.
template <typename T>
void FreeDeadElements(std::vector<T*>& elements) {
  for (T*& element : elements) {
    if (element != nullptr && !element->IsAlive()) {
      delete element;
      element = nullptr;
    }
  }
  elements.clear();
}

// Hides the live elements (1), remembering them in hidden, or shows those
// again (0): what an undone record took out stays out.
template <typename T>
void HideElements(const std::vector<T*>& elements, int hide, std::vector<CElement*>& hidden) {
  if (!hide) {
    for (CElement* element : hidden) element->SetAlive(true);
    hidden.clear();
    return;
  }
  for (T* element : elements) {
    if (!element->IsAlive()) continue;
    element->SetAlive(false);
    hidden.push_back(element);
  }
}

// The live rooms among the elements rebuild the display data of their panels.
void MarkRoomPanels(const std::vector<CTreeElm*>& elements);
