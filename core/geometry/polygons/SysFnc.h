#pragma once

#include <cstddef>

// Heap blocks of the polygon-cutting routines. Each call carries a label
// naming the routine and variable that asks; the label is not used.

// A block of size bytes, or null for a size of 0 or less (or no memory).
void* SysMalloc(std::ptrdiff_t size, const char* label);
// The block resized to size bytes; a null block gets a new one. A size of 0
// or less frees the block and returns null. On failure the block stays as it
// was and null is returned.
void* SysRealloc(void* block, std::ptrdiff_t size, const char* label);
// Frees a block; null is ignored, and so is the int.
void SysFree(void* block, int);
