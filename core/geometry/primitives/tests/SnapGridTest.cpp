/*
 * Checks rounding to a grid step and to powers of ten. Snap changes its argument in place and
 * returns the number of steps; RoundPow10 also works in place, while GetRoundPow10 returns the
 * rounded value. Halves go away from zero, and a result of zero carries no minus sign.
 */
#include "core/geometry/primitives/SnapGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(SnapGridTest, SnapsHalvesAwayFromZero) {
  struct Case {
    double step;
    double v;
    double snapped;
    int32_t count;
  };
  const Case cases[] = {
      {100.0, -150.0, -200.0, -2}, {100.0, 149.9, 100.0, 1}, {100.0, 150.0, 200.0, 2}, {100.0, -149.9, -100.0, -1},
      {100.0, 0.0, 0.0, 0},        {100.0, -40.0, 0.0, 0},   {5.0, 12.5, 15.0, 3},     {0.5, -0.25, -0.5, -1},
  };
  for (const auto& c : cases) {
    double v = c.v;
    EXPECT_EQ(CSnapGrid(c.step).Snap(v), c.count) << c.v << " step " << c.step;
    EXPECT_DOUBLE_EQ(v, c.snapped) << c.v << " step " << c.step;
    // -40 on a step of 100 is -0.4 steps, which rounds to -0. The comparison above takes -0 and 0
    // as equal, so the sign needs its own check.
    EXPECT_FALSE(std::signbit(v) && v == 0.0) << c.v << " snaps to -0";
  }
}

TEST(SnapGridTest, SnapsEveryCoordinateAndReturnsTheLastCount) {
  CSnapGrid grid(10.0);
  CVector3D p(14.0, -26.0, 35.0);
  // 35 / 10 = 3.5 gives 4, the count of z; those of x (1) and y (-3) are not returned.
  EXPECT_EQ(grid.Snap(p), 4);
  EXPECT_EQ(p, CVector3D(10.0, -30.0, 40.0));
  CVector2D q(5.0, -5.0);
  EXPECT_EQ(grid.Snap(q), -1);
  EXPECT_EQ(q, CVector2D(10.0, -10.0));
}

TEST(SnapGridTest, LargeCoordinatesOnAFineGridKeepTheirValue) {
  // 5 km in millimetres on a 0.001 grid is a count beyond the int32 range.
  double v = 5.0e6;
  // 5.0e6 / 0.001 is 5e9 steps, so the count stops at the int32 limit. A value rebuilt from that
  // count would be only about 2147483.647.
  EXPECT_EQ(CSnapGrid(0.001).Snap(v), std::numeric_limits<int32_t>::max());
  EXPECT_NEAR(v, 5.0e6, 1e-6);
  v = -5.0e6;
  EXPECT_EQ(CSnapGrid(0.001).Snap(v), std::numeric_limits<int32_t>::min());
  EXPECT_NEAR(v, -5.0e6, 1e-6);
}

TEST(SnapGridTest, ZeroStepLeavesTheValue) {
  double v = 12.5;
  EXPECT_EQ(CSnapGrid(0.0).Snap(v), 0);
  EXPECT_EQ(v, 12.5);
}

TEST(RoundPow10Test, RoundsToMultiplesOfPowersOfTen) {
  struct Case {
    double v;
    int n;
    double rounded;
  };
  const Case cases[] = {
      {1250.0, 2, 1300.0}, {-1250.0, 2, -1300.0}, {1249.9, 2, 1200.0}, {1.26, -1, 1.3},
      {-1.26, -1, -1.3},   {2.0004, -3, 2.0},     {2.0006, -3, 2.001}, {7.0, 0, 7.0},
  };
  for (const auto& c : cases) {
    double v = c.v;
    EXPECT_EQ(RoundPow10(v, c.n), 1);
    EXPECT_NEAR(v, c.rounded, 1e-9) << c.v << " n " << c.n;
    EXPECT_NEAR(GetRoundPow10(c.v, c.n), c.rounded, 1e-9) << c.v << " n " << c.n;
  }
}

TEST(RoundPow10Test, SmallNegativeValuesRoundToPlainZero) {
  // A negative zero would be shown as "-0.000".
  double v = GetRoundPow10(-0.0004, -3);
  EXPECT_EQ(v, 0.0);
  EXPECT_FALSE(std::signbit(v));
}

TEST(RoundPow10Test, LargeValuesKeepTheirMagnitude) {
  // Counted in thousandths this is about 3e9, so the rounding must not pass through an int32.
  EXPECT_NEAR(GetRoundPow10(3.0e6 + 0.0004, -3), 3.0e6, 1e-6);
  EXPECT_NEAR(GetRoundPow10(-3.0e6 - 0.0006, -3), -3.000000001e6, 1e-6);
}

}  // namespace
