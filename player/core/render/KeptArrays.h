#pragma once

#include <cstddef>
#include <vector>

namespace kvv {

// The renderer's promise about a client array: its `bytes` bytes at `data`
// stay as they are until ForgetArray(data). A GL layer that draws from buffers
// of its own (the browser's) uploads such an array once and draws it from
// there; the desktop's GL reads client arrays itself and takes no note.
void KeepArray(const void* data, size_t bytes);
// The array at `data` may change or be freed from now on.
void ForgetArray(const void* data);

template <class T>
void KeepArray(const std::vector<T>& array) {
  if (!array.empty()) KeepArray(array.data(), array.size() * sizeof(T));
}

template <class T>
void ForgetArray(const std::vector<T>& array) {
  if (!array.empty()) ForgetArray(array.data());
}

}  // namespace kvv
