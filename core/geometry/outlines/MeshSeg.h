#pragma once

#include <cstdint>

#include "core/geometry/primitives/Line.h"

// A kept piece of an edge of an outline resolution, waiting to be traced
// into a loop.
class CMeshSeg : public CLine2D {
 public:
  CMeshSeg() = default;
  CMeshSeg(const CVector2D& start, const CVector2D& end) : CLine2D(start, end) {}
  explicit CMeshSeg(const CLine2D& line) : CLine2D(line) {}

  // Set once the piece belongs to a traced loop.
  uint8_t used = 0;
};
