#include "core/scene/render/handles/Handles.h"

#include <gtest/gtest.h>

#include "core/geometry/primitives/Line.h"
#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/primitives/Triangle.h"
#include "core/geometry/tests/TestNumbers.h"
#include "core/scene/render/camera/Camera.h"
#include "core/scene/render/handles/HandleSize.h"
#include "core/scene/render/pick/PickContext.h"
#include "testing/PickCamera.h"

namespace {

constexpr int kHandlesViewSize = 400;
constexpr double kHandlesCentre = kHandlesViewSize / 2;

void ExpectVector(const CVector3D& actual, const CVector3D& expected) {
  EXPECT_NEAR(actual.x, expected.x, kEps);
  EXPECT_NEAR(actual.y, expected.y, kEps);
  EXPECT_NEAR(actual.z, expected.z, kEps);
}

// Axes X = (0, 2, 0), Y = (-1, 0, 0), Z = (0, 0, 3) at (10, 20, 30).
CMatrix3D TurnedPlacement() {
  CMatrix3D m;
  m.SetAxes({0, 2, 0}, {-1, 0, 0}, {0, 0, 3});
  m.SetOrigin({10, 20, 30});
  return m;
}

TEST(HandlesTest, AxisLinesAndHandlesFollowTheUnnormalisedColumns) {
  const CMatrix3D m = TurnedPlacement();
  const double length = 5.0;
  const CVector3D origin(10, 20, 30);
  struct Case {
    int axis;
    CVector3D column;
    CVector3D next;
  };
  const Case cases[] = {
      {kAxisX, {0, 2, 0}, {-1, 0, 0}},
      {kAxisY, {-1, 0, 0}, {0, 0, 3}},
      {kAxisZ, {0, 0, 3}, {0, 2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.axis);
    const CLine3D line = m.GetAxisLine(c.axis, length);
    const CVector3D end = origin + c.column * (4 * length);
    ExpectVector(line.start, origin);
    ExpectVector(line.end, end);
    const CTriangle3D handle = m.GetAxisHandle(c.axis, length);
    ExpectVector(handle.corners[0], end + c.next * (length / 2));
    ExpectVector(handle.corners[1], end + c.column * length);
    ExpectVector(handle.corners[2], end - c.next * (length / 2));
    ExpectVector(handle.normal, c.next.Cross(c.column).GetUnit());
  }
  for (int axis : {0, 4}) {
    SCOPED_TRACE(axis);
    const CLine3D line = m.GetAxisLine(axis, length);
    ExpectVector(line.start, origin);
    ExpectVector(line.end, {0, 0, 0});
    const CTriangle3D handle = m.GetAxisHandle(axis, length);
    ExpectVector(handle.corners[1], {0, 0, 0});
    ExpectVector(handle.normal, {0, 0, 1});
  }
}

// Seen at an angle so that all three axes show: pointer positions come from
// the projection of points on each line and handle.
TEST(HandlesTest, PickAxesAnswersTheCodeOfTheLineOrHandle) {
  CCamera camera;
  camera.m_perspective = 0;
  camera.m_halfHeight = kHandlesCentre;
  pick_test::Aim(camera, {600, -800, 700}, {}, {0, 0, 1}, kHandlesViewSize);
  CMatrix3D m;
  m.Translate(-30, 10, 0);
  const double length = GetHandleLength(camera);

  struct Case {
    int axis;
    bool onHandle;
    int code;
  };
  const Case cases[] = {
      {kAxisX, false, 0x21}, {kAxisY, false, 0x22}, {kAxisZ, false, 0x23},
      {kAxisX, true, 0x31},  {kAxisY, true, 0x32},  {kAxisZ, true, 0x33},
  };
  CPC pc;
  pc.camera = &camera;
  pc.faceFlags = CPC::kFrontFaces | CPC::kBackFaces;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    CVector3D target;
    if (c.onHandle) {
      // Near the tip, between it and the middle of the handle.
      const CTriangle3D handle = m.GetAxisHandle(c.axis, length);
      const CVector3D middle = (handle.corners[0] + handle.corners[1] + handle.corners[2]) / 3.0;
      target = (middle + handle.corners[1]) * 0.5;
    } else {
      target = m.GetAxisLine(c.axis, length).GetPoint(0.5);
    }
    pc.point = pick_test::Window(camera, target);
    pc.ResetHit();
    pc.hitObject = &camera;
    pc.hitNormal = {};
    EXPECT_EQ(m.PickAxes(&pc), c.code);
    EXPECT_EQ(pc.hit, 1);
    if (c.onHandle) continue;
    ExpectVector(pc.hitNormal, m.GetAxis(2));
    EXPECT_EQ(pc.hitObject, nullptr);
  }

  // At the end of the Y line, where its handle begins, the line wins.
  pc.point = pick_test::Window(camera, m.GetAxisLine(kAxisY, length).end);
  pc.ResetHit();
  EXPECT_EQ(m.PickAxes(&pc), 0x22);

  pc.point = pick_test::Window(camera, {200, 200, 0});
  pc.ResetHit();
  EXPECT_EQ(m.PickAxes(&pc), 0);
  EXPECT_EQ(pc.hit, 0);
}

// Handles keep their size on the screen: the same pixel offsets from the
// placement's origin at the target pick the same handles from near and far.
TEST(HandlesTest, HandlesKeepTheirSizeOnScreenAtAnyDistance) {
  // At 400 pixels the handle length is 10 pixels: the X line runs 40 pixels
  // right of the centre, its handle from 40 to 50 and 10 wide at its base;
  // the Y line runs upwards. The Y and Z handles are seen edge on.
  struct Case {
    double dx, dy;
    int code;
  };
  const Case cases[] = {
      {20, 0, 0x21}, {38, 3, 0x21}, {0, -20, 0x22}, {2, -30, 0x22}, {45, 1, 0x31}, {47, -1, 0x31},
      {55, 0, 0},    {-20, 0, 0},   {0, 20, 0},     {20, 20, 0},    {45, 4, 0},
  };
  for (double distance : {1000.0, 3000.0}) {
    CCamera camera;
    pick_test::SetUpPerspectiveTopCamera(camera, kHandlesViewSize, distance);
    CPC pc;
    pc.camera = &camera;
    pc.faceFlags = CPC::kFrontFaces | CPC::kBackFaces;
    const CMatrix3D m;
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "distance " << distance << " at " << c.dx << ", " << c.dy);
      pc.point.Set(kHandlesCentre + c.dx, kHandlesCentre + c.dy);
      pc.ResetHit();
      EXPECT_EQ(m.PickAxes(&pc), c.code);
    }
  }
}

}  // namespace
