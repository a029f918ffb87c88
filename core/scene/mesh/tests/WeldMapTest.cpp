#include "core/scene/mesh/WeldMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

constexpr float kWeldTolerance = 0.001f;

// The weld as a direct comparison of every vertex with every later one, in order.
std::vector<int32_t> QuadraticWeldMap(const std::vector<CVector3F>& positions, const std::vector<CVector3F>& normals) {
  const size_t n = positions.size();
  std::vector<int32_t> map(n, kWeldKeep);
  for (size_t j = 0; j < n; ++j) {
    if (map[j] != kWeldKeep) continue;
    for (size_t k = j + 1; k < n; ++k) {
      if (map[k] != kWeldKeep) continue;
      if (!positions[j].IsEqual(positions[k], kWeldTolerance)) continue;
      if (!normals.empty() && !normals[j].IsEqual(normals[k], kWeldTolerance)) continue;
      map[k] = static_cast<int32_t>(j);
    }
  }
  return map;
}

// Points crowded around a few lattice sites, at distances around the
// tolerance, many of them on cell borders, so that near and far misses and
// chains of near points are common.
std::vector<CVector3F> CrowdedPoints(std::mt19937& random, size_t count, float spread, float origin) {
  std::uniform_int_distribution<int> site(0, 3);
  std::uniform_int_distribution<int> steps(-3, 3);
  std::uniform_real_distribution<float> jitter(-spread, spread);
  auto coordinate = [&] {
    const float base = origin + static_cast<float>(site(random)) * 0.01f;
    // Multiples of the tolerance and its halves land on or beside cell borders.
    return base + static_cast<float>(steps(random)) * 0.0005f + jitter(random);
  };
  std::vector<CVector3F> points(count);
  for (CVector3F& p : points) p = {coordinate(), coordinate(), coordinate()};
  return points;
}

std::vector<CVector3F> NearNormals(std::mt19937& random, size_t count) {
  std::uniform_int_distribution<int> pick(0, 1);
  std::uniform_real_distribution<float> jitter(-0.0012f, 0.0012f);
  std::vector<CVector3F> normals(count);
  for (CVector3F& n : normals) n = pick(random) ? CVector3F(jitter(random), 0.0f, 1.0f) : CVector3F(0.0f, 1.0f, 0.0f);
  return normals;
}

TEST(WeldMapTest, EqualsTheQuadraticWeldOnRandomMeshes) {
  struct Case {
    size_t count;
    float spread;
    float origin;  // far from zero the float spacing nears the tolerance
    bool normals;
  };
  const Case cases[] = {
      {400, 0.0004f, 0.0f, false},
      {400, 0.0015f, 0.0f, false},
      {600, 0.0008f, -5.0f, true},
      {600, 0.0f, 0.0f, true},
      {500, 0.001f, 4095.99f, false},
      {500, 0.002f, -8191.5f, true},
      // Mostly a cell each, so that the cell table grows on the way.
      {1500, 0.01f, 0.0f, false},
  };
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    for (const Case& c : cases) {
      std::mt19937 random(seed);
      const std::vector<CVector3F> positions = CrowdedPoints(random, c.count, c.spread, c.origin);
      const std::vector<CVector3F> normals = c.normals ? NearNormals(random, c.count) : std::vector<CVector3F>();
      const std::vector<int32_t> map = BuildWeldMap(positions, normals);
      ASSERT_EQ(map, QuadraticWeldMap(positions, normals)) << "seed " << seed << " origin " << c.origin;
    }
  }
}

TEST(WeldMapTest, UndefinedAndInfiniteCoordinatesWeldToNothing) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float big = std::numeric_limits<float>::max();
  const std::vector<CVector3F> positions = {{inf, 0, 0}, {inf, 0, 0}, {nan, 0, 0},  {nan, 0, 0},
                                            {big, 0, 0}, {big, 0, 0}, {-big, 1, 0}, {0, 0, 0}};
  const std::vector<int32_t> map = BuildWeldMap(positions, {});
  EXPECT_EQ(map, QuadraticWeldMap(positions, {}));
  EXPECT_EQ(map, (std::vector<int32_t>{-1, -1, -1, -1, -1, 4, -1, -1}));
}

}  // namespace
