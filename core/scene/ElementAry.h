#pragma once

#include <memory>
#include <vector>

// Empties an owning element array: every element (null entries included) is
// deleted through its virtual destructor; the vector keeps its capacity.
template <typename Element>
void AryDeleteAll(std::vector<std::unique_ptr<Element>>& elements) {
  elements.clear();
}
