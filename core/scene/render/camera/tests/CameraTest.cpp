/*
 * Checks the camera from its presets to its stored record, mostly against numbers that can be
 * worked out by hand. The view settings and the viewport size together give the half sizes and the
 * target extent, and the view matrix, which is set from outside, completes what the screen
 * conversions need. That is why the shared setup sets the view, then the clip planes, then the
 * size, and the matrix last. Copying, comparing and storing each take a different share of the
 * fields, and the tests pin down which. One test compares the results with OpenGL's own.
 */
#include "core/scene/render/camera/Camera.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/geometry/primitives/Box.h"
#include "core/geometry/tests/TestNumbers.h"
#include "platform/gl/GlContext.h"
#include "platform/io/ArchiveException.h"
#include "platform/os/Clipboard.h"
#include "testing/ArchiveBytes.h"
#include "testing/SkipWithoutGl.h"

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 100;
// Far minus near of the default clip planes. Perspective screen depths are divided by it.
constexpr double kClipRange = 40000.0 - 250.0;
constexpr double kDegreesToRadians = 0.017453292519943295;

void ExpectVector(const CVector3D& actual, const CVector3D& expected, double eps = kEps) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

// The matrix that gluLookAt loads: world to eye, the eye looking down -Z.
CMatrix3D LookAt(const CVector3D& eye, const CVector3D& target, const CVector3D& up) {
  CVector3D forward = (target - eye).GetUnit();
  // For the front camera, forward +y and up +z give side +x. The second cross product rebuilds an
  // up at right angles to both, since the given up may lean.
  CVector3D side = forward.Cross(up).GetUnit();
  CMatrix3D frame;
  frame.SetAxes(side, side.Cross(forward), -forward);
  // The frame so far leads from the eye to the world, so its inverse is the view matrix.
  frame.SetOrigin(eye);
  CMatrix3D view;
  return frame.Inverse(view);
}

// What the render context does after moving a camera.
void Aim(CCamera& camera) { camera.SetMatrix(LookAt(camera.GetViewPoint(), camera.m_target, camera.m_up)); }

// SetSize takes pointers because it can write sizes back. The copies here let callers pass plain
// numbers.
void Resize(CCamera& camera, int width, int height) { camera.SetSize(&width, &height); }

// From (0, -1000, 0) at the origin, z up: the camera axes are X = +x,
// Y = +z, Z = -y. A 90-degree view angle makes tan(half angle) 1, so the
// perspective view is 250 high at the near plane 250 and 1000 at the
// target; the parallel view is 500 high. Both are 200 x 100 pixels.
void SetUpFrontCamera(CCamera& camera, bool perspective) {
  camera.m_perspective = perspective ? 1 : 0;
  camera.m_eye = {0.0, -1000.0, 0.0};
  camera.m_target = {};
  camera.m_up = {0.0, 0.0, 1.0};
  camera.m_eyeDistance = 1000.0;
  camera.m_viewAngle = 90.0;
  camera.UpdateClip();
  // Set before the resize: a parallel camera keeps these 500, while a perspective one has them
  // replaced by near * tan 45 degrees = 250.
  camera.m_halfHeight = 500.0;
  Resize(camera, kWidth, kHeight);
  Aim(camera);
}

std::vector<uint8_t> Bytes(const CCamera& camera) {
  return StoreBytes([&](CArchive& ar) { camera.Write(ar); });
}

