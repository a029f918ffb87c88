/*
 * Checks the plane geometry that polygon cutting rests on: distance and signed area, point against
 * loop, segment against segment, bridges between an outline and its holes, and the kinds of quad.
 * The point, segment and quad checks run tables of cases and name the failing row. Some rows lie a
 * hair off a vertex or an edge, so a changed tolerance shows up here as a wrong code and not as a
 * small numeric drift.
 */
#include "core/geometry/polygons/CutGeometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr double kNear = 1e-9;

const std::vector<CVector2D> kSquare = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
const std::vector<CVector2D> kLShape = {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}};

TEST(CutGeometryTest, DistanceAndSignedArea) {
  EXPECT_DOUBLE_EQ(GetPntDst({1, 2}, {4, 6}), 5.0);
  EXPECT_DOUBLE_EQ(GetLopArea(4, kSquare.data()), 10000.0);
  // Reversing the corners flips only the sign. The L is a 20 by 20 square less a 10 by 10 notch:
  // 400 - 100 = 300.
  std::vector<CVector2D> clockwise(kLShape.rbegin(), kLShape.rend());
  EXPECT_DOUBLE_EQ(GetLopArea(6, kLShape.data()), 300.0);
  EXPECT_DOUBLE_EQ(GetLopArea(6, clockwise.data()), -300.0);
  EXPECT_DOUBLE_EQ(GetLopArea(2, kSquare.data()), 0.0);
}

struct PointCase {
  const char* name;
  const std::vector<CVector2D>* loop;
  CVector2D p;
  int expected;
};

TEST(CutGeometryTest, PointInLoop) {
  const PointCase cases[] = {
      {"inside", &kSquare, {50, 50}, kPntInside},
      {"inside near an edge", &kSquare, {50, 1}, kPntInside},
      {"outside", &kSquare, {150, 50}, kPntOutside},
      {"outside beside an edge's line", &kSquare, {150, 0}, kPntOutside},
      {"on a vertex", &kSquare, {100, 100}, kPntOnLoop},
      {"within 0.01 of a vertex", &kSquare, {100.006, 99.994}, kPntOnLoop},
      {"on an edge", &kSquare, {50, 0}, kPntOnLoop},
      {"a hair off an edge", &kSquare, {0.001, 40}, kPntOnLoop},
      {"on the closing edge", &kSquare, {0, 30}, kPntOnLoop},
      {"in the L's arm", &kLShape, {5, 15}, kPntInside},
      {"in the L's notch", &kLShape, {15, 15}, kPntOutside},
      {"on the L's reflex corner", &kLShape, {10, 10}, kPntOnLoop},
  };
  for (const PointCase& c : cases) {
    EXPECT_EQ(ChkPntInLop(c.p.x, c.p.y, static_cast<int>(c.loop->size()), c.loop->data()), c.expected) << c.name;
  }
  // With no corners the pointer is null, so the count must be tested before the loop is read.
  EXPECT_EQ(ChkPntInLop(0, 0, 0, nullptr), kPntOutside);
}

// out0 is compared for results other than kCrsNone, out1 for kCrsOverlap alone. Overlap ends are
// expected from the smaller coordinate to the larger, whichever way the segments run: 20 to 0
// against 5 to 8 gives 5, then 8.
struct SegmentCase {
  const char* name;
  CVector2D a0, a1, b0, b1;
  int code;
  CVector2D out0, out1;
};

