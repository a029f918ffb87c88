#include "core/scene/render/pick/PickContext.h"

#include <gtest/gtest.h>

#include <array>

#include "core/geometry/primitives/Box.h"
#include "core/geometry/primitives/Line.h"
#include "core/geometry/primitives/Loop.h"
#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/primitives/Quad.h"
#include "core/geometry/primitives/Triangle.h"
#include "core/geometry/tests/TestNumbers.h"
#include "core/scene/render/camera/Camera.h"
#include "core/scene/render/context/RenderContext.h"
#include "testing/PickCamera.h"

namespace {

constexpr int kPickContextSize = 100;
constexpr int kPickContextCentre = kPickContextSize / 2;
// A 400-pixel view makes the handle unit 5 pixels and the handle length 10.
constexpr int kLargeSize = 400;
constexpr int kLargeCentre = kLargeSize / 2;
constexpr double kLargeUnit = 5.0;

constexpr uint8_t kFront = CPC::kFrontFaces;
constexpr uint8_t kBack = CPC::kBackFaces;
constexpr uint8_t kBoth = CPC::kFrontFaces | CPC::kBackFaces;
constexpr uint8_t kEdges = CPC::kEdgesFirst;

void ExpectVector(const CVector3D& actual, const CVector3D& expected) {
  EXPECT_NEAR(actual.x, expected.x, kEps);
  EXPECT_NEAR(actual.y, expected.y, kEps);
  EXPECT_NEAR(actual.z, expected.z, kEps);
}

// 20 x 20 at height z, facing +z (the viewer) unless reversed.
CQuad3D SquareAt(double z, bool reversed = false) {
  const CVector3D a(-10, -10, z), b(10, -10, z), c(10, 10, z), d(-10, 10, z);
  return reversed ? CQuad3D(a, d, c, b) : CQuad3D(a, b, c, d);
}

CLoop3D SquareLoop(double z, bool reversed = false) {
  CLoop3D loop(SquareAt(z, reversed));
  return loop;
}

// The parallel top view of 100 x 100 pixels, one world unit per pixel.
class PickContextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pick_test::SetUpTopCamera(m_camera, kPickContextSize);
    m_pc.camera = &m_camera;
  }

  // A fresh round of tests at window point (x, y).
  CPC& At(double x, double y, uint8_t faceFlags = kFront) {
    m_pc.point.Set(x, y);
    m_pc.faceFlags = faceFlags;
    m_pc.ResetHit();
    return m_pc;
  }

  CCamera m_camera;
  CPC m_pc;
};

TEST_F(PickContextTest, StartsEmptyAndResetKeepsHitPointAndNormal) {
  CPC pc;
  EXPECT_EQ(pc.pickMode, 0);
  EXPECT_EQ(pc.refSnap, 1);
  EXPECT_EQ(pc.best, 1e10);
  EXPECT_EQ(pc.second, 1e10);
  EXPECT_EQ(pc.camera, nullptr);

  pc.SetPoint(12, 34);
  EXPECT_EQ(pc.point, CVector2D(12, 34));
  EXPECT_EQ(pc.pickMode, CPC::kPointSet);

  int element = 0;
  pc.hit = 1;
  pc.best = pc.second = 5.0;
  pc.hitType = 33;
  pc.hitKind = kHitKindLoopFace;
  pc.hitElement = &element;
  pc.hitObject = &element;
  pc.hitItem = &element;
  pc.hitPoint = {1, 2, 3};
  pc.hitNormal = {0, 0, 1};
  pc.ResetHit();
  EXPECT_EQ(pc.hit, 0);
  EXPECT_EQ(pc.best, 1e10);
  EXPECT_EQ(pc.second, 1e10);
  EXPECT_EQ(pc.hitType, 0);
  EXPECT_EQ(pc.hitKind, 0);
  EXPECT_EQ(pc.hitElement, nullptr);
  EXPECT_EQ(pc.hitObject, nullptr);
  EXPECT_EQ(pc.hitItem, nullptr);
  EXPECT_EQ(pc.hitPoint, CVector3D(1, 2, 3));
  EXPECT_EQ(pc.hitNormal, CVector3D(0, 0, 1));
}

