#pragma once

#include <utility>
#include <vector>

#include "core/geometry/outlines/MeshSeg.h"

// The covered parts of one edge as parameter ranges (lo, hi), sorted and
// apart from each other: parameter 0 is the edge's start, 1 its end.
class CMeshRange {
 public:
  using Range = std::pair<double, double>;

  // Covers [lo, hi] too, joining every range it reaches.
  void Add(double lo, double hi);
  // Appends the pieces of edge outside every range to segments. Pieces
  // shorter than the tolerance are left out: they have no direction to trace.
  void Split(const CLine2D& edge, std::vector<CMeshSeg>& segments) const;

  bool IsEmpty() const { return m_ranges.empty(); }
  const std::vector<Range>& GetRanges() const { return m_ranges; }

 private:
  std::vector<Range> m_ranges;
};