TEST(CutGeometryTest, SegmentRelations) {
  const SegmentCase cases[] = {
      {"crossing", {0, 0}, {10, 10}, {0, 10}, {10, 0}, kCrsPoint, {5, 5}, {}},
      {"end on the other's middle", {5, 0}, {5, 10}, {0, 10}, {10, 10}, kCrsPoint, {5, 10}, {}},
      {"would cross beyond an end", {0, 0}, {4, 4}, {0, 10}, {10, 0}, kCrsNone, {}, {}},
      {"boxes apart", {0, 0}, {1, 1}, {5, 5}, {6, 7}, kCrsNone, {}, {}},
      {"first ends shared", {0, 0}, {10, 0}, {0, 0}, {0, 10}, kCrsShared, {0, 0}, {}},
      {"second ends shared", {10, 5}, {0, 0}, {7, 7}, {0.0005, 0}, kCrsShared, {0, 0}, {}},
      {"collinear touching at an end", {0, 0}, {10, 0}, {10, 0}, {20, 0}, kCrsShared, {10, 0}, {}},
      {"collinear overlapping", {0, 0}, {10, 0}, {5, 0}, {20, 0}, kCrsOverlap, {5, 0}, {10, 0}},
      {"collinear, one inside the other", {20, 0}, {0, 0}, {5, 0}, {8, 0}, kCrsOverlap, {5, 0}, {8, 0}},
      {"collinear vertical overlapping", {3, 0}, {3, 10}, {3, 12}, {3, 4}, kCrsOverlap, {3, 4}, {3, 10}},
      {"collinear apart", {0, 0}, {10, 0}, {10.5, 0}, {20, 0}, kCrsNone, {}, {}},
      {"parallel apart", {0, 0}, {10, 0}, {0, 0.01}, {10, 0.01}, kCrsNone, {}, {}},
      {"zero length", {5, 5}, {5, 5.0005}, {0, 0}, {10, 10}, kCrsNone, {}, {}},
  };
  for (const SegmentCase& c : cases) {
    // Preset so that a call that leaves the code unwritten shows up as a mismatch.
    int code = 99;
    CVector2D out[2] = {{-1, -1}, {-1, -1}};
    CrsSegSeg(c.a0, c.a1, c.b0, c.b1, &code, out);
    EXPECT_EQ(code, c.code) << c.name;
    if (code == kCrsNone) continue;
    EXPECT_NEAR(out[0].x, c.out0.x, kNear) << c.name;
    EXPECT_NEAR(out[0].y, c.out0.y, kNear) << c.name;
    if (code != kCrsOverlap) continue;
    EXPECT_NEAR(out[1].x, c.out1.x, kNear) << c.name;
    EXPECT_NEAR(out[1].y, c.out1.y, kNear) << c.name;
  }
}

// The loop borrows the vector's buffer, so the vector must outlive it and must not grow meanwhile.
lop View(std::vector<CVector2D>& points) {
  lop loop;
  loop.num = static_cast<int>(points.size());
  loop.v = points.data();
  return loop;
}

TEST(CutGeometryTest, BridgeBlockedOnlyByEdgesAwayFromItsEnds) {
  std::vector<CVector2D> outerPoints = {{0, 0}, {40, 0}, {40, 30}, {0, 30}};
  std::vector<CVector2D> holePoints = {{10, 10}, {20, 10}, {20, 20}, {10, 20}};
  std::vector<CVector2D> otherPoints = {{25, 12}, {35, 12}, {35, 18}, {25, 18}};
  lop outer = View(outerPoints);
  lop holes[2] = {View(holePoints), View(otherPoints)};
  // The last three arguments are the outline's corner, the hole and that hole's corner. Outline
  // corner 2 to hole 0, corner 1 runs from (40, 30) to (20, 10) and passes (27, 17), inside the
  // second hole; with a hole count of 1 that hole is not looked at.
  EXPECT_FALSE(ChkBrgCrs(&outer, 2, holes, 0, 0, 0)) << "clear corner to corner";
  EXPECT_TRUE(ChkBrgCrs(&outer, 2, holes, 0, 0, 2)) << "through its own hole";
  EXPECT_TRUE(ChkBrgCrs(&outer, 2, holes, 2, 0, 1)) << "through the other hole";
  EXPECT_FALSE(ChkBrgCrs(&outer, 1, holes, 2, 0, 1)) << "the other hole not given";
  EXPECT_TRUE(ChkBrgCrs(&outer, 2, holes, 3, 1, 0)) << "through the first hole";
}

// corner is compared only for results other than kQadConvex. For kQadTriangle it is the corner
// from which three distinct points follow: with points 1 and 2 repeated, corner 2 gives 2, 3, 0.
struct QuadCase {
  const char* name;
  CVector2D p[4];
  int result;
  int corner;
};

TEST(CutGeometryTest, QuadClassification) {
  const QuadCase cases[] = {
      {"convex", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, kQadConvex, 0},
      {"convex clockwise", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, kQadConvex, 0},
      {"reflex at corner 2", {{0, 0}, {10, 0}, {3, 3}, {0, 10}}, kQadSplit, 2},
      {"reflex at corner 0", {{3, 3}, {0, 10}, {0, 0}, {10, 0}}, kQadSplit, 0},
      {"straight at corner 1", {{0, 0}, {5, 0}, {10, 0}, {0, 10}}, kQadSplit, 0},
      {"points 1 and 2 repeated", {{0, 0}, {10, 0}, {10, 0}, {0, 10}}, kQadTriangle, 2},
      {"points 3 and 0 repeated", {{0, 0}, {10, 0}, {0, 10}, {0, 0}}, kQadTriangle, 0},
      {"bowtie", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, kQadSplit, 0},
  };
  for (const QuadCase& c : cases) {
    int corner = -1;
    int result = ChkQadCnv(c.p, &corner);
    EXPECT_EQ(result, c.result) << c.name;
    if (result != kQadConvex) {
      EXPECT_EQ(corner, c.corner) << c.name;
    }
  }
}

}  // namespace
