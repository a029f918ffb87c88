/*
 * Hashes points into cubic cells so that a lookup tests only the indices filed near the query. Add
 * files an index under one cell, Candidates gathers the lists of the touched cells, and Find
 * settles the match with IsEqual. No coordinates are kept here, so Find must get the same point
 * vector the indices were added for.
 */
#include "light/mesh/PointIndex.h"

#include <cmath>

#include "core/geometry/primitives/Tolerance.h"

namespace {

// mm; any size above twice the tolerance keeps a match within the cells
// that the query's tolerance box touches.
constexpr double kCellSize = 1.0;
// Cell coordinates are folded into 21 bits each for the key.
constexpr int kKeyBits = 21;
constexpr int64_t kKeyMask = (int64_t{1} << kKeyBits) - 1;

int64_t CellOf(double v) { return static_cast<int64_t>(std::floor(v / kCellSize)); }

}  // namespace

int64_t CPointIndex::Key(int64_t x, int64_t y, int64_t z) {
  // Masking keeps the low 21 bits, so cell -1 becomes 2097151. Cells 2^21 apart share a key, which
  // only adds candidates that Find's comparison rejects.
  return ((x & kKeyMask) << (2 * kKeyBits)) | ((y & kKeyMask) << kKeyBits) | (z & kKeyMask);
}

void CPointIndex::Add(const CVector3D& p, int32_t index) {
  m_cells[Key(CellOf(p.x), CellOf(p.y), CellOf(p.z))].push_back(index);
}

void CPointIndex::Candidates(const CVector3D& p, std::vector<int32_t>& out) const {
  const int64_t x0 = CellOf(p.x - kTolerance), x1 = CellOf(p.x + kTolerance);
  const int64_t y0 = CellOf(p.y - kTolerance), y1 = CellOf(p.y + kTolerance);
  const int64_t z0 = CellOf(p.z - kTolerance), z1 = CellOf(p.z + kTolerance);
  for (int64_t x = x0; x <= x1; ++x) {
    for (int64_t y = y0; y <= y1; ++y) {
      for (int64_t z = z0; z <= z1; ++z) {
        const auto found = m_cells.find(Key(x, y, z));
        if (found != m_cells.end()) out.insert(out.end(), found->second.begin(), found->second.end());
      }
    }
  }
}

int32_t CPointIndex::Find(const std::vector<CVector3D>& points, const CVector3D& p) const {
  std::vector<int32_t> candidates;
  Candidates(p, candidates);
  int32_t first = -1;
  for (const int32_t i : candidates) {
    // Candidates arrive in cell order, not insertion order, so the smallest matching index is
    // kept.
    if ((first < 0 || i < first) && points[static_cast<size_t>(i)].IsEqual(p)) first = i;
  }
  return first;
}