std::vector<uint8_t> ReadFixture(const std::string& name) {
  // A file that can't be opened yields an empty vector and no error, so callers assert that they
  // got bytes.
  std::ifstream in(std::string(ORV_TEST_DATA) + "/camera/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(CameraTest, PresetViews) {
  // The perspective preset looks at z = 1500 from z = 10000, so the eye stands 8500 above its
  // target and not 10000.
  const double kPerspectiveDistance = std::hypot(15000.0, 8500.0);
  // An unlikely half height, to show which views leave that field alone.
  const double kKept = 123.0;
  struct Case {
    int type;
    CVector3D eye;
    CVector3D target;
    CVector3D up;
    uint8_t perspective;
    double halfHeight;
    double eyeDistance;
  };
  const Case cases[] = {
      {kViewDefault, {0, -15000, 10000}, {}, {0, 0, 1}, 0, 7500, std::hypot(15000.0, 10000.0)},
      {kViewParallel, {0, -15000, 10000}, {}, {0, 0, 1}, 0, 7500, std::hypot(15000.0, 10000.0)},
      {kViewPerspective, {0, -15000, 10000}, {0, 0, 1500}, {0, 0, 1}, 1, kKept, kPerspectiveDistance},
      {kViewTop, {0, 0, 10000}, {}, {0, 1, 0}, 0, 7500, 10000},
      {kViewBottom, {0, 0, -10000}, {}, {0, 1, 0}, 0, 7500, 10000},
      {kViewLeft, {-10000, 0, 0}, {}, {0, 0, 1}, 0, 7500, 10000},
      {kViewRight, {10000, 0, 0}, {}, {0, 0, 1}, 0, 7500, 10000},
      {kViewFront, {0, -10000, 0}, {}, {0, 0, 1}, 0, 7500, 10000},
      {kViewBack, {0, 10000, 0}, {}, {0, 0, 1}, 0, 7500, 10000},
      // Beyond the presets eye and up stay; the target still goes home.
      {kViewCount, {30, 40, 0}, {}, {1, 0, 0}, 0, kKept, 50},
      {-1, {30, 40, 0}, {}, {1, 0, 0}, 0, kKept, 50},
  };
  for (const Case& c : cases) {
    CCamera camera;
    // Every field starts with a value unlike the presets, so one that SetView fails to write shows
    // up.
    camera.m_perspective = 1;
    camera.m_eye = {30, 40, 0};
    camera.m_target = {5, 5, 5};
    camera.m_up = {1, 0, 0};
    camera.m_halfHeight = kKept;
    EXPECT_EQ(camera.SetView(c.type), 1);
    // The type is stored as given, even beyond the presets, and the call still returns 1.
    EXPECT_EQ(camera.m_viewType, c.type);
    EXPECT_EQ(camera.m_eye, c.eye) << c.type;
    EXPECT_EQ(camera.m_target, c.target) << c.type;
    EXPECT_EQ(camera.m_up, c.up) << c.type;
    EXPECT_EQ(camera.m_perspective, c.perspective) << c.type;
    EXPECT_EQ(camera.m_halfHeight, c.halfHeight) << c.type;
    // Beyond the presets the distance follows from the kept eye and the new target: (30, 40, 0) is
    // 50 from the origin.
    EXPECT_DOUBLE_EQ(camera.m_eyeDistance, c.eyeDistance) << c.type;
    EXPECT_EQ(camera.m_viewAngle, CCamera::kDefaultViewAngle);
    EXPECT_EQ(camera.m_near, 250.0);
    EXPECT_EQ(camera.m_far, 40000.0);
  }
}

TEST(CameraTest, ClipPlanesFollowTheSceneSizeOnlyWithAutomaticClipping) {
  CCamera camera;
  camera.m_sceneSize = 20000.0;
  // Automatic clipping is off in a new camera, so the scene size has no effect and the result is
  // 0.
  EXPECT_EQ(camera.UpdateClip(), 0);
  EXPECT_EQ(camera.m_near, 250.0);
  EXPECT_EQ(camera.m_far, 40000.0);
  EXPECT_EQ(camera.m_fixedDistanceValue, CCamera::kDefaultFixedDistance);

  camera.m_autoClip = 1;
  EXPECT_EQ(camera.UpdateClip(), 1);
  // For a scene of 20000 the near plane is a hundredth of its size, 200, and the far plane four
  // times its size, 80000.
  EXPECT_DOUBLE_EQ(camera.m_near, 200.0);
  EXPECT_DOUBLE_EQ(camera.m_far, 80000.0);
  EXPECT_DOUBLE_EQ(camera.m_fixedDistanceValue, 100.0);
}

TEST(CameraTest, SetSizeDerivesTheViewVolume) {
  CCamera perspective;
  SetUpFrontCamera(perspective, true);
  EXPECT_DOUBLE_EQ(perspective.m_aspect, 2.0);
  // Half height is near * tan 45 degrees = 250, half width is that times the aspect of 2, and the
  // extent is the eye distance times the same tangent.
  EXPECT_DOUBLE_EQ(perspective.m_halfHeight, 250.0);
  EXPECT_DOUBLE_EQ(perspective.m_halfWidth, 500.0);
  EXPECT_DOUBLE_EQ(perspective.m_targetExtent, 1000.0);

  CCamera parallel;
  SetUpFrontCamera(parallel, false);
  EXPECT_DOUBLE_EQ(parallel.m_halfHeight, 500.0);
  EXPECT_DOUBLE_EQ(parallel.m_halfWidth, 1000.0);
  // In a parallel view the extent is the half width, 500 * 2, whatever the eye distance.
  EXPECT_DOUBLE_EQ(parallel.m_targetExtent, 1000.0);
}

TEST(CameraTest, SetSizeKeepsNegativeSizesAndFallsBackToASquareAspect) {
  CCamera camera;
  SetUpFrontCamera(camera, false);
  int width = -1;
  int height = 400;
  camera.SetSize(&width, &height);
  // A negative width means no change: the old 200 is kept and written back to the caller. The new
  // aspect is 200 / 400.
  EXPECT_EQ(width, kWidth);
  EXPECT_EQ(camera.m_width, kWidth);
  EXPECT_DOUBLE_EQ(camera.m_aspect, 0.5);

  struct Case {
    int width;
    int height;
  };
  for (const Case c : {Case{300, 0}, Case{0, 100}}) {
    CCamera square;
    SetUpFrontCamera(square, false);
    int w = c.width;
    int h = c.height;
    square.SetSize(&w, &h);
    // A zero in either direction gives an aspect of 1, so there is no division by zero and the
    // half width doesn't collapse to 0.
    EXPECT_EQ(square.m_aspect, 1.0) << c.width << " x " << c.height;
    EXPECT_DOUBLE_EQ(square.m_halfWidth, 500.0);
  }
}

TEST(CameraTest, FitFramesABoxAlongTheViewDirection) {
  CBox3D box;
  box.Extend({0, 0, 0});
  box.Extend({400, 200, 100});  // largest extent 400, centre (200, 100, 50)

  CCamera parallel;
  SetUpFrontCamera(parallel, false);
  parallel.Fit(box);
  EXPECT_EQ(parallel.m_target, CVector3D(200, 100, 50));
  // The distance is 1.5 * 400 = 600, measured from the centre back along the old view direction: y
  // = 100 - 600 = -500.
  ExpectVector(parallel.m_eye, {200, -500, 50});
  EXPECT_DOUBLE_EQ(parallel.m_eyeDistance, 600.0);
  EXPECT_EQ(parallel.m_near, 250.0);
  EXPECT_EQ(parallel.m_far, 40000.0);
  // Half the largest extent, 400 / 2. The width follows from the aspect of 2.
  EXPECT_DOUBLE_EQ(parallel.m_halfHeight, 200.0);
  EXPECT_DOUBLE_EQ(parallel.m_halfWidth, 400.0);
  EXPECT_DOUBLE_EQ(parallel.m_targetExtent, 400.0);
}

TEST(CameraTest, FitWidensTheClipRangeAroundTheEye) {
  CBox3D small;
  small.Extend({-50, -50, -50});
  small.Extend({50, 50, 50});
  CCamera near;
  SetUpFrontCamera(near, true);
  // The setup's 90 degrees would change the fitted distance, so the default angle goes back in.
  near.m_viewAngle = CCamera::kDefaultViewAngle;
  near.Fit(small);
  const double slope = std::tan(CCamera::kDefaultViewAngle / 2 * kDegreesToRadians);
  EXPECT_DOUBLE_EQ(near.m_eyeDistance, 150.0);
  // The eye is 1.5 * 100 = 150 away, nearer than the usual near plane at 250, which would cut the
  // box off. The plane moves to half the distance.
  EXPECT_DOUBLE_EQ(near.m_near, 75.0);
  EXPECT_EQ(near.m_far, 40000.0);
  EXPECT_DOUBLE_EQ(near.m_halfHeight, slope * 75.0);
  EXPECT_DOUBLE_EQ(near.m_halfWidth, slope * 150.0);
  EXPECT_DOUBLE_EQ(near.m_targetExtent, slope * 150.0);

  CBox3D large;
  large.Extend({0, 0, 0});
  large.Extend({100000, 10, 10});
  CCamera far;
  SetUpFrontCamera(far, true);
  far.m_viewAngle = CCamera::kDefaultViewAngle;
  far.Fit(large);
  EXPECT_EQ(far.m_near, 250.0);
  // The eye stands 1.5 * 100000 = 150000 away, beyond the usual far plane, which moves out to 1.5
  // times that distance.
  EXPECT_DOUBLE_EQ(far.m_far, 225000.0);
}

// Fitting shows the whole box as large whatever the view angle: a zoomed
// camera is put as much farther (or nearer) as its angle needs; a walk
// camera's view point, which stands its fixed distance ahead of the eye, is
// put where a fit puts the eye, not beside the box's centre.
TEST(CameraTest, FitShowsTheWholeBoxAfterAZoomAndWhileLookingRound) {
  CBox3D box;
  box.Extend({-50, -50, -50});
  box.Extend({50, 50, 50});
  const auto slope = [](double angle) { return std::tan(angle / 2 * kDegreesToRadians); };
  const double fitted = 150.0;  // 1.5 box sizes at the default view angle
  for (const double angle : {CCamera::kDefaultViewAngle, 10.0, 90.0}) {
    CCamera camera;
    SetUpFrontCamera(camera, true);
    camera.m_viewAngle = angle;
    camera.Fit(box);
    // Distance times tangent stays constant: a smaller angle has a smaller tangent and needs a
    // greater distance.
    EXPECT_NEAR(camera.m_eyeDistance, fitted * slope(CCamera::kDefaultViewAngle) / slope(angle), 1e-9) << angle;
    // The box spans the same share of the view's height at its centre.
    EXPECT_NEAR(camera.m_targetExtent, fitted * slope(CCamera::kDefaultViewAngle), 1e-9) << angle;
    ExpectVector(camera.GetViewPoint(), {0, -camera.m_eyeDistance, 0});
  }

  CCamera walking;
  SetUpFrontCamera(walking, true);
  walking.m_viewAngle = CCamera::kDefaultViewAngle;
  // The fixed distance is chosen before the walk flag goes on, since SetWalk places the target by
  // it.
  walking.m_fixedDistanceValue = 10.0;
  walking.SetWalk(true);
  walking.Fit(box);
  ExpectVector(walking.GetViewPoint(), {0, -fitted, 0});
  // It looks at the box along the view direction it had.
  const CVector3D ahead = (walking.m_target - walking.m_eye).GetUnit(1.0);
  ExpectVector(ahead, {0, 1, 0});
}

TEST(CameraTest, FitChangesNothingWithoutSomethingToFrame) {
  CBox3D empty;
  CBox3D point;
  // One point makes a box that is not empty but has no size to frame.
  point.Extend({1, 2, 3});
  CBox3D good;
  good.Extend({0, 0, 0});
  good.Extend({10, 10, 10});
  struct Case {
    const char* name;
    CBox3D box;
    std::function<void(CCamera&)> spoil;
  };
  const Case cases[] = {
      {"empty box", empty, [](CCamera&) {}},
      {"single point", point, [](CCamera&) {}},
      {"no viewport", good, [](CCamera& c) { c.m_aspect = 0.0; }},
      {"eye on target", good, [](CCamera& c) { c.m_eye = c.m_target; }},
  };
  for (const Case& c : cases) {
    CCamera camera;
    SetUpFrontCamera(camera, false);
    c.spoil(camera);
    const std::vector<uint8_t> before = Bytes(camera);
    // The extent is not part of the record, so comparing the bytes would miss a change to it.
    const double extent = camera.m_targetExtent;
    camera.Fit(c.box);
    EXPECT_EQ(Bytes(camera), before) << c.name;
    EXPECT_EQ(camera.m_targetExtent, extent) << c.name;
  }
}

TEST(CameraTest, PanMovesEyeAndTargetByPixelsAtTheTarget) {
  CCamera camera;
  SetUpFrontCamera(camera, false);
  // 2 x 1000 / 200 pixels: 10 world units a pixel.
  camera.Pan(3, 2, 1);
  // 3 pixels give -30 in x, 2 give +20 in z, and the last argument, 1, gives -10 in y, along the
  // view axis. Eye and target move alike, so direction and distance hold.
  ExpectVector(camera.m_eye, {-30, -1010, 20});
  ExpectVector(camera.m_target, {-30, -10, 20});

  CCamera unsized;
  SetUpFrontCamera(unsized, false);
  // No width means no world size of a pixel, so the pan must leave the camera where it is.
  Resize(unsized, 0, kHeight);
  unsized.Pan(3, 2, 1);
  EXPECT_EQ(unsized.m_eye, CVector3D(0, -1000, 0));
  EXPECT_EQ(unsized.m_target, CVector3D());
}

TEST(CameraTest, FixedDistanceMovesTheDrawingEyeAndScalesSizes) {
  CCamera camera;
  SetUpFrontCamera(camera, true);
  EXPECT_EQ(camera.GetViewPoint(), CVector3D(0, -1000, 0));
  EXPECT_EQ(camera.GetScale(5000), 1.0);

  camera.m_fixedDistance = 1;
  // The view point lies on the line from target to eye, but 100 from the target. The eye itself
  // stays at 1000.
  ExpectVector(camera.GetViewPoint(), {0, -100, 0});
  // The size is divided by the eye distance: 5000 / 1000 = 5. A distance of 0 gives 1 and no
  // division.
  EXPECT_DOUBLE_EQ(camera.GetScale(5000), 5.0);
  camera.m_eyeDistance = 0.0;
  EXPECT_EQ(camera.GetScale(5000), 1.0);
}

// Switched on, the walk flag leaves the picture as it was: the camera steps
// forward until its target stands the fixed distance before the eye. On
// again, and off, nothing moves.
TEST(CameraTest, WalkingKeepsTheViewPointAndBringsTheTargetBeforeIt) {
  CCamera camera;
  SetUpFrontCamera(camera, true);
  camera.SetWalk(true);
  EXPECT_EQ(camera.m_fixedDistance, 1);
  ExpectVector(camera.GetViewPoint(), {0, -1000, 0});
  // 100 ahead of the view point at -1000. The eye keeps its distance of 1000 behind the new
  // target, hence -1900.
  ExpectVector(camera.m_target, {0, -900, 0});
  ExpectVector(camera.m_eye, {0, -1900, 0});
  camera.SetWalk(true);
  ExpectVector(camera.m_target, {0, -900, 0});
  camera.SetWalk(false);
  EXPECT_EQ(camera.m_fixedDistance, 0);
  ExpectVector(camera.m_target, {0, -900, 0});
}

// Screen points worked out by hand for the two front cameras. A parallel
// screen depth is a world length, while ViewToWorld takes a fraction of the
// clip range: viewDepth is what goes back.
TEST(CameraTest, WorldToScreenAndBack) {
  struct Case {
    bool perspective;
    CVector3D world;
    CVector3D screen;
    double viewDepth;
  };
  const Case cases[] = {
      {true, {0, 0, 0}, {100, 50, 1000 / kClipRange}, 1000 / kClipRange},
      {true, {100, 0, 50}, {105, 47.5, 1000 / kClipRange}, 1000 / kClipRange},
      {true, {-200, 1000, -100}, {95, 52.5, 2000 / kClipRange}, 2000 / kClipRange},
      {false, {0, 0, 0}, {100, 50, 1000}, 1000 / kClipRange},
      {false, {100, 0, 50}, {110, 45, 1000}, 1000 / kClipRange},
      {false, {-200, 500, -100}, {80, 60, 1500}, 1500 / kClipRange},
  };
  for (const Case& c : cases) {
    CCamera camera;
    SetUpFrontCamera(camera, c.perspective);
    // Perspective (100, 0, 50), 1000 deep: the near-plane offsets are 100 * 250 / 1000 = 25 and
    // 12.5. Then x = 100 + 100 * 25 / 500 = 105 and y = 50 - 50 * 12.5 / 250 = 47.5, as y runs
    // downwards. The parallel camera skips the division by depth: x = 100 + 100 * 100 / 1000 =
    // 110.
    ExpectVector(camera.WorldToScreen(c.world), c.screen);
    const CVector3F view = camera.WorldToView(CVector3F(c.world));
    // The float version gets a wider tolerance for its single precision.
    ExpectVector(CVector3D(view), c.screen, 1e-4);
    ExpectVector(camera.ViewToWorld({c.screen.x, c.screen.y, c.viewDepth}), c.world, 1e-7);
  }
}

TEST(CameraTest, PointsBehindAPerspectiveEyeStayFinite) {
  CCamera camera;
  SetUpFrontCamera(camera, true);
  // Eye space (0, 50, 1000): the depth is -1000, the divisor 0.001.
  const CVector3D screen = camera.WorldToScreen({0, -2000, 50});
  EXPECT_DOUBLE_EQ(screen.x, 100.0);
  // 100 pixels over the full near height of 500. The small divisor throws the point far off
  // screen, to about -2.5 million, but keeps it finite.
  EXPECT_DOUBLE_EQ(screen.y, 50.0 - 100.0 * (50.0 * 250.0 / 0.001) / 500.0);
  EXPECT_DOUBLE_EQ(screen.z, -1000.0 / kClipRange);
}

TEST(CameraTest, PickRays) {
  CCamera perspective;
  SetUpFrontCamera(perspective, true);
  CLine3D ray = perspective.ScreenToWorld({105, 47.5});
  ExpectVector(ray.start, {0, -1000, 0});
  // The far end, 39750 deep: 159 times the near-plane offsets (25, 12.5).
  ExpectVector(ray.end, {3975, 38750, 1987.5}, 1e-7);

  CCamera parallel;
  SetUpFrontCamera(parallel, false);
  ray = parallel.ScreenToWorld({110, 45});
  // Parallel rays don't share a start: this one begins beside the eye, 10 pixels * 10 units to the
  // right and 50 up, and ends in the target's plane.
  ExpectVector(ray.start, {100, -1000, 50});
  ExpectVector(ray.end, {100, 0, 50});
}

// The render context loads the view matrix with gluLookAt and the projection
// with gluPerspective or glOrtho; the camera's window points must be GL's.
TEST(CameraTest, WindowPointsMatchGl) {
  std::unique_ptr<orv::GlContext> context;
  try {
    context = orv::CreateOffscreenContext(kWidth, kHeight);
  } catch (const orv::GlContextError& e) {
    // A machine that can't create an OpenGL context is handled here and does not count as a wrong
    // result.
    ORV_SKIP_WITHOUT_GL(e.what());
  }
  ASSERT_TRUE(context->MakeCurrent());
  const GLint viewport[4] = {0, 0, kWidth, kHeight};
  const CVector3D points[] = {{0, 0, 0}, {1200, -300, 2500}, {-4000, 2000, -700}};
  for (int type : {kViewPerspective, kViewDefault, kViewLeft}) {
    CCamera camera;
    camera.SetView(type);
    // The size comes after the preset, because the half sizes for glOrtho are worked out from
    // both.
    Resize(camera, kWidth, kHeight);
    const CVector3D eye = camera.GetViewPoint();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(eye.x, eye.y, eye.z, camera.m_target.x, camera.m_target.y, camera.m_target.z, camera.m_up.x,
              camera.m_up.y, camera.m_up.z);
    CMatrix3D modelview;
    // The same matrix goes to the camera and to gluProject, so a difference can only come from the
    // projection and viewport steps.
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview.m.data());
    camera.SetMatrix(modelview);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (camera.m_perspective) {
      gluPerspective(camera.m_viewAngle, camera.m_aspect, camera.m_near, camera.m_far);
    } else {
      glOrtho(-camera.m_halfWidth, camera.m_halfWidth, -camera.m_halfHeight, camera.m_halfHeight, camera.m_near,
              camera.m_far);
    }
    CMatrix3D projection;
    glGetDoublev(GL_PROJECTION_MATRIX, projection.m.data());
    for (const CVector3D& p : points) {
      GLdouble x = 0, y = 0, z = 0;
      ASSERT_EQ(gluProject(p.x, p.y, p.z, modelview.m.data(), projection.m.data(), viewport, &x, &y, &z), GL_TRUE);
      const CVector3D screen = camera.WorldToScreen(p);
      EXPECT_NEAR(screen.x, x, 1e-6) << type;
      // OpenGL counts window y from the bottom, the camera from the top. Depths are not compared,
      // since gluProject's perspective depth is not linear.
      EXPECT_NEAR(screen.y, kHeight - y, 1e-6) << type;
    }
  }
}

