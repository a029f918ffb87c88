#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/geometry/primitives/Vector.h"

// Value of a weld map entry for a vertex that stays: it welds to no other.
inline constexpr int32_t kWeldKeep = -1;

// Which vertices of a mesh weld together. Entry k is kWeldKeep for a vertex
// that stays, otherwise the earliest kept vertex j < k whose position (and,
// when normals are given, normal) equals vertex k's within the tolerance
// (CVector3F::IsEqual). This is the result of comparing every vertex with
// every later one in order, found through a grid of tolerance-sized cells
// so that the cost grows with the vertex count, not its square. normals is
// empty or holds one normal per position.
std::vector<int32_t> BuildWeldMap(std::span<const CVector3F> positions, std::span<const CVector3F> normals);
