/*
 * Thin layer over malloc, realloc and free that settles sizes of 0 or less itself, so the C
 * library's implementation-defined handling of them is not met.
 */
#include "core/geometry/polygons/SysFnc.h"

#include <cstdlib>

void* SysMalloc(std::ptrdiff_t size, [[maybe_unused]] const char* label) {
  if (size <= 0) return nullptr;
  return std::malloc(static_cast<std::size_t>(size));
}

void* SysRealloc(void* block, std::ptrdiff_t size, const char* label) {
  if (size <= 0) {
    SysFree(block, 0);
    return nullptr;
  }
  if (block == nullptr) return SysMalloc(size, label);
  return std::realloc(block, static_cast<std::size_t>(size));
}

void SysFree(void* block, int) {
  if (block != nullptr) std::free(block);
}
