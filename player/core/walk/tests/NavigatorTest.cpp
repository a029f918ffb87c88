#include "player/core/walk/nav/Navigator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace kvv {
namespace {

constexpr double kEps = 1e-6;

TEST(NavigatorTest, StepsFollowTheSceneSizeAndTheSpeedLevels) {
  const CNavigator sized(10000.0);
  EXPECT_FLOAT_EQ(sized.moveStep, 200.0f);
  EXPECT_FLOAT_EQ(sized.heightStep, 500.0f);
  EXPECT_FLOAT_EQ(sized.range, 20000.0f);
  CNavigator fixed(-1.0);
  EXPECT_FLOAT_EQ(fixed.heightStep, 1000.0f);
  struct Case {
    int level;
    float move;
    float rotate;
  };
  for (const Case c : {Case{0, 25.0f, 1.25f}, Case{4, 299.85008f, 18.0f}, Case{6, 1000.0f, 45.0f},
                       Case{7, 2000.0f, 10.0f}, Case{-1, 2000.0f, 10.0f}}) {
    fixed.SetMoveSpeed(c.level);
    fixed.SetRotateSpeed(c.level);
    EXPECT_FLOAT_EQ(fixed.moveStep, c.move) << c.level;
    EXPECT_FLOAT_EQ(fixed.rotateStep, c.rotate) << c.level;
  }
}

TEST(NavigatorTest, AShortPathStillTakesFiveSteps) {
  const CNavigator nav(-1.0);  // move step 200
  const auto path = nav.StraightPath({0, 0, 1400}, {0, 300, 1400});
  ASSERT_EQ(path.size(), 5u);
  EXPECT_NEAR(path.front().y, 60.0, kEps);
  EXPECT_NEAR(path.back().y, 300.0, kEps);
  EXPECT_EQ(nav.StraightPath({0, 0, 0}, {0, 2100, 0}).size(), 10u);
}

TEST(NavigatorTest, AWallSeenObliquelyIsWalkedToHalfAHeightStepInFrontWithATurnAlongIt) {
  // The wall x = 3000 faces -x; the target looks along +y and sees the hit
  // point at 60 degrees off the wall's normal.
  const CNavigator nav(-1.0);  // height step 1000
  CCamera camera;
  camera.m_eye = {0.0, -1000.0, 1400.0};
  camera.m_target = {0.0, 0.0, 1400.0};
  const double away = 3000.0 * std::tan(std::numbers::pi / 3.0);
  const CVector3D hit(3000.0, away, 1400.0);
  double turn = 0.0;
  const auto path = nav.PlanWalk(camera, hit, {-1.0, 0.0, 0.0}, WalkTargetKind::panelCell, turn);
  ASSERT_FALSE(path.empty());
  EXPECT_NEAR(path.back().x, 2500.0, kEps);
  EXPECT_NEAR(path.back().y, away, kEps);
  // Facing along the wall, +y: the view already looks that way.
  EXPECT_NEAR(turn, 0.0, kEps);

  // Seen squarely the target stops short along the line of sight, facing the wall.
  double square = 0.0;
  const auto straight =
      nav.PlanWalk(camera, {3000.0, 0.0, 1400.0}, {-1.0, 0.0, 0.0}, WalkTargetKind::panelCell, square);
  EXPECT_NEAR(straight.back().x, 2000.0, kEps);
  EXPECT_NEAR(square, -std::numbers::pi / 2.0, kEps);
}

TEST(NavigatorTest, AZoneIsWalkedThroughOnACurvedPathAtTheStartHeight) {
  CNavigator nav(-1.0);
  CCamera camera;
  camera.m_eye = {0.0, -1000.0, 1400.0};
  camera.m_target = {0.0, 0.0, 1400.0};
  double turn = 1.0;
  // A zone quad on the wall x = 3000 facing -x, ahead to the right.
  const auto path = nav.PlanWalk(camera, {3000.0, 3000.0, 1000.0}, {-1.0, 0.0, 0.0}, WalkTargetKind::zone, turn);
  ASSERT_GT(path.size(), 5u);
  for (const CVector3D& p : path) EXPECT_EQ(p.z, 1400.0);
  EXPECT_NEAR(path.back().x, 3500.0, kEps);  // half a height step behind the zone
  EXPECT_NEAR(path.back().y, 3000.0, kEps);
  EXPECT_NEAR(turn, -std::numbers::pi / 2.0, kEps);  // facing +x, a right turn
}

}  // namespace
}  // namespace kvv
