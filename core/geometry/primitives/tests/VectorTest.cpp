/*
 * Checks the double and float vector types: scaling, angles, rotation, comparison, cross product
 * and archive form. A vector shorter than about 0.001 counts as having no direction, so the
 * normalizing calls leave it as it is. Angles are in radians, and those in the plane run
 * counter-clockwise from 0 to 2 pi. The methods that measure angles hand them back through
 * reference arguments and return 0 when there is no direction to measure.
 */
#include "core/geometry/primitives/Vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/geometry/primitives/Line.h"
#include "core/geometry/tests/TestNumbers.h"
#include "testing/ArchiveBytes.h"

namespace {

constexpr double kTightEps = 1e-12;

TEST(Vector3DTest, NormalizeRefusesShortVectorsAndScalesOthers) {
  CVector3D tiny(0.0005, 0.0, 0.0);
  // The argument is the length to scale to, and the return value is the length before scaling, or
  // 0 for a refusal.
  EXPECT_EQ(tiny.Normalize(1.0), 0.0);
  EXPECT_EQ(tiny, CVector3D(0.0005, 0.0, 0.0));

  CVector3D v(3.0, 4.0, 0.0);
  EXPECT_DOUBLE_EQ(v.Normalize(1.0), 5.0);
  EXPECT_TRUE(v.IsEqual(CVector3D(0.6, 0.8, 0.0), kTightEps));

  CVector3D w(0.0, 0.0, 2.0);
  EXPECT_DOUBLE_EQ(w.Normalize(10.0), 2.0);
  EXPECT_EQ(w, CVector3D(0.0, 0.0, 10.0));
}

// x is cos(elevation) * cos(azimuth): for 45 degrees of azimuth and 30 of elevation, 0.7071 *
// 0.8660 = 0.6124. At an elevation of 90 degrees the azimuth no longer matters.
TEST(Vector3DTest, SetPolarGivesTheUnitVectorOfAzimuthAndElevation) {
  struct Case {
    double azimuth, elevation;
    CVector3D expected;
  };
  const double half = std::numbers::pi / 2;
  const Case cases[] = {{0, 0, {1, 0, 0}},
                        {half, 0, {0, 1, 0}},
                        {0.3, half, {0, 0, 1}},
                        {std::numbers::pi / 4, std::numbers::pi / 6, {0.6123724356957945, 0.6123724356957945, 0.5}}};
  for (const Case& c : cases) {
    CVector3D v(9, 9, 9);
    v.SetPolar(c.azimuth, c.elevation);
    EXPECT_TRUE(v.IsEqual(c.expected, kTightEps)) << c.azimuth << ", " << c.elevation;
  }
}

TEST(Vector3DTest, GetUnitOfZeroVectorIsZero) {
  EXPECT_EQ(CVector3D().GetUnit(10.0), CVector3D());
  EXPECT_TRUE(CVector3D(0.0, 3.0, 4.0).GetUnit(10.0).IsEqual(CVector3D(0.0, 6.0, 8.0), kTightEps));
}

TEST(Vector2DTest, NormalizeMatchesThreeDimensionalRule) {
  CVector2D tiny(0.0, 0.0009);
  EXPECT_EQ(tiny.Normalize(), 0.0);
  EXPECT_EQ(tiny, CVector2D(0.0, 0.0009));
  // The limit lies above 0.0009 and no higher than 0.001, which already counts as nonzero.
  EXPECT_FALSE(tiny.IsNonZero());
  EXPECT_TRUE(CVector2D(0.0, 0.001).IsNonZero());
  EXPECT_TRUE(CVector2D(3.0, 4.0).GetNormalized(10.0).IsEqual(CVector2D(6.0, 8.0), kTightEps));
  EXPECT_EQ(tiny.GetNormalized(10.0), tiny);
}

// A vector with the angles and the return value expected from GetAngles. The result is the full
// length when the vector has an azimuth, as in (1, 1, sqrt 2) with sqrt(1 + 1 + 2) = 2, and 0 when
// it is vertical. The zero vector is treated like one pointing up: azimuth 0, elevation pi / 2.
struct AnglesCase {
  CVector3D v;
  double azimuth;
  double elevation;
  double result;
};

TEST(Vector3DTest, GetAngles) {
  const AnglesCase cases[] = {
      {{0.0, 0.0, 5.0}, 0.0, kPi / 2, 0.0},  // vertical: no azimuth
      {{0.0, 0.0, -5.0}, 0.0, -kPi / 2, 0.0},
      {{0.0, 0.0, 0.0}, 0.0, kPi / 2, 0.0},
      {{0.0, -1.0, 0.0}, 3 * kPi / 2, 0.0, 1.0},
      {{-2.0, 0.0, 0.0}, kPi, 0.0, 2.0},
      {{1.0, 1.0, std::sqrt(2.0)}, kPi / 4, kPi / 4, 2.0},
  };
  for (const auto& c : cases) {
    double azimuth = -1.0;
    double elevation = -1.0;
    EXPECT_NEAR(c.v.GetAngles(azimuth, elevation), c.result, kTightEps) << c.v.x << ' ' << c.v.y << ' ' << c.v.z;
    EXPECT_NEAR(azimuth, c.azimuth, kTightEps) << c.v.x << ' ' << c.v.y << ' ' << c.v.z;
    EXPECT_NEAR(elevation, c.elevation, kTightEps) << c.v.x << ' ' << c.v.y << ' ' << c.v.z;
  }
}

// A vector with its expected angle and length; the zero vector gives 0 for both. For (1, -1e-9)
// the expected angle is 2 pi itself, so callers must not take the range as ending below 2 pi.
struct AngleCase {
  CVector2D v;
  double angle;
  double result;
};

TEST(Vector2DTest, GetAngle) {
  const AngleCase cases[] = {
      {{-1.0, 0.0}, kPi, 1.0}, {{0.0, -2.0}, 3 * kPi / 2, 2.0},
      {{1.0, 0.0}, 0.0, 1.0},  {{1.0, -1e-9}, 2 * kPi, std::hypot(1.0, 1e-9)},  // just below the x axis
      {{0.0, 0.0}, 0.0, 0.0},
  };
  for (const auto& c : cases) {
    double angle = -1.0;
    EXPECT_NEAR(c.v.GetAngle(angle), c.result, kTightEps) << c.v.x << ' ' << c.v.y;
    EXPECT_NEAR(angle, c.angle, kTightEps) << c.v.x << ' ' << c.v.y;
  }
}

TEST(Vector2DTest, GetAngleBetweenTurnsCounterClockwiseFromPToQ) {
  CVector2D at(1.0, 1.0);
  double angle = -1.0;
  EXPECT_EQ(at.GetAngleBetween({2.0, 1.0}, {1.0, 2.0}, angle), 1);
  EXPECT_NEAR(angle, kPi / 2, kTightEps);
  EXPECT_EQ(at.GetAngleBetween({1.0, 2.0}, {2.0, 1.0}, angle), 1);
  EXPECT_NEAR(angle, 3 * kPi / 2, kTightEps);

  // The first point lies 0.0005 from the vertex, too near to give a direction: the call returns 0
  // and overwrites the earlier angle with 0.
  EXPECT_EQ(at.GetAngleBetween({1.0005, 1.0}, {1.0, 2.0}, angle), 0);
  EXPECT_EQ(angle, 0.0);
}

TEST(Vector2DTest, GetAngleBetweenSameDirectionIsZeroNotNan) {
  // The dot product of these unit vectors rounds to just above 1.
  CVector2D at(0.0, 0.0);
  for (double y = 0.01; y < 1.0; y += 0.01) {
    double angle = -1.0;
    ASSERT_EQ(at.GetAngleBetween({0.3, y}, {0.6, 2.0 * y}, angle), 1);
    ASSERT_FALSE(std::isnan(angle)) << y;
    // Near 0 an angle taken from its cosine is coarse: an error of 1e-16 in the cosine becomes
    // about 1.4e-8 in the angle, hence 1e-7 and not kTightEps. The minimum also accepts results
    // just below 2 pi.
    ASSERT_LT(std::min(angle, 2 * kPi - angle), 1e-7) << y;
  }
}

// A positive n turns counter-clockwise: 1 takes (1, 2) to (-2, 1), and -3 gives the same. A count
// of 5 is not reduced to 1 but leaves the vector alone.
TEST(Vector2DTest, RotateQuarter) {
  struct Case {
    int n;
    CVector2D expected;
  };
  const Case cases[] = {
      {1, {-2.0, 1.0}}, {-3, {-2.0, 1.0}}, {2, {-1.0, -2.0}}, {-2, {-1.0, -2.0}},
      {3, {2.0, -1.0}}, {-1, {2.0, -1.0}}, {0, {1.0, 2.0}},   {5, {1.0, 2.0}},
  };
  for (const auto& c : cases) {
    CVector2D v(1.0, 2.0);
    v.RotateQuarter(c.n);
    EXPECT_EQ(v, c.expected) << c.n;
  }
}

TEST(Vector2DTest, RotateIsCounterClockwise) {
  CVector2D v(2.0, 0.0);
  v.Rotate(kPi / 2);
  EXPECT_TRUE(v.IsEqual({0.0, 2.0}, kTightEps));
  // The constructor with one number takes an angle and gives its unit vector: pi becomes (-1, 0).
  EXPECT_TRUE(CVector2D(kPi).IsEqual({-1.0, 0.0}, kTightEps));
}

TEST(Vector2DTest, IsEqualWithZeroToleranceIsExactButIsCloseNeverMatches) {
  CVector2D a(1.0, 2.0);
  EXPECT_TRUE(a.IsEqual(a, 0.0));
  // IsClose demands a difference strictly below the tolerance, which even equal vectors cannot
  // meet at 0.
  EXPECT_FALSE(a.IsClose(a, 0.0));
  EXPECT_FALSE(a.IsEqual({1.0, 2.0 + 1e-12}, 0.0));
  // Each coordinate is tested by itself: both are off by 0.0009, a distance of about 0.00127, yet
  // this passes while a single difference of 0.0011 does not.
  EXPECT_TRUE(a.IsEqual({1.0009, 1.9991}, kTolerance));
  EXPECT_FALSE(a.IsEqual({1.0011, 2.0}, kTolerance));
}

TEST(Vector3DTest, IsEqualNeedsEveryCoordinateWithinTolerance) {
  CVector3D a(1.0, 2.0, 3.0);
  EXPECT_TRUE(a.IsEqual({1.0009, 2.0, 2.9991}, kTolerance));
  EXPECT_FALSE(a.IsEqual({1.0, 2.0, 3.0011}, kTolerance));
  EXPECT_TRUE(a.IsEqual(a, 0.0));
  EXPECT_FALSE(a.IsEqual({1.0, 2.0, 3.0000001}, 0.0));
}

TEST(Vector3DTest, CrossIsThisCrossOther) {
  EXPECT_EQ(CVector3D::AxisX.Cross(CVector3D::AxisY), CVector3D::AxisZ);
  EXPECT_EQ(CVector3D::AxisY.Cross(CVector3D::AxisX), -CVector3D::AxisZ);
  // x is 2 * 6 - 3 * 5 = -3; swapping the operands would flip the signs.
  EXPECT_EQ(CVector3D(1.0, 2.0, 3.0).Cross({4.0, 5.0, 6.0}), CVector3D(-3.0, 6.0, -3.0));
}

TEST(Vector3DTest, TwoDimensionalOffsetKeepsZ) {
  CVector3D p(1.0, 2.0, 3.0);
  EXPECT_EQ(p + CVector2D(10.0, 20.0), CVector3D(11.0, 22.0, 3.0));
  EXPECT_EQ(p - CVector2D(1.0, 2.0), CVector3D(0.0, 0.0, 3.0));
  CVector3D q;
  q.Set(CVector2D(5.0, 6.0));
  EXPECT_EQ(q, CVector3D(5.0, 6.0, 0.0));
}

TEST(Vector3FTest, NormalizeAndIsEqual) {
  CVector3F tiny(0.0005f, 0.0f, 0.0f);
  EXPECT_EQ(tiny.Normalize(), 0.0f);
  EXPECT_EQ(tiny, CVector3F(0.0005f, 0.0f, 0.0f));

  CVector3F v(0.0f, 3.0f, 4.0f);
  EXPECT_FLOAT_EQ(v.Normalize(), 5.0f);
  EXPECT_TRUE(v.IsEqual({0.0f, 0.6f, 0.8f}, 1e-6f));
  EXPECT_FALSE(CVector3F(1.0f, 1.0f, 1.0f).IsEqual({1.0f, 1.0f, 1.002f}, 0.001f));
}

TEST(Vector3FTest, ArithmeticCrossAndUnit) {
  const CVector3F a(1.0f, 2.0f, 3.0f);
  const CVector3F b(4.0f, 5.0f, 6.0f);
  EXPECT_EQ(a + b, CVector3F(5.0f, 7.0f, 9.0f));
  EXPECT_EQ(a * 2.0f, CVector3F(2.0f, 4.0f, 6.0f));
  EXPECT_EQ(a.Cross(b), CVector3F(-3.0f, 6.0f, -3.0f));
  EXPECT_TRUE(CVector3F(3.0f, 0.0f, 4.0f).Unit().IsEqual(CVector3F(0.6f, 0.0f, 0.8f), 1e-6f));
  // Too short to have a direction: unchanged.
  EXPECT_EQ(CVector3F(0.0005f, 0.0f, 0.0f).Unit(), CVector3F(0.0005f, 0.0f, 0.0f));
  EXPECT_TRUE(CVector2D::FromSegment(CLine2D({1, 2}, {4, 6})).IsEqual(CVector2D(3, 4)));
}

TEST(VectorArchiveTest, ValueTypesWriteTheirCoordinatesInOrder) {
  std::vector<uint8_t> bytes = StoreBytes(
      [](CArchive& ar) { ar << CVector2D(1.5, -2.0) << CVector3D(3.0, 4.0, 5.0) << CVector3F(6.0f, 7.0f, 8.0f); });
  // Nothing but coordinates is written, 16 + 24 + 12 = 52 bytes, so a reader must know the types
  // and their order.
  EXPECT_EQ(bytes, Concat({LeBytes(1.5), LeBytes(-2.0), LeBytes(3.0), LeBytes(4.0), LeBytes(5.0), LeBytes(6.0f),
                           LeBytes(7.0f), LeBytes(8.0f)}));

  CVector2D v2;
  CVector3D v3;
  CVector3F vf;
  LoadBytes(bytes, [&](CArchive& ar) { ar >> v2 >> v3 >> vf; });
  EXPECT_EQ(v2, CVector2D(1.5, -2.0));
  EXPECT_EQ(v3, CVector3D(3.0, 4.0, 5.0));
  EXPECT_EQ(vf, CVector3F(6.0f, 7.0f, 8.0f));
}

TEST(VectorArchiveTest, TruncatedVectorThrows) {
  std::vector<uint8_t> bytes = StoreBytes([](CArchive& ar) { ar << CVector3D(1.0, 2.0, 3.0); });
  bytes.resize(bytes.size() - 1);
  CVector3D v;
  EXPECT_THROW(LoadBytes(bytes, [&](CArchive& ar) { ar >> v; }), CArchiveException);
}

}  // namespace