TEST(CameraTest, CopyTakesTheViewAndKeepsTheViewport) {
  CCamera source;
  SetUpFrontCamera(source, true);
  source.m_name = "視点-3";
  source.m_autoClip = 1;
  source.m_sceneSize = 9000.0;
  source.m_fixedDistance = 1;
  source.m_fixedDistanceValue = 45.0;

  CCamera target;
  target.SetView(kViewTop);
  // Another shape than the source's 200 x 100, so that a viewport copied by mistake would show.
  Resize(target, 300, 100);
  Aim(target);
  const CMatrix3D matrix = target.m_viewMatrix;
  const double extent = target.m_targetExtent;
  target.Copy(source);

  EXPECT_EQ(target.m_name, "視点-3");
  EXPECT_EQ(target.m_eye, source.m_eye);
  EXPECT_EQ(target.m_autoClip, 1);
  EXPECT_EQ(target.m_sceneSize, 9000.0);
  EXPECT_EQ(target.m_fixedDistanceValue, 45.0);
  EXPECT_EQ(target.m_width, 300);
  EXPECT_DOUBLE_EQ(target.m_aspect, 3.0);
  EXPECT_EQ(target.m_viewMatrix.m, matrix.m);
  // Copy leaves the extent as it was. It goes with the old view until the next SetSize works it
  // out again.
  EXPECT_EQ(target.m_targetExtent, extent);
  // The half width is not copied but made from the source's half height and the target's own
  // aspect: 3 * 250 = 750.
  EXPECT_DOUBLE_EQ(target.m_halfWidth, 3.0 * source.m_halfHeight);

  // A new copy has no viewport yet, so no half width either.
  const CCamera copy(source);
  EXPECT_EQ(copy.m_name, "視点-3");
  EXPECT_EQ(copy.m_width, 0);
  EXPECT_EQ(copy.m_halfWidth, 0.0);
  EXPECT_EQ(copy.m_halfHeight, source.m_halfHeight);
}

