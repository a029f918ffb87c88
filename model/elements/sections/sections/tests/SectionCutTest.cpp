/*
 * Checks how room outlines are cut along the faces of a section and laid on its surface. A room
 * goes in as one outer loop with optional islands; the result has a group for each piece, its
 * outline first and its holes after it. The tests compare signed plan areas, which also tell the
 * direction of a loop, and test the height of the points against a formula for the surface. Floors
 * come out anticlockwise and ceilings clockwise, so the expected areas change sign between the
 * two.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "model/elements/sections/sections/SectionCut.h"
#include "model/elements/sections/sections/tests/SectionFixture.h"

namespace {

// Islands are passed clockwise, opposite to the room around them. Both orders begin at (x0, y0),
// which the checks on single points depend on.
CLoop2D Rect(double x0, double y0, double x1, double y1, bool clockwise = false) {
  CLoop2D loop;
  loop.points = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  if (clockwise) loop.points = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
  return loop;
}

// Signed plan area: positive anticlockwise.
double Area(const CLoop3D& loop) {
  double sum = 0.0;
  const size_t n = loop.points.size();
  for (size_t i = 0; i < n; ++i) {
    const CVector3D& a = loop.points[i];
    const CVector3D& b = loop.points[(i + 1) % n];
    sum += a.x * b.y - b.x * a.y;
  }
  return sum / 2.0;
}

// Every point of every loop lies on the surface given by height(x, y).
void ExpectOnSurface(const CCutGrpAry& cut, const std::function<double(double, double)>& height) {
  for (const CLoop3DAry& group : cut.m_groups) {
    for (int i = 0; i < group.GetSize(); ++i) {
      for (const CVector3D& p : group[i]->points) EXPECT_NEAR(p.z, height(p.x, p.y), 1e-6) << p.x << " " << p.y;
    }
  }
}

// Adds up the outlines alone, without subtracting holes.
double OutlineArea(const CCutGrpAry& cut) {
  double sum = 0.0;
  for (const CLoop3DAry& group : cut.m_groups) sum += Area(*group[0]);
  return sum;
}

TEST(SectionCutTest, FlatCutKeepsTheRoomWithItsColumnAtTheHeight) {
  const std::vector<CLoop2D> room = {Rect(0, 0, 4000, 3000), Rect(1000, 1000, 1500, 1500, true)};
  const std::unique_ptr<CCutGrpAry> floor = CutFlat(room, 0.0, false);
  ASSERT_EQ(floor->GetSize(), 1);
  const CLoop3DAry& group = (*floor)[0];
  ASSERT_EQ(group.GetSize(), 2);
  // The floor keeps the order of the room's points, so the second is still (4000, 0).
  EXPECT_EQ(group[0]->points[1], CVector3D(4000, 0, 0));
  EXPECT_DOUBLE_EQ(Area(*group[0]), 12e6);
  EXPECT_GT(group[0]->normal.z, 0.999);
  // The island is taken backwards: it starts at its first point.
  EXPECT_EQ(group[1]->points[0], CVector3D(1000, 1000, 0));
  EXPECT_EQ(group[1]->points[1], CVector3D(1500, 1000, 0));

  const std::unique_ptr<CCutGrpAry> ceiling = CutFlat(room, 2500.0, true);
  const CLoop3DAry& above = (*ceiling)[0];
  ASSERT_EQ(above.GetSize(), 2);
  // For a ceiling the room is reversed while the island stays clockwise as given, so both areas
  // are negative: 4000 by 3000 and 500 by 500.
  EXPECT_DOUBLE_EQ(Area(*above[0]), -12e6);
  EXPECT_DOUBLE_EQ(Area(*above[1]), -0.25e6);
  EXPECT_LT(above[0]->normal.z, -0.999);
  EXPECT_EQ(above[0]->points[0].z, 2500.0);
}

TEST(SectionCutTest, SteppedCutGivesOnePieceForEachStrip) {
  SectionPlane plane;
  auto section = plane.Stepped();
  section->AddLine(1000.0, 0.0);
  section->AddLine(3000.0, 1000.0);
  // The surface rises by 1000 over the 2000 between the lines, half a unit per unit of x; the
  // clamp gives the level strips on either side.
  const auto height = [](double x, double) { return std::clamp((x - 1000.0) / 2.0, 0.0, 1000.0); };
  const std::vector<CLoop2D> room = {Rect(0, 0, 4000, 3000)};
  for (const int ceiling : {0, 1}) {
    std::unique_ptr<CCutGrpAry> cut = section->CutOutline(room, ceiling);
    ASSERT_NE(cut, nullptr);
    ASSERT_EQ(cut->GetSize(), 3) << ceiling;
    const double sign = ceiling ? -1.0 : 1.0;
    // The lines at 1000 and 3000 divide the room's 4000 into these widths, each 3000 deep.
    const double widths[] = {1000.0, 2000.0, 1000.0};
    for (int i = 0; i < 3; ++i) {
      ASSERT_EQ((*cut)[i].GetSize(), 1);
      // Four corners and no more: cutting leaves no extra points on the sides.
      EXPECT_EQ((*cut)[i][0]->GetSize(), 4);
      EXPECT_NEAR(Area(*(*cut)[i][0]), sign * widths[i] * 3000.0, 1e-6) << i;
    }
    ExpectOnSurface(*cut, height);
  }
}

TEST(SectionCutTest, AnIslandInsideOneStripBecomesItsHole) {
  SectionPlane plane;
  auto section = plane.Stepped();
  section->AddLine(1000.0, 0.0);
  section->AddLine(3000.0, 1000.0);
  const std::vector<CLoop2D> room = {Rect(0, 0, 4000, 3000), Rect(1800, 1000, 2200, 1400, true)};
  std::unique_ptr<CCutGrpAry> cut = section->CutOutline(room, 0);
  ASSERT_NE(cut, nullptr);
  ASSERT_EQ(cut->GetSize(), 3);
  EXPECT_EQ((*cut)[0].GetSize(), 1);
  ASSERT_EQ((*cut)[1].GetSize(), 2);
  EXPECT_EQ((*cut)[2].GetSize(), 1);
  // Taken clockwise, the island's second point is (1800, 1400), so its height is 400.
  EXPECT_DOUBLE_EQ((*cut)[1][1]->points[1].z, 0.0 + (1800.0 - 1000.0) / 2.0);
  // The hole runs against its outline, which is anticlockwise for a floor.
  EXPECT_LT(Area(*(*cut)[1][1]), 0.0);
}

TEST(SectionCutTest, ARoomInsideOneStripLiesOnItsPlane) {
  SectionPlane plane;
  auto section = plane.Stepped();
  section->AddLine(-5000.0, 0.0);
  section->AddLine(5000.0, 1000.0);
  const std::vector<CLoop2D> room = {Rect(-2000, -2000, 2000, 2000), Rect(-500, -500, 500, 500, true)};
  std::unique_ptr<CCutGrpAry> cut = section->CutOutline(room, 0);
  ASSERT_NE(cut, nullptr);
  ASSERT_EQ(cut->GetSize(), 1);
  ASSERT_EQ((*cut)[0].GetSize(), 2);
  EXPECT_DOUBLE_EQ(Area(*(*cut)[0][0]), 16e6);
  // The strip rises by 1000 over 10000, so the room's surface goes from 300 at x = -2000 to 700 at
  // x = 2000.
  ExpectOnSurface(*cut, [](double x, double) { return (x + 5000.0) / 10.0; });
  std::unique_ptr<CCutGrpAry> ceiling = section->CutOutline(room, 1);
  ASSERT_NE(ceiling, nullptr);
  EXPECT_DOUBLE_EQ(Area(*(*ceiling)[0][0]), -16e6);
}

TEST(SectionCutTest, ARoomOutsideTheSectionGetsNothing) {
  SectionPlane plane;
  auto section = plane.Stepped();
  section->ApplyPreset(1);
  // The section ends at x = 10000, so the room meets no face and the answer is null, not an empty
  // result.
  EXPECT_EQ(section->CutOutline({Rect(20000, 0, 21000, 1000)}, 0), nullptr);
  // Without faces the room lies at the section's height.
  std::unique_ptr<CCutGrpAry> bare = CutFaces({Rect(0, 0, 10, 10)}, {}, 700.0, false);
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ((*bare)[0][0]->points[2], CVector3D(10, 10, 700.0));
}

TEST(SectionCutTest, RaisedCutFollowsTheBandsAroundTheRaisedMiddle) {
  SectionPlane plane;
  auto section = plane.Raised();
  section->AddFrame(CVector3D(5000.0, 5000.0, 0.0));
  section->AddFrame(CVector3D(2000.0, 2000.0, 1000.0));
  // Height: 1000 inside the inner frame, falling to 0 at the outer one.
  const auto height = [](double x, double y) {
    // Frames are squares here, so the larger of the two distances tells which one a point lies on:
    // 5000 gives 0, 3500 gives 500, and 2000 or less gives 1000.
    const double d = std::max(std::fabs(x), std::fabs(y));
    return std::clamp((5000.0 - d) / 3.0, 0.0, 1000.0);
  };
  // The island lies in the band on the right; no room corner lies on a band's diagonal.
  const std::vector<CLoop2D> room = {Rect(-3000, -2500, 3000, 3500), Rect(2400, -200, 2800, 200, true)};
  std::unique_ptr<CCutGrpAry> cut = section->CutOutline(room, 0);
  ASSERT_NE(cut, nullptr);
  // The inner frame and the four bands around it. The room reaches 3500 at most, so nothing beyond
  // the outer frame at 5000 is touched.
  EXPECT_EQ(cut->GetSize(), 5);
  // The room is 6000 by 6000, and the pieces must cover it without gap or overlap.
  EXPECT_NEAR(OutlineArea(*cut), 36e6, 1e-3);
  ExpectOnSurface(*cut, height);
  int holes = 0;
  // The first loop of a group is its outline, so the others are holes.
  for (const CLoop3DAry& group : cut->m_groups) holes += group.GetSize() - 1;
  EXPECT_EQ(holes, 1);
}

TEST(SectionCutTest, RoomsThatTouchFaceEdgesTakeOnlyTheFacesTheyLieIn) {
  SectionPlane plane;
  auto section = plane.Stepped();
  section->AddLine(0.0, 0.0);
  section->AddLine(3600.0, 1000.0);
  // Walls standing on both lines: the room fills the middle strip and touches the others.
  std::unique_ptr<CCutGrpAry> cut = section->CutOutline({Rect(0, 0, 3600, 2700)}, 0);
  ASSERT_NE(cut, nullptr);
  // The strips on either side share just a border line with the room and must not yield pieces
  // without area.
  ASSERT_EQ(cut->GetSize(), 1);
  EXPECT_DOUBLE_EQ(Area(*(*cut)[0][0]), 3600.0 * 2700.0);
  ExpectOnSurface(*cut, [](double x, double) { return x / 3.6; });

  // A boundary that runs along a line and then turns into the strip beyond it.
  CLoop2D notch;
  // The boundary follows the line at x = 0 from y = 0 to 1000, then crosses it. Left of the line
  // the room is 500 by 2700, right of it 500 by 1700.
  notch.points = {{-500, 0}, {0, 0}, {0, 1000}, {500, 1000}, {500, 2700}, {-500, 2700}};
  for (const int ceiling : {0, 1}) {
    cut = section->CutOutline({notch}, ceiling);
    ASSERT_NE(cut, nullptr);
    ASSERT_EQ(cut->GetSize(), 2) << ceiling;
    // The absolute value lets one check serve both directions.
    EXPECT_NEAR(std::fabs(OutlineArea(*cut)), 500.0 * 2700.0 + 500.0 * 1700.0, 1e-6) << ceiling;
  }
}

TEST(SectionCutTest, CleaningDropsRepeatedPoints) {
  CCutGrpAry cut;
  CLoop3D loop;
  // The second point lies 0.0004 from the first, and the last about 0.0002 from it, across the
  // closing of the loop. Both go, which leaves a triangle that still faces up.
  loop.points = {{0, 0, 0}, {0.0004, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0.0002, 0.0001, 0}};
  cut.AddGroup(loop);
  cut.Clean();
  EXPECT_EQ(cut[0][0]->GetSize(), 3);
  EXPECT_GT(cut[0][0]->normal.z, 0.999);
}

}  // namespace
