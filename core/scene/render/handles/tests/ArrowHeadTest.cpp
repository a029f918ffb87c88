/*
 * Checks arrow head rescaling, hit testing, tip offsets and plane-to-space conversion against
 * numbers worked by hand. The tests share one head that is far larger than the handle length, so a
 * result from the stored size cannot pass for one from the rescaled size.
 */
#include "core/scene/render/handles/ArrowHead.h"

#include <gtest/gtest.h>

#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/primitives/Triangle.h"
#include "core/geometry/tests/TestNumbers.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/render/pick/PickContext.h"
#include "testing/PickCamera.h"

namespace {

// 400 pixels, 2 world units a pixel: the handle length is 10 pixels, 20 units.
constexpr int kArrowViewSize = 400;
constexpr double kPixel = 2.0;
// Half the view is 200 pixels or 400 units; the default fraction 0.025 makes a unit of 10, and the
// length is two units. A test that changes the global handle fraction would upset this.
constexpr double kLength = 20.0;

// Stored 1000 long and 600 wide, tip at (100, 50) pointing +x.
CTriangle2D LongHead() {
  CTriangle2D head;
  // Counter-clockwise, as IsInside requires.
  head.corners = {CVector2D(100, 50), CVector2D(-900, 350), CVector2D(-900, -250)};
  return head;
}

TEST(ArrowHeadTest, RescaleKeepsTheTipAndSetsLengthAndWidth) {
  const auto corners = RescaleArrowHead(LongHead().corners, 30.0);
  EXPECT_EQ(corners[0], CVector2D(100, 50));
  EXPECT_NEAR(corners[1].x, 70.0, kEps);
  EXPECT_NEAR(corners[1].y, 60.0, kEps);
  EXPECT_NEAR(corners[2].x, 70.0, kEps);
  EXPECT_NEAR(corners[2].y, 40.0, kEps);

  // The base middle is (0, 0, 1005), so the head points down z: 30 behind the tip is z = 35, with
  // 10 to either side in y.
  const auto spatial = RescaleArrowHead({CVector3D(0, 0, 5), CVector3D(0, 40, 1005), CVector3D(0, -40, 1005)}, 30.0);
  EXPECT_NEAR((spatial[1] - CVector3D(0, 10, 35)).Length(), 0.0, kEps);
  EXPECT_NEAR((spatial[2] - CVector3D(0, -10, 35)).Length(), 0.0, kEps);
}

TEST(ArrowHeadTest, InsideTestUsesTheHandleLengthWithAContext) {
  CCamera camera;
  pick_test::SetUpTopCamera(camera, kArrowViewSize, kPixel);
  CPC pc;
  pc.camera = &camera;
  const CTriangle2D head = LongHead();
  struct Case {
    CVector2D p;
    bool withContext;
    bool inside;
  };
  // The second point lies just within the rescaled base corner (80, 56.67). The point (60, 50) is
  // 40 behind the tip, outside the 20 long rescaled head but inside the stored one, so it is tried
  // both ways.
  const Case cases[] = {
      {{100 - kLength / 2, 50}, true, true},
      {{100 - kLength + 0.001, 50 + kLength / 3 - 0.01}, true, true},
      {{100 - 2 * kLength, 50}, true, false},
      {{100 - 2 * kLength, 50}, false, true},
      {{101, 50}, false, false},
      {{-900, 360}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p.x << ", " << c.p.y);
    EXPECT_EQ(head.IsInside(c.p, c.withContext ? &pc : nullptr), c.inside);
  }
}

TEST(ArrowHeadTest, TipOffsetPointsFromTheBaseToTheTipAtTheHandleLength) {
  CRC rc;
  pick_test::SetUpTopCamera(rc.camera, kArrowViewSize, kPixel);
  const CVector2D offset = LongHead().GetTipOffset(&rc);
  EXPECT_NEAR(offset.x, kLength, kEps);
  EXPECT_NEAR(offset.y, 0.0, kEps);
}

TEST(ArrowHeadTest, PlaneAndSpatialTrianglesConvert) {
  CMatrix3D m;
  m.RotateX(1.5707963267948966);  // y to z
  m.Translate(0, 0, 7);
  const CTriangle3D spatial(LongHead(), m);
  // The turn takes y = 50 to z = 50, and the move adds 7.
  EXPECT_NEAR((spatial.corners[0] - CVector3D(100, 0, 57)).Length(), 0.0, 1e-9);
  EXPECT_NEAR((spatial.corners[1] - CVector3D(-900, 0, 357)).Length(), 0.0, 1e-9);
  // Counter-clockwise in the plane, so the normal is the plane's +z turned: -y.
  EXPECT_NEAR((spatial.normal - CVector3D(0, -1, 0)).Length(), 0.0, 1e-9);

  // This is no round trip: the original y went into z, which the plane triangle drops, so y comes
  // back as 0.
  const CTriangle2D back(spatial);
  EXPECT_TRUE(back.corners[0].IsEqual(CVector2D(100, 0), 1e-9));
  EXPECT_TRUE(back.corners[2].IsEqual(CVector2D(-900, 0), 1e-9));
}

}  // namespace
