#include "model/document/doc/DrawRegion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/scene/render/camera/Camera.h"
#include "testing/PickCamera.h"

namespace {

constexpr int kSize = 200;
// From 10 m above the origin, 90 degrees: 100 mm a pixel in the plane z = 0,
// window x = 100 + x / 100, window y = 100 - y / 100.
constexpr double kDistance = 10000.0;
constexpr int kMargin = 2;

CBox3D Box(const CVector3D& min, const CVector3D& max) {
  CBox3D box;
  box.Extend(min);
  box.Extend(max);
  return box;
}

TEST(DrawRegionTest, HoldsTheWindowBoxesOfTheChangesWithAMarginInsideTheView) {
  CCamera camera;
  pick_test::SetUpPerspectiveTopCamera(camera, kSize, kDistance);
  struct Case {
    const char* name;
    std::vector<CBox3D> boxes;
    CDrawRegion expected;
  };
  const Case cases[] = {
      {"one box",
       {Box({-500.0, 1000.0, 0.0}, {1500.0, 2000.0, 0.0})},
       {95 - kMargin, 80 - kMargin, 115 + kMargin, 90 + kMargin}},
      {"two boxes",
       {Box({0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}), Box({3000.0, -3000.0, 0.0}, {3000.0, -3000.0, 0.0})},
       {100 - kMargin, 100 - kMargin, 130 + kMargin, 130 + kMargin}},
      {"cut to the view",
       {Box({-20000.0, -500.0, 0.0}, {0.0, 500.0, 0.0})},
       {0, 95 - kMargin, 100 + kMargin, 105 + kMargin}},
      // Only the part in front of the near plane shows: the box runs from the
      // middle of the view up and right to where the plane cuts it (the camera's
      // near plane lies 250 mm from the eye, 100 mm there are 40 pixels).
      {"reaching behind the viewer",
       {Box({0.0, 0.0, 0.0}, {100.0, 100.0, 2 * kDistance})},
       {100 - kMargin, 60 - kMargin, 140 + kMargin, 100 + kMargin}},
      {"wholly behind the viewer", {Box({-100.0, -100.0, 1.5 * kDistance}, {100.0, 100.0, 2 * kDistance})}, {}},
      {"nothing", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CDrawRegion region = CDrawRegion::Around(c.boxes, camera, kMargin);
    // Within a pixel: the projection rounds.
    EXPECT_NEAR(region.left, c.expected.left, 1);
    EXPECT_NEAR(region.top, c.expected.top, 1);
    EXPECT_NEAR(region.right, c.expected.right, 1);
    EXPECT_NEAR(region.bottom, c.expected.bottom, 1);
    EXPECT_EQ(region.IsEmpty(), c.expected.IsEmpty());
  }
}

TEST(DrawRegionTest, TouchesWhatMayDrawInsideIt) {
  CCamera camera;
  pick_test::SetUpPerspectiveTopCamera(camera, kSize, kDistance);
  CDrawRegion region;
  region.left = 90;
  region.top = 90;
  region.right = 109;
  region.bottom = 109;
  struct Case {
    const char* name;
    CBox3D box;
    bool touches;
  };
  const Case cases[] = {
      {"inside", Box({-100.0, -100.0, 0.0}, {100.0, 100.0, 0.0}), true},
      {"over an edge", Box({900.0, 0.0, 0.0}, {2000.0, 100.0, 0.0}), true},
      {"beside it", Box({1200.0, 0.0, 0.0}, {2000.0, 100.0, 0.0}), false},
      {"above it, nearer the viewer", Box({-100.0, 1500.0, 5000.0}, {100.0, 1600.0, 5000.0}), false},
      {"reaching behind the viewer over it", Box({-100.0, -100.0, 0.0}, {100.0, 100.0, 2 * kDistance}), true},
      {"reaching behind the viewer beside it", Box({5000.0, 5000.0, 0.0}, {6000.0, 6000.0, 2 * kDistance}), false},
      {"wholly behind the viewer", Box({-100.0, -100.0, 1.5 * kDistance}, {100.0, 100.0, 2 * kDistance}), false},
      {"empty", CBox3D(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(region.Touches(c.box, camera), c.touches);
  }
}

// A parallel view turned about all three axes, so that every edge of a box
// moves its window points both ways: the region holds each corner's window
// point (a box along an axis has only two, a face four) and reaches no
// further than the margin beyond them.
TEST(DrawRegionTest, HoldsTheCornersOfBoxesInATurnedParallelView) {
  CCamera camera;
  camera.m_perspective = 0;
  camera.m_halfHeight = 0.5 * kSize * 50.0;
  pick_test::Aim(camera, {3000.0, 4000.0, 5000.0}, {}, {0.0, 0.0, 1.0}, kSize);
  const CBox3D cases[] = {
      Box({-1000.0, -500.0, 0.0}, {1500.0, 2000.0, 2400.0}),
      Box({-1000.0, 1000.0, 0.0}, {1500.0, 1000.0, 2400.0}),
      Box({-3000.0, 200.0, 0.0}, {3000.0, 200.0, 0.0}),
      Box({700.0, 700.0, 700.0}, {700.0, 700.0, 700.0}),
  };
  for (const CBox3D& box : cases) {
    SCOPED_TRACE(testing::Message() << box.min.x << ", " << box.min.y << ", " << box.min.z);
    CBox2D corners;
    for (int i = 0; i < CBox3D::kCornerCount; ++i) corners.Extend(pick_test::Window(camera, box.GetCorner(i)));
    const CDrawRegion region = CDrawRegion::Around({box}, camera, kMargin);
    EXPECT_EQ(region.left, static_cast<int>(std::floor(corners.min.x)) - kMargin);
    EXPECT_EQ(region.top, static_cast<int>(std::floor(corners.min.y)) - kMargin);
    EXPECT_EQ(region.right, static_cast<int>(std::ceil(corners.max.x)) + kMargin);
    EXPECT_EQ(region.bottom, static_cast<int>(std::ceil(corners.max.y)) + kMargin);
    // A region a pixel wide just beside the corners' box, on each side.
    const int left = static_cast<int>(std::floor(corners.min.x));
    const int right = static_cast<int>(std::ceil(corners.max.x));
    CDrawRegion beside;
    beside.top = 0;
    beside.bottom = kSize - 1;
    beside.left = beside.right = left - 2;
    EXPECT_FALSE(beside.Touches(box, camera));
    beside.left = beside.right = right + 1;
    EXPECT_FALSE(beside.Touches(box, camera));
    beside.left = beside.right = (left + right) / 2;
    EXPECT_TRUE(beside.Touches(box, camera));
  }
}

}  // namespace
