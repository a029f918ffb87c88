/*
 * Checks the arrow geometry that CMsrElm derives from a reference line, two end points, a height
 * and an arrow size. Set stores a measurement and Update recomputes it after m_arrowSize changes;
 * the tests then read the direction, the two heads and the drawn line. Expected corners come from
 * V, the direction times the arrow size, and H, half of V turned by -90 degrees.
 */
#include "core/scene/render/handles/MsrElm.h"

#include <gtest/gtest.h>

#include "core/geometry/tests/TestNumbers.h"
#include "core/scene/element/ElementType.h"

namespace {

void ExpectPoint(const CVector3D& actual, const CVector3D& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, kEps) << what;
  EXPECT_NEAR(actual.y, expected.y, kEps) << what;
  EXPECT_NEAR(actual.z, expected.z, kEps) << what;
}

// Corners are compared by index, so a head with its two base corners swapped fails: the order
// fixes the winding and with it the normal.
void ExpectHead(const CTriangle3D& head, const CVector3D& a, const CVector3D& b, const CVector3D& c) {
  ExpectPoint(head.corners[0], a, "tip");
  ExpectPoint(head.corners[1], b, "second corner");
  ExpectPoint(head.corners[2], c, "third corner");
}

// Runs along +y; its direction decides the result only when the measured ends coincide.
const CLine2D kReference({0.0, 0.0}, {0.0, 10000.0});

TEST(MsrElmTest, NewMeasurementIsDeadWithDefaultArrowSize) {
  CMsrElm msr;
  EXPECT_FALSE(msr.IsAlive());
  EXPECT_EQ(msr.m_arrowSize, 300.0);
  EXPECT_EQ(msr.GetTreeInfo(), nullptr);
  EXPECT_EQ(GetTypeName(msr.m_type), "Arw2D");
  EXPECT_EQ(GetCategoryName(msr.m_category), "Msr");
}

TEST(MsrElmTest, LongMeasurementHasHeadsInsidePointingOutwards) {
  CMsrElm msr;
  msr.Set(kReference, {0.0, 0.0}, {2000.0, 0.0}, 50.0);
  ASSERT_TRUE(msr.IsAlive());
  EXPECT_NEAR(msr.m_dir.x, 1.0, kEps);
  EXPECT_NEAR(msr.m_dir.y, 0.0, kEps);
  // V = (300, 0), H = (0, -150).
  ExpectHead(msr.m_heads[CMsrElm::kStartHead], {0, 0, 50}, {300, -150, 50}, {300, 150, 50});
  // The end head mirrors the start head: its base is at tip - V, so 2000 - 300 = 1700, and the
  // drawn line stops there.
  ExpectHead(msr.m_heads[CMsrElm::kEndHead], {2000, 0, 50}, {1700, 150, 50}, {1700, -150, 50});
  ExpectPoint(msr.m_drawLine.start, {300, 0, 50}, "line start");
  ExpectPoint(msr.m_drawLine.end, {1700, 0, 50}, "line end");
}

// A length of 1000 is below 4 x 300 = 1200, so the bases lie beyond the ends and the line spans
// the full length.
TEST(MsrElmTest, ShortMeasurementHasHeadsOutsidePointingInwards) {
  CMsrElm msr;
  msr.Set(kReference, {0.0, 0.0}, {0.0, 1000.0}, 0.0);
  ASSERT_TRUE(msr.IsAlive());
  // V = (0, 300), H = (150, 0).
  ExpectHead(msr.m_heads[CMsrElm::kStartHead], {0, 0, 0}, {-150, -300, 0}, {150, -300, 0});
  ExpectHead(msr.m_heads[CMsrElm::kEndHead], {0, 1000, 0}, {150, 1300, 0}, {-150, 1300, 0});
  ExpectPoint(msr.m_drawLine.start, {0, 0, 0}, "line start");
  ExpectPoint(msr.m_drawLine.end, {0, 1000, 0}, "line end");
}

// The limit itself counts as long: 1200 leaves a line from 300 to 900.
TEST(MsrElmTest, ExactlyFourArrowSizesDrawsHeadsInside) {
  CMsrElm msr;
  msr.Set(kReference, {0.0, 0.0}, {1200.0, 0.0}, 0.0);
  ExpectPoint(msr.m_drawLine.start, {300, 0, 0}, "line start");
  ExpectPoint(msr.m_drawLine.end, {900, 0, 0}, "line end");
}

// Covers heads inside (2000) and outside (1000, about 1166 and 0).
TEST(MsrElmTest, BothHeadsShareOneNormal) {
  const std::pair<CVector2D, CVector2D> segments[] = {
      {{0, 0}, {2000, 0}}, {{0, 0}, {0, 1000}}, {{100, 100}, {-900, 700}}, {{5, 5}, {5, 5}}};
  for (const auto& [start, end] : segments) {
    CMsrElm msr;
    msr.Set(kReference, start, end, 10.0);
    ASSERT_TRUE(msr.IsAlive());
    ExpectPoint(msr.m_heads[CMsrElm::kStartHead].normal, {0, 0, 1}, "start normal");
    ExpectPoint(msr.m_heads[CMsrElm::kEndHead].normal, {0, 0, 1}, "end normal");
  }
}

TEST(MsrElmTest, CoincidentEndsPointAcrossTheReferenceAndStayAlive) {
  CMsrElm msr;
  msr.Set(kReference, {500.0, 500.0}, {500.0, 500.0}, 0.0);
  ASSERT_TRUE(msr.IsAlive());
  // The reference runs along +y; turned by +90 degrees that is -x.
  EXPECT_NEAR(msr.m_dir.x, -1.0, kEps);
  EXPECT_NEAR(msr.m_dir.y, 0.0, kEps);
  // Heads outside: the start head's base lies behind the start, against the direction.
  ExpectHead(msr.m_heads[CMsrElm::kStartHead], {500, 500, 0}, {800, 350, 0}, {800, 650, 0});
  ExpectHead(msr.m_heads[CMsrElm::kEndHead], {500, 500, 0}, {200, 650, 0}, {200, 350, 0});
}

// Equal ends need the reference for a direction, and this one has no length. A later valid Set
// revives the same object.
TEST(MsrElmTest, NothingToMeasureLeavesItDead) {
  CMsrElm msr;
  msr.Set(CLine2D({1, 1}, {1, 1}), {0.0, 0.0}, {0.0, 0.0}, 0.0);
  EXPECT_FALSE(msr.IsAlive());

  msr.Set(kReference, {0.0, 0.0}, {2000.0, 0.0}, 0.0);
  EXPECT_TRUE(msr.IsAlive());
}

TEST(MsrElmTest, UpdateFollowsANewArrowSize) {
  CMsrElm msr;
  msr.Set(kReference, {0.0, 0.0}, {2000.0, 0.0}, 0.0);
  msr.m_arrowSize = 600.0;  // now 4 x 600 > 2000: heads go outside
  msr.Update();
  // V = (600, 0), H = (0, -300), so the first base corner is -V - H = (-600, 300).
  ExpectHead(msr.m_heads[CMsrElm::kStartHead], {0, 0, 0}, {-600, 300, 0}, {-600, -300, 0});
  ExpectPoint(msr.m_drawLine.start, {0, 0, 0}, "line start");
  ExpectPoint(msr.m_drawLine.end, {2000, 0, 0}, "line end");
}

}  // namespace
