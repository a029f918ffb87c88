/*
 * Pins down the geometry of 2D and 3D segments: construction, distances, feet, crossings, merging,
 * overlap, storage and drawing. Most 2D checks run against kAxis, ten units along x, so parameters
 * are simply x / 10 and expected values can be read off. Table tests fill their outputs with odd
 * values before a call where a miss must overwrite them. The drawing test needs a current GL
 * context, which its fixture sets up before each run and reads back as pixels.
 */
#include "core/geometry/primitives/Line.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/tests/TestNumbers.h"
#include "platform/gl/GlContext.h"
#include "platform/io/ArchiveException.h"
#include "testing/ArchiveBytes.h"

namespace {

const CLine2D kAxis({0, 0}, {10, 0});

TEST(Line2DTest, Construction) {
  // The second argument picks the direction: 0 swaps the ends, 1 keeps them.
  CLine2D reversed(kAxis, 0);
  EXPECT_EQ(reversed, CLine2D({10, 0}, {0, 0}));
  EXPECT_EQ(CLine2D(kAxis, 1), kAxis);
  EXPECT_EQ(kAxis.GetReverse(), reversed);

  CLine3D spatial({1, 2, 3}, {4, 5, 6});
  EXPECT_EQ(CLine2D(spatial), CLine2D({1, 2}, {4, 5}));
  EXPECT_EQ(CLine2D(spatial.start, spatial.end), CLine2D({1, 2}, {4, 5}));

  CMatrix3D placement;
  placement.RotateZ(std::numbers::pi / 2);
  placement.SetOrigin({0, 0, 7});
  CLine3D placed(kAxis, placement);
  // The quarter turn takes (10, 0) to (0, 10), and the origin then lifts both ends to z = 7.
  EXPECT_TRUE(placed.start.IsEqual(CVector3D(0, 0, 7), kEps));
  EXPECT_TRUE(placed.end.IsEqual(CVector3D(0, 10, 7), kEps));
}

TEST(Line2DTest, MovesAndDirections) {
  CLine2D line = kAxis + CVector2D(1, 1);
  EXPECT_EQ(line, CLine2D({1, 1}, {11, 1}));
  EXPECT_EQ(line - CVector2D(1, 1), kAxis);
  line.Move({-1, -1});
  EXPECT_EQ(line, kAxis);

  EXPECT_EQ(kAxis.GetDirection(2.0), CVector2D(2, 0));
  CLine2D tiny({0, 0}, {0.0005, 0});
  // Below the length limit the vector comes back unscaled instead of being stretched to 2, so a
  // caller can't rely on the requested length. The limit lies above 0.0005, and a length of 0.001
  // already counts as valid.
  EXPECT_EQ(tiny.GetDirection(2.0), CVector2D(0.0005, 0));
  EXPECT_FALSE(tiny.IsValid());
  EXPECT_TRUE(CLine2D({0, 0}, {0.001, 0}).IsValid());
  EXPECT_EQ(kAxis.GetPoint(0.25), CVector2D(2.5, 0));

  EXPECT_TRUE(kAxis.IsEqual(CLine2D({0.0005, 0}, {10, -0.0005})));
  EXPECT_FALSE(kAxis.IsEqual(CLine2D({0.0005, 0}, {10, 0}), 0.0));
  // Equality compares start with start and end with end, so the same segment run backwards is
  // different.
  EXPECT_FALSE(kAxis.IsEqual(kAxis.GetReverse()));
}

struct DistanceCase {
  CLine2D line;
  CVector2D p;
  int clamp;
  double distance;
};

// The sign tells the side: negative to the left of the running direction, positive to the right.
// With clamp set, a point past an end is measured to that end: (-3, 4) is 5 from the start, but
// only 4 from the unbounded line. The sign is kept in both cases.
TEST(Line2DTest, SignedDistance) {
  const DistanceCase cases[] = {
      {kAxis, {0, 1}, 0, -1.0},  // left of start → end
      {kAxis, {0, -1}, 0, 1.0},
      {kAxis, {20, 0}, 1, 10.0},
      {kAxis, {20, 0}, 0, 0.0},
      {kAxis, {-3, 4}, 1, -5.0},
      {kAxis, {-3, 4}, 0, -4.0},
      {kAxis.GetReverse(), {5, 2}, 0, 2.0},
      {CLine2D({1, 1}, {1.01, 1}), {1, 4}, 0, -3.0},  // too short to project: from start
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(c.line.GetDistance(c.p, c.clamp), c.distance, kEps) << c.p.x << "," << c.p.y << " clamp " << c.clamp;
  }
}

// The expected answers of four queries on one point. near and onSegment stop at the ends, while
// nearLine and onLine go on along the unbounded line; t is the position as a fraction of the
// segment.
struct OnLineCase {
  std::string name;
  CVector2D p;
  bool near;
  bool nearLine;
  bool onSegment;
  bool onLine;
  double t;
};

TEST(Line2DTest, PointsOnAndNearTheLine) {
  const OnLineCase cases[] = {
      {"middle", {5, 0}, true, true, true, true, 0.5},
      {"start", {0, 0}, true, true, true, true, 0.0},
      {"end", {10, 0}, true, true, true, true, 1.0},
      {"within tolerance", {5, 0.0009}, true, true, true, true, 0.5},
      {"just off", {5, 0.0011}, false, false, false, false, 0.0},
      {"extension", {15, 0}, false, true, false, true, 1.5},
      {"behind start", {-2, 0}, false, true, false, true, -0.2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(kAxis.IsNear(c.p), c.near);
    EXPECT_EQ(kAxis.IsNearLine(c.p), c.nearLine);
    EXPECT_EQ(kAxis.IsOnLine(c.p), c.onSegment);
    double t = -99.0;
    // Passing a pointer for the parameter changes the question, not just the output: (15, 0) is
    // off the segment without it, but on the line with it, at t = 15 / 10 = 1.5. Negative values
    // lie behind the start.
    EXPECT_EQ(kAxis.IsOnLine(c.p, &t), c.onLine);
    // The parameter is only checked on success, so the table's 0.0 for a miss is a filler.
    if (c.onLine) {
      EXPECT_NEAR(t, c.t, kEps);
    }
  }
  // The point is about 5.02 from the end and the tolerance is 10, yet it isn't near: a wider
  // tolerance does not reach past the ends of the segment.
  EXPECT_FALSE(kAxis.IsNear({15, 0.5}, 10.0));
  EXPECT_TRUE(kAxis.IsNear({5, 4}, 5.0));

  CLine2D point({3, 3}, {3, 3});
  // A segment without length has no direction, so nothing lies on it, not even its own point.
  // GetFoot falls back to the start and IsNear still works by plain distance.
  EXPECT_FALSE(point.IsOnLine({3, 3}));
  EXPECT_EQ(point.GetFoot({7, 9}), CVector2D(3, 3));
  EXPECT_TRUE(point.IsNear({3, 3.0005}));
  EXPECT_EQ(kAxis.GetFoot({4, -6}), CVector2D(4, 0));
}

// Opposite directions count as parallel. The test uses unit directions, so length plays no part: a
// rise of 0.9 over 100 passes as parallel and 1.1 over 100 does not.
TEST(Line2DTest, IsNotParallel) {
  struct Case {
    CLine2D other;
    bool notParallel;
  };
  const Case cases[] = {
      {CLine2D({0, 5}, {3, 5}), false},     {CLine2D({3, 5}, {0, 5}), false},
      {CLine2D({0, 0}, {100, 0.9}), false},  // cross of unit directions 0.009
      {CLine2D({0, 0}, {100, 1.1}), true},  {CLine2D({0, 0}, {0, 1}), true},
  };
  for (const auto& c : cases) EXPECT_EQ(kAxis.IsNotParallel(c.other), c.notParallel) << c.other.end.y;
}

// Expected results for three kinds of crossing: intersect accepts touching ends, inside needs a
// crossing within both segments, and line extends both without bound. point and t belong to the
// unbounded case.
struct CrossingCase {
  std::string name;
  CLine2D other;
  int intersect;
  int inside;
  int line;
  CVector2D point;
  double t;
};

TEST(Line2DTest, Intersections) {
  const CrossingCase cases[] = {
      {"crossing", CLine2D({5, -5}, {5, 5}), 1, 1, 1, {5, 0}, 0.5},
      {"meeting at this end", CLine2D({10, -5}, {10, 5}), 1, 0, 1, {10, 0}, 1.0},
      {"touching other's start", CLine2D({5, 0}, {5, 5}), 1, 0, 1, {5, 0}, 0.5},
      {"beyond this end", CLine2D({12, -5}, {12, 5}), 0, 0, 1, {12, 0}, 1.2},
      {"parallel", CLine2D({0, 1}, {10, 1}), 0, 0, 0, {}, 0.0},
      {"collinear", CLine2D({5, 0}, {15, 0}), 0, 0, 0, {}, 0.0},
      // |d1 × d2| = 0.01: far crossing, but a crossing
      {"nearly parallel", CLine2D({0, 1}, {10, 0.999}), 0, 0, 1, {10000, 0}, 1000.0},
      // |d1 × d2| = 0.0005 is below the limit
      {"too nearly parallel", CLine2D({0, 1}, {1000, 1.00005}), 0, 0, 0, {}, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Neither value is a possible result here, so an output left untouched on a miss would be
    // noticed; a miss must reset both to zero.
    CVector2D point(7, 7);
    double dist = 7.0;
    EXPECT_EQ(kAxis.Intersect(&c.other, &point), c.intersect);
    // The second argument chooses between the two rules: 1 lets ends count, as Intersect does, and
    // 0 leaves them out, as IntersectInside does. Null outputs are allowed.
    EXPECT_EQ(kAxis.IntersectEx(&c.other, 1, nullptr, nullptr), c.intersect);
    EXPECT_TRUE(point.IsEqual(c.intersect ? c.point : CVector2D(), 1e-6));

    EXPECT_EQ(kAxis.IntersectInside(&c.other, &point, &dist), c.inside);
    EXPECT_EQ(kAxis.IntersectEx(&c.other, 0, nullptr, nullptr), c.inside);
    if (!c.inside) {
      EXPECT_EQ(point, CVector2D());
      EXPECT_EQ(dist, 0.0);
    }

    double t = 7.0;
    // The crossing may lie beyond both segments. The nearly parallel case drops 0.001 over 10
    // units, so it needs 10000 units to fall from y = 1 to 0, giving t = 10000 / 10 = 1000.
    EXPECT_EQ(kAxis.IntersectLine(&c.other, &point, &t), c.line);
    EXPECT_TRUE(point.IsEqual(c.point, 1e-6));
    EXPECT_NEAR(t, c.t, 1e-6);
  }
}

TEST(Line2DTest, IntersectionDistanceRunsAlongTheOtherSegment) {
  CLine2D other({5, -3}, {5, 5});
  CVector2D point;
  double dist = 0.0;
  ASSERT_EQ(kAxis.IntersectInside(&other, &point, &dist), 1);
  // Measured from the other segment's start (5, -3) to the crossing (5, 0), which is 3, whereas
  // from kAxis's start it would be 5. The parameters below divide by each segment's own length: 5
  // / 10 and 3 / 8.
  EXPECT_NEAR(dist, 3.0, kEps);
  double t = 0.0, u = 0.0;
  ASSERT_EQ(kAxis.GetIntersectParam(&other, &t, &u), 1);
  EXPECT_NEAR(t, 0.5, kEps);
  EXPECT_NEAR(u, 3.0 / 8.0, kEps);
}

// A null segment is a normal miss: 0 is returned and the outputs are cleared, so callers never see
// values from an earlier call.
TEST(Line2DTest, NullOtherNeverIntersects) {
  CVector2D point(1, 1);
  double dist = 1.0, t = 1.0, u = 1.0;
  EXPECT_EQ(kAxis.Intersect(nullptr, &point), 0);
  EXPECT_EQ(kAxis.IntersectInside(nullptr, &point, &dist), 0);
  EXPECT_EQ(kAxis.IntersectLine(nullptr, &point, &t), 0);
  EXPECT_EQ(kAxis.GetIntersectParam(nullptr, &t, &u), 0);
  EXPECT_EQ(point, CVector2D());
  EXPECT_EQ(dist, 0.0);
  EXPECT_EQ(t, 0.0);
  EXPECT_EQ(u, 0.0);
}

// Segments this short cross, but |d1 × d2| stays below the limit.
TEST(Line2DTest, VeryShortSegmentsDoNotIntersect) {
  // The product is not scaled by the lengths: these two meet at right angles in their middles, but
  // 0.02 × 0.02 is only 0.0004.
  CLine2D a({0, 0}, {0.02, 0});
  CLine2D b({0.01, -0.01}, {0.01, 0.01});
  EXPECT_EQ(a.Intersect(&b), 0);
}

struct MergeCase {
  std::string name;
  CLine2D other;
  int result;
  CLine2D out;
};

// Result 1 means the two join into a longer segment, 2 that one covers the other, and 0 that they
// don't join. A joined segment keeps this line's direction whichever way the other runs. For 0 and
// 2 the output is this line unchanged, even when the other is the longer one.
TEST(Line2DTest, Merge) {
  const MergeCase cases[] = {
      {"extends past end", CLine2D({5, 0}, {20, 0}), 1, CLine2D({0, 0}, {20, 0})},
      {"reversed past end", CLine2D({20, 0}, {5, 0}), 1, CLine2D({0, 0}, {20, 0})},
      {"extends before start", CLine2D({-5, 0}, {5, 0}), 1, CLine2D({-5, 0}, {10, 0})},
      {"reversed before start", CLine2D({5, 0}, {-5, 0}), 1, CLine2D({-5, 0}, {10, 0})},
      {"continues at end", CLine2D({10, 0.0005}, {20, 0}), 1, CLine2D({0, 0}, {20, 0})},
      {"continues at start", CLine2D({-10, 0}, {0, 0}), 1, CLine2D({-10, 0}, {10, 0})},
      {"inside", CLine2D({2, 0}, {8, 0}), 2, kAxis},
      {"same", kAxis, 2, kAxis},
      {"reversed same", kAxis.GetReverse(), 2, kAxis},
      {"covers", CLine2D({-5, 0}, {15, 0}), 2, kAxis},
      {"covers reversed", CLine2D({15, 0}, {-5, 0}), 2, kAxis},
      {"beyond end", CLine2D({20, 0}, {30, 0}), 0, kAxis},
      {"before start", CLine2D({-30, 0}, {-20, 0}), 0, kAxis},
      {"off the line", CLine2D({5, 1}, {20, 1}), 0, kAxis},
      {"crossing", CLine2D({5, -1}, {5, 1}), 0, kAxis},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CLine2D out({99, 99}, {99, 99});
    EXPECT_EQ(kAxis.Merge(c.other, out), c.result);
    EXPECT_EQ(out, c.out);
  }
}

TEST(Line2DTest, ArchiveLayoutAndRoundTrip) {
  CLine2D line({1.5, -2.0}, {1e10, 0.25});
  const auto bytes = StoreBytes([&](CArchive& ar) { ar << line; });
  EXPECT_EQ(bytes, Concat({LeBytes(1.5), LeBytes(-2.0), LeBytes(1e10), LeBytes(0.25)}));

  CLine2D back;
  LoadBytes(bytes, [&](CArchive& ar) { back.Read(ar); });
  EXPECT_EQ(back, line);
  const auto written = StoreBytes([&](CArchive& ar) { line.Write(ar); });
  EXPECT_EQ(written, bytes);

  // 24 of the 32 bytes hold three doubles, so reading fails on the last one, the end's y.
  std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + 24);
  EXPECT_THROW(LoadBytes(cut,
                         [](CArchive& ar) {
                           CLine2D partial;
                           ar >> partial;
                         }),
               CArchiveException);
}

TEST(Line3DTest, BasicsAndFoot) {
  CLine3D line({1, 1, 1}, {1, 1, 11});
  EXPECT_EQ(line.GetVector(), CVector3D(0, 0, 10));
  EXPECT_EQ(line.GetUnit(2.0), CVector3D(0, 0, 2));
  EXPECT_EQ(line.GetPoint(0.5), CVector3D(1, 1, 6));
  EXPECT_EQ(line.Length(), 10.0);
  EXPECT_EQ(line.GetFoot({5, 5, 3}), CVector3D(1, 1, 3));
  // The foot is not clamped: z = -3 lies before the start at z = 1 and is still returned.
  EXPECT_EQ(line.GetFoot({5, 5, -3}), CVector3D(1, 1, -3));
  CLine3D dot({2, 2, 2}, {2, 2, 2.0005});
  EXPECT_EQ(dot.GetFoot({9, 9, 9}), CVector3D(2, 2, 2));
  EXPECT_EQ(dot.GetUnit(5.0), dot.GetVector());  // too short for a direction
}

struct XYCase {
  std::string name;
  CLine3D line;
  CLine2D plan;
  int result;
  CVector3D point;
  double dist;
};

// The crossing is found in plan and must lie within both segments, ends left out; z is then taken
// from the 3D line. In the quarter case, 2 of 8 units in y bring z from 4 down to 3. The distance
// runs along the plan line from its start, here from (-1, 2) to (0, 2), so 1. A line with almost
// no length in plan gives no crossing.
TEST(Line3DTest, IntersectXY) {
  const XYCase cases[] = {
      {"rising crossing", CLine3D({0, 0, 0}, {10, 0, 10}), CLine2D({5, -5}, {5, 5}), 1, {5, 0, 5}, 5.0},
      {"quarter", CLine3D({0, 0, 4}, {0, 8, 0}), CLine2D({-1, 2}, {3, 2}), 1, {0, 2, 3}, 1.0},
      {"at the end", CLine3D({0, 0, 0}, {10, 0, 10}), CLine2D({10, -5}, {10, 5}), 0, {}, 0.0},
      {"vertical", CLine3D({5, 0, 0}, {5, 0.0005, 10}), CLine2D({5, -5}, {5, 5}), 0, {}, 0.0},
      {"apart", CLine3D({0, 0, 0}, {10, 0, 10}), CLine2D({5, 1}, {5, 5}), 0, {}, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CVector3D point(7, 7, 7);
    double dist = 7.0;
    EXPECT_EQ(c.line.IntersectXY(c.plan, &point, &dist), c.result);
    EXPECT_TRUE(point.IsEqual(c.point, kEps));
    EXPECT_NEAR(dist, c.dist, kEps);
  }
}

struct OverlapCase {
  std::string name;
  CLine3D other;
  int result;
  double t0;
  double t1;
};

// t0 and t1 are fractions of this line, in rising order whichever way the other runs, and cut to 0
// and 1: from 5 to 20 on a length of 10 gives 0.5 to 1.0. An offset of 0.001 already counts as off
// the line.
TEST(Line3DTest, Overlap) {
  const CLine3D line({0, 0, 0}, {10, 0, 0});
  const OverlapCase cases[] = {
      {"inside", CLine3D({2, 0, 0}, {6, 0, 0}), 1, 0.2, 0.6},
      {"inside reversed", CLine3D({6, 0, 0}, {2, 0, 0}), 1, 0.2, 0.6},
      {"past the end", CLine3D({5, 0, 0}, {20, 0, 0}), 1, 0.5, 1.0},
      {"from behind the start", CLine3D({-5, 0, 0}, {5, 0, 0}), 1, 0.0, 0.5},
      {"from behind reversed", CLine3D({5, 0, 0}, {-5, 0, 0}), 1, 0.0, 0.5},
      {"covering", CLine3D({-5, 0, 0}, {20, 0, 0}), 1, 0.0, 1.0},
      {"same start", CLine3D({0, 0, 0}, {4, 0, 0}), 1, 0.0, 0.4},
      {"behind", CLine3D({-20, 0, 0}, {-10, 0, 0}), 0, 0.0, 0.0},
      {"beyond", CLine3D({12, 0, 0}, {20, 0, 0}), 0, 0.0, 0.0},
      {"parallel beside", CLine3D({2, 1, 0}, {6, 1, 0}), 0, 0.0, 0.0},
      {"slightly off the line", CLine3D({2, 0.001, 0}, {6, 0.001, 0}), 0, 0.0, 0.0},
      {"not parallel", CLine3D({2, 0, 0}, {6, 1, 0}), 0, 0.0, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    double t0 = 0.0, t1 = 0.0;
    EXPECT_EQ(line.Overlap(c.other, t0, t1), c.result);
    if (c.result) {
      EXPECT_NEAR(t0, c.t0, kEps);
      EXPECT_NEAR(t1, c.t1, kEps);
    }
  }
  double t0 = -1.0, t1 = -1.0;
  // A line without length has no direction to measure along, so there is no overlap even as the
  // first operand.
  EXPECT_EQ(CLine3D({1, 1, 1}, {1, 1, 1}).Overlap(line, t0, t1), 0);
}

// Lines drawn into a 16x16 surface with one GL unit per pixel.
class LineGlTest : public ::testing::Test {
 protected:
  static constexpr int kSide = 16;
  void SetUp() override {
    context = orv::CreateOffscreenContext(kSide, kSide);
    // The GL calls below act on the current context, so this has to succeed first; the assertion
    // ends the setup if it doesn't.
    ASSERT_TRUE(context->MakeCurrent());
    glViewport(0, 0, kSide, kSide);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kSide, 0, kSide, -kSide, kSide);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3d(1, 1, 1);
  }
  // Looks at the red byte of a tightly packed RGB image whose row 0 is the bottom one, matching
  // the projection's y axis.
  bool Lit(const std::vector<uint8_t>& pixels, int x, int y) const {
    return pixels[(static_cast<size_t>(y) * kSide + x) * 3] > 0;
  }
  std::unique_ptr<orv::GlContext> context;
};

TEST_F(LineGlTest, DrawsUnderThePlacementAndRestoresTheModelView) {
  CMatrix3D lift;
  lift.Translate(0.0, 6.0, 0.0);
  // Half coordinates run through pixel centres. The lift takes y from 4.5 to 10.5, so row 10
  // lights up and row 4 stays dark.
  CLine2D({0, 4.5}, {kSide, 4.5}).Draw(nullptr, &lift);
  CLine3D({3.5, 0, 0}, {3.5, kSide, 0}).Draw(nullptr);
  context->Finish();
  const auto pixels = context->ReadColorBuffer(orv::GlPixelLayout::rgb);
  ASSERT_EQ(pixels.size(), static_cast<size_t>(kSide * kSide * 3));
  EXPECT_TRUE(Lit(pixels, 8, 10));
  EXPECT_TRUE(Lit(pixels, 12, 10));
  EXPECT_FALSE(Lit(pixels, 8, 4));
  // The second line has no placement: had the lift stayed on the model view, it would start at y =
  // 6 and leave this pixel dark.
  EXPECT_TRUE(Lit(pixels, 3, 2));
  EXPECT_TRUE(Lit(pixels, 3, 13));
  EXPECT_FALSE(Lit(pixels, 8, 2));

  double modelView[CMatrix3D::kSize];
  glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
  const CMatrix3D identity;
  for (int i = 0; i < CMatrix3D::kSize; ++i) EXPECT_EQ(modelView[i], identity.m[i]) << i;
}

}  // namespace
