/*
 * Checks a column's plan geometry without a structure rebuild: what SetPos places, what
 * BuildOutline leaves for the next SetPos, and which point GetMeasurePoint picks for a line.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "model/elements/structure/walls/tests/WallFixture.h"

namespace {

using ColumnOutlineTest = WallContextTest;

void ExpectCorner(const CVector3D& p, double x, double y) {
  EXPECT_NEAR(p.x, x, 1e-9);
  EXPECT_NEAR(p.y, y, 1e-9);
  EXPECT_EQ(p.z, 0.0);
}

}  // namespace

TEST_F(ColumnOutlineTest, PlacingBuildsCornersSidesAndMidpoints) {
  CColumn* column = AddColumn(1000, 2000);
  // Distances of 400 about (1000, 2000) span x 600 to 1400 and y 1600 to 2400; corners run
  // anticlockwise from A/D.
  const double corners[4][2] = {{600, 1600}, {1400, 1600}, {1400, 2400}, {600, 2400}};
  const double mids[4][2] = {{1000, 1600}, {1400, 2000}, {1000, 2400}, {600, 2000}};
  for (int i = 0; i < 4; ++i) {
    ExpectCorner(column->m_outline.points[i], corners[i][0], corners[i][1]);
    ExpectPoint(column->m_plates[i].m_line.start, corners[i][0], corners[i][1]);
    ExpectPoint(column->m_plates[i].m_ref, mids[i][0], mids[i][1]);
  }
  EXPECT_EQ(column->m_outline.normal, CVector3D(0, 0, 1));

  // A quarter turn brings side A round to face +x.
  column->SetPos({0, 0}, std::numbers::pi / 2);
  ExpectCorner(column->m_outline.points[0], 400, -400);
  ExpectCorner(column->m_outline.points[1], 400, 400);

  // The settings change rebuilds the side lines unturned and leaves the
  // outline to the next SetPos.
  CColumnDef wide;
  wide.m_sides = {100, 200, 300, 400};
  column->BuildOutline(wide);
  // Side A lies 100 below the centre and runs from D at x -400 to B at x 200.
  ExpectSegment(column->m_plates[0].m_line, -400, -100, 200, -100);
  ExpectSegment(column->m_plates[1].m_line, 200, -100, 200, 300);
  ExpectCorner(column->m_outline.points[0], 400, -400);
  column->SetPos(column->m_center, column->m_angle);
  // The angle is still a quarter turn, which takes the unturned corner (-400, -100) to (100,
  // -400).
  ExpectCorner(column->m_outline.points[0], 100, -400);
}

TEST_F(ColumnOutlineTest, MeasurePointIsTheNearestCornerOrTheMiddleOfAParallelSide) {
  CColumn* column = AddColumn(0, 0);
  struct Case {
    CLine2D line;
    int usePosition;
    CVector2D expected;
  };
  // The first two lines are parallel to a side, so its two corners tie and the midpoint wins; the
  // third rises to the right and comes closer to the right-hand corner.
  const Case cases[] = {
      {CLine2D({2000, -5000}, {2000, 5000}), 0, {400, 0}},
      {CLine2D({-5000, -1000}, {5000, -1000}), 0, {0, -400}},
      {CLine2D({-5000, -5000}, {5000, -4000}), 0, {400, -400}},
      {CLine2D({2000, -5000}, {2000, 5000}), 1, {0, 0}},
  };
  for (const Case& c : cases) {
    CVector2D point;
    EXPECT_EQ(column->GetMeasurePoint(c.line, c.usePosition, point), 1);
    ExpectPoint(point, c.expected.x, c.expected.y);
  }
}
