/*
 * Checks flat and spatial quads: containment and line clipping in 2D, then the normal, plane
 * height, frame and edges in 3D, and finally how both are archived. The spatial quad derives its
 * normal from its corners when they are set, and the plane tests build on that normal.
 */
#include "core/geometry/primitives/Quad.h"

#include <gtest/gtest.h>

#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/tests/TestNumbers.h"
#include "testing/ArchiveBytes.h"

namespace {

// Its corners run counter-clockwise, the order IsInside needs.
const CQuad2D kSquare({0, 0}, {10, 0}, {10, 10}, {0, 10});

TEST(Quad2DTest, IsInsideCountsEdgesAndCorners) {
  // Points exactly on an edge or corner are inside, but 0.001 beyond is already out, so the border
  // has no slack of that size.
  const struct {
    CVector2D p;
    bool inside;
  } cases[] = {
      {{5, 5}, true},       {{5, 0}, true},     {{10, 10}, true},  {{0, 7}, true},
      {{-0.001, 5}, false}, {{5, 10.5}, false}, {{20, 20}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(kSquare.IsInside(c.p), c.inside) << c.p.x << "," << c.p.y;

  // A clockwise quad holds nothing.
  EXPECT_FALSE(CQuad2D({0, 0}, {0, 10}, {10, 10}, {10, 0}).IsInside(CVector2D(5, 5)));
}

TEST(Quad2DTest, ClipLineKeepsThePartInside) {
  const struct {
    CLine2D line;
    int result;
    CLine2D clipped;
  } cases[] = {
      {{{-5, 5}, {15, 5}}, 1, {{0, 5}, {10, 5}}},
      {{{15, 5}, {-5, 5}}, 1, {{10, 5}, {0, 5}}},
      // The infinite line counts, not the segment.
      {{{4, 4}, {6, 6}}, 1, {{0, 0}, {10, 10}}},
      {{{2, -1}, {2, 1}}, 1, {{2, 0}, {2, 10}}},
      // Missing the quad, or touching only a corner.
      {{{-5, 20}, {15, 20}}, 0, {{-5, 20}, {15, 20}}},
      {{{-5, 5}, {5, 15}}, 0, {{-5, 5}, {5, 15}}},
  };
  for (const auto& c : cases) {
    // ClipLine changes its argument, so each case works on a copy.
    CLine2D line = c.line;
    EXPECT_EQ(kSquare.ClipLine(line), c.result) << c.line.start.x << "," << c.line.start.y;
    EXPECT_TRUE(line.IsEqual(c.clipped, kEps)) << c.line.start.x << "," << c.line.start.y;
  }
}

TEST(Quad3DTest, NormalFallsBackToTheOppositeEdge) {
  CQuad3D floor(CVector2D(0, 0), CVector2D(10, 0), CVector2D(10, 10), CVector2D(0, 10));
  EXPECT_EQ(floor.normal, CVector3D(0, 0, 1));
  EXPECT_EQ(floor.corners[2], CVector3D(10, 10, 0));

  // Corners 0 and 1 meet: the edge 3-2 gives the direction instead.
  CQuad3D triangle;
  // Edge 3-2 is (0, 5, 0); crossed with the side from corner 0 to corner 3, (0, 0, 5), it gives
  // (25, 0, 0), which is normalised to (1, 0, 0).
  EXPECT_EQ(triangle.Set({0, 0, 0}, {0, 0, 0}, {0, 5, 5}, {0, 0, 5}), 1);
  EXPECT_TRUE(triangle.normal.IsEqual(CVector3D(1, 0, 0), kEps));

  CQuad3D point;
  // Presetting an unusual normal shows that a quad without any edge direction is refused before
  // its normal is written, unlike the flat one below.
  point.normal = CVector3D(0, 1, 0);
  EXPECT_EQ(point.Set({1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}), 0);
  EXPECT_EQ(point.normal, CVector3D(0, 1, 0));

  // Parallel edges: the short product is stored and refused.
  CQuad3D flat;
  EXPECT_EQ(flat.Set({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}), 0);
  EXPECT_EQ(flat.normal, CVector3D());
}

TEST(Quad3DTest, PlaneFrameHeightAndEdges) {
  // The plane z = 0.5x + 2.
  CQuad3D ramp(CVector3D(0, 0, 2), CVector3D(4, 0, 4), CVector3D(4, 6, 4), CVector3D(0, 6, 2));
  EXPECT_NEAR(ramp.GetZ(CVector2D(2, 3)), 3.0, kEps);
  // The height comes from the endless plane, so a point far outside the corners still gets one:
  // 0.5 * -10 + 2 = -3.
  EXPECT_NEAR(ramp.GetZ(CVector2D(-10, 100)), -3.0, kEps);
  EXPECT_EQ(ramp.GetCenter(), CVector3D(2, 3, 3));
  EXPECT_TRUE(ramp.IsInsideXY(CVector2D(4, 6)));
  EXPECT_FALSE(ramp.IsInsideXY(CVector2D(4.01, 6)));

  CMatrix3D frame(0);
  ramp.GetMatrix(frame);
  // The frame sits on corner 0 with the normal as its z axis. Its inverse therefore expresses
  // points relative to the plane, where every corner must have z = 0.
  EXPECT_EQ(frame.GetOrigin(), CVector3D(0, 0, 2));
  EXPECT_TRUE(frame.GetAxis(2).IsEqual(ramp.normal, kEps));
  CMatrix3D toPlane;
  frame.Inverse(toPlane);
  for (const CVector3D& corner : ramp.corners) EXPECT_NEAR(toPlane.Transform(corner).z, 0.0, kEps);

  CQuad3D wall(CVector3D(0, 0, 0), CVector3D(4, 0, 0), CVector3D(4, 0, 3), CVector3D(0, 0, 3));
  // An upright wall has no single height over a point, so GetZ falls back to 0 here instead of
  // dividing by a zero normal z.
  EXPECT_EQ(wall.GetZ(CVector2D(1, 0)), 0.0);

  // The last edge closes the outline from corner 3 back to corner 0.
  CLine3D last = ramp.GetEdge(3);
  EXPECT_EQ(last.start, ramp.corners[3]);
  EXPECT_EQ(last.end, ramp.corners[0]);
  // A bad index yields an edge of zero length at corner 0, so callers get a valid point rather
  // than a read past the corners.
  for (int bad : {-1, 4}) {
    CLine3D none = ramp.GetEdge(bad);
    EXPECT_EQ(none.start, ramp.corners[0]);
    EXPECT_EQ(none.end, ramp.corners[0]);
  }
  CQuad2D plan(ramp);
  EXPECT_EQ(plan.corners[1], CVector2D(4, 0));
}

TEST(QuadArchiveTest, LayoutAndRoundTrips) {
  CQuad3D quad(CVector3D(0, 0, 1), CVector3D(2, 0, 1), CVector3D(2, 3, 1), CVector3D(0, 3, 1));
  std::vector<uint8_t> bytes = StoreBytes([&](CArchive& ar) { ar << quad; });
  std::vector<std::vector<uint8_t>> expected;
  // The four corners come first and the normal last, 5 * 3 * 8 = 120 bytes. The normal is stored,
  // not worked out again on reading.
  for (const CVector3D& v : {quad.corners[0], quad.corners[1], quad.corners[2], quad.corners[3], quad.normal}) {
    expected.push_back(Concat({LeBytes(v.x), LeBytes(v.y), LeBytes(v.z)}));
  }
  EXPECT_EQ(bytes, Concat({expected[0], expected[1], expected[2], expected[3], expected[4]}));
  CQuad3D read;
  LoadBytes(bytes, [&](CArchive& ar) { ar >> read; });
  EXPECT_EQ(read.corners, quad.corners);
  EXPECT_EQ(read.normal, quad.normal);

  std::vector<uint8_t> flat = StoreBytes([&](CArchive& ar) { ar << kSquare; });
  // A flat quad has no normal to store, only four corners of two doubles, 64 bytes.
  EXPECT_EQ(flat.size(), 4 * 2 * sizeof(double));
  CQuad2D flatRead;
  LoadBytes(flat, [&](CArchive& ar) { ar >> flatRead; });
  EXPECT_EQ(flatRead.corners, kSquare.corners);

  CQuad2D kept = kSquare;
  // One byte short, so the final coordinate cannot be read and the archive throws.
  std::vector<uint8_t> truncated(flat.begin(), flat.end() - 1);
  EXPECT_THROW(LoadBytes(truncated, [&](CArchive& ar) { ar >> kept; }), CArchiveException);
  EXPECT_EQ(kept.corners, kSquare.corners);
}

}  // namespace
