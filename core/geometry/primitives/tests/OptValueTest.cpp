/*
 * Checks values that carry a marker saying whether they are set. Comparison looks at the marker
 * first: two unset values are equal whatever they hold, differing markers are unequal, and only
 * set values with the same marker are compared within a tolerance.
 */
#include "core/geometry/primitives/OptValue.h"

#include <gtest/gtest.h>

namespace {

COptDouble Opt(double value, uint8_t valid) {
  COptDouble o;
  o.Set(value, valid);
  return o;
}

TEST(OptDoubleTest, DefaultIsSetZero) {
  COptDouble o;
  EXPECT_EQ(o.value, 0.0);
  // A default object counts as set and holds zero; it is not an empty one.
  EXPECT_EQ(o.valid, 1);
  EXPECT_TRUE(o.IsEqual(COptDouble(0.0), kTolerance));
}

TEST(OptDoubleTest, IsEqual) {
  struct Case {
    COptDouble a;
    COptDouble b;
    bool equal;
  };
  // The two near misses bracket the tolerance: a difference of 0.0009 passes and 0.0011 does not.
  const Case cases[] = {
      {Opt(1.0, 0), Opt(99.0, 0), true},  // both unset: values do not matter
      {Opt(1.0, 1), Opt(1.0, 0), false},    {Opt(1.0, 0), Opt(1.0, 1), false},  {Opt(1.0, 1), Opt(1.0009, 1), true},
      {Opt(1.0, 1), Opt(1.0011, 1), false}, {Opt(-5.0, 1), Opt(-5.0, 1), true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.a.IsEqual(c.b, kTolerance), c.equal)
        << c.a.value << '/' << int(c.a.valid) << " vs " << c.b.value << '/' << int(c.b.valid);
  }
}

TEST(OptVector3DTest, DefaultAndSetters) {
  COptVector3D o;
  EXPECT_EQ(o.point, CVector3D());
  EXPECT_EQ(o.kind, 1);

  o.Set(0.0, COptVector3D::kUnset);
  EXPECT_EQ(o.point, CVector3D(0.0, 0.0, 0.0));
  EXPECT_FALSE(o.IsSet());
  // A single number fills all three coordinates, and the kind is stored as given.
  o.Set(7.5, 3);
  EXPECT_EQ(o.point, CVector3D(7.5, 7.5, 7.5));
  EXPECT_EQ(o.kind, 3);
  o.Set(CVector2D(1.0, 2.0), 1);
  EXPECT_EQ(o.point, CVector3D(1.0, 2.0, 0.0));
  o.Set(CVector3D(4.0, 5.0, 6.0));
  EXPECT_EQ(o.kind, 1);
  EXPECT_EQ(COptVector3D(0).point, CVector3D());
}

TEST(OptVector3DTest, IsEqual) {
  struct Case {
    COptVector3D a;
    COptVector3D b;
    bool equal;
  };
  // The kind is more than a flag: 1 and 5 both mean set, yet equal points with these kinds differ.
  const Case cases[] = {
      {{{1.0, 2.0, 3.0}, 0}, {{9.0, 9.0, 9.0}, 0}, true},       {{{1.0, 2.0, 3.0}, 1}, {{1.0, 2.0, 3.0}, 0}, false},
      {{{1.0, 2.0, 3.0}, 1}, {{1.0, 2.0, 3.0}, 5}, false},  // other snap marker
      {{{1.0, 2.0, 3.0}, 5}, {{1.0005, 2.0, 2.9995}, 5}, true}, {{{1.0, 2.0, 3.0}, 1}, {{1.0, 2.0, 3.0011}, 1}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.a.IsEqual(c.b, kTolerance), c.equal) << int(c.a.kind) << " vs " << int(c.b.kind);
  }
}

}  // namespace
