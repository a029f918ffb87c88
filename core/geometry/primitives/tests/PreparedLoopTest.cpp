/*
 * Compares a prepared loop with the plain loop it was built from, over a grid of points, and then
 * checks the border and the bounding box separately. The plain loop serves as the reference only
 * away from the edges.
 */
#include "core/geometry/primitives/PreparedLoop.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/geometry/primitives/Tolerance.h"

namespace {

CLoop2D MakeLoop(std::initializer_list<CVector2D> points) {
  CLoop2D loop;
  loop.points = points;
  return loop;
}

// Twice the tolerance keeps the comparison clear of the band where rounding could decide the
// answer.
bool NearAnEdge(const CLoop2D& loop, const CVector2D& p) {
  for (int i = 0; i < loop.GetSize(); ++i) {
    if (loop.GetEdge(i).IsNear(p, 2 * kTolerance)) return true;
  }
  return false;
}

// Away from its edges the prepared loop answers as the loop's own test does,
// whichever way the loop turns and however its corners lie; on a vertex or
// an edge it answers onEdge.
TEST(PreparedLoopTest, AnswersAsTheLoopDoes) {
  // The first two loops are the same square, turning counter-clockwise and then clockwise.
  const std::vector<CLoop2D> loops = {
      MakeLoop({{0, 0}, {3000, 0}, {3000, 3000}, {0, 3000}}),
      MakeLoop({{0, 3000}, {3000, 3000}, {3000, 0}, {0, 0}}),
      // An L with its reflex corner at (1200, 1200), and a wedge at 45 degrees.
      MakeLoop({{0, 0}, {3000, 0}, {3000, 1200}, {1200, 1200}, {1200, 3000}, {0, 3000}}),
      MakeLoop({{0, 0}, {3000, 0}, {3000, 1500}, {1500, 3000}, {0, 3000}}),
      MakeLoop({{500, 100}, {2900, 2700}, {100, 2900}}),
  };
  for (size_t k = 0; k < loops.size(); ++k) {
    const CLoop2D& loop = loops[k];
    const CPreparedLoop2D prepared(loop);
    int inside = 0;
    // The grid reaches 250 beyond the 3000 square on every side, so outside points are compared as
    // well.
    for (double x = -250.0; x <= 3250.0; x += 125.0) {
      for (double y = -250.0; y <= 3250.0; y += 125.0) {
        const CVector2D p(x, y);
        if (NearAnEdge(loop, p)) continue;
        for (const bool onEdge : {false, true}) {
          EXPECT_EQ(prepared.IsInside(p, onEdge), loop.IsInside(p, onEdge)) << k << " at " << x << ", " << y;
        }
        inside += prepared.IsInside(p, false) ? 1 : 0;
      }
    }
    // Guards against an empty success: two tests that both answered outside everywhere would agree
    // too.
    EXPECT_GT(inside, 0) << k;
    for (int i = 0; i < loop.GetSize(); ++i) {
      const CLine2D edge = loop.GetEdge(i);
      // Start corners and midpoints lie exactly on the border, where onEdge alone decides the
      // answer.
      for (const CVector2D& p : {edge.start, (edge.start + edge.end) * 0.5}) {
        EXPECT_TRUE(prepared.IsInside(p, true)) << k << " edge " << i;
        EXPECT_FALSE(prepared.IsInside(p, false)) << k << " edge " << i;
      }
    }
  }
  // An empty loop holds nothing, even when edges count.
  EXPECT_FALSE(CPreparedLoop2D(CLoop2D()).IsInside({0, 0}, true));
}

TEST(PreparedLoopTest, ItsBoxMeetsThoseWithinTheTolerance) {
  const CPreparedLoop2D square(MakeLoop({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}));
  CBox2D touching;
  // The boxes overlap in y, so the gap in x decides: 0.0005 is within the tolerance, while 1 is
  // not. Meets must agree in both directions.
  touching.Extend({1000.0005, 200});
  touching.Extend({2000, 300});
  CBox2D apart;
  apart.Extend({1001, 200});
  apart.Extend({2000, 300});
  EXPECT_TRUE(square.GetBox().Meets(touching, kTolerance));
  EXPECT_TRUE(touching.Meets(square.GetBox(), kTolerance));
  EXPECT_FALSE(square.GetBox().Meets(apart, kTolerance));
}

}  // namespace
