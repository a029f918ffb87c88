/*
 * Checks polygon loops in the plane and in space: containment, running direction, normals, own
 * frames, duplicate removal, ownership in a list, and storage. Flat shapes are defined once,
 * counter-clockwise, and carried into several planes by Placed, so the expected normal is the
 * third axis of the placing frame. The chain under test is points, then CalcNormal, then
 * CreateMatrix, whose inverse takes the loop back into its own plane for the flat tests. MakeLoop
 * computes the normal at once; loops from Placed need a separate CalcNormal where the normal
 * matters.
 */
#include "core/geometry/primitives/Loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "core/geometry/primitives/Box.h"
#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/primitives/Quad.h"
#include "core/geometry/tests/TestNumbers.h"
#include "testing/ArchiveBytes.h"

namespace {

CLoop2D MakeLoop2D(std::initializer_list<CVector2D> points) {
  CLoop2D loop;
  loop.points = points;
  return loop;
}

// The normal is set here, so a test that wants another one has to assign it afterwards.
CLoop3D MakeLoop(std::initializer_list<CVector3D> points) {
  CLoop3D loop;
  loop.points = points;
  loop.CalcNormal();
  return loop;
}

// Counter-clockwise shapes in their own plane.
const CLoop2D kSquareLoop = MakeLoop2D({{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}});
// An L with its reflex corner at (4, 4).
const CLoop2D kEll = MakeLoop2D({{0.0, 0.0}, {10.0, 0.0}, {10.0, 4.0}, {4.0, 4.0}, {4.0, 10.0}, {0.0, 10.0}});
// The same L starting so that the reflex corner is point 1, the corner that
// the sum of turns counts twice.
const CLoop2D kEllReflexFirst =
    MakeLoop2D({{10.0, 4.0}, {4.0, 4.0}, {4.0, 10.0}, {0.0, 10.0}, {0.0, 0.0}, {10.0, 0.0}});

// Reverses the whole list, so the direction flips and the former last point becomes the first.
CLoop2D Reversed(const CLoop2D& loop) {
  CLoop2D reversed = loop;
  std::reverse(reversed.points.begin(), reversed.points.end());
  return reversed;
}

struct PlaneCase {
  const char* name;
  CMatrix3D frame;
};

// The third axis is x cross y, which keeps the frame right-handed and makes it the normal of a
// counter-clockwise shape. For the ceiling, (0, 1, 0) cross (1, 0, 0) gives (0, 0, -1), facing
// down.
CMatrix3D Frame(const CVector3D& x, const CVector3D& y, const CVector3D& origin) {
  CMatrix3D m;
  m.SetAxes(x, y, x.Cross(y));
  m.SetOrigin(origin);
  return m;
}

CMatrix3D Tilted() {
  CMatrix3D m;
  m.RotateX(0.5);
  m.RotateZ(0.7);
  m.Translate(3.0, -2.0, 7.0);
  return m;
}

std::vector<PlaneCase> Planes() {
  return {
      {"floor", Frame({1, 0, 0}, {0, 1, 0}, {0, 0, 2400})},
      {"ceiling seen from below", Frame({0, 1, 0}, {1, 0, 0}, {0, 0, 0})},
      {"wall along x", Frame({1, 0, 0}, {0, 0, 1}, {100, 50, 0})},
      {"wall along y", Frame({0, 1, 0}, {0, 0, 1}, {0, 0, 0})},
      {"tilted", Tilted()},
  };
}

// Leaves the normal uncomputed; callers that need it run CalcNormal.
CLoop3D Placed(const CLoop2D& loop, const CMatrix3D& frame) {
  CLoop3D placed;
  for (const CVector2D& p : loop.points) placed.points.push_back(frame.Transform(CVector3D(p)));
  return placed;
}

// The flag decides only about the boundary: edges and vertices count as inside with it and outside
// without it. A point on an edge's extension is outside either way, and with the flag set the
// answer does not depend on the running direction.
TEST(Loop2DTest, IsInsideByAngleSum) {
  const struct {
    const CLoop2D* loop;
    CVector2D p;
    bool strict;  // onEdge 0
    bool onEdge;  // onEdge 1
  } cases[] = {
      {&kSquareLoop, {5.0, 5.0}, true, true},    {&kSquareLoop, {5.0, 0.0}, false, true},    // on an edge
      {&kSquareLoop, {0.0, 0.0}, false, true},                                               // on a vertex
      {&kSquareLoop, {10.0, 7.0}, false, true},  {&kSquareLoop, {15.0, 0.0}, false, false},  // on an edge's extension
      {&kSquareLoop, {15.0, 5.0}, false, false}, {&kSquareLoop, {-0.01, 5.0}, false, false},
      {&kEll, {2.0, 8.0}, true, true},           {&kEll, {8.0, 2.0}, true, true},
      {&kEll, {7.0, 7.0}, false, false},  // in the notch
      {&kEll, {4.0, 7.0}, false, true},   // on the notch's edge
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.loop->IsInside(c.p, false), c.strict) << c.p.x << "," << c.p.y;
    EXPECT_EQ(c.loop->IsInside(c.p, true), c.onEdge) << c.p.x << "," << c.p.y;
    EXPECT_EQ(Reversed(*c.loop).IsInside(c.p, true), c.onEdge) << c.p.x << "," << c.p.y;
  }
  // A loop without points contains nothing, even with the boundary counted.
  EXPECT_FALSE(CLoop2D().IsInside(CVector2D(0.0, 0.0), true));
}

