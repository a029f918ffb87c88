#pragma once

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

// Empties an owning element array: every element (null entries included) is
// deleted through its virtual destructor; the vector keeps its capacity.
template <typename Element>
void AryDeleteAll(std::vector<std::unique_ptr<Element>>& elements) {
  elements.clear();
}

// Hands every entry of an owning array over to the caller, in order, and
// leaves the array empty.
template <typename Element>
std::vector<std::unique_ptr<Element>> AryTakeAll(std::vector<std::unique_ptr<Element>>& elements) {
  return std::exchange(elements, {});
}

// Deletes the element and takes it off the array, keeping the order of the
// rest; 1 when it was there, else 0.
template <typename Element>
int AryDeletePtr(std::vector<std::unique_ptr<Element>>& elements, const Element* element) {
  const auto at = std::find_if(elements.begin(), elements.end(),
                               [element](const std::unique_ptr<Element>& entry) { return entry.get() == element; });
  if (element == nullptr || at == elements.end()) return 0;
  elements.erase(at);
  return 1;
}

// Replaces the contents of `target`, which does not own them, by the live
// elements of `source`, in order.
template <typename Element>
void AryCollectAlive(const std::vector<std::unique_ptr<Element>>& source, std::vector<Element*>& target) {
  target.clear();
  for (const auto& entry : source) {
    if (entry != nullptr && entry->IsAlive()) target.push_back(entry.get());
  }
}
