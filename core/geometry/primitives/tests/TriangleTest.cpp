/*
 * Checks how CalcNormal sets a triangle's unit normal and what it leaves behind when the corners
 * span no plane.
 */
#include "core/geometry/primitives/Triangle.h"
#include "core/geometry/tests/TestNumbers.h"

#include <gtest/gtest.h>

namespace {

TEST(Triangle3DTest, CalcNormal) {
  CTriangle3D head;
  EXPECT_EQ(head.normal, CVector3D(0, 0, 1));
  head.corners = {CVector3D(0, 0, 0), CVector3D(0, 1000, 0), CVector3D(0, 0, 0.5)};
  EXPECT_EQ(head.CalcNormal(), 1);
  EXPECT_TRUE(head.normal.IsEqual(CVector3D(1, 0, 0), kEps));

  head.corners[2] = head.corners[0];
  EXPECT_EQ(head.CalcNormal(), 0);
  EXPECT_TRUE(head.normal.IsEqual(CVector3D(1, 0, 0), kEps));

  // Corners on one line return 0 just as two equal corners do, but here the normal becomes the
  // zero vector instead of keeping its last value.
  head.corners = {CVector3D(0, 0, 0), CVector3D(1, 0, 0), CVector3D(-2, 0, 0)};
  EXPECT_EQ(head.CalcNormal(), 0);
  EXPECT_EQ(head.normal, CVector3D());
}

}  // namespace