TEST(Loop2DTest, LoopInsideLoopNeedsEveryPointStrictlyInside) {
  EXPECT_TRUE(kSquareLoop.IsInside(MakeLoop2D({{1.0, 1.0}, {9.0, 1.0}, {5.0, 9.0}})));
  EXPECT_FALSE(kSquareLoop.IsInside(MakeLoop2D({{0.0, 1.0}, {9.0, 1.0}, {5.0, 9.0}})));  // touches the edge
  // The corner (9, 9) falls into the notch of the L, although the other two points are inside.
  EXPECT_FALSE(kEll.IsInside(MakeLoop2D({{1.0, 1.0}, {9.0, 1.0}, {9.0, 9.0}})));
}

TEST(Loop2DTest, OrientationEdgesAndCentre) {
  EXPECT_FALSE(kSquareLoop.IsClockwise());
  EXPECT_TRUE(Reversed(kSquareLoop).IsClockwise());
  EXPECT_FALSE(kEll.IsClockwise());
  EXPECT_FALSE(kEllReflexFirst.IsClockwise());
  EXPECT_TRUE(Reversed(kEllReflexFirst).IsClockwise());
  // Two points enclose no area, and the answer for that is not clockwise.
  EXPECT_FALSE(MakeLoop2D({{0.0, 0.0}, {1.0, 0.0}}).IsClockwise());
  // A star's sharp points barely add to the turns' sines, its reflex
  // corners fully: their sum takes the other sign, the area does not.
  CLoop2D star;
  // The angle grows by 36° a step, so the star runs counter-clockwise while its radius switches
  // between 10 and 2.
  for (int i = 0; i < 10; ++i) {
    const double angle = M_PI * i / 5.0;
    const double radius = i % 2 == 0 ? 10.0 : 2.0;
    star.points.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
  }
  EXPECT_FALSE(star.IsClockwise());
  EXPECT_TRUE(Reversed(star).IsClockwise());

  EXPECT_EQ(kSquareLoop.GetEdge(3), CLine2D(CVector2D(0.0, 10.0), CVector2D(0.0, 0.0)));
  // Edge indices wrap both ways: with four points, 5 means edge 1 and -1 means edge 3, the closing
  // edge from the last point back to the first.
  EXPECT_EQ(kSquareLoop.GetEdge(5), kSquareLoop.GetEdge(1));
  EXPECT_EQ(kSquareLoop.GetEdge(-1), kSquareLoop.GetEdge(3));
  EXPECT_EQ(kSquareLoop.GetCenter(), CVector2D(5.0, 5.0));
  EXPECT_EQ(CLoop2D().GetCenter(), CVector2D());
}

