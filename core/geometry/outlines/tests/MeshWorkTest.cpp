/*
 * Runs CMeshWork on small outlines with openings and compares the resulting regions with expected
 * ones point by point. Plan points are turned into 3D loops, handed over as one list with the
 * outline first, and the regions are read back into plan points. The comparison goes by index, so
 * the order of regions, the order of loops in a region and the point each loop starts at are all
 * part of what is tested. Two tables cover resolving and snapping; single tests cover the point
 * copies, refused input, rebuilding and a face that is not horizontal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/geometry/outlines/MeshWork.h"
#include "core/geometry/polygons/CutGeometry.h"

namespace {

using Points = std::vector<CVector2D>;
// A region's loops in plan: the outline first, its holes after.
using Region = std::vector<Points>;

// Cut points are computed and the loops pass through the outline's plane and back, so coordinates
// and areas are compared with this tolerance instead of exactly.
constexpr double kWorkEps = 1e-6;

Points Rect(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// CalcNormal has to come after the points are in, since it works from them.
CLoop3D Flat(const Points& points) {
  CLoop3D loop;
  for (const CVector2D& p : points) loop.points.emplace_back(p);
  loop.CalcNormal();
  return loop;
}

CLoop3DAry Loops(const std::vector<Points>& loops) {
  CLoop3DAry list;
  for (const Points& points : loops) list.Add(Flat(points));
  return list;
}

// Drops z, so a loop lifted out of the plan would not be noticed here; WorksInTheOutlinesPlane
// checks the coordinate across the plane.
Points Plan(const CLoop3D& loop) {
  Points points;
  for (const CVector3D& p : loop.points) points.emplace_back(p.x, p.y);
  return points;
}

double Area(const Points& points) { return GetLopArea(static_cast<int>(points.size()), points.data()); }

// The size check ends only this function when it fails: it keeps the indexing below in range,
// while the caller carries on with its next check.
void ExpectPoints(const Points& actual, const Points& expected, const std::string& what) {
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(actual[i].x, expected[i].x, kWorkEps) << what << " point " << i;
    EXPECT_NEAR(actual[i].y, expected[i].y, kWorkEps) << what << " point " << i;
  }
}

// GetRegion does not check its index, so the count must match before any region is read; the same
// goes for the loops within a region.
void ExpectRegions(const CMeshWork& work, const std::vector<Region>& expected) {
  ASSERT_EQ(work.GetRegionCount(), static_cast<int>(expected.size()));
  for (size_t r = 0; r < expected.size(); ++r) {
    const CLoop3DAry& region = work.GetRegion(static_cast<int>(r));
    ASSERT_EQ(region.GetSize(), static_cast<int>(expected[r].size())) << "region " << r;
    for (size_t k = 0; k < expected[r].size(); ++k) {
      const std::string what = "region " + std::to_string(r) + " loop " + std::to_string(k);
      const Points actual = Plan(*region[static_cast<int>(k)]);
      ExpectPoints(actual, expected[r][k], what);
      EXPECT_NEAR(Area(actual), Area(expected[r][k]), kWorkEps) << what;
    }
  }
}

// A wall face of 1000 x 500 in plan coordinates, counter-clockwise.
const Points kOutline = Rect(0, 0, 1000, 500);

// One row of the resolving table. The openings leave out the outline, which the test puts in
// front; an empty list of regions means that nothing of the face remains.
struct ResolveCase {
  const char* name;
  std::vector<Points> openings;
  std::vector<Region> regions;
};

class MeshWorkResolve : public testing::TestWithParam<ResolveCase> {};

TEST_P(MeshWorkResolve, GivesRegions) {
  // CMeshWork takes the first loop as the outline, so it has to lead the list.
  std::vector<Points> loops = {kOutline};
  loops.insert(loops.end(), GetParam().openings.begin(), GetParam().openings.end());
  CLoop3DAry input = Loops(loops);
  CMeshWork work(&input);
  ExpectRegions(work, GetParam().regions);
}

// Points where pieces of different loops meet stay in the result even on a straight line, such as
// (300, 100) in the one-sill case. In the corner case the opening's first edge lies on x + y = 60
// and so meets the outline at (60, 0) and (0, 60). When the wide opening splits the face, the
// upper part starts at (1000, 300), where the right-hand edge comes out of the opening. The framed
// piece runs clockwise, against its outline and hole, because it is bounded by the openings' inner
// edges, which keep their own direction.
const ResolveCase kResolveCases[] = {
    {"OneOpeningInside", {Rect(100, 100, 300, 300)}, {{kOutline, Rect(100, 100, 300, 300)}}},
    {"OpeningInsideAnotherIsDropped",
     {Rect(100, 100, 300, 300), Rect(150, 150, 250, 250)},
     {{kOutline, Rect(100, 100, 300, 300)}}},
    {"IdenticalOpeningsGiveOneHole",
     {Rect(100, 100, 300, 300), Rect(100, 100, 300, 300)},
     {{kOutline, Rect(100, 100, 300, 300)}}},
    {"OverlappingOpeningsMerge",
     {Rect(100, 100, 300, 300), Rect(200, 200, 400, 400)},
     {{kOutline, {{100, 100}, {300, 100}, {300, 200}, {400, 200}, {400, 400}, {200, 400}, {200, 300}, {100, 300}}}}},
    {"OverlappingOpeningsOnOneSillMerge",
     {Rect(100, 100, 300, 300), Rect(200, 100, 400, 300)},
     {{kOutline, {{100, 100}, {300, 100}, {400, 100}, {400, 300}, {300, 300}, {100, 300}}}}},
    {"OverlappingOpeningsSharingPartOfAnEdge",
     {Rect(100, 100, 300, 300), Rect(150, 100, 250, 400)},
     {{kOutline, {{100, 100}, {300, 100}, {300, 300}, {250, 300}, {250, 400}, {150, 400}, {150, 300}, {100, 300}}}}},
    {"OpeningsSideBySideMerge",
     {Rect(100, 100, 300, 300), Rect(300, 100, 500, 300)},
     {{kOutline, {{100, 100}, {300, 100}, {500, 100}, {500, 300}, {300, 300}, {100, 300}}}}},
    {"OpeningsTouchingAtACornerStayApart",
     {Rect(100, 100, 300, 300), Rect(300, 300, 500, 400)},
     {{kOutline, Rect(100, 100, 300, 300), Rect(300, 300, 500, 400)}}},
    {"BarJoiningTwoOpenings",
     {Rect(100, 100, 200, 200), Rect(300, 100, 400, 200), Rect(150, 150, 350, 180)},
     {{kOutline,
       {{100, 100},
        {200, 100},
        {200, 150},
        {300, 150},
        {300, 100},
        {400, 100},
        {400, 200},
        {300, 200},
        {300, 180},
        {200, 180},
        {200, 200},
        {100, 200}}}}},
    {"OpeningAcrossTheEdgeCutsANotch",
     {Rect(400, -100, 600, 200)},
     {{{{0, 0}, {400, 0}, {400, 200}, {600, 200}, {600, 0}, {1000, 0}, {1000, 500}, {0, 500}}}}},
    {"OpeningAcrossACornerCutsItOff",
     {{{80, -20}, {-20, 80}, {-120, -20}, {-20, -120}}},
     {{{{60, 0}, {1000, 0}, {1000, 500}, {0, 500}, {0, 60}}}}},
    {"OpeningWiderThanTheFaceSplitsIt",
     {Rect(-100, 200, 1100, 300)},
     {{Rect(0, 0, 1000, 200)}, {{{1000, 300}, {1000, 500}, {0, 500}, {0, 300}}}}},
    {"OpeningTallerThanTheFaceSplitsIt",
     {Rect(400, -100, 600, 600)},
     {{{{0, 0}, {400, 0}, {400, 500}, {0, 500}}}, {Rect(600, 0, 1000, 500)}}},
    {"SplitFaceKeepsEachHoleWithItsPart",
     {Rect(400, -100, 600, 600), Rect(100, 100, 200, 200), Rect(800, 100, 900, 200)},
     {{{{0, 0}, {400, 0}, {400, 500}, {0, 500}}, Rect(100, 100, 200, 200)},
      {Rect(600, 0, 1000, 500), Rect(800, 100, 900, 200)}}},
    // Four openings framing a piece of the face: the piece comes as a further
    // loop of the outline's region, inside the frame's hole.
    {"FramedPieceStays",
     {Rect(100, 100, 500, 150), Rect(100, 350, 500, 400), Rect(100, 100, 150, 400), Rect(450, 100, 500, 400)},
     {{kOutline,
       {{100, 100}, {500, 100}, {500, 150}, {500, 350}, {500, 400}, {100, 400}, {100, 350}, {100, 150}},
       {{450, 150}, {150, 150}, {150, 350}, {450, 350}}}}},
    {"OpeningsAcrossTheEdgeOverlapping",
     {Rect(100, -50, 200, 100), Rect(300, -50, 400, 100), Rect(150, -50, 350, 50)},
     {{{{0, 0},
        {100, 0},
        {100, 100},
        {200, 100},
        {200, 50},
        {300, 50},
        {300, 100},
        {400, 100},
        {400, 0},
        {1000, 0},
        {1000, 500},
        {0, 500}}}}},
    {"OpeningTouchingTheEdgeFromInside",
     {{{500, 0}, {600, 100}, {500, 200}, {400, 100}}},
     {{{{0, 0}, {500, 0}, {400, 100}, {500, 200}, {600, 100}, {500, 0}, {1000, 0}, {1000, 500}, {0, 500}}}}},
    {"OpeningOutside", {Rect(1100, 100, 1200, 200)}, {{kOutline}}},
    {"OpeningOutsideTouchingTheEdge", {Rect(400, -100, 600, 0)}, {{kOutline}}},
    {"OpeningCoveringEverything", {Rect(-10, -10, 1010, 510)}, {}},
    {"ZeroAreaOpeningCutsNothing", {{{100, 100}, {200, 100}, {300, 100}}}, {{kOutline}}},
    {"CollinearCornerIsKept",
     {{{100, 100}, {200, 100}, {300, 100}, {300, 300}, {100, 300}}},
     {{kOutline, {{100, 100}, {200, 100}, {300, 100}, {300, 300}, {100, 300}}}}},
    {"RepeatedOpeningPointIsHarmless",
     {{{100, 100}, {300, 100}, {300, 100}, {300, 300}, {100, 300}}},
     {{kOutline, Rect(100, 100, 300, 300)}}},
};

// The case names become part of the test names, so GoogleTest needs them unique and made of
// letters and digits only.
INSTANTIATE_TEST_SUITE_P(Openings, MeshWorkResolve, testing::ValuesIn(kResolveCases),
                         [](const testing::TestParamInfo<ResolveCase>& info) { return std::string(info.param.name); });

// One row of the snapping table. Unlike ResolveCase it lists the outline among its loops, because
// one case needs an outline with a repeated corner.
struct SnapCase {
  const char* name;
  std::vector<Points> loops;
  std::vector<Region> regions;
};

class MeshWorkSnap : public testing::TestWithParam<SnapCase> {};

TEST_P(MeshWorkSnap, GivesRegions) {
  CLoop3DAry input = Loops(GetParam().loops);
  CMeshWork work(&input);
  ExpectRegions(work, GetParam().regions);
}

// What is left of kOutline once Rect(3, 3, 50, 50) has been snapped: (3, 3) goes to (0, 0), (50,
// 3) to (50, 0) and (3, 50) to (0, 50), while (50, 50) stays. The bottom edge is covered from 0 to
// 50, so the loop starts at (50, 0).
const Points kCornerNotch = {{50, 0}, {1000, 0}, {1000, 500}, {0, 500}, {0, 50}, {50, 50}};

// Together the cases bracket the snapping distance: a gap of 4 closes and a gap of 6 stays open.
// Between two openings only the earlier one moves, so the shared side ends up at x = 204 and not
// at 200 or halfway.
const SnapCase kSnapCases[] = {
    // The corner 3 mm in goes onto the outline's corner, the other points onto its edges.
    {"ThreeMillimetresFromTheCorner", {kOutline, Rect(3, 3, 50, 50)}, {{kCornerNotch}}},
    {"SixMillimetresFromTheCorner", {kOutline, Rect(6, 6, 50, 50)}, {{kOutline, Rect(6, 6, 50, 50)}}},
    // A repeated outline corner must not push the opening's corner past it.
    {"RepeatedOutlineCorner",
     {{{0, 0}, {0, 0}, {1000, 0}, {1000, 500}, {0, 500}}, Rect(3, 3, 50, 50)},
     {{kCornerNotch}}},
    // Openings 4 mm apart close the gap: the first one's right side goes onto the second.
    {"OntoAnotherOpening",
     {kOutline, Rect(100, 100, 200, 200), Rect(204, 100, 300, 200)},
     {{kOutline, {{100, 100}, {204, 100}, {300, 100}, {300, 200}, {204, 200}, {100, 200}}}}},
};

INSTANTIATE_TEST_SUITE_P(Corners, MeshWorkSnap, testing::ValuesIn(kSnapCases),
                         [](const testing::TestParamInfo<SnapCase>& info) { return std::string(info.param.name); });

TEST(MeshWork, KeepsThePointsAsTheyWereBeforeSnapping) {
  CLoop3DAry input = Loops({kOutline, Rect(3, 3, 50, 50)});
  CMeshWork work(&input);
  // The copies follow the input order: the outline is at 0 and the opening at 1. The opening's
  // corner is still at (3, 3) here, although the regions are built with it at (0, 0).
  ASSERT_EQ(work.GetPointCopies().size(), 2u);
  ExpectPoints(work.GetPointCopies()[1], Rect(3, 3, 50, 50), "copy");
}

TEST(MeshWork, RefusesAMissingOrEmptyInput) {
  // The constructor runs Build on the null list too, and the object must remain usable for the
  // further calls.
  CMeshWork work(nullptr);
  EXPECT_EQ(work.Build(nullptr), 0);
  CLoop3DAry empty;
  EXPECT_EQ(work.Build(&empty), 0);
  CLoop3DAry noPoints;
  // The list is not empty this time, but its outline has no points, which Build refuses in the
  // same way.
  noPoints.Add(CLoop3D());
  EXPECT_EQ(work.Build(&noPoints), 0);
  EXPECT_EQ(work.GetRegionCount(), 0);
}

TEST(MeshWork, BuildReplacesTheRegions) {
  // The tall opening cuts the face in two, so a region left over from this first run would show up
  // in the count after the second.
  CLoop3DAry split = Loops({kOutline, Rect(400, -100, 600, 600)});
  CMeshWork work(&split);
  ASSERT_EQ(work.GetRegionCount(), 2);
  CLoop3DAry whole = Loops({kOutline});
  EXPECT_EQ(work.Build(&whole), 1);
  ExpectRegions(work, {{kOutline}});
}

// A wall face standing in the plane y = 0: the regions come back in model
// coordinates, and each loop's normal is the face's.
TEST(MeshWork, WorksInTheOutlinesPlane) {
  // Puts plan (x, y) at model (x, 0, y), so the face is upright and its plane is not the one the
  // other tests work in.
  auto standing = [](const Points& points) {
    CLoop3D loop;
    for (const CVector2D& p : points) loop.points.emplace_back(p.x, 0.0, p.y);
    loop.CalcNormal();
    return loop;
  };
  CLoop3DAry input;
  input.Add(standing(kOutline));
  input.Add(standing(Rect(100, 0, 300, 200)));
  input.Add(standing(Rect(600, 200, 800, 400)));
  CMeshWork work(&input);

  ASSERT_EQ(work.GetRegionCount(), 1);
  const CLoop3DAry& region = work.GetRegion(0);
  ASSERT_EQ(region.GetSize(), 2);
  // The first opening stands on the bottom edge and becomes a notch: the stretch from x = 100 to
  // 300 goes and the outline gets eight points. The second lies clear of the edges and stays a
  // hole.
  const Points outline = {{0, 0}, {100, 0}, {100, 200}, {300, 200}, {300, 0}, {1000, 0}, {1000, 500}, {0, 500}};
  const Points hole = Rect(600, 200, 800, 400);
  const Points* expected[] = {&outline, &hole};
  for (int k = 0; k < 2; ++k) {
    const CLoop3D& loop = *region[k];
    Points xz;
    for (const CVector3D& p : loop.points) {
      EXPECT_NEAR(p.y, 0.0, kWorkEps);
      xz.emplace_back(p.x, p.z);
    }
    ExpectPoints(xz, *expected[k], "loop " + std::to_string(k));
    // The hole is held to the same normal as the outline, so it must not come back turned the
    // other way round.
    EXPECT_NEAR(loop.normal.x, input[0]->normal.x, kWorkEps);
    EXPECT_NEAR(loop.normal.y, input[0]->normal.y, kWorkEps);
    EXPECT_NEAR(loop.normal.z, input[0]->normal.z, kWorkEps);
  }
}

}  // namespace
