/*
 * Checks the arc that rounds the corner of a path. Fit takes the point before, the corner and the
 * point after, returns 1 or 0 and sets the tangent points, centre and sweep, from which Sample
 * then makes the points; so Fit comes first.
 */
#include "player/core/walk/arc/CornerArc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace kvv {
namespace {

constexpr double kEps = 1e-9;
constexpr double kRadius = 1000.0;
constexpr double kTenDegrees = std::numbers::pi / 18.0;

TEST(CornerArcTest, ARightAngleCornerIsRoundedByAQuarterCircleThroughBothTangentPoints) {
  // Up the y axis to the corner, then right: a clockwise turn.
  CCornerArc arc;
  arc.radius = kRadius;
  ASSERT_EQ(arc.Fit({0.0, -3000.0}, {0.0, 0.0}, {3000.0, 0.0}), 1);
  // The tangent points lie radius x tan(turn / 2) from the corner: 1000 x tan 45 = 1000.
  EXPECT_NEAR(arc.tangent1.x, 0.0, kEps);
  EXPECT_NEAR(arc.tangent1.y, -kRadius, kEps);
  EXPECT_NEAR(arc.tangent2.x, kRadius, kEps);
  EXPECT_NEAR(arc.tangent2.y, 0.0, kEps);
  EXPECT_NEAR(arc.sweep, -std::numbers::pi / 2.0, kEps);
  EXPECT_NEAR(arc.centre.x, kRadius, kEps);
  EXPECT_NEAR(arc.centre.y, -kRadius, kEps);

  const auto points = arc.Sample(kTenDegrees);
  // 90 degrees in steps of 10 make 9 steps, and both ends count.
  ASSERT_EQ(points.size(), 10u);
  EXPECT_NEAR(points.front().x, arc.tangent1.x, 1e-6);
  EXPECT_NEAR(points.front().y, arc.tangent1.y, 1e-6);
  EXPECT_NEAR(points.back().x, arc.tangent2.x, 1e-6);
  EXPECT_NEAR(points.back().y, arc.tangent2.y, 1e-6);
  for (const CVector2D& p : points) EXPECT_NEAR((p - arc.centre).GetLength(), kRadius, 1e-6);
}

TEST(CornerArcTest, ALeftTurnSweepsCounterClockwise) {
  CCornerArc arc;
  arc.radius = kRadius;
  ASSERT_EQ(arc.Fit({0.0, -3000.0}, {0.0, 0.0}, {-3000.0, 0.0}), 1);
  EXPECT_NEAR(arc.sweep, std::numbers::pi / 2.0, kEps);
  // The centre lies on the inner side of the turn, here to the left.
  EXPECT_NEAR(arc.centre.x, -kRadius, kEps);
  const auto points = arc.Sample(kTenDegrees);
  EXPECT_NEAR(points.back().x, -kRadius, 1e-6);
  EXPECT_NEAR(points.back().y, 0.0, 1e-6);
}

// Nearly reversed legs would need tangent points about 60000 from the corner, on legs of about
// 3000; the short leg has 500 where 1000 is needed. The fields then collapse onto the corner, and
// Sample still gives one point.
TEST(CornerArcTest, CornersThatCannotBeRoundedStaySharp) {
  struct Case {
    const char* name;
    CVector2D a, v, b;
  };
  const Case cases[] = {
      {"straight on", {0.0, -3000.0}, {0.0, 0.0}, {0.0, 3000.0}},
      {"almost reversed", {0.0, -3000.0}, {0.0, 0.0}, {100.0, -3000.0}},
      {"first leg shorter than the tangent distance", {0.0, -500.0}, {0.0, 0.0}, {3000.0, 0.0}},
  };
  for (const Case& c : cases) {
    CCornerArc arc;
    arc.radius = kRadius;
    EXPECT_EQ(arc.Fit(c.a, c.v, c.b), 0) << c.name;
    EXPECT_EQ(arc.sweep, 0.0) << c.name;
    EXPECT_TRUE(arc.centre == c.v && arc.tangent1 == c.v && arc.tangent2 == c.v) << c.name;
    EXPECT_EQ(arc.Sample(kTenDegrees).size(), 1u) << c.name;
  }
}

}  // namespace
}  // namespace kvv
