#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/geometry/primitives/Vector.h"

// Repeated vertices of a viewer-file section: each vertex that is no repeat
// itself takes every later vertex within 0.001 of it on each axis as its
// repeat, earliest first. A spatial index finds the same references as that
// pairwise scan without comparing every pair.
struct VertexMerge {
  std::vector<int32_t> reference;  // per vertex: the earlier vertex it repeats, or -1
  int32_t repeats = 0;
};

// `progress`, when given, is called with the index of the vertex being
// processed whenever it passes f x f x total for f = 0.05, 0.10 ... 1.
VertexMerge MergeVertices(const std::vector<CVector3F>& positions,
                          const std::function<void(double fraction)>& progress = {});

// The share of repeats above which a section of `total` vertices is merged:
// 0.025 up to 255 vertices, 0.03125 up to 65535, 0.0625 above, halved when fine.
double MergeRatio(int64_t total, bool fine);
