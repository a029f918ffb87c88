/*
 * Checks how a camera is stepped, turned and zoomed, by comparing its eye, target and view volume
 * with values worked out by hand. Most cases start from Walker, a camera looking along +y, so that
 * a change shows up in one or two coordinates. Angles are given in degrees and compared in radians
 * through kDegree. The zoom tests build their cameras field by field and follow a pixel rectangle
 * through the frustum to the projection matrix.
 */
#include "player/core/walk/camera/CameraSteps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "testing/PickCamera.h"

namespace kvv {
namespace {

constexpr double kEps = 1e-9;
constexpr double kDegree = 0.017453292519943295;

// Perspective, looking along +y from `eye` towards a target 1000 away and
// `below` lower.
CCamera Walker(const CVector3D& eye, double below, int viewType = kViewPerspective) {
  CCamera camera;
  camera.m_perspective = 1;
  camera.m_viewType = viewType;
  camera.m_viewAngle = 60.0;
  // The 1000 is the level distance, so the view dips by atan(below / 1000): 1000 x tan 30 gives a
  // camera looking 30 degrees down.
  pick_test::Aim(camera, eye, eye + CVector3D(0.0, 1000.0, -below), {0.0, 0.0, 1.0}, 200);
  return camera;
}

// In radians, of the eye as seen from the target: positive when the camera looks down.
double Elevation(const CCamera& camera) {
  double azimuth = 0.0;
  double elevation = 0.0;
  (camera.m_eye - camera.m_target).GetAngles(azimuth, elevation);
  return elevation;
}

TEST(CameraStepsTest, AForwardStepOfACameraLookingDownKeepsTheHeight) {
  CCamera camera = Walker({0.0, 0.0, 1400.0}, 1000.0 * std::tan(30.0 * kDegree));
  const CVector3D eye = camera.m_eye;
  const CVector3D target = camera.m_target;
  MoveCamera(camera, -500.0, 0.0, kMoveForward);  // Z points back: a negative step goes forward
  const double forward = 500.0 * std::cos(30.0 * kDegree);
  EXPECT_NEAR(camera.m_eye.y - eye.y, forward, 1e-6);
  EXPECT_NEAR(camera.m_eye.z, eye.z, kEps);
  EXPECT_NEAR(camera.m_target.z, target.z, kEps);
  EXPECT_NEAR(camera.m_target.y - target.y, forward, 1e-6);
}

TEST(CameraStepsTest, TurnsYawPitchAndStopAtTheElevationLimit) {
  // Yaw: 90 degrees counter-clockwise about the target turns the view from +y to -x.
  CCamera yaw = Walker({0.0, 0.0, 1400.0}, 0.0);
  MoveCamera(yaw, 0.0, 90.0, kMoveForward);
  // The eye's offset from the target, (0, -1000), turns into (1000, 0); with the target at (0,
  // 1000) the eye ends at (1000, 1000).
  EXPECT_NEAR(yaw.m_eye.x, 1000.0, 1e-6);
  EXPECT_NEAR(yaw.m_eye.y, 1000.0, 1e-6);

  // Elevation 60 degrees with a pitch of -40 would give 100: it stops at 85.
  CCamera tilt = Walker({0.0, 0.0, 0.0}, 1000.0 * std::tan(60.0 * kDegree));
  ASSERT_NEAR(Elevation(tilt), 60.0 * kDegree, 1e-9);
  // 1000 / cos 60 = 2000; a pitch swings the eye around the target, so this must survive the stop
  // at the limit.
  const double distance = (tilt.m_eye - tilt.m_target).Length();
  // The mode decides what the angle turns: a yaw with kMoveForward above, a pitch with
  // kMoveSideways here. A negative pitch raises the eye.
  MoveCamera(tilt, 0.0, -40.0, kMoveSideways);
  EXPECT_NEAR(Elevation(tilt), 85.0 * kDegree, 1e-9);
  EXPECT_NEAR((tilt.m_eye - tilt.m_target).Length(), distance, 1e-6);

  // A top view moves but never turns.
  CCamera top = Walker({0.0, 0.0, 1400.0}, 0.0, kViewTop);
  MoveCamera(top, 100.0, 45.0, kMoveSideways);
  EXPECT_NEAR(top.m_eye.x, -100.0, kEps);
  EXPECT_NEAR(top.m_target.x - top.m_eye.x, 0.0, kEps);
}

// The view is the ratio of the half sizes to the near distance, so all three must scale together.
// A half width of 50 at near 10 becomes 100 at near 20, and one of 5 becomes 75 at near 150. The
// new angle is stored, yet the ratios stay as they were.
TEST(CameraStepsTest, AWalkCameraMovesItsNearPlaneWithTheViewKept) {
  struct Case {
    double halfWidth;
    double expectedNear;
  };
  for (const Case c : {Case{50.0, 20.0}, Case{5.0, 150.0}}) {
    CCamera camera;
    camera.m_fixedDistance = 1;
    camera.m_near = 10.0;
    camera.m_halfWidth = c.halfWidth;
    camera.m_halfHeight = c.halfWidth / 2.0;
    SetViewAngle(camera, 45.0, 0, 0, 0);
    EXPECT_EQ(camera.m_viewAngle, 45.0);
    EXPECT_NEAR(camera.m_near, c.expectedNear, kEps);
    EXPECT_NEAR(camera.m_halfWidth / camera.m_near, c.halfWidth / 10.0, kEps);
    EXPECT_NEAR(camera.m_halfHeight / camera.m_near, c.halfWidth / 20.0, kEps);
  }
}

TEST(CameraStepsTest, TheFieldOfViewIsClampedByProjectionAndTheViewVolumeFollows) {
  // NaN compares false with every number, so a clamp made of plain comparisons can let it through;
  // the lower limit of 1 is expected instead.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    uint8_t perspective;
    double asked, taken;
  } cases[] = {
      {1, 60.0, 60.0}, {1, 200.0, 135.0}, {1, 0.0, 1.0},     {1, -30.0, 1.0},
      {1, nan, 1.0},   {0, 200.0, 175.0}, {0, 150.0, 150.0}, {0, 0.5, 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "perspective " << int{c.perspective} << " asked " << c.asked);
    CCamera camera = Walker({0.0, 0.0, 1400.0}, 0.0);  // 1000 from its target, 200 x 200 pixels
    camera.m_perspective = c.perspective;
    camera.m_near = 10.0;
    camera.m_halfHeight = 300.0;
    EXPECT_EQ(SetFieldOfView(camera, c.asked), c.taken);
    EXPECT_EQ(camera.m_viewAngle, c.taken);
    if (c.perspective != 0) {
      // Half the angle spans half the height: 60 degrees gives 10 x tan 30 = 5.77 at the near
      // plane and 1000 x tan 30 = 577.4 at the target.
      const double t = std::tan(c.taken / 2.0 * kDegree);
      EXPECT_NEAR(camera.m_halfHeight, 10.0 * t, kEps);
      EXPECT_NEAR(camera.m_targetExtent, 1000.0 * t, 1e-6);
    } else {
      EXPECT_EQ(camera.m_halfHeight, 300.0) << "a parallel view keeps its height";
      EXPECT_EQ(camera.m_targetExtent, 300.0);
    }
    EXPECT_NEAR(camera.m_halfWidth, camera.m_halfHeight, kEps) << "a square viewport";
  }
}

// Azimuths wrap into 0 to 360: 450 gives 90 and -90 gives 270. Elevations wrap to a signed angle
// before the stop at 85 either way: 330 is -30, while 270 is -90 and stops at -85. Turning one
// angle leaves the other alone, so the elevation cases keep azimuth 270.
TEST(CameraStepsTest, TurningToAnAngleTakesWholeDegreesModulo360AndStopsShortOfTheVertical) {
  const struct {
    int which;
    int32_t degrees;
    double azimuth, elevation;  // of eye minus target afterwards, degrees
  } cases[] = {
      {kTurnAzimuth, 0, 0, 0},         {kTurnAzimuth, 90, 90, 0},       {kTurnAzimuth, 450, 90, 0},
      {kTurnAzimuth, -90, 270, 0},     {kTurnAzimuth, 720, 0, 0},       {kTurnElevation, 30, 270, 30},
      {kTurnElevation, -30, 270, -30}, {kTurnElevation, 330, 270, -30}, {kTurnElevation, 90, 270, 85},
      {kTurnElevation, 270, 270, -85}, {kTurnElevation, 120, 270, 85},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.which == kTurnAzimuth ? "azimuth " : "elevation ") << c.degrees);
    CCamera camera = Walker({0.0, 0.0, 1400.0}, 0.0);  // the eye south of the target: azimuth 270
    const CVector3D target = camera.m_target;
    const double distance = (camera.m_eye - target).Length();
    TurnCameraTo(camera, c.which, c.which == kTurnAzimuth ? AzimuthOf(c.degrees) : ElevationOf(c.degrees));
    double azimuth = 0.0;
    double elevation = 0.0;
    (camera.m_eye - camera.m_target).GetAngles(azimuth, elevation);
    EXPECT_NEAR(azimuth, c.azimuth * kDegree, 1e-9);
    EXPECT_NEAR(elevation, c.elevation * kDegree, 1e-9);
    // Compared exactly: only the eye may move, on a sphere around the target.
    EXPECT_EQ(camera.m_target, target);
    EXPECT_NEAR((camera.m_eye - target).Length(), distance, 1e-6);
  }
}

