/*
 * Checks key interpolation against values worked out by hand: scalars with and without
 * neighbouring keys, directions that cross azimuth zero, and placements that turn through 180
 * degrees. Each test fills a KeyBundle with pointers to local keys and compares one interpolated
 * result.
 */
#include "player/core/anim/KvvSpline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace kvv_spline_test {

using kvv::KeyBundle;

constexpr double kDegree = std::numbers::pi / 180.0;

TEST(KvvSplineTest, ScalarsRunStraightWithoutNeighboursAndCurveWithThem) {
  // The bundle takes the two keys of the segment first, then the one before and the one after. p3
  // lies off the line through the others, so its tangent visibly bends the curve.
  const double p0 = 0.0, p1 = 1.0, p2 = 2.0, p3 = 10.0;
  EXPECT_EQ(kvv::Spline(KeyBundle<double>{&p1, &p2}, 0.0), 1.0);
  EXPECT_DOUBLE_EQ(kvv::Spline(KeyBundle<double>{&p1, &p2}, 0.25), 1.25);
  // Tangents 1 and 4.5 at t = 0.5: 1.5 + 0.125 - 0.5625.
  EXPECT_DOUBLE_EQ(kvv::Spline(KeyBundle<double>{&p1, &p2, &p0, &p3}, 0.5), 1.0625);
  // A missing neighbour is mirrored: the straight line again.
  EXPECT_DOUBLE_EQ(kvv::Spline(KeyBundle<double>{&p1, &p2, &p0, nullptr}, 0.5), 1.5);
}

TEST(KvvSplineTest, DirectionsTurnTheShorterWayThroughZero) {
  // Averaging the azimuths 350 and 10 as plain numbers gives 180 and an x of -2; the shorter turn
  // gives azimuth 0 and +2.
  const CVector3D from(std::cos(350 * kDegree), std::sin(350 * kDegree), 0.0);
  const CVector3D to = CVector3D(std::cos(10 * kDegree), std::sin(10 * kDegree), 0.0) * 3.0;
  const CVector3D half = kvv::SplineDirection(KeyBundle<CVector3D>{&from, &to}, 0.5);
  EXPECT_NEAR(half.x, 2.0, 1e-9) << "azimuth 0, length halfway from 1 to 3";
  EXPECT_NEAR(half.y, 0.0, 1e-9);
}

TEST(KvvSplineTest, PlacementsKeepTheirAnglesAndTakeTheShorterTurn) {
  CMatrix3D turned;
  kvv::SetRotation(turned, 0.3, 0.5, 1.2);
  double x = 0.0, y = 0.0, z = 0.0;
  kvv::MatrixAngles(turned, x, y, z);
  EXPECT_NEAR(x, 0.3, 1e-9);
  EXPECT_NEAR(y, 0.5, 1e-9);
  EXPECT_NEAR(z, 1.2, 1e-9);

  CMatrix3D a;
  CMatrix3D b;
  // The two turns lie 20 degrees apart across 180. If 190 is read back as -170, a plain average
  // would give 0 and an x axis of +1.
  kvv::SetRotation(a, 0.0, 0.0, 170 * kDegree);
  kvv::SetRotation(b, 0.0, 0.0, 190 * kDegree);
  a.SetOrigin(CVector3D(0, 0, 0));
  b.SetOrigin(CVector3D(100, 0, 0));
  const CMatrix3D half = kvv::SplineMatrix(KeyBundle<CMatrix3D>{&a, &b}, 0.5);
  EXPECT_NEAR(half.GetAxis(0).x, -1.0, 1e-9) << "through 180 degrees, not through 0";
  EXPECT_NEAR(half.GetOrigin().x, 50.0, 1e-9);
}

}  // namespace kvv_spline_test