// Each shape is tried in each plane, since a normal that is right on the floor can still flip on a
// wall or at a reflex corner. The checks follow the order of use: the normal first, then the frame
// built from it, then the loop seen in that frame.
TEST(Loop3DTest, NormalAndFrameInSeveralPlanes) {
  for (const PlaneCase& plane : Planes()) {
    const CVector3D expected = plane.frame.GetAxis(2).GetUnit();
    for (const CLoop2D* shape : {&kSquareLoop, &kEll, &kEllReflexFirst}) {
      SCOPED_TRACE(std::string(plane.name) + ", " + std::to_string(shape->GetSize()) + " points");
      CLoop3D loop = Placed(*shape, plane.frame);
      ASSERT_EQ(loop.CalcNormal(), 1);
      EXPECT_TRUE(loop.normal.IsEqual(expected, kEps));

      std::unique_ptr<CMatrix3D> frame = loop.CreateMatrix();
      ASSERT_NE(frame, nullptr);
      EXPECT_TRUE(frame->GetAxis(2).IsEqual(loop.normal, kEps));
      // The frame sits on the first point, so coordinates in the loop's own plane are relative to
      // it.
      EXPECT_EQ(frame->GetOrigin(), loop.points[0]);
      CMatrix3D toPlane;
      frame->Inverse(toPlane);
      // After the inverse, z is the distance from the loop's plane; zero at each point shows that
      // the frame lies in that plane.
      for (const CVector3D& p : loop.points) EXPECT_NEAR(toPlane.Transform(p).z, 0.0, kEps);
      // Seen in its own frame the loop runs counter-clockwise.
      EXPECT_FALSE(CLoop2D(loop, &toPlane).IsClockwise());

      CLoop3D turned = Placed(Reversed(*shape), plane.frame);
      turned.CalcNormal();
      // The same points run the other way must give the opposite normal.
      EXPECT_TRUE(turned.normal.IsEqual(-expected, kEps));
    }
  }
}