// The smallest rectangle here is 320 x 160, 0.4 of the 800 x 400 viewport. Around (10, 390) it
// would reach from -150 to 170 and from 310 to 470, so it is shifted inside without shrinking. A
// drag of (200, 10) takes its half width of 200 from x, and the aspect makes the half height 100.
TEST(CameraStepsTest, ZoomRectanglesKeepTheAspectAndStayInsideTheViewport) {
  CCamera camera;
  int width = 800;
  int height = 400;
  camera.m_halfHeight = 100.0;
  camera.SetSize(&width, &height);
  struct Case {
    CPixelPoint centre;
    bool withCorner;
    CPixelPoint corner;
    CPixelRect expected;
  };
  const Case cases[] = {
      {{400, 200}, false, {}, {240, 120, 560, 280}},
      {{10, 390}, false, {}, {0, 240, 320, 400}},            // moved in at the corner
      {{400, 200}, true, {600, 210}, {200, 100, 600, 300}},  // the wider drag decides
      {{400, 200}, true, {410, 205}, {240, 120, 560, 280}},  // too small: the minimum
      {{400, 200}, true, {1400, 200}, {0, 0, 800, 400}},     // too large: the viewport
  };
  for (const Case& c : cases) {
    CPixelPoint centre = c.centre;
    const CPixelRect r = ZoomRect(camera, centre, c.withCorner ? &c.corner : nullptr);
    EXPECT_EQ(r.left, c.expected.left);
    EXPECT_EQ(r.top, c.expected.top);
    EXPECT_EQ(r.right, c.expected.right);
    EXPECT_EQ(r.bottom, c.expected.bottom);
  }
}

