#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// A block of movable global memory: the data that one clipboard format
// carries. Shared, so the clipboard, a data source and a reader can hold it
// at once; the last holder frees it.
using HGLOBAL = std::shared_ptr<std::vector<uint8_t>>;

inline HGLOBAL GlobalAlloc(size_t size = 0) { return std::make_shared<std::vector<uint8_t>>(size); }
