#pragma once

#include <string_view>

// The library surface file (.srf) of a library part: a 24-byte text
// header, a version word (0.0 to 2.10), then objects and surfaces with their
// segments or edges, patches or polygon sets, projections and light values,
// every number big-endian.

// Object records nest at most this deep.
inline constexpr int kSrfDepthMax = 256;

// Reads the file into the geometry tables, under the current object or the
// top-level object "obj"; 0, or -1 when it cannot be opened, its header or
// version is wrong or a record cannot be read (what was read stays).
int ReadSrfFile(std::string_view path);
