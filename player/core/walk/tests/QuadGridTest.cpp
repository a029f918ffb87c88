/*
 * Checks the quad grid against a brute-force search: 2000 random quads are built into it, and for
 * 200 level boxes each quad whose bounds meet the box must come back from the query. The test asks
 * only for completeness and no repeats, so extra candidates pass.
 */
#include "player/core/walk/collide/QuadGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace kvv {
namespace {

// Bounds of the quad's corners along three unit axes from an origin.
bool MeetsRayBox(const CQuad3D& quad, const CVector3D& origin, const CVector3D axes[3], double r, double reach) {
  // The bounds start inverted, so the first corner sets both ends on each axis.
  double lo[3] = {1e300, 1e300, 1e300};
  double hi[3] = {-1e300, -1e300, -1e300};
  for (const CVector3D& c : quad.corners) {
    for (int k = 0; k < 3; ++k) {
      const double v = (c - origin).Dot(axes[k]);
      lo[k] = std::min(lo[k], v);
      hi[k] = std::max(hi[k], v);
    }
  }
  // Touching counts as meeting: a quad whose nearest corner lies exactly at reach still passes.
  return hi[0] >= -r && lo[0] <= r && hi[1] >= -r && lo[1] <= r && hi[2] >= 0.0 && lo[2] <= reach;
}

TEST(QuadGridTest, EveryQuadWhoseRayBoundsMeetARayBoxIsAmongTheCandidates) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> place(0.0, 20000.0);
  std::uniform_real_distribution<double> size(-1500.0, 1500.0);
  std::vector<CQuad3D> quads;
  for (int i = 0; i < 2000; ++i) {
    const CVector3D p(place(random), place(random), place(random) / 8.0);
    const CVector3D a(size(random), size(random), size(random));
    const CVector3D b(size(random), size(random), size(random));
    // The corner order walks round a parallelogram, so the quad is planar whatever the edges a and
    // b are.
    quads.emplace_back(p, p + a, p + a + b, p + b);
  }
  CQuadGrid grid;
  grid.Build(quads);
  constexpr double kRadius = 150.0;
  std::uniform_real_distribution<double> turn(0.0, 6.283185307179586);
  for (int ray = 0; ray < 200; ++ray) {
    const CVector3D origin(place(random), place(random), 1400.0);
    const double angle = turn(random);
    const CVector3D z(std::cos(angle), std::sin(angle), 0.0);
    // z is level, so its cross with the vertical is never zero and can be made a unit; z.Cross(x)
    // then points straight down.
    const CVector3D x = z.Cross({0.0, 0.0, 1.0}).GetUnit();
    const CVector3D axes[3] = {x, z.Cross(x), z};
    const double reach = 600.0;
    CBox2D region;
    region.Reset();
    for (double sx : {-kRadius, kRadius}) {
      for (double sy : {-kRadius, kRadius}) {
        for (double sz : {0.0, reach}) {
          const CVector3D p = origin + axes[0] * sx + axes[1] * sy + axes[2] * sz;
          region.Extend({p.x, p.y});
        }
      }
    }
    std::vector<uint32_t> candidates;
    grid.Query(region, candidates);
    // Sorting serves both checks below: repeats become neighbours, and binary_search needs the
    // order.
    std::sort(candidates.begin(), candidates.end());
    EXPECT_EQ(std::adjacent_find(candidates.begin(), candidates.end()), candidates.end());
    for (uint32_t q = 0; q < quads.size(); ++q) {
      if (!MeetsRayBox(quads[q], origin, axes, kRadius, reach)) continue;
      EXPECT_TRUE(std::binary_search(candidates.begin(), candidates.end(), q)) << "ray " << ray << " quad " << q;
    }
  }
}

}  // namespace
}  // namespace kvv
