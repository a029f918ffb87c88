/*
 * Exercises the floor and wall tests of CWalkLimits in a box room 4000 wide, with a walking camera
 * that looks along +y. Each test fills a collider with quads first, then hands it a camera:
 * ApplyHeight and FollowFloor change that camera's height, while CollideMove takes the camera
 * before and after a step and corrects the latter. The return value, blocked and slid tell a free
 * step, a slide and a refusal apart.
 */
#include "player/core/walk/collide/WalkLimits.h"

#include <gtest/gtest.h>

#include "player/core/scene/Volume.h"
#include "player/core/scene/Zone.h"
#include "player/core/walk/tests/WalkRoom.h"

namespace kvv {
namespace {

using walk_test::AddBoxRoom;
using walk_test::kSide;
using walk_test::WalkingCamera;

constexpr double kEps = 1e-6;
// A stopped target rests a further 0.001 off the wall, beyond the body radius; this gap is far
// above kEps, so the checks can see it.
constexpr double kStop = CWalkLimits::kBodyRadius + 0.001;

// Moves the camera's target (and eye) by `move`, as a walk step does.
CCamera Moved(const CCamera& camera, const CVector3D& move) {
  // Eye and target shift together, which keeps the view direction and the distance between them.
  CCamera moved = camera;
  moved.m_eye += move;
  moved.m_target += move;
  return moved;
}

TEST(WalkLimitsTest, TheEyeIsPutAtTheSelectedHeightAboveTheFloor) {
  CWalkLimits floor;
  AddBoxRoom(floor);
  CCamera camera = WalkingCamera({2000.0, 2000.0, 2000.0});
  floor.ApplyHeight(camera);
  EXPECT_NEAR(camera.m_target.z, CWalkLimits::kHighEye, kEps);
  EXPECT_NEAR(camera.m_eye.z, CWalkLimits::kHighEye, kEps);
  // The clearance is the one found before the camera was moved: 2000 above the floor at 0, not the
  // eye height it now has.
  EXPECT_NEAR(floor.floorClearance, 2000.0, kEps);

  floor.SelectHeight(false);
  floor.ApplyHeight(camera);
  EXPECT_NEAR(camera.m_target.z, CWalkLimits::kLowEye, kEps);

  // A camera that does not walk stays where it is.
  CCamera orbit = WalkingCamera({2000.0, 2000.0, 2000.0});
  orbit.m_fixedDistance = 0;
  floor.ApplyHeight(orbit);
  EXPECT_EQ(orbit.m_target.z, 2000.0);
}

TEST(WalkLimitsTest, WalkingIntoAWallStopsABodyRadiusBeforeIt) {
  CWalkLimits walls;
  walls.allSides = 1;
  AddBoxRoom(walls);
  const CCamera from = WalkingCamera({2000.0, 3000.0, 1400.0});
  CCamera to = Moved(from, {0.0, 1500.0, 0.0});
  // Starting from 1 shows that CollideMove clears the flag itself on an accepted move.
  uint8_t blocked = 1;
  ASSERT_TRUE(walls.CollideMove(from, to, nullptr, blocked));
  EXPECT_EQ(blocked, 0);
  EXPECT_EQ(walls.slid, 1) << "the wall met is reported";
  EXPECT_NEAR(to.m_target.y, kSide - kStop, kEps);
  EXPECT_NEAR(to.m_target.x, 2000.0, kEps);
  EXPECT_NEAR(to.m_eye.y, kSide - kStop - 1000.0, kEps);

  // Obliquely the target slides along the wall.
  to = Moved(from, {500.0, 1500.0, 0.0});
  ASSERT_TRUE(walls.CollideMove(from, to, nullptr, blocked));
  EXPECT_EQ(walls.slid, 1);
  EXPECT_NEAR(to.m_target.y, kSide - kStop, kEps);
  EXPECT_NEAR(to.m_target.x, 2500.0, kEps);

  // Standing at the wall, a further step slides back to where the walker stands.
  const CCamera atWall = to;
  to = Moved(atWall, {0.0, 200.0, 0.0});
  ASSERT_TRUE(walls.CollideMove(atWall, to, nullptr, blocked));
  EXPECT_EQ(walls.slid, 1);
  EXPECT_NEAR(to.m_target.y, kSide - kStop, kEps);

  // A step that ends short of the body radius is free.
  to = Moved(from, {0.0, 500.0, 0.0});
  ASSERT_TRUE(walls.CollideMove(from, to, nullptr, blocked));
  // slid was 1 after the previous call, so 0 here shows that a free move resets it.
  EXPECT_EQ(walls.slid, 0);
  EXPECT_NEAR(to.m_target.y, 3500.0, kEps);
}

TEST(WalkLimitsTest, ACornerBlocksAfterTheSecondSlide) {
  CWalkLimits walls;
  walls.allSides = 1;
  AddBoxRoom(walls);
  const CCamera from = WalkingCamera({3700.0, 3700.0, 1400.0});
  // The step ends at 4300 in both x and y, past both walls at 4000: sliding along one still leaves
  // the target beyond the other.
  CCamera to = Moved(from, {600.0, 600.0, 0.0});
  uint8_t blocked = 0;
  EXPECT_FALSE(walls.CollideMove(from, to, nullptr, blocked));
  EXPECT_EQ(blocked, 1);
}

TEST(WalkLimitsTest, TheFloorIsFollowedOntoALowStepAndAHighOneBlocks) {
  // A step 200 high from y = 2500 on: its riser faces the walker.
  CWalkLimits floor;
  AddBoxRoom(floor);
  floor.AddQuad(CQuad3D({0, 2500, 200}, {kSide, 2500, 200}, {kSide, kSide, 200}, {0, kSide, 200}));
  floor.AddQuad(CQuad3D({0, 2500, 0}, {0, 2500, 200}, {kSide, 2500, 200}, {kSide, 2500, 0}));
  CCamera camera = WalkingCamera({2000.0, 2000.0, 1400.0});
  floor.FollowFloor(camera);
  EXPECT_NEAR(camera.m_target.z, 1400.0, kEps);
  camera = Moved(camera, {0.0, 1000.0, 0.0});
  EXPECT_TRUE(floor.FollowFloor(camera));
  EXPECT_NEAR(camera.m_target.z, 1600.0, kEps);
  EXPECT_NEAR(camera.m_eye.z, 1600.0, kEps);

  // In the wall collider the low step is passed over, a partition above the
  // eye is a wall.
  CWalkLimits walls;
  walls.allSides = 1;
  AddBoxRoom(walls);
  walls.AddQuad(CQuad3D({0, 2500, 0}, {0, 2500, 200}, {kSide, 2500, 200}, {kSide, 2500, 0}));
  uint8_t blocked = 0;
  const CCamera start = WalkingCamera({2000.0, 2000.0, 1400.0});
  CCamera over = Moved(start, {0.0, 1000.0, 0.0});
  ASSERT_TRUE(walls.CollideMove(start, over, nullptr, blocked));
  EXPECT_NEAR(over.m_target.y, 3000.0, kEps);
  // The partition reaches 1500, above the eye at 1400, so the same step that passed the riser at
  // 2500 now ends short of 2700.
  walls.AddQuad(CQuad3D({0, 2700, 0}, {0, 2700, 1500}, {kSide, 2700, 1500}, {kSide, 2700, 0}));
  CCamera to = Moved(start, {0.0, 1000.0, 0.0});
  ASSERT_TRUE(walls.CollideMove(start, to, nullptr, blocked));
  EXPECT_NEAR(to.m_target.y, 2700.0 - kStop, kEps);
}

TEST(WalkLimitsTest, AFadedZoneCanBeWalkedThrough) {
  CVolume volume;
  CZone zone;
  zone.volume = &volume;
  CWalkLimits walls;
  walls.allSides = 1;
  AddBoxRoom(walls);
  walls.AddQuad(CQuad3D({0, 3000, 0}, {kSide, 3000, 0}, {kSide, 3000, 2500}, {0, 3000, 2500}), &zone);
  const CCamera from = WalkingCamera({2000.0, 2000.0, 1400.0});
  uint8_t blocked = 0;
  CCamera to = Moved(from, {0.0, 1500.0, 0.0});
  ASSERT_TRUE(walls.CollideMove(from, to, nullptr, blocked));
  EXPECT_NEAR(to.m_target.y, 3000.0 - kStop, kEps);

  // The quad is not added again: the collider consults the zone during the move, so the zone must
  // outlive its use by walls.
  zone.active = 1;
  to = Moved(from, {0.0, 1500.0, 0.0});
  ASSERT_TRUE(walls.CollideMove(from, to, nullptr, blocked));
  EXPECT_NEAR(to.m_target.y, 3500.0, kEps);
}

}  // namespace
}  // namespace kvv
