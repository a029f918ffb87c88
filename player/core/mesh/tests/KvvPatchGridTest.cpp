#include "player/core/mesh/KvvPatchGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace kvv_patch_grid_test {

using namespace kvv;

constexpr int32_t kCell = CPatchGrid::kCellSteps;

// Whether the square of the side at (u, v) is cut in four.
using Cut = std::function<bool(int32_t u, int32_t v, int32_t side)>;
using Place = std::pair<int32_t, int32_t>;

// The corners of the leaves of a base cell's quadtree, as the calculation
// writes a patch's points: a leaf next to finer ones has their corners on
// its sides.
void AddLeafCorners(const Cut& cut, int32_t u, int32_t v, int32_t side, std::set<Place>& points) {
  if (side > 1 && cut(u, v, side)) {
    const int32_t half = side / 2;
    for (const int32_t du : {0, half})
      for (const int32_t dv : {0, half}) AddLeafCorners(cut, u + du, v + dv, half, points);
    return;
  }
  for (const int32_t du : {0, side})
    for (const int32_t dv : {0, side}) points.insert({u + du, v + dv});
}

// A patch of base cells 256 steps a side cut by `cut`, with `more` points
// on its sides (a neighbouring patch's cut).
struct Patch {
  const char* name;
  int rows;
  int columns;
  Cut cut;
  std::vector<Place> more;
};

CPatchGrid GridOf(const Patch& patch) {
  std::set<Place> places(patch.more.begin(), patch.more.end());
  for (int i = 0; i < patch.rows; ++i)
    for (int j = 0; j < patch.columns; ++j) AddLeafCorners(patch.cut, i * kCell, j * kCell, kCell, places);
  std::vector<PatchPoint> points;
  for (const auto& [u, v] : places) points.push_back({u, v, {200, 200, 200}});
  return CPatchGrid(patch.rows, patch.columns, std::move(points));
}

using Face = std::vector<Place>;

// Twice the signed area of a face.
int64_t Area2(const Face& face) {
  int64_t sum = 0;
  for (size_t k = 0; k < face.size(); ++k) {
    const Place& a = face[k];
    const Place& b = face[(k + 1) % face.size()];
    sum += static_cast<int64_t>(a.first) * b.second - static_cast<int64_t>(b.first) * a.second;
  }
  return sum;
}

// Whether the insides of two convex faces that turn the same way share any
// area: no side of either has the whole other face on its outer side.
bool Overlap(const Face& a, const Face& b, int turn) {
  const auto separates = [&](const Face& f, const Face& g) {
    for (size_t k = 0; k < f.size(); ++k) {
      const Place& p = f[k];
      const Place& q = f[(k + 1) % f.size()];
      bool outside = true;
      for (const Place& r : g) {
        const int64_t cross = static_cast<int64_t>(q.first - p.first) * (r.second - p.second) -
                              static_cast<int64_t>(q.second - p.second) * (r.first - p.first);
        outside = outside && cross * turn <= 0;
      }
      if (outside) return true;
    }
    return false;
  };
  return !separates(a, b) && !separates(b, a);
}

// A patch's faces at every level cover it once: no face is flat or turns
// against the patch, their areas add up to the patch's, and no two overlap.
// Cells next to finer ones on none to all four sides, one or several levels
// finer, and points that a neighbouring patch puts on the patch's sides are
// all covered, so that no black background shows through a hole and no part
// of a surface is drawn twice.
TEST(KvvPatchGridTest, FacesCoverThePatchOnceAtEveryLevel) {
  const Patch patches[] = {
      {"one plain cell", 1, 1, [](int32_t, int32_t, int32_t) { return false; }, {}},
      {"four quarters", 1, 1, [](int32_t, int32_t, int32_t s) { return s == kCell; }, {}},
      {"finer neighbours on one side",
       1,
       1,
       [](int32_t u, int32_t v, int32_t s) { return s == kCell || (s == kCell / 2 && u == 0 && v == 0); },
       {}},
      {"finer neighbours on two adjacent sides",
       1,
       1,
       [](int32_t u, int32_t v, int32_t s) { return s == kCell || (s == kCell / 2 && u == v); },
       {}},
      {"finer neighbours on two opposite sides",
       1,
       3,
       [](int32_t, int32_t v, int32_t s) { return s == kCell && v != kCell; },
       {}},
      {"finer neighbours on four sides",
       1,
       1,
       [](int32_t u, int32_t v, int32_t s) { return s > 32 && !(u == 64 && v == 64 && s == 64); },
       {}},
      {"finer neighbours on three sides, the fourth the patch's",
       1,
       1,
       [](int32_t u, int32_t v, int32_t s) { return s > 32 && !(u == 0 && v == 128 && s == 64); },
       {}},
      {"neighbours two levels finer on four sides",
       1,
       1,
       [](int32_t u, int32_t v, int32_t s) { return s > 16 && !(u == 64 && v == 64 && s == 64); },
       {}},
      {"cells of several sizes over several base cells",
       2,
       3,
       [](int32_t u, int32_t v, int32_t s) {
         if (s == kCell) return (u + v) / kCell % 2 == 0;
         return s > 16 && (u / s + 2 * (v / s)) % 3 != 0;
       },
       {}},
      {"a neighbouring patch's points on its sides",
       1,
       1,
       [](int32_t, int32_t, int32_t s) { return s == kCell; },
       {{0, 32}, {0, 40}, {0, 64}, {96, 0}, {100, 0}, {kCell, 200}}},
  };
  for (const Patch& patch : patches) {
    const CPatchGrid grid = GridOf(patch);
    const float uEnd = static_cast<float>(patch.rows * kCell);
    const float vEnd = static_cast<float>(patch.columns * kCell);
    // x along u and y along v, one unit a step.
    const std::array<CVector3F, 4> corners{CVector3F(0, 0, 0), CVector3F(0, vEnd, 0), CVector3F(uEnd, 0, 0),
                                           CVector3F(uEnd, vEnd, 0)};
    const Face outline{
        {0, 0}, {0, patch.columns * kCell}, {patch.rows * kCell, patch.columns * kCell}, {patch.rows * kCell, 0}};
    const int turn = Area2(outline) > 0 ? 1 : -1;
    for (int level = 0; level <= grid.Depth(); ++level) {
      SCOPED_TRACE(::testing::Message() << patch.name << ", level " << level);
      CMeshElm mesh;
      grid.Build(level, corners, mesh);
      std::vector<Face> faces;
      size_t at = 0;
      for (const uint8_t size : mesh.faceSizes) {
        Face face;
        for (size_t k = 0; k < size; ++k) {
          const CVector3F& p = mesh.positions[static_cast<size_t>(mesh.indices[at + k])];
          face.push_back({static_cast<int32_t>(std::lround(p.x)), static_cast<int32_t>(std::lround(p.y))});
        }
        at += size;
        faces.push_back(face);
      }
      int64_t area2 = 0;
      int flat = 0;
      int against = 0;
      for (const Face& face : faces) {
        const int64_t a = Area2(face);
        area2 += a * turn;
        flat += a == 0 ? 1 : 0;
        against += a * turn < 0 ? 1 : 0;
      }
      EXPECT_EQ(flat, 0);
      EXPECT_EQ(against, 0);
      EXPECT_EQ(area2, Area2(outline) * turn);
      int overlaps = 0;
      for (size_t i = 0; i < faces.size(); ++i)
        for (size_t j = i + 1; j < faces.size(); ++j) overlaps += Overlap(faces[i], faces[j], turn) ? 1 : 0;
      EXPECT_EQ(overlaps, 0);
    }
  }
}

}  // namespace kvv_patch_grid_test