TEST(CameraTest, CopyNormalisesTheViewType) {
  struct Case {
    int type;
    uint8_t perspective;
    int copied;
  };
  const Case cases[] = {
      {kViewDefault, 0, kViewParallel},  {kViewDefault, 1, kViewPerspective},
      {kViewParallel, 1, kViewParallel}, {kViewPerspective, 0, kViewPerspective},
      {kViewLeft, 0, kViewLeft},         {kViewRight, 0, kViewParallel},
      {kViewFront, 1, kViewPerspective}, {kViewFront, 0, kViewParallel},
      {kViewBack, 0, kViewParallel},     {-3, 1, kViewPerspective},
  };
  // Parallel, perspective and left views keep their type. The other types in the table turn into
  // parallel or perspective, as the source's projection flag says, and so does the out-of-range
  // -3.
  for (const Case& c : cases) {
    CCamera source;
    source.m_viewType = c.type;
    source.m_perspective = c.perspective;
    CCamera target;
    target.Copy(source);
    EXPECT_EQ(target.m_viewType, c.copied) << c.type << " " << int(c.perspective);
  }
}

TEST(CameraTest, IsSameComparesNameAndViewExactly) {
  struct Case {
    const char* change;
    std::function<void(CCamera&)> apply;
    int same;
  };
  const Case cases[] = {
      {"nothing", [](CCamera&) {}, 1},
      {"name", [](CCamera& c) { c.m_name = "視点-1"; }, 0},
      {"perspective", [](CCamera& c) { c.m_perspective = 0; }, 0},
      {"fixed distance", [](CCamera& c) { c.m_fixedDistance = 1; }, 0},
      {"eye distance", [](CCamera& c) { c.m_eyeDistance += 1e-9; }, 0},
      {"view angle", [](CCamera& c) { c.m_viewAngle = 45.0; }, 0},
      {"near", [](CCamera& c) { c.m_near = 100.0; }, 0},
      {"far", [](CCamera& c) { c.m_far = 100000.0; }, 0},
      {"half width", [](CCamera& c) { c.m_halfWidth *= 2; }, 0},
      {"half height", [](CCamera& c) { c.m_halfHeight *= 2; }, 0},
      {"eye", [](CCamera& c) { c.m_eye.z += 1e-6; }, 0},
      {"target", [](CCamera& c) { c.m_target.x = 1.0; }, 0},
      {"up",
       [](CCamera& c) {
         c.m_up = {0, 1, 0};
       },
       0},
      {"view type", [](CCamera& c) { c.m_viewType = kViewBack; }, 1},
      {"viewport",
       [](CCamera& c) {
         // A resize also changes the half width, which is compared. It is put back so that the
         // viewport size alone differs.
         const double halfWidth = c.m_halfWidth;
         Resize(c, 640, 480);
         c.m_halfWidth = halfWidth;
       },
       1},
      {"automatic clip",
       [](CCamera& c) {
         c.m_autoClip = 1;
         c.m_sceneSize = 5.0;
       },
       1},
      {"fixed distance value", [](CCamera& c) { c.m_fixedDistanceValue = 7.0; }, 1},
  };
  for (const Case& c : cases) {
    CCamera reference;
    SetUpFrontCamera(reference, true);
    reference.m_name = "視点-0";
    // Set up from scratch and not copied from the reference, because a copy would lose its half
    // width and differ at once.
    CCamera other;
    SetUpFrontCamera(other, true);
    other.m_name = "視点-0";
    c.apply(other);
    EXPECT_EQ(reference.IsSame(other), c.same) << c.change;
  }
}

