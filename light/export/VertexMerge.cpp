/*
 * Finds vertices that repeat an earlier one within a small tolerance, using a grid of cells so
 * that each vertex meets just its neighbours, and supplies the ratio that goes with a section's
 * size.
 */
#include "light/export/VertexMerge.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

constexpr float kSame = 0.001f;  // per axis, strictly below
// Cells larger than twice the tolerance keep a match within the 27 cells around a point.
constexpr double kCellSize = 1.0;
constexpr int kKeyBits = 21;
constexpr int64_t kKeyMask = (int64_t{1} << kKeyBits) - 1;
constexpr double kProgressStep = 0.05;
constexpr int64_t kSmallSection = 255;
constexpr int64_t kMediumSection = 65535;
constexpr double kSmallRatio = 0.025;
constexpr double kMediumRatio = 0.03125;
constexpr double kLargeRatio = 0.0625;

int64_t CellOf(float v) { return static_cast<int64_t>(std::floor(v / kCellSize)); }

// Keeps the low 21 bits of each cell number. Far-apart cells may share a key, which costs extra
// comparisons but no false match, since Near tests the real positions.
int64_t Key(int64_t x, int64_t y, int64_t z) {
  return ((x & kKeyMask) << (2 * kKeyBits)) | ((y & kKeyMask) << kKeyBits) | (z & kKeyMask);
}

bool Near(const CVector3F& a, const CVector3F& b) {
  return std::fabs(a.x - b.x) < kSame && std::fabs(a.y - b.y) < kSame && std::fabs(a.z - b.z) < kSame;
}

}  // namespace

VertexMerge MergeVertices(const std::vector<CVector3F>& positions, const std::function<void(double)>& progress) {
  VertexMerge merge;
  merge.reference.assign(positions.size(), -1);
  // Only vertices that are no repeat are indexed: only they take repeats.
  std::unordered_map<int64_t, std::vector<int32_t>> cells;
  const auto total = static_cast<double>(positions.size());
  double fraction = kProgressStep;
  for (size_t j = 0; j < positions.size(); ++j) {
    // The squared fraction makes reports frequent early and sparse later: of 10000 vertices, the
    // first comes after about 25, the next after 100.
    if (progress && static_cast<double>(j) > fraction * fraction * total && fraction < 1.0) {
      fraction = std::min(fraction + kProgressStep, 1.0);
      progress(fraction);
    }
    const CVector3F& p = positions[j];
    int32_t first = -1;
    // Visits the cells the tolerance box touches: x = 2.0 needs cells 1 and 2, x = 2.5 just cell
    // 2.
    for (int64_t x = CellOf(p.x - kSame); x <= CellOf(p.x + kSame); ++x)
      for (int64_t y = CellOf(p.y - kSame); y <= CellOf(p.y + kSame); ++y)
        for (int64_t z = CellOf(p.z - kSame); z <= CellOf(p.z + kSame); ++z) {
          const auto found = cells.find(Key(x, y, z));
          if (found == cells.end()) continue;
          for (int32_t i : found->second)
            if ((first < 0 || i < first) && Near(positions[static_cast<size_t>(i)], p)) first = i;
        }
    if (first >= 0) {
      // References never chain. With x at 0, 0.0009 and 0.0018 the second refers to the first, but
      // the third stays separate.
      merge.reference[j] = first;
      ++merge.repeats;
    } else {
      cells[Key(CellOf(p.x), CellOf(p.y), CellOf(p.z))].push_back(static_cast<int32_t>(j));
    }
  }
  return merge;
}

// The limits are inclusive: 255 gives 0.025, 256 gives 0.03125, and fine halves either.
double MergeRatio(int64_t total, bool fine) {
  const double ratio = total <= kSmallSection ? kSmallRatio : total <= kMediumSection ? kMediumRatio : kLargeRatio;
  return fine ? ratio / 2.0 : ratio;
}