TEST(CameraStepsTest, ZoomWindowsNarrowTheFrustumAndGiveGlsMatrices) {
  CCamera camera;
  camera.m_perspective = 1;
  camera.m_near = 1.0;
  camera.m_far = 3.0;
  camera.m_width = 200;
  camera.m_height = 100;
  camera.m_halfWidth = 2.0;
  camera.m_halfHeight = 1.0;
  CZoomFrustum f;
  SetProjection(camera, nullptr, f);
  EXPECT_EQ(f.left, -2.0);
  EXPECT_EQ(f.top, 1.0);
  // The width of 4 over 200 pixels.
  EXPECT_EQ(f.pixelX, 0.02);

  // The right half, then its upper half: repeated zooms narrow further.
  const CPixelRect right{100, 0, 200, 100};
  SetProjection(camera, &right, f);
  EXPECT_NEAR(f.left, 0.0, kEps);
  EXPECT_NEAR(f.right, 2.0, kEps);
  EXPECT_NEAR(f.pixelX, 0.01, kEps);
  // Pixels count from the top, and the rectangle is read against the window left by the last zoom:
  // x 0 to 200 now spans 0 to 2, so left and right stay.
  const CPixelRect upper{0, 0, 200, 50};
  SetProjection(camera, &upper, f);
  EXPECT_NEAR(f.left, 0.0, kEps);
  EXPECT_NEAR(f.right, 2.0, kEps);
  EXPECT_NEAR(f.bottom, 0.0, kEps);
  EXPECT_NEAR(f.top, 1.0, kEps);

  // glFrustum(0, 2, 0, 1, 1, 3), written out by hand.
  const CMatrix3D p = ProjectionMatrix(camera, f);
  // Stored column by column. Entries 8 and 9 are the off-centre terms, (2 + 0) / (2 - 0) = 1 and
  // (1 + 0) / (1 - 0) = 1; entry 14 is -2 x 3 x 1 / (3 - 1) = -3.
  const double expected[16] = {1, 0, 0, 0, 0, 2, 0, 0, 1, 1, -2, -1, 0, 0, -3, 0};
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(p.m[static_cast<size_t>(i)], expected[i], kEps) << i;

  // glOrtho(-2, 2, -1, 1, 1, 3).
  camera.m_perspective = 0;
  // Without a rectangle the frustum goes back to the whole view, dropping both zooms; this is why
  // the matrix below has no off-centre terms.
  SetProjection(camera, nullptr, f);
  const CMatrix3D o = ProjectionMatrix(camera, f);
  const double ortho[16] = {0.5, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, -2, 1};
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(o.m[static_cast<size_t>(i)], ortho[i], kEps) << i;
}

}  // namespace
}  // namespace kvv