std::vector<uint8_t> Doubles(std::initializer_list<double> values) {
  std::vector<uint8_t> bytes;
  for (double v : values) {
    std::vector<uint8_t> one = LeBytes(v);
    // The values follow each other without a count or padding, as in the record.
    bytes.insert(bytes.end(), one.begin(), one.end());
  }
  return bytes;
}

TEST(CameraTest, RecordLayout) {
  CCamera camera;
  // Resized first: SetSize works out half sizes and would overwrite the 3 and 2 assigned below.
  Resize(camera, kWidth, kHeight);
  camera.m_name = "Cam";
  camera.m_perspective = 1;
  camera.m_fixedDistance = 1;
  camera.m_viewType = kViewFront;
  // The six view values differ from each other, so swapping two of them in the record changes the
  // bytes.
  camera.m_eyeDistance = 1.5;
  camera.m_viewAngle = 50.0;
  camera.m_near = 250.0;
  camera.m_far = 40000.0;
  camera.m_halfWidth = 3.0;
  camera.m_halfHeight = 2.0;
  camera.m_eye = {1, 2, 3};
  camera.m_target = {4, 5, 6};
  camera.m_up = {0, 0, 1};
  camera.m_autoClip = 1;  // not stored, like the viewport and the matrices

  // The name has its length in front, so the record grows with it. With three letters it is 136
  // bytes: 5 + 4 + 2 + 4, then 15 doubles of 8 bytes, then 1.
  const std::vector<uint8_t> expected = Concat({
      {0x02, 0xFF, 0xFF, 0xFF, 0xFF},
      {0x03, 'C', 'a', 'm'},
      {0x01, 0x01},
      LeBytes<int32_t>(kViewFront),
      Doubles({1.5, 50.0, 250.0, 40000.0, 3.0, 2.0}),
      Doubles({1, 2, 3, 4, 5, 6, 0, 0, 1}),
      {0x02},
  });
  EXPECT_EQ(Bytes(camera), expected);
}

