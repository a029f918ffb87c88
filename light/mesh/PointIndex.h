#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/geometry/primitives/Vector.h"

// Finds, among points added in order, the first one within the tolerance of
// a query point on every axis, as a linear search in insertion order would,
// without visiting every point: points are bucketed in cubic cells larger
// than twice the tolerance, so a match can only lie in the few cells the
// query's tolerance box touches.
class CPointIndex {
 public:
  // Index of the first point equal to p, or -1.
  int32_t Find(const std::vector<CVector3D>& points, const CVector3D& p) const;
  // Records points[index] (the caller appends it first).
  void Add(const CVector3D& p, int32_t index);
  // Candidate indices whose point may lie within the tolerance of p,
  // appended to out unsorted.
  void Candidates(const CVector3D& p, std::vector<int32_t>& out) const;
  void Clear() { m_cells.clear(); }

 private:
  static int64_t Key(int64_t x, int64_t y, int64_t z);
  std::unordered_map<int64_t, std::vector<int32_t>> m_cells;
};