TEST_F(PickContextTest, SegmentIsPickedWithinFivePixelsOfItsProjection) {
  // Window (30, 50) to (70, 50).
  const CLine3D segment({-20, 0, 0}, {20, 0, 0});
  struct Case {
    double x, y;
    bool hit;
  };
  const Case cases[] = {
      {50, 50, true}, {50, 55, true}, {50, 45, true},  {50, 56, false}, {50, 44, false},
      {30, 50, true}, {70, 53, true}, {29, 50, false}, {75, 50, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    CPC& pc = At(c.x, c.y);
    ASSERT_EQ(segment.HitTest(&pc), c.hit ? 1 : 0);
    EXPECT_EQ(pc.hit, c.hit ? 1 : 0);
    if (!c.hit) continue;
    EXPECT_EQ(pc.hitKind, kHitKindSegment);
    EXPECT_EQ(pc.hitObject, &segment);
    // The ray starts in the eye's plane, 1000 above the segment.
    EXPECT_NEAR(pc.best, 1000.0, kEps);
    ExpectVector(pc.hitPoint, {c.x - kPickContextCentre, 0, 0});
  }
}

TEST_F(PickContextTest, SegmentSeenEndOnIsNeverPicked) {
  const CLine3D segment({0, 0, 0}, {0, 0, 100});
  EXPECT_EQ(segment.HitTest(&At(kPickContextCentre, kPickContextCentre)), 0);
  EXPECT_EQ(m_pc.hit, 0);
}

TEST_F(PickContextTest, NearerHitReplacesFartherAndFartherIsRejected) {
  const CQuad3D low = SquareAt(0);
  const CQuad3D high = SquareAt(100);

  CPC& pc = At(kPickContextCentre, kPickContextCentre);
  EXPECT_EQ(low.HitTest(&pc), 1);
  EXPECT_NEAR(pc.best, 1000.0, kEps);
  EXPECT_EQ(high.HitTest(&pc), 1);
  EXPECT_NEAR(pc.best, 900.0, kEps);
  ExpectVector(pc.hitPoint, {0, 0, 100});

  At(kPickContextCentre, kPickContextCentre);
  EXPECT_EQ(high.HitTest(&pc), 1);
  EXPECT_EQ(low.HitTest(&pc), 0);
  EXPECT_NEAR(pc.best, 900.0, kEps);
  ExpectVector(pc.hitPoint, {0, 0, 100});
  EXPECT_EQ(pc.hit, 1);
}

TEST_F(PickContextTest, QuadFaceSidesFollowFaceFlags) {
  struct Case {
    bool reversed;  // seen from behind
    uint8_t flags;
    bool hit;
  };
  const Case cases[] = {
      {false, kFront, true}, {false, kBoth, true}, {false, kBack, false}, {false, 0, false},
      {true, kBack, true},   {true, kBoth, true},  {true, kFront, false}, {true, kEdges, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "reversed " << c.reversed << " flags " << int(c.flags));
    const CQuad3D quad = SquareAt(0, c.reversed);
    CPC& pc = At(kPickContextCentre + 3, kPickContextCentre - 4, c.flags);
    ASSERT_EQ(quad.HitTest(&pc), c.hit ? 1 : 0);
    if (!c.hit) continue;
    ExpectVector(pc.hitPoint, {3, 4, 0});
    ExpectVector(pc.hitNormal, quad.normal);
    EXPECT_NEAR(pc.best, 1000.0, kEps);
  }
}

TEST_F(PickContextTest, QuadEdgesAreTestedFirstWithTheEdgeBit) {
  const CQuad3D quad = SquareAt(0);
  // On the right edge, window x 60.
  CPC& pc = At(kPickContextCentre + 12, kPickContextCentre, kEdges);
  EXPECT_EQ(quad.HitTest(&pc), 1);
  EXPECT_EQ(pc.hitKind, kHitKindSegment);
  EXPECT_EQ(pc.hitObject, nullptr);
  ExpectVector(pc.hitPoint, {10, 0, 0});

  EXPECT_EQ(quad.HitTest(&At(kPickContextCentre, kPickContextCentre, kEdges)), 0);
}

TEST_F(PickContextTest, FaceBehindTheEyeIsNeverHit) {
  EXPECT_EQ(SquareAt(2000).HitTest(&At(kPickContextCentre, kPickContextCentre, kBoth)), 0);
  EXPECT_EQ(SquareLoop(2000).HitTest(&At(kPickContextCentre, kPickContextCentre, kBoth)), 0);
}

// Seen edge on, a face projects to a line on which every pointer position
// would pass the winding test: it is never hit, on its extent or beyond.
TEST_F(PickContextTest, FaceSeenEdgeOnIsNeverHit) {
  const CQuad3D edgeOn({0, -10, -30}, {0, 10, -30}, {0, 10, -10}, {0, -10, -10});
  CTriangle3D handle;
  handle.corners = {CVector3D(-5, 0, 40), CVector3D(0, 0, 50), CVector3D(5, 0, 40)};
  handle.CalcNormal();
  for (double y : {kPickContextCentre, kPickContextCentre + 5, kPickContextCentre + 30}) {
    EXPECT_EQ(edgeOn.HitTest(&At(kPickContextCentre, y, kBoth)), 0) << y;
  }
  for (double x : {kPickContextCentre, kPickContextCentre + 30}) {
    EXPECT_EQ(handle.HitTest(&At(x, kPickContextCentre, kBoth), false), 0) << x;
  }
  EXPECT_EQ(m_pc.hit, 0);
}

// A segment sloping in depth along the screen's x axis: the pick ray runs in
// the plane that the test lays through it, so the hit counts at the no-hit
// distance, with the segment's point under the pointer, and a real hit
// replaces it.
TEST_F(PickContextTest, SegmentAlongTheRayPlaneHitsAtTheNoHitDistance) {
  const CLine3D sloping({-20, 0, -20}, {20, 0, 20});
  CPC& pc = At(kPickContextCentre + 10, kPickContextCentre);
  EXPECT_EQ(sloping.HitTest(&pc), 1);
  EXPECT_EQ(pc.best, 1e10);
  ExpectVector(pc.hitPoint, {10, 0, 10});

  EXPECT_EQ(SquareAt(0).HitTest(&pc), 1);
  EXPECT_NEAR(pc.best, 1000.0, kEps);
}

TEST_F(PickContextTest, LoopReportsEdgeStartPointOrItsFace) {
  const CLoop3D loop = SquareLoop(0);
  struct Case {
    double x, y;
    uint8_t flags;
    int kind;  // 0: no hit
    const void* object;
  };
  const Case cases[] = {
      // The edge from point 1 (10, -10) to point 2 (10, 10): window x 60.
      {kPickContextCentre + 9, kPickContextCentre + 2, kEdges | kFront, kHitKindPoint, &loop.points[1]},
      // The edge from point 3 (-10, 10) back to point 0: window x 40.
      {kPickContextCentre - 9, kPickContextCentre, kEdges, kHitKindPoint, &loop.points[3]},
      {kPickContextCentre, kPickContextCentre, kEdges | kFront, kHitKindLoopFace, &loop},
      {kPickContextCentre + 9, kPickContextCentre + 2, kFront, kHitKindLoopFace, &loop},
      {kPickContextCentre, kPickContextCentre, kEdges, 0, nullptr},
      {kPickContextCentre + 20, kPickContextCentre, kEdges | kBoth, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << " flags " << int(c.flags));
    CPC& pc = At(c.x, c.y, c.flags);
    ASSERT_EQ(loop.HitTest(&pc), c.kind ? 1 : 0);
    EXPECT_EQ(pc.hitKind, c.kind);
    EXPECT_EQ(pc.hitObject, c.object);
  }
}

TEST_F(PickContextTest, LoopFaceSidesFollowFaceFlags) {
  struct Case {
    bool reversed;
    uint8_t flags;
    bool hit;
  };
  const Case cases[] = {
      {false, kFront, true}, {false, kBack, false}, {false, kBoth, true}, {false, 0, false},
      {true, kFront, false}, {true, kBack, true},   {true, kBoth, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "reversed " << c.reversed << " flags " << int(c.flags));
    CLoop3D loop = SquareLoop(0, c.reversed);
    CPC& pc = At(kPickContextCentre + 5, kPickContextCentre + 5, c.flags);
    ASSERT_EQ(loop.HitTest(&pc), c.hit ? 1 : 0);
    if (c.hit) ExpectVector(pc.hitPoint, {5, -5, 0});
  }
}

TEST_F(PickContextTest, LoopVertexWithinAHandleUnit) {
  pick_test::SetUpTopCamera(m_camera, kLargeSize);
  const CLoop3D loop = SquareLoop(0);
  struct Case {
    double dx, dy;  // pixels from point 1 at (10, -10)
    bool hit;
  };
  const Case cases[] = {{0, 0, true}, {3, 4, true}, {kLargeUnit, 0, true}, {4, 4, false}, {0, -6, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
    CPC& pc = At(kLargeCentre + 10 + c.dx, kLargeCentre + 10 + c.dy);
    pc.best = 77.0;
    const CVector3D* vertex = loop.HitVertex(&pc);
    if (!c.hit) {
      EXPECT_EQ(vertex, nullptr);
      EXPECT_EQ(pc.hitKind, 0);
      continue;
    }
    EXPECT_EQ(vertex, &loop.points[1]);
    EXPECT_EQ(pc.hitKind, kHitKindPoint);
    ExpectVector(pc.hitPoint, {10 + c.dx, -10 - c.dy, 0});
    EXPECT_EQ(pc.hit, 0);
    EXPECT_EQ(pc.best, 77.0);
  }
}

TEST_F(PickContextTest, TriangleHitAndArrowHeadAtHandleLength) {
  pick_test::SetUpTopCamera(m_camera, kLargeSize);
  // An arrow head stored 1000 long, tip at the origin pointing +x; at the
  // handle length it is 10 pixels long and 6.7 wide.
  CTriangle3D head;
  head.corners = {CVector3D(0, 0, 0), CVector3D(-1000, 300, 0), CVector3D(-1000, -300, 0)};
  head.CalcNormal();
  struct Case {
    double x;  // pixels from the tip along the arrow's axis
    bool scaled;
    bool hit;
  };
  const Case cases[] = {{-5, true, true}, {-9, true, true}, {-20, true, false}, {-20, false, true}, {3, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " scaled " << c.scaled);
    CPC& pc = At(kLargeCentre + c.x, kLargeCentre);
    ASSERT_EQ(head.HitTest(&pc, c.scaled), c.hit ? 1 : 0);
    if (c.hit) ExpectVector(pc.hitPoint, {c.x, 0, 0});
  }
  // Seen from behind it needs the back-face bit.
  EXPECT_EQ(head.HitTest(&At(kLargeCentre - 5, kLargeCentre, kBack), true), 0);
}

TEST_F(PickContextTest, BoxIsHitInsideItsProjectedCorners) {
  CBox3D box;
  box.Extend({-10, -10, -10});
  box.Extend({10, 10, 10});
  CMatrix3D moved;
  moved.Translate(20, 0, 0);
  struct Case {
    double x, y;
    const CMatrix3D* matrix;
    bool hit;
  };
  const Case cases[] = {
      {50, 50, nullptr, true},  {60, 60, nullptr, true}, {40, 40, nullptr, true}, {61, 50, nullptr, false},
      {50, 39, nullptr, false}, {75, 50, &moved, true},  {45, 50, &moved, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    CPC& pc = At(c.x, c.y);
    EXPECT_EQ(box.HitTest(&pc, c.matrix), c.hit);
    EXPECT_EQ(pc.hit, 0);
  }
  EXPECT_FALSE(CBox3D().HitTest(&At(kPickContextCentre, kPickContextCentre)));
}

// With front faces only, the faces are tested after the window box and the
// nearest one seen is recorded; other face settings leave the window box alone
// to decide and record nothing.
TEST_F(PickContextTest, BoxFacesAreHitAfterItsWindowBox) {
  CBox3D box;
  box.Extend({-10, -10, -10});
  box.Extend({10, 10, 10});
  CMatrix3D raised;
  raised.Translate(0, 0, 30);
  CPC& pc = At(kPickContextCentre + 5, kPickContextCentre);
  ASSERT_EQ(box.HitFaces(&pc, &raised), 1);
  EXPECT_EQ(pc.hit, 1);
  ExpectVector(pc.hitPoint, {5, 0, 40});
  EXPECT_EQ(box.HitFaces(&At(kPickContextCentre + 11, kPickContextCentre)), 0);
  CPC& both = At(kPickContextCentre, kPickContextCentre, kBoth);
  EXPECT_EQ(box.HitFaces(&both), 1);
  EXPECT_EQ(both.hit, 0);
}

TEST(BoxInViewTest, OverlapsTheViewport) {
  CRC rc;
  pick_test::SetUpTopCamera(rc.camera, kPickContextSize);
  struct Case {
    CVector3D min, max;  // window x = 50 + x, y = 50 - y
    bool inView;
  };
  const Case cases[] = {
      {{-10, -10, 0}, {10, 10, 0}, true},
      {{-80, -10, 0}, {-50, 10, 0}, true},  // its right side on window x 0
      {{-80, -10, 0}, {-51, 10, 0}, false},
      {{49, -10, 0}, {60, 10, 0}, true},  // its left side on window x 99
      {{50, -10, 0}, {60, 10, 0}, false},
      {{-10, 51, 0}, {10, 60, 0}, false},    // above the top row
      {{-10, -60, 0}, {10, -50, 0}, false},  // below row 99
      {{-100, -100, 0}, {100, 100, 0}, true},
      // Across the view, every corner beside it; beside it and above.
      {{-80, -10, 0}, {150, 10, 0}, true},
      {{-80, 51, 0}, {-51, 60, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min.x << ", " << c.min.y);
    CBox3D box;
    box.Extend(c.min);
    box.Extend(c.max);
    EXPECT_EQ(box.IsInView(&rc), c.inView);
  }
  CMatrix3D away;
  away.Translate(200, 0, 0);
  CBox3D box;
  box.Extend({-10, -10, 0});
  box.Extend({10, 10, 0});
  EXPECT_FALSE(box.IsInView(&rc, &away));
  EXPECT_FALSE(CBox3D().IsInView(&rc));
}

TEST_F(PickContextTest, MarkerIsPickedInsideItsOctagon) {
  pick_test::SetUpTopCamera(m_camera, kLargeSize);
  CMatrix3D moved;
  moved.Translate(50, 0, 0);
  struct Case {
    double x;  // window x, on the centre row
    uint8_t flags;
    const CMatrix3D* matrix;
    int kind;
  };
  const Case cases[] = {
      {kLargeCentre + 3, kFront, nullptr, kHitKindLoopFace},
      {kLargeCentre + 6, kFront, nullptr, 0},
      {kLargeCentre + kLargeUnit, kEdges, nullptr, kHitKindPoint},
      {kLargeCentre + 50 - 3, kFront, &moved, kHitKindLoopFace},
      {kLargeCentre, kFront, &moved, 0},
      {kLargeCentre, kBack, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " flags " << int(c.flags));
    CPC& pc = At(c.x, kLargeCentre, c.flags);
    ASSERT_EQ(CVector2D(0, 0).PickMark(&pc, c.matrix), c.kind ? 1 : 0);
    EXPECT_EQ(pc.hitKind, c.kind);
    // The octagon is gone after the test: no link to it is kept.
    EXPECT_EQ(pc.hitObject, nullptr);
  }
}

}  // namespace
