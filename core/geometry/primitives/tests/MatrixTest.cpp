/*
 * Pins down the matrix conventions that callers rely on: points are row vectors, so the left
 * factor of a product acts first, and a 3D placement stores its three axes and then its origin in
 * successive groups of four elements. Small helpers build placements and compare them with the
 * identity, and tables of cases run them through inversion, rotation, axis setting, scaling and
 * archiving. The 2D matrices are held to the same product order. The last test compares a
 * placement with OpenGL's own model-view stack, which uses the same element order.
 */
#include "core/geometry/primitives/Matrix.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "core/geometry/tests/TestNumbers.h"
#include "platform/gl/GlContext.h"
#include "platform/io/ArchiveException.h"
#include "testing/ArchiveBytes.h"

namespace {

// Starts from the identity, so the elements outside the axes and origin keep the 0 and 1 an affine
// placement needs. The axes go in as given, neither normalised nor made orthogonal, which lets the
// cases below build scales, mirrors and shears.
CMatrix3D Placement(const CVector3D& x, const CVector3D& y, const CVector3D& z, const CVector3D& origin) {
  CMatrix3D m;
  m.SetAxes(x, y, z);
  m.SetOrigin(origin);
  return m;
}

::testing::AssertionResult NearIdentity(const CMatrix3D& m) {
  const CMatrix3D identity;
  for (int i = 0; i < CMatrix3D::kSize; ++i) {
    // The tolerance is absolute and applies to each element by itself; the failure message names
    // the first element that is off.
    if (std::fabs(m.m[i] - identity.m[i]) > kEps)
      return ::testing::AssertionFailure() << "element " << i << " is " << m.m[i];
  }
  return ::testing::AssertionSuccess();
}

bool AllFinite(const CMatrix3D& m) {
  for (double e : m.m)
    if (!std::isfinite(e)) return false;
  return true;
}

TEST(Matrix3DTest, ConstructionFlag) {
  CMatrix3D identity(1);
  EXPECT_TRUE(NearIdentity(identity));
  EXPECT_EQ(identity.m[15], 1.0);
  // Flag 0 gives sixteen zeros. Later tests start their results this way, so an identity left
  // unwritten cannot pass for an answer.
  CMatrix3D unset(0);
  for (double e : unset.m) EXPECT_EQ(e, 0.0);
}

struct InverseCase {
  std::string name;
  CMatrix3D placement;
};

// Works on a copy, so the caller's matrix stays as it was. The turns run X, Y, Z about the world
// axes and swing the origin too; another order gives another placement.
CMatrix3D Rotated(CMatrix3D m, double ax, double ay, double az) {
  m.RotateX(ax);
  m.RotateY(ay);
  m.RotateZ(az);
  return m;
}

TEST(Matrix3DTest, IsEqualSeesOneBitInAnyElement) {
  CMatrix3D a;
  a.Translate(10, 20, 30);
  const CMatrix3D same = a;
  EXPECT_TRUE(a.IsEqual(same));
  for (int i = 0; i < CMatrix3D::kSize; ++i) {
    CMatrix3D b = a;
    // One representable step up, so 0.0 becomes the smallest denormal. A comparison with even a
    // tiny tolerance would miss it and fail here.
    b.m[static_cast<size_t>(i)] = std::nextafter(b.m[static_cast<size_t>(i)], 1e300);
    EXPECT_FALSE(a.IsEqual(b)) << i;
  }
}

TEST(Matrix3DTest, InverseUndoesPlacements) {
  CMatrix3D frame;
  ASSERT_EQ(frame.SetZAxis({1.0, -2.0, 0.5}), 1);  // z kept at its length: non-uniform scale
  frame.SetOrigin({-3.0, 4.0, 7.0});
  // Where the axes are orthogonal, transposing them and dividing by their squared lengths would be
  // enough for an inverse. The sheared case has y = (1, 1, 0) leaning on x = (1, 0, 0), so it
  // needs a full inversion.
  const InverseCase cases[] = {
      {"identity", CMatrix3D()},
      {"translation", Placement({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {5.0, -6.0, 7.0})},
      {"rotation", Rotated(Placement({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1.0, 2.0, 3.0}), 0.3, -1.1, 2.5)},
      {"uniform scale", Placement({2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {10.0, 0.0, 0.0})},
      {"non-uniform scale", Placement({2, 0, 0}, {0, 0.5, 0}, {0, 0, 3}, {1.0, -1.0, 2.0})},
      {"scaled and rotated", Rotated(Placement({0.001, 0, 0}, {0, 40, 0}, {0, 0, 3}, {9, 8, 7}), 1.0, 0.4, -0.2)},
      {"mirror", Placement({-1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.0, 0.0, 0.0})},
      {"SetZAxis frame", frame},
      {"sheared", Placement({1, 0, 0}, {1, 1, 0}, {0.5, 0.2, 2}, {4.0, 5.0, 6.0})},
  };
  const CVector3D p(1.5, -2.5, 3.25);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CMatrix3D inverse(0);
    CMatrix3D& returned = c.placement.Inverse(inverse);
    // Inverse hands back its own argument, not a copy, so calls can be chained on the result.
    EXPECT_EQ(&returned, &inverse);
    EXPECT_TRUE(NearIdentity(c.placement * inverse));
    EXPECT_TRUE(NearIdentity(inverse * c.placement));
    EXPECT_TRUE(inverse.Transform(c.placement.Transform(p)).IsEqual(p, kEps));
  }
}

TEST(Matrix3DTest, InverseOfScaledPlacementMapsPointsBack) {
  CMatrix3D m = Placement({2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {10.0, 0.0, 0.0});
  CMatrix3D inverse;
  m.Inverse(inverse);
  // The placement maps x to 2x + 10, so 10 goes back to 0 and 12 to (12 - 10) / 2 = 1. Undoing the
  // scale but not rescaling the origin would break this.
  EXPECT_TRUE(inverse.Transform(CVector3D(10, 0, 0)).IsEqual(CVector3D(0, 0, 0), kEps));
  EXPECT_TRUE(inverse.Transform(CVector3D(12, 0, 0)).IsEqual(CVector3D(1, 0, 0), kEps));
}

TEST(Matrix3DTest, InverseInPlace) {
  CMatrix3D m = Rotated(Placement({3, 0, 0}, {0, 1, 0}, {0, 0, 2}, {1, 2, 3}), 0.5, 0.0, 1.0);
  const CMatrix3D original = m;
  // Source and result are the same object, so Inverse must not read an element it has already
  // overwritten. The copy above keeps the factor for the check.
  m.Inverse(m);
  EXPECT_TRUE(NearIdentity(original * m));
}

// A singular placement has no inverse; the result must stay finite and still
// undo the directions that survive.
TEST(Matrix3DTest, InverseOfSingularPlacementsStaysFinite) {
  const InverseCase cases[] = {
      {"zero z axis", Placement({2, 0, 0}, {0, 3, 0}, {0, 0, 0}, {1, 2, 3})},
      {"all axes zero", Placement({0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 2, 3})},
      {"parallel x and y", Placement({1, 0, 0}, {2, 0, 0}, {0, 0, 1}, {1, 2, 3})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CMatrix3D inverse;
    c.placement.Inverse(inverse);
    EXPECT_TRUE(AllFinite(inverse));
  }
  CMatrix3D inverse;
  cases[0].placement.Inverse(inverse);
  const CVector3D inPlane(0.5, -2.0, 0.0);
  // The placement sends (0.5, -2, 0) to (2, -4, 3). The x and y axes are intact, so both
  // coordinates come back, and the lost z returns as 0.
  EXPECT_TRUE(inverse.Transform(cases[0].placement.Transform(inPlane)).IsEqual(inPlane, kEps));
}

TEST(Matrix3DTest, ProductAppliesLeftFactorFirst) {
  CMatrix3D a;
  a.Translate(1.0, 0.0, 0.0);
  CMatrix3D b;
  b.RotateZ(kPi / 2);
  // Translating first puts the origin at (1, 0, 0), which the quarter turn carries to (0, 1, 0).
  // In the other order the turn leaves the origin where it is and only the shift shows.
  EXPECT_TRUE((a * b).Transform(CVector3D()).IsEqual(CVector3D(0, 1, 0), kEps));
  EXPECT_TRUE((b * a).Transform(CVector3D()).IsEqual(CVector3D(1, 0, 0), kEps));

  CMatrix3D c = Rotated(Placement({2, 0, 0}, {0, 1, 0}, {0, 0, 0.5}, {3, -4, 5}), 0.7, -0.3, 1.9);
  CMatrix3D d = Rotated(Placement({1, 0, 0}, {0, 3, 0}, {0, 0, 1}, {-1, 6, 2}), -1.2, 0.8, 0.1);
  const CVector3D p(0.25, 7.0, -3.0);
  EXPECT_TRUE((c * d).Transform(p).IsEqual(d.Transform(c.Transform(p)), kEps));
  CMatrix3D e = c;
  e *= d;
  // An exact comparison: the compound form must give the very same doubles as the product, not
  // merely close ones.
  EXPECT_EQ(e.m, (c * d).m);
}

struct RotationCase {
  std::string name;
  // A pointer to the member function lets one loop drive all three rotations.
  void (CMatrix3D::*rotate)(double);
  CVector3D expected;
};

TEST(Matrix3DTest, RotationsTurnAboutWorldAxes) {
  // Positive angles turn counter-clockwise seen from the tip of the axis: about X, y goes to z and
  // z to -y, so (1, 2, 3) becomes (1, -3, 2).
  const RotationCase cases[] = {
      {"X", &CMatrix3D::RotateX, {1, -3, 2}},
      {"Y", &CMatrix3D::RotateY, {3, 2, -1}},
      {"Z", &CMatrix3D::RotateZ, {-2, 1, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CMatrix3D m;
    (m.*c.rotate)(kPi / 2);
    EXPECT_TRUE(m.Transform(CVector3D(1, 2, 3)).IsEqual(c.expected, kEps));
  }
  CMatrix3D m;
  m.SetOrigin({1, 0, 0});
  // The turn is applied after the placement, so it moves the origin as well as the axes. A turn
  // about the placement's own origin would leave it at (1, 0, 0).
  m.RotateZ(kPi / 2);
  EXPECT_TRUE(m.GetAxis(0).IsEqual(CVector3D(0, 1, 0), kEps));
  EXPECT_TRUE(m.GetOrigin().IsEqual(CVector3D(0, 1, 0), kEps));
}

struct ZAxisCase {
  CVector3D z;
  int result;
  CVector3D x;
  CVector3D y;
};

TEST(Matrix3DTest, SetZAxis) {
  const double s = 1.0 / std::sqrt(2.0);
  // Only z is given. For a z lying in the XY plane, x is z turned a quarter turn in that plane,
  // and y is the unit vector along z cross x: (1, 1, 0) gives x = (-s, s, 0) and y straight up. A
  // z of length 0.0004 is refused just like zero.
  const ZAxisCase cases[] = {
      {{0, 0, 1}, 1, {1, 0, 0}, {0, 1, 0}},
      {{0, 0, -2}, 1, {-1, 0, 0}, {0, 1, 0}},
      {{1, 0, 0}, 1, {0, 1, 0}, {0, 0, 1}},
      {{1, 1, 0}, 1, {-s, s, 0}, {0, 0, 1}},
      {{0, 0, 0}, 0, {}, {}},
      {{0.0004, 0, 0}, 0, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.z.x << "," << c.z.y << "," << c.z.z);
    CMatrix3D m;
    m.SetOrigin({5, 6, 7});
    const CMatrix3D before = m;
    ASSERT_EQ(m.SetZAxis(c.z), c.result);
    // A refused axis must leave the whole matrix as it was, so the empty x and y of these cases
    // are not looked at.
    if (c.result == 0) {
      EXPECT_EQ(m.m, before.m);
      continue;
    }
    EXPECT_TRUE(m.GetAxis(0).IsEqual(c.x, kEps));
    EXPECT_TRUE(m.GetAxis(1).IsEqual(c.y, kEps));
    // Compared exactly, because z is stored at its given length; only x and y come out as unit
    // vectors.
    EXPECT_EQ(m.GetAxis(2), c.z);
    EXPECT_EQ(m.GetOrigin(), CVector3D(5, 6, 7));
  }
}

TEST(Matrix3DTest, SetZXAxes) {
  CMatrix3D m;
  EXPECT_EQ(m.SetZXAxes({0, 0, 2}, {3, 0, 0}), 1);
  EXPECT_EQ(m.GetAxis(0), CVector3D(3, 0, 0));
  // The given axes keep their lengths 2 and 3, while y is the normalised product: (0, 0, 2) cross
  // (3, 0, 0) is (0, 6, 0), stored as (0, 1, 0).
  EXPECT_TRUE(m.GetAxis(1).IsEqual(CVector3D(0, 1, 0), kEps));
  EXPECT_EQ(m.GetAxis(2), CVector3D(0, 0, 2));

  const CMatrix3D before = m;
  // x runs opposite to z, so their product is zero and no y can be derived; the matrix stays
  // untouched.
  EXPECT_EQ(m.SetZXAxes({0, 0, 1}, {0, 0, -5}), 0);
  EXPECT_EQ(m.m, before.m);
}

TEST(Matrix3DTest, AxisScale) {
  struct Case {
    double length;
    double scale;
  };
  // A length close to 1 is snapped to exactly 1.0, as 1.0005 and 0.9995 show, while 1.002 is
  // reported as it is.
  const Case cases[] = {{1.0005, 1.0}, {0.9995, 1.0}, {1.002, 1.002}, {2.0, 2.0}, {0.0, 0.0}};
  for (const auto& c : cases) {
    CMatrix3D m;
    // Only the x axis changes length while y and z stay unit vectors, so the scale has to be read
    // from x.
    m.SetAxes({0, c.length, 0}, {0, 0, 1}, {1, 0, 0});
    EXPECT_EQ(m.GetAxisScale(), c.scale) << c.length;
  }

  CMatrix3D m = Placement({2, 0, 0}, {0, 2, 0}, {0, 0, 4}, {1, 2, 3});
  // The x length sets the factor, 3 / 2 = 1.5, and every axis is multiplied by it: z goes from 4
  // to 6, so the proportions between axes survive. The origin does not move.
  EXPECT_EQ(m.SetAxisScale(3.0), 1);
  EXPECT_DOUBLE_EQ(m.GetAxis(0).Length(), 3.0);
  EXPECT_DOUBLE_EQ(m.GetAxis(1).Length(), 3.0);
  EXPECT_DOUBLE_EQ(m.GetAxis(2).Length(), 6.0);
  EXPECT_EQ(m.GetOrigin(), CVector3D(1, 2, 3));
  EXPECT_EQ(m.m[15], 1.0);

  CMatrix3D flat = Placement({0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0});
  const CMatrix3D before = flat;
  // With an x axis of zero length there is no factor to work out, so the call returns 0 and
  // changes nothing.
  EXPECT_EQ(flat.SetAxisScale(2.0), 0);
  EXPECT_EQ(flat.m, before.m);
}

TEST(Matrix3DTest, AxesAndOrigin) {
  CMatrix3D m = Placement({1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12});
  EXPECT_EQ(m.GetAxis(1), CVector3D(4, 5, 6));
  // Index 3 does not reach the origin stored after the axes; an index outside 0 to 2 yields a zero
  // vector.
  EXPECT_EQ(m.GetAxis(3), CVector3D());
  EXPECT_EQ(m.GetAxis(-1), CVector3D());
  m.Translate(CVector3D(1, 1, 1));
  m.Translate(0.5, 0, -2);
  // Both shifts add up in world units: 10 + 1 + 0.5, 11 + 1 + 0 and 12 + 1 - 2.
  EXPECT_EQ(m.GetOrigin(), CVector3D(11.5, 12, 11));
  EXPECT_EQ(m.m[3], 0.0);
  EXPECT_EQ(m.m[15], 1.0);
}

TEST(Matrix3DTest, VectorTransforms) {
  CMatrix3D m = Placement({0, 2, 0}, {-1, 0, 0}, {0, 0, 3}, {10, 20, 30});
  const CVector3D p(1, 2, 3);
  // 1 * (0, 2, 0) + 2 * (-1, 0, 0) + 3 * (0, 0, 3) is (-2, 2, 9), and adding the origin gives (8,
  // 22, 39).
  const CVector3D placed(8, 22, 39);
  EXPECT_EQ(m.Transform(p), placed);
  EXPECT_EQ(p * m, placed);
  CVector3D q = p;
  q *= m;
  EXPECT_EQ(q, placed);

  // The rotating forms leave out the origin but still apply the lengths of the axes, so z is 3 * 3
  // = 9.
  EXPECT_EQ(p.Rotated(m), CVector3D(-2, 2, 9));
  q = p;
  q.Rotate(m);
  EXPECT_EQ(q, CVector3D(-2, 2, 9));

  const CVector3F f(1.0f, 2.0f, 3.0f);
  // These small whole numbers are exact in single precision, so equality can be asked of the float
  // overloads too.
  EXPECT_EQ(m.Transform(f), CVector3F(8.0f, 22.0f, 39.0f));
  EXPECT_EQ(f * m, CVector3F(8.0f, 22.0f, 39.0f));
  CVector3F g = f;
  g *= m;
  EXPECT_EQ(g, CVector3F(8.0f, 22.0f, 39.0f));
  g = f;
  g.Rotate(m);
  EXPECT_EQ(g, CVector3F(-2.0f, 2.0f, 9.0f));
}

TEST(Matrix3DTest, ArchiveLayoutIsSixteenDoublesInElementOrder) {
  CMatrix3D m(0);
  // Every element gets a different value that binary holds exactly, so swapped or skipped elements
  // show up in the bytes.
  for (int i = 0; i < CMatrix3D::kSize; ++i) m.m[i] = i * 1.5 - 4.0;
  std::vector<uint8_t> expected;
  for (int i = 0; i < CMatrix3D::kSize; ++i) {
    auto bytes = LeBytes(i * 1.5 - 4.0);
    expected.insert(expected.end(), bytes.begin(), bytes.end());
  }
  const auto bytes = StoreBytes([&](CArchive& ar) { ar << m; });
  // Sixteen doubles of 8 bytes and nothing else: a header or version mark would change the size.
  ASSERT_EQ(bytes.size(), 128u);
  EXPECT_EQ(bytes, expected);

  // The identity's 1.0 is 00 00 00 00 00 00 F0 3F.
  const auto identity = StoreBytes([](CArchive& ar) { ar << CMatrix3D(); });
  const std::vector<uint8_t> one = {0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
  EXPECT_TRUE(std::equal(one.begin(), one.end(), identity.begin()));
  // The last element starts at byte 15 * 8 = 120.
  EXPECT_TRUE(std::equal(one.begin(), one.end(), identity.begin() + 15 * sizeof(double)));

  CMatrix3D back(0);
  LoadBytes(bytes, [&](CArchive& ar) { ar >> back; });
  EXPECT_EQ(back.m, m.m);
}

TEST(Matrix3DTest, ArchiveRoundTripAndTruncation) {
  // The rotations spread 1e300 over the whole origin, so storing through a float would overflow
  // and be noticed.
  CMatrix3D m = Rotated(Placement({2, 0, 0}, {0, 0.5, 0}, {0, 0, 1}, {1e-300, -7.25, 1e300}), 0.1, 0.2, 0.3);
  const auto bytes = StoreBytes([&](CArchive& ar) { ar << m; });
  CMatrix3D back(0);
  LoadBytes(bytes, [&](CArchive& ar) { ar >> back; });
  EXPECT_EQ(back.m, m.m);

  // With 127 of 128 bytes the last double cannot be completed, and reading must throw.
  std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 1);
  EXPECT_THROW(LoadBytes(cut,
                         [](CArchive& ar) {
                           CMatrix3D partial;
                           ar >> partial;
                         }),
               CArchiveException);
}

TEST(Matrix2DTest, InverseUndoesTextureMaps) {
  struct Case {
    std::string name;
    CMatrix2D map;
  };
  CMatrix2D rotated;
  rotated.m[0] = 2.0;
  rotated.m[4] = 0.25;
  rotated.Translate(3.0, -1.0);
  rotated.Rotate(0.8);
  CMatrix2D sheared;
  sheared.m[3] = 0.5;
  sheared.Translate(1.0, 2.0);
  CMatrix2D flat;
  // This flattens the map so that it has no inverse; below, the result is only asked to be finite.
  flat.m[4] = 0.0;
  const Case cases[] = {{"identity", CMatrix2D()}, {"scaled and rotated", rotated}, {"sheared", sheared}};
  const CVector2D p(0.3, 0.9);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CMatrix2D inverse(0);
    EXPECT_EQ(&c.map.Inverse(inverse), &inverse);
    CMatrix2D product = c.map * inverse;
    const CMatrix2D identity;
    for (int i = 0; i < CMatrix2D::kSize; ++i) EXPECT_NEAR(product.m[i], identity.m[i], kEps) << i;
    // Evaluated from the left, so the point is mapped first and then mapped back.
    EXPECT_TRUE((p * c.map * inverse).IsEqual(p, kEps));
  }
  CMatrix2D inverse;
  flat.Inverse(inverse);
  for (double e : inverse.m) EXPECT_TRUE(std::isfinite(e));
}

// Turning an image about its centre: move the centre to the origin, rotate,
// move back, each step applied to the matrix in turn.
TEST(Matrix2DTest, RotateTurnsTranslationToo) {
  const double angle = 0.6;
  CMatrix2D m;
  m.Translate(-0.5, -0.5);
  // Rotate also turns the translation already in the matrix, so the first shift is expressed in
  // turned axes and the last one can be a plain 0.5. The point (0.9, 0.2) lands near (0.661,
  // 0.027).
  m.Rotate(-angle);
  m.Translate(CVector2D(0.5, 0.5));
  const double u = 0.9, v = 0.2;
  const double c = std::cos(angle), s = std::sin(angle);
  CVector2D mapped = CVector2D(u, v) * m;
  EXPECT_NEAR(mapped.x, (u - 0.5) * c + (v - 0.5) * s + 0.5, kEps);
  EXPECT_NEAR(mapped.y, -(u - 0.5) * s + (v - 0.5) * c + 0.5, kEps);

  const CTexCoord coord(0.9f, 0.2f);
  // Built from the stored floats, because 0.9f differs from 0.9. Transform must work in double and
  // round once at the end to match exactly.
  CVector2D exact = CVector2D(coord.u, coord.v) * m;
  CTexCoord t = m.Transform(coord);
  EXPECT_EQ(t.u, static_cast<float>(exact.x));
  EXPECT_EQ(t.v, static_cast<float>(exact.y));
}

TEST(Matrix2DTest, ProductAppliesLeftFactorFirst) {
  CMatrix2D a;
  a.Translate(1.0, 0.0);
  CMatrix2D b;
  b.Rotate(kPi / 2);
  EXPECT_TRUE((CVector2D() * (a * b)).IsEqual(CVector2D(0, 1), kEps));
  EXPECT_TRUE((CVector2D() * (b * a)).IsEqual(CVector2D(1, 0), kEps));
  CVector2D q(2.0, 3.0);
  q *= a;
  EXPECT_EQ(q, CVector2D(3.0, 3.0));
}

// Gives each test an offscreen context made current, with an identity model-view matrix. The
// fixture owns the context, so it lives through the test body and goes away with the fixture.
class MatrixGlTest : public ::testing::Test {
 protected:
  static constexpr int kSide = 8;
  void SetUp() override {
    context = orv::CreateOffscreenContext(kSide, kSide);
    ASSERT_TRUE(context->MakeCurrent());
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }
  // Reads the current matrix back in OpenGL's column-major order. For column vectors this is the
  // same element order as CMatrix3D, so the arrays compare index by index.
  static std::array<double, CMatrix3D::kSize> ModelView() {
    std::array<double, CMatrix3D::kSize> values{};
    glGetDoublev(GL_MODELVIEW_MATRIX, values.data());
    return values;
  }
  std::unique_ptr<orv::GlContext> context;
};

TEST_F(MatrixGlTest, PushMultipliesOntoModelViewAndPopRestores) {
  CMatrix3D base;
  base.Translate(0.0, 0.0, -5.0);
  glLoadMatrixd(base.m.data());
  CMatrix3D placement = Rotated(Placement({2, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 2, 3}), 0.0, 0.0, 0.5);

  placement.PushGL();
  const auto pushed = ModelView();
  CMatrix3D expected = placement * base;  // GL applies the pushed placement first
  // The tolerance is looser than kEps because a driver may keep its matrices in single precision.
  for (int i = 0; i < CMatrix3D::kSize; ++i) EXPECT_NEAR(pushed[i], expected.m[i], 1e-5) << i;
  CMatrix3D::PopGL();
  const auto popped = ModelView();
  // Exact equality is possible here: base holds only 0, 1 and -5, which survive a trip through
  // float.
  for (int i = 0; i < CMatrix3D::kSize; ++i) EXPECT_EQ(popped[i], base.m[i]) << i;
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