TEST(Loop3DTest, NormalOfDegenerateLoops) {
  CLoop3D two = MakeLoop({{0, 0, 0}, {1, 0, 0}});
  // Set by hand so that the check below shows the failed call clearing an old normal, not just
  // leaving a zero in place.
  two.normal = CVector3D(0, 0, 1);
  EXPECT_EQ(two.CalcNormal(), 0);
  EXPECT_EQ(two.normal, CVector3D());

  // Collinear points have no turn: success with the zero normal.
  CLoop3D line = MakeLoop({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  EXPECT_EQ(line.CalcNormal(), 1);
  EXPECT_EQ(line.normal, CVector3D());

  // Repeated points are skipped, not turned into a wrong normal.
  CLoop3D repeats = MakeLoop({{0, 0, 0}, {0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {10, 10, 0}, {0, 10, 0}});
  EXPECT_TRUE(repeats.normal.IsEqual(CVector3D(0, 0, 1), kEps));

  // A ceiling with a wall end cut into it and a slanted corner, whose turns
  // cancel out: its normal still faces the way the loop runs.
  CLoop3D notched = MakeLoop({{7475, 75, 2500},
                              {7475, 1100, 2500},
                              {7325, 1100, 2500},
                              {7325, 75, 2500},
                              {6075, 75, 2500},
                              {6075, 2925, 2500},
                              {8925, 2925, 2500},
                              {8925, 1531.1, 2500},
                              {7468.9, 75, 2500}});
  // Seen from above, the outline goes from (6075, 75) up to y = 2925 and then towards larger x,
  // which is clockwise, so the normal points down.
  EXPECT_TRUE(notched.normal.IsEqual(CVector3D(0, 0, -1), kEps));

  // A loop without points gets no frame, so callers have to check for null.
  EXPECT_EQ(CLoop3D().CreateMatrix(), nullptr);
}

// The two kinds of reversal differ. A reversed quad keeps its first point in front and computes
// the normal from the new order; a reversed loop copy starts with the former last point and takes
// the normal over as it is.
TEST(Loop3DTest, ConstructionFromQuadsPlanLoopsAndReversedCopies) {
  CQuad3D quad(CVector3D(0, 0, 0), CVector3D(4, 0, 0), CVector3D(4, 0, 3), CVector3D(0, 0, 3));
  CLoop3D forward(quad);
  EXPECT_EQ(forward.points, (std::vector<CVector3D>{{0, 0, 0}, {4, 0, 0}, {4, 0, 3}, {0, 0, 3}}));
  EXPECT_TRUE(forward.normal.IsEqual(CVector3D(0, -1, 0), kEps));
  CLoop3D backward(quad, true);
  EXPECT_EQ(backward.points, (std::vector<CVector3D>{{0, 0, 0}, {0, 0, 3}, {4, 0, 3}, {4, 0, 0}}));
  EXPECT_TRUE(backward.normal.IsEqual(CVector3D(0, 1, 0), kEps));

  CLoop3D copy(forward, true);
  EXPECT_EQ(copy.points, (std::vector<CVector3D>{{0, 0, 3}, {4, 0, 3}, {4, 0, 0}, {0, 0, 0}}));
  EXPECT_EQ(copy.normal, forward.normal);
  EXPECT_EQ(CLoop3D(forward, false).points, forward.points);

  CMatrix3D wall = Frame({0, 1, 0}, {0, 0, 1}, {5, 0, 0});
  CLoop3D placed(kSquareLoop, &wall);
  // The wall frame maps flat x to y and flat y to z at x = 5, so the corner (10, 10) lands on (5,
  // 10, 10). The normal is y cross z, the x axis.
  EXPECT_EQ(placed.points[2], CVector3D(5, 10, 10));
  EXPECT_TRUE(placed.normal.IsEqual(CVector3D(1, 0, 0), kEps));
  // Without a matrix the loop lies at z = 0 and faces up.
  CLoop3D flat(kSquareLoop);
  EXPECT_EQ(flat.points[2], CVector3D(10, 10, 0));
  EXPECT_EQ(flat.normal, CVector3D(0, 0, 1));

  CMatrix3D toWall;
  wall.Inverse(toWall);
  CLoop2D back(placed, &toWall);
  // The inverse frame must bring back the original flat points in the same order.
  for (int i = 0; i < kSquareLoop.GetSize(); ++i) EXPECT_TRUE(back.points[i].IsEqual(kSquareLoop.points[i], kEps));
}

TEST(Loop3DTest, HeightOverPlan) {
  // The plane z = 0.5x + 0.25y + 3.
  auto height = [](double x, double y) { return 0.5 * x + 0.25 * y + 3.0; };
  CLoop3D slope =
      MakeLoop({{0, 0, height(0, 0)}, {10, 0, height(10, 0)}, {10, 10, height(10, 10)}, {0, 10, height(0, 10)}});
  EXPECT_NEAR(slope.GetZ(CVector2D(4, 2)), height(4, 2), kEps);
  // The height comes from the plane, so the position may lie outside the loop, and the z of 99
  // passed in is ignored: -10 + 7.5 + 3 = 0.5.
  EXPECT_NEAR(slope.GetZ(CVector3D(-20, 30, 99)), height(-20, 30), kEps);

  CLoop3D wall = MakeLoop({{0, 0, 100}, {10, 0, 100}, {10, 0, 2500}, {0, 0, 2500}});
  // A vertical loop has no single height over a plan point; the result is the middle of its z
  // range, (100 + 2500) / 2.
  EXPECT_EQ(wall.GetZ(CVector2D(3, 0)), 1300.0);

  CLoop3D empty;
  empty.normal = CVector3D(0, 0, 1);
  // Without points there is no plane to measure on, whatever the normal says, and the height is 0.
  EXPECT_EQ(empty.GetZ(CVector2D(1, 1)), 0.0);
}

// The loop lies in the plane z = y. A point has to be on that plane and within the outline: (5, 5,
// 5.01) fails the first rule, (11, 5, 5) the second. Points on the outline count, and an empty
// list is contained.
TEST(Loop3DTest, ContainsPointsOnItsPlane) {
  CLoop3D slope = MakeLoop({{0, 0, 0}, {10, 0, 0}, {10, 10, 10}, {0, 10, 10}});
  const std::vector<CVector3D> onPlane = {{5, 5, 5}, {0, 0, 0}, {10, 3, 3}};
  EXPECT_TRUE(slope.ContainsPoints(onPlane));
  EXPECT_TRUE(slope.ContainsPoints({}));
  const std::vector<CVector3D> offPlane = {{5, 5, 5}, {5, 5, 5.01}};
  EXPECT_FALSE(slope.ContainsPoints(offPlane));
  const std::vector<CVector3D> outside = {{11, 5, 5}};
  EXPECT_FALSE(slope.ContainsPoints(outside));
}

// The caller passes the inverse of the loop's own frame, so CalcNormal and CreateMatrix have to
// come first. The tested loop may touch the outline, as the second triangle does, but one point
// beyond it, here x = 12, is enough to fail.
TEST(Loop3DTest, ContainsLoopInItsOwnFrame) {
  CMatrix3D wallFrame = Frame({1, 0, 0}, {0, 0, 1}, {0, 200, 0});
  CLoop3D wall = Placed(kSquareLoop, wallFrame);
  wall.CalcNormal();
  std::unique_ptr<CMatrix3D> frame = wall.CreateMatrix();
  CMatrix3D toWall;
  frame->Inverse(toWall);

  EXPECT_TRUE(wall.ContainsLoop(toWall, Placed(MakeLoop2D({{2, 2}, {8, 2}, {8, 8}}), wallFrame)));
  EXPECT_TRUE(wall.ContainsLoop(toWall, Placed(MakeLoop2D({{0, 0}, {10, 0}, {5, 5}}), wallFrame)));
  EXPECT_FALSE(wall.ContainsLoop(toWall, Placed(MakeLoop2D({{2, 2}, {12, 2}, {8, 8}}), wallFrame)));
}

// Membership goes by address, not by value: an equal point in a copy does not belong to this loop.
TEST(Loop3DTest, ContainsOnlyItsOwnPoints) {
  CLoop3D loop = MakeLoop({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  CLoop3D copy = loop;
  EXPECT_TRUE(loop.Contains(&loop.points[2]));
  EXPECT_FALSE(loop.Contains(&copy.points[2]));
  EXPECT_FALSE(loop.Contains(nullptr));
}

// Points less than 0.001 apart count as repeats. Within a run the last point survives, but at the
// closing end the first point of the loop does, so 0.0001 next to 0 at the end is dropped. A loop
// of equal points shrinks to one.
TEST(Loop3DTest, RemoveDuplicates) {
  const struct {
    std::vector<CVector3D> points;
    std::vector<CVector3D> kept;
  } cases[] = {
      // The last of a run stays.
      {{{0, 0, 0}, {10, 0, 0}, {10.0005, 0, 0}, {10, 0.0009, 0}, {10, 10, 0}},
       {{0, 0, 0}, {10, 0.0009, 0}, {10, 10, 0}}},
      // Closing repeats of the first point go.
      {{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 0, 0}, {0.0001, 0, 0}}, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}},
      // 0.001 apart is no repeat.
      {{{0, 0, 0}, {0.001, 0, 0}, {0, 5, 0}}, {{0, 0, 0}, {0.001, 0, 0}, {0, 5, 0}}},
      {{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, {{1, 1, 1}}},
      {{}, {}},
  };
  for (const auto& c : cases) {
    CLoop3D loop;
    loop.points = c.points;
    loop.RemoveDuplicates();
    EXPECT_EQ(loop.points, c.kept) << c.points.size();
  }

  CLoop3D closed = MakeLoop({{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {0, 0, 0}});
  // The normal is cleared first, so finding it set afterwards shows that RemoveDuplicates computes
  // it again. The three remaining points run clockwise seen from above, hence -z.
  closed.normal = CVector3D();
  closed.RemoveDuplicates();
  EXPECT_TRUE(closed.normal.IsEqual(CVector3D(0, 0, -1), kEps));
}

TEST(Loop3DTest, CentreAndBox) {
  CLoop3D loop = MakeLoop({{0, 0, 0}, {4, 0, 2}, {4, 6, 2}, {0, 6, 0}});
  EXPECT_EQ(loop.GetCenter(), CVector3D(2, 3, 1));
  EXPECT_EQ(CLoop3D().GetCenter(), CVector3D());
  CBox3D box;
  loop.ExtendBox(box);
  EXPECT_EQ(box.min, CVector3D(0, 0, 0));
  EXPECT_EQ(box.max, CVector3D(4, 6, 2));
}

TEST(Loop3DAryTest, OwnsItsLoopsAndCopiesThem) {
  CLoop3DAry loops;
  CLoop3D* outline = loops.Add(MakeLoop({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}));
  loops.Add(std::make_unique<CLoop3D>(MakeLoop({{2, 2, 0}, {2, 4, 0}, {4, 4, 0}})));
  ASSERT_EQ(loops.GetSize(), 2);
  EXPECT_EQ(loops[0], outline);

  CLoop3DAry copy(loops);
  ASSERT_EQ(copy.GetSize(), 2);
  // The copy owns loops of its own: the addresses differ while points and normals match.
  EXPECT_NE(copy[1], loops[1]);
  EXPECT_EQ(copy[1]->points, loops[1]->points);
  EXPECT_EQ(copy[1]->normal, loops[1]->normal);

  const CLoop3DAry& self = copy;
  CLoop3D* kept = copy[0];
  copy = self;
  // Self-assignment must not rebuild the list, or pointers held to its loops would dangle.
  EXPECT_EQ(copy[0], kept);
  copy.DeleteAll();
  EXPECT_TRUE(copy.IsEmpty());
  // Emptying the copy leaves the source alone, which would fail if the two shared their loops.
  EXPECT_EQ(loops.GetSize(), 2);
}

// The record is the count, the points and then the normal: 4 + 3 × 24 + 24 = 100 bytes. The normal
// here neither has unit length nor fits the points, so equality after reading shows that it is
// taken from the record and not computed.
TEST(Loop3DArchiveTest, LayoutAndRoundTrip) {
  CLoop3D loop = MakeLoop({{0, 0, 0}, {2, 0, 0.5}, {0, 3, 0}});
  loop.normal = CVector3D(0, 0.25, 1);  // as stored, whatever it is
  std::vector<uint8_t> bytes = StoreBytes([&](CArchive& ar) { ar << loop; });
  EXPECT_EQ(bytes, Concat({LeBytes<int32_t>(3), LeBytes(0.0), LeBytes(0.0), LeBytes(0.0), LeBytes(2.0), LeBytes(0.0),
                           LeBytes(0.5), LeBytes(0.0), LeBytes(3.0), LeBytes(0.0), LeBytes(0.0), LeBytes(0.25),
                           LeBytes(1.0)}));

  CLoop3D read = MakeLoop({{9, 9, 9}});
  LoadBytes(bytes, [&](CArchive& ar) { ar >> read; });
  EXPECT_EQ(read.points, loop.points);
  EXPECT_EQ(read.normal, loop.normal);
}

// An empty loop stores no normal, so the 77 follows directly after the count. Reading it as 77
// proves that no further bytes were consumed, and the target keeps the normal it had.
TEST(Loop3DArchiveTest, EmptyLoopIsTheCountAloneAndKeepsTheNormal) {
  std::vector<uint8_t> bytes = StoreBytes([](CArchive& ar) { ar << CLoop3D() << int32_t{77}; });
  EXPECT_EQ(bytes, Concat({LeBytes<int32_t>(0), LeBytes<int32_t>(77)}));

  CLoop3D read = MakeLoop({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  int32_t next = 0;
  LoadBytes(bytes, [&](CArchive& ar) { ar >> read >> next; });
  EXPECT_TRUE(read.points.empty());
  EXPECT_EQ(read.normal, CVector3D(0, 0, 1));
  EXPECT_EQ(next, 77);
}

TEST(Loop3DArchiveTest, DamagedRecordsThrowAndKeepTheLoop) {
  std::vector<uint8_t> whole = StoreBytes([](CArchive& ar) { ar << MakeLoop({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}); });
  // The 96 bytes after the count, reused behind counts that don't fit them.
  const std::vector<uint8_t> points = std::vector<uint8_t>(whole.begin() + sizeof(int32_t), whole.end());
  // Of the 100 bytes, the cut at 40 leaves the count and one and a half points. The last entry is
  // shorter than the count itself. In each case the old points and normal must survive, so nothing
  // may reach the loop until the whole record has been read.
  const std::vector<uint8_t> damaged[] = {
      std::vector<uint8_t>(whole.begin(), whole.end() - 1),     // normal cut short
      std::vector<uint8_t>(whole.begin(), whole.begin() + 40),  // points cut short
      Concat({LeBytes<int32_t>(-3), points}),
      Concat({LeBytes<int32_t>(0x7FFFFFFF), points}),
      {0x03, 0x00},
  };
  for (const auto& bytes : damaged) {
    CLoop3D read = MakeLoop({{5, 5, 5}, {6, 5, 5}, {5, 6, 5}});
    EXPECT_THROW(LoadBytes(bytes, [&](CArchive& ar) { ar >> read; }), CArchiveException) << bytes.size();
    EXPECT_EQ(read.points, (std::vector<CVector3D>{{5, 5, 5}, {6, 5, 5}, {5, 6, 5}}));
    EXPECT_EQ(read.normal, CVector3D(0, 0, 1));
  }
}

}  // namespace