TEST(CameraTest, ReadsAStoredRecordAndWritesItBackByteForByte) {
  const std::vector<uint8_t> stored = ReadFixture("camera.rec");
  ASSERT_FALSE(stored.empty());
  CCamera camera;
  Resize(camera, kWidth, kHeight);
  // Not part of the record, like the viewport, so both must come through the read unchanged.
  camera.m_sceneSize = 8000.0;
  LoadBytes(stored, [&](CArchive& ar) {
    camera.Read(ar);
    // The read must use up the record exactly, or whatever follows it in an archive would be read
    // from the wrong place.
    EXPECT_EQ(ar.Remaining(), 0u);
  });
  EXPECT_EQ(camera.m_name, "視点-0");
  EXPECT_EQ(camera.m_perspective, 1);
  EXPECT_EQ(camera.m_viewType, kViewPerspective);
  // Exact equality holds because the distance is taken from the record and not worked out again
  // from eye and target.
  EXPECT_EQ(camera.m_eyeDistance, 17240.94);
  EXPECT_EQ(camera.m_halfHeight, 116.575);
  EXPECT_EQ(camera.m_target, CVector3D(0, 0, 1500));
  EXPECT_EQ(camera.m_width, kWidth);
  EXPECT_EQ(camera.m_sceneSize, 8000.0);
  EXPECT_EQ(camera.m_fixedDistanceValue, CCamera::kDefaultFixedDistance);
  // Equal bytes also show that the stored half width was kept and not remade for the 200 x 100
  // viewport.
  EXPECT_EQ(Bytes(camera), stored);
}

