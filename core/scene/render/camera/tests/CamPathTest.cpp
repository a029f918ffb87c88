/*
 * Builds camera paths between two hand-filled cameras and checks the cameras along them. The path
 * is asked for a number of steps and holds one camera more than that, with the start first and the
 * end last. The perspective and the parallel projection run through the same test, since they get
 * their view heights in different ways.
 */
#include "core/scene/render/camera/CamPath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Cameras copy without their viewport's aspect, so the tests fill them in place.
void Fill(CCamera& camera, const CVector3D& eye, double nearClip, double farClip, double halfHeight,
          uint8_t perspective) {
  camera.m_perspective = perspective;
  camera.m_eye = eye;
  camera.m_target = CVector3D(0, 0, 0);
  // The target is the origin, so the eye's length is its distance.
  camera.m_eyeDistance = eye.Length();
  camera.m_near = nearClip;
  camera.m_far = farClip;
  camera.m_halfHeight = halfHeight;
  camera.m_aspect = 2.0;
  camera.m_viewAngle = 90.0;
}

TEST(CamPathTest, StepsEvenlyFromTheStartToTheEnd) {
  for (const uint8_t perspective : {uint8_t{0}, uint8_t{1}}) {
    CCamera start;
    CCamera end;
    Fill(start, {0, -1000, 0}, 10, 5000, 100, perspective);
    Fill(end, {0, -3000, 0}, 30, 9000, 300, perspective);
    std::unique_ptr<CCamPath> path = CCamPath::Build(&start, &end, 4);
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(path->GetSize(), 5);
    EXPECT_TRUE(path->GetAt(0)->m_eye.IsEqual(start.m_eye));
    // Step 2 of 4 is halfway: -1000 + (-3000 + 1000) * 2 / 4 = -2000.
    EXPECT_NEAR(path->GetAt(2)->m_eye.y, -2000.0, 1e-9);
    const CSnapCam& last = *path->GetAt(4);
    EXPECT_TRUE(last.m_eye.IsEqual(end.m_eye, 1e-9));
    EXPECT_NEAR(last.m_near, 30.0, 1e-9);
    EXPECT_NEAR(last.m_far, 9000.0, 1e-9);
    EXPECT_NEAR(last.m_eyeDistance, 3000.0, 1e-9);
    if (perspective != 0) {
      // tan 45° = 1: the near half height is the near distance, the target extent the eye distance.
      EXPECT_NEAR(last.m_halfHeight, 30.0, 1e-9);
      EXPECT_NEAR(last.m_targetExtent, 3000.0, 1e-9);
    } else {
      // A parallel path blends the filled half heights, 100 to 300. The target extent is the half
      // width, 300 * 2 = 600.
      EXPECT_NEAR(last.m_halfHeight, 300.0, 1e-9);
      EXPECT_NEAR(last.m_targetExtent, 600.0, 1e-9);
    }
    EXPECT_NEAR(last.m_halfWidth, last.m_halfHeight * 2.0, 1e-9);
  }
}

TEST(CamPathTest, OneStepGivesTheStartAndTheEnd) {
  CCamera start;
  CCamera end;
  Fill(start, {0, -1000, 0}, 10, 5000, 100, 1);
  Fill(end, {500, -1000, 0}, 10, 5000, 100, 1);
  std::unique_ptr<CCamPath> path = CCamPath::Build(&start, &end, 1);
  ASSERT_NE(path, nullptr);
  ASSERT_EQ(path->GetSize(), 2);
  EXPECT_TRUE(path->GetAt(1)->m_eye.IsEqual(end.m_eye, 1e-9));
  // Zero steps or a missing camera gives no path at all, so a caller must test the pointer.
  EXPECT_EQ(CCamPath::Build(&start, &end, 0), nullptr);
  EXPECT_EQ(CCamPath::Build(nullptr, &end, 3), nullptr);
}

}  // namespace
