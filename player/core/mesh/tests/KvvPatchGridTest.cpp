#include "player/core/mesh/KvvPatchGrid.h"

#include <gtest/gtest.h>

#include <vector>

namespace kvv_patch_grid_test {

using namespace kvv;

constexpr int32_t kSide = CPatchGrid::kCellSteps;
constexpr int32_t kStep = 32;

// Cells of the calculation's quadtree: a patch of one cell cut to cells of
// kStep, but for the cells of twice that size given here, whose inner point
// is not one of the patch's points.
struct BigCell {
  int32_t u, v;  // the corner nearest the patch's origin
};

// The points of such a patch; a big cell on the patch's edge loses the point
// in the middle of that edge too, so that it has side points on three sides.
std::vector<PatchPoint> Points(const std::vector<BigCell>& big) {
  std::vector<PatchPoint> points;
  for (int32_t u = 0; u <= kSide; u += kStep) {
    for (int32_t v = 0; v <= kSide; v += kStep) {
      bool kept = true;
      for (const BigCell& cell : big) {
        const bool inside = u > cell.u && u < cell.u + 2 * kStep && v > cell.v && v < cell.v + 2 * kStep;
        const bool edgeMiddle = (u == cell.u + kStep || v == cell.v + kStep) &&
                                (u == 0 || v == 0 || u == kSide || v == kSide) && u >= cell.u &&
                                u <= cell.u + 2 * kStep && v >= cell.v && v <= cell.v + 2 * kStep;
        if (inside || edgeMiddle) kept = false;
      }
      if (kept) points.push_back({u, v, {200, 200, 200}});
    }
  }
  return points;
}

// The points of a lattice over the patch, between its cut lines, that no
// face of the mesh covers.
int Uncovered(const CMeshElm& mesh) {
  constexpr int32_t kProbe = 8;
  int open = 0;
  for (int32_t x = kProbe / 2; x < kSide; x += kProbe) {
    for (int32_t y = kProbe / 2; y < kSide; y += kProbe) {
      bool covered = false;
      size_t at = 0;
      for (const uint8_t size : mesh.faceSizes) {
        // Inside a convex face: on the same side of every edge.
        int sign = 0;
        bool inside = true;
        for (size_t k = 0; k < size && inside; ++k) {
          const CVector3F& a = mesh.positions[static_cast<size_t>(mesh.indices[at + k])];
          const CVector3F& b = mesh.positions[static_cast<size_t>(mesh.indices[at + (k + 1) % size])];
          const double cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
          const int side = cross > 0.0 ? 1 : -1;
          if (sign == 0) sign = side;
          inside = side == sign;
        }
        at += size;
        if (inside) {
          covered = true;
          break;
        }
      }
      if (!covered) ++open;
    }
  }
  return open;
}

// A cell of the quadtree whose neighbours are cut finer on three or four of
// its sides is drawn like the others: the faces of the patch cover it whole,
// with no hole for the background to show through as a black speck.
TEST(KvvPatchGridTest, CellsWithSidePointsOnThreeOrFourSidesAreCovered) {
  const struct {
    const char* name;
    std::vector<BigCell> big;
  } cases[] = {
      {"side points on four sides", {{64, 64}}},
      {"side points on three sides", {{0, 128}}},
      {"both, and one on two sides", {{128, 128}, {192, 0}, {0, 0}}},
  };
  // The patch from (0, 0) to (256, 256): x along u, y along v.
  const std::array<CVector3F, 4> corners{CVector3F(0, 0, 0), CVector3F(0, kSide, 0), CVector3F(kSide, 0, 0),
                                         CVector3F(kSide, kSide, 0)};
  for (const auto& c : cases) {
    const CPatchGrid grid(1, 1, Points(c.big));
    CMeshElm mesh;
    grid.Build(grid.Depth(), corners, mesh);
    EXPECT_EQ(Uncovered(mesh), 0) << c.name;
  }
}

}  // namespace kvv_patch_grid_test