TEST(CameraTest, TruncatedRecordThrowsAndLeavesTheCameraAsItWas) {
  const std::vector<uint8_t> stored = ReadFixture("camera.rec");
  ASSERT_FALSE(stored.empty());
  // Inside the marker, the name, the view type, the doubles, before the end marker.
  for (size_t size : {size_t{0}, size_t{3}, size_t{8}, size_t{14}, size_t{60}, stored.size() - 1}) {
    const std::vector<uint8_t> cut(stored.begin(), stored.begin() + static_cast<long>(size));
    CCamera camera;
    // A view and a name unlike the stored ones, so that a partly applied record would change the
    // bytes.
    camera.SetView(kViewTop);
    camera.m_name = "old";
    const std::vector<uint8_t> before = Bytes(camera);
    EXPECT_THROW(LoadBytes(cut, [&](CArchive& ar) { camera.Read(ar); }), CArchiveException) << size;
    EXPECT_EQ(Bytes(camera), before) << size;
  }
  // The closing marker is read and not checked.
  std::vector<uint8_t> otherEnd = stored;
  otherEnd.back() = 0;
  CCamera camera;
  LoadBytes(otherEnd, [&](CArchive& ar) { camera.Read(ar); });
  // Writing puts the usual end marker back, so the result equals the untouched record and not the
  // altered one.
  EXPECT_EQ(Bytes(camera), stored);
}

}  // namespace
