/*
 * Moves cameras by mouse pixels and compares the eye and target with positions worked out from
 * angles and view size. Orbit turns the eye about a target that stays put, while Walk shifts both
 * along the ground and may turn as well. Both hold the elevation within 85 degrees, and which of
 * them turn depends on the view type. The expected values are built from the camera as it was
 * before the motion.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/geometry/tests/TestNumbers.h"
#include "core/scene/render/camera/Camera.h"
#include "testing/PickCamera.h"

namespace {

// At this rate 400 pixels make half a turn and 100 pixels make 45 degrees.
constexpr double kPixelAngle = std::numbers::pi / 400.0;
constexpr double kLimit = 85.0 * std::numbers::pi / 180.0;

void ExpectVector(const CVector3D& actual, const CVector3D& expected, double eps = kEps) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

// A perspective camera (type 2) looking at (0, 0, 0) from `eye`, z up, in a
// 200 x 100 viewport with a 90-degree view angle.
CCamera LookingAt(const CVector3D& eye, int type = kViewPerspective) {
  CCamera camera;
  camera.m_viewType = type;
  camera.m_perspective = 1;
  camera.m_viewAngle = 90.0;
  pick_test::Aim(camera, eye, {}, {0.0, 0.0, 1.0}, 200);
  int width = 200, height = 100;
  camera.SetSize(&width, &height);
  return camera;
}

struct Angles {
  double azimuth, elevation, distance;
};
Angles AnglesOf(const CCamera& camera) {
  Angles angles{};
  // GetAngles returns the length of the vector and fills the two angles through its arguments, in
  // radians.
  angles.distance = (camera.m_eye - camera.m_target).GetAngles(angles.azimuth, angles.elevation);
  return angles;
}

TEST(CameraMotionTest, OrbitTurnsAboutTheTargetByAPiOver400APixel) {
  CCamera camera = LookingAt({1000.0, 0.0, 0.0});
  // -100 * pi / 400 is -45 degrees, and a drag to the left raises the azimuth: the eye goes from
  // (1000, 0, 0) to about (707, 707, 0).
  camera.Orbit(-100, 0);
  ExpectVector(camera.m_eye, {1000.0 * std::cos(std::numbers::pi / 4), 1000.0 * std::sin(std::numbers::pi / 4), 0.0});
  ExpectVector(camera.m_target, {});

  camera.Orbit(0, 40);  // up by 40 pixels' worth
  const Angles angles = AnglesOf(camera);
  EXPECT_NEAR(angles.elevation, 40 * kPixelAngle, kEps);
  EXPECT_NEAR(angles.azimuth, std::numbers::pi / 4, kEps);
  EXPECT_NEAR(angles.distance, 1000.0, 1e-6);
  ExpectVector(camera.m_up, {0.0, 0.0, 1.0});
}

TEST(CameraMotionTest, OrbitStopsAt85DegreesAndNeverFlipsOver) {
  for (double dy : {1000.0, -1000.0}) {
    CCamera camera = LookingAt({0.0, -1000.0, 300.0});
    const double azimuth = AnglesOf(camera).azimuth;
    // 1000 pixels would be 450 degrees from a start near 17, so without a stop the eye would pass
    // over the pole.
    camera.Orbit(0, dy);
    const Angles angles = AnglesOf(camera);
    EXPECT_NEAR(angles.elevation, dy > 0 ? kLimit : -kLimit, kEps) << dy;
    EXPECT_NEAR(angles.azimuth, azimuth, kEps) << dy;
    // A second push against the limit must leave the elevation there.
    camera.Orbit(0, dy);
    EXPECT_NEAR(AnglesOf(camera).elevation, dy > 0 ? kLimit : -kLimit, kEps) << dy;
  }
}

TEST(CameraMotionTest, OnlyParallelAndPerspectiveCamerasOrbit) {
  for (int type : {kViewParallel, kViewPerspective, kViewDefault, kViewTop, kViewBack}) {
    CCamera camera = LookingAt({1000.0, 0.0, 0.0}, type);
    camera.Orbit(-100, 30);
    const bool turns = type == kViewParallel || type == kViewPerspective;
    EXPECT_EQ(camera.m_eye != CVector3D(1000.0, 0.0, 0.0), turns) << type;
  }
}

TEST(CameraMotionTest, WalkMovesAlongTheGroundByPixelsAtTheTarget) {
  // From (0, -1000, 500): the backward axis points to -y and up; only its
  // ground part moves. 2 x 1000 / 200 = 10 world units a pixel at the target.
  CCamera camera = LookingAt({0.0, -1000.0, 500.0});
  const double extent = camera.m_targetExtent;
  const CVector3D backward = camera.GetAxis(2);
  camera.Walk(0, 3);
  // World units a pixel at the target, twice the extent over the width of 200, times 3 pixels. The
  // step is scaled by the axis's ground part and not stretched to full length.
  const double step = 2.0 * extent / 200 * 3;
  ExpectVector(camera.m_eye, {0.0, -1000.0 + step * backward.y, 500.0});
  ExpectVector(camera.m_target, {0.0, step * backward.y, 0.0});
  EXPECT_LT(backward.y, 0.0);

  CCamera forward = LookingAt({0.0, -1000.0, 500.0});
  forward.Walk(0, -3);
  EXPECT_GT(forward.m_eye.y, -1000.0);
}

TEST(CameraMotionTest, WalkTurnsOnlyParallelAndPerspectiveCameras) {
  CCamera perspective = LookingAt({1000.0, 0.0, 0.0});
  // 200 pixels are a quarter turn. The sign is the reverse of Orbit's: here a positive x raises
  // the azimuth.
  perspective.Walk(200, 0);
  ExpectVector(perspective.m_eye, {0.0, 1000.0, 0.0}, 1e-6);

  CCamera top = LookingAt({0.0, -1000.0, 500.0}, kViewTop);
  const CVector3D offset = top.m_eye - top.m_target;
  top.Walk(100, 2);
  EXPECT_NE(top.m_target, CVector3D());
  // An unchanged offset means no turn from the 100 pixels sideways, while the target did move from
  // the 2 pixels of y.
  ExpectVector(top.m_eye - top.m_target, offset);
}

TEST(CameraMotionTest, WalkBringsASteepCameraBackToTheLimit) {
  CCamera camera = LookingAt({0.0, -50.0, 1000.0});
  // The start is at atan(1000 / 50), about 87 degrees. Even a walk of zero pixels applies the
  // limit.
  ASSERT_GT(AnglesOf(camera).elevation, kLimit);
  camera.Walk(0, 0);
  EXPECT_NEAR(AnglesOf(camera).elevation, kLimit, kEps);
}

TEST(CameraMotionTest, WalkWithoutAViewportDoesNotMove) {
  CCamera camera = LookingAt({0.0, -1000.0, 500.0});
  int width = 0, height = 100;
  // With a width of 0 there is no world size of a pixel, and dividing by it would make the eye
  // infinite.
  camera.SetSize(&width, &height);
  camera.Walk(0, 5);
  EXPECT_EQ(camera.m_target, CVector3D());
  EXPECT_TRUE(std::isfinite(camera.m_eye.y));
}

}  // namespace
