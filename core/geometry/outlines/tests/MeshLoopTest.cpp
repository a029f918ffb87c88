#include <gtest/gtest.h>

#include <vector>

#include "core/geometry/outlines/MeshLoop.h"
#include "core/geometry/outlines/MeshRange.h"
#include "core/geometry/tests/TestNumbers.h"

namespace {

CMeshLoop Loop(std::vector<CVector2D> points, bool outline = false) {
  CMeshLoop loop;
  loop.points = std::move(points);
  loop.outline = outline ? 1 : 0;
  return loop;
}

CMeshLoop RectLoop(double x0, double y0, double x1, double y1, bool outline = false) {
  return Loop({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, outline);
}

TEST(MeshLoop, FindNearEdgeMovesOntoEdgesAndCorners) {
  const CMeshLoop loop = RectLoop(0, 0, 100, 100);
  CVector2D move;
  ASSERT_TRUE(loop.FindNearEdge({50, 4}, 5.0, move));
  EXPECT_NEAR(move.x, 0.0, kEps);
  EXPECT_NEAR(move.y, -4.0, kEps);
  // Near a corner both edges move it: onto the corner.
  ASSERT_TRUE(loop.FindNearEdge({97, 97}, 5.0, move));
  EXPECT_NEAR(move.x, 3.0, kEps);
  EXPECT_NEAR(move.y, 3.0, kEps);
  // Outside the corner only the edge whose foot lies within it counts.
  ASSERT_TRUE(loop.FindNearEdge({103, 97}, 5.0, move));
  EXPECT_NEAR(move.x, -3.0, kEps);
  EXPECT_NEAR(move.y, 0.0, kEps);
  EXPECT_FALSE(loop.FindNearEdge({50, 6}, 5.0, move));
  // Diagonally off the corner no foot lies within an edge.
  EXPECT_FALSE(loop.FindNearEdge({-3, -3}, 5.0, move));
  EXPECT_EQ(move, CVector2D());
}

struct ClipCase {
  const char* name;
  bool outline;
  CLine2D edge;
  int result;
  std::vector<CMeshRange::Range> covered;
};

class MeshLoopClip : public testing::TestWithParam<ClipCase> {};

// The clipping loop is the square (100, 100) - (200, 200); the edge belongs to
// a counter-clockwise owner on its left that comes first in the input.
TEST_P(MeshLoopClip, CoversThePartOnTheFarSide) {
  const ClipCase& c = GetParam();
  const CMeshLoop clipper = RectLoop(100, 100, 200, 200, c.outline);
  const CMeshLoop owner = Loop({c.edge.start, c.edge.end, c.edge.GetPoint(0.5) + CVector2D(0, 1000)});
  CMeshRange covered;
  EXPECT_EQ(clipper.Clip(c.edge, owner, true, covered), c.result);
  ASSERT_EQ(covered.GetRanges().size(), c.covered.size());
  for (size_t i = 0; i < c.covered.size(); ++i) {
    EXPECT_NEAR(covered.GetRanges()[i].first, c.covered[i].first, kEps);
    EXPECT_NEAR(covered.GetRanges()[i].second, c.covered[i].second, kEps);
  }
}

const ClipCase kClipCases[] = {
    {"OpeningMissed", false, {{0, 0}, {50, 0}}, CMeshLoop::kUntouched, {}},
    {"OpeningCrossed", false, {{0, 150}, {300, 150}}, CMeshLoop::kPartCovered, {{1.0 / 3.0, 2.0 / 3.0}}},
    {"OpeningEntered", false, {{0, 150}, {150, 150}}, CMeshLoop::kPartCovered, {{2.0 / 3.0, 1.0}}},
    {"OpeningLeft", false, {{150, 150}, {300, 150}}, CMeshLoop::kPartCovered, {{0.0, 1.0 / 3.0}}},
    {"OpeningHoldsIt", false, {{120, 150}, {180, 150}}, CMeshLoop::kAllCovered, {}},
    // Along the opening's boundary with the owner on the far side: inside their union.
    {"OpeningSharesBoundary", false, {{0, 200}, {300, 200}}, CMeshLoop::kPartCovered, {{1.0 / 3.0, 2.0 / 3.0}}},
    {"OutlineHoldsIt", true, {{120, 150}, {180, 150}}, CMeshLoop::kUntouched, {}},
    {"OutlineMissed", true, {{0, 0}, {50, 0}}, CMeshLoop::kAllCovered, {}},
    // An opening's edge along the outline's boundary is the outline's to keep.
    {"OutlineSharesBoundary", true, {{0, 200}, {300, 200}}, CMeshLoop::kAllCovered, {}},
    {"OutlineEntered", true, {{0, 150}, {150, 150}}, CMeshLoop::kPartCovered, {{0.0, 2.0 / 3.0}}},
    // Both ends outside, the middle inside: both ends are covered.
    {"OutlineCrossed", true, {{0, 150}, {300, 150}}, CMeshLoop::kPartCovered, {{0.0, 1.0 / 3.0}, {2.0 / 3.0, 1.0}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, MeshLoopClip, testing::ValuesIn(kClipCases),
                         [](const testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

TEST(MeshLoop, SharedBoundaryGoesToOneOpeningOrNone) {
  const CMeshLoop clipper = RectLoop(100, 100, 200, 200);
  // Owners on the clipper's side of its bottom edge y = 100, running with it.
  const CMeshLoop sameSide = RectLoop(50, 100, 250, 150);
  const CLine2D bottom = sameSide.GetEdge(0);
  CMeshRange covered;
  EXPECT_EQ(clipper.Clip(bottom, sameSide, true, covered), CMeshLoop::kUntouched);
  EXPECT_EQ(clipper.Clip(bottom, sameSide, false, covered), CMeshLoop::kPartCovered);
  ASSERT_EQ(covered.GetRanges().size(), 1u);
  EXPECT_NEAR(covered.GetRanges()[0].first, 0.25, kEps);
  EXPECT_NEAR(covered.GetRanges()[0].second, 0.75, kEps);
  // An owner below the edge: the stretch lies inside the union either way.
  const CMeshLoop otherSide = RectLoop(50, 50, 250, 100);
  const CLine2D top = otherSide.GetEdge(2);
  CMeshRange coveredTop;
  EXPECT_EQ(clipper.Clip(top, otherSide, true, coveredTop), CMeshLoop::kPartCovered);
  ASSERT_EQ(coveredTop.GetRanges().size(), 1u);
  EXPECT_NEAR(coveredTop.GetRanges()[0].first, 0.25, kEps);
  EXPECT_NEAR(coveredTop.GetRanges()[0].second, 0.75, kEps);
}

TEST(MeshLoop, HasAreaOnlyWhenWide) {
  EXPECT_TRUE(RectLoop(0, 0, 10, 10).HasArea());
  EXPECT_FALSE(Loop({{0, 0}, {10, 0}, {20, 0}}).HasArea());
  EXPECT_FALSE(RectLoop(0, 0, 1000, 0.0005).HasArea());
  EXPECT_FALSE(CMeshLoop().HasArea());
}

}  // namespace
