#pragma once

#include <array>

#include "core/geometry/Vector.h"

// A triangle in space with its unit normal: arrow heads and axis handles.
class CTriangle3D {
 public:
  static constexpr int kCornerCount = 3;

  CTriangle3D() = default;

  // normal = unit(p1 - p0) × unit(p2 - p0), normalised. 0 and the normal kept
  // when an edge is too short; 0 with the normal stored when the product is.
  int CalcNormal();

  std::array<CVector3D, kCornerCount> corners{};
  CVector3D normal{0.0, 0.0, 1.0};
};
