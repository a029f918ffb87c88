#include "player/core/walk/world/WalkWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>

#include "player/core/doc/ViewRenderer.h"
#include "player/core/reader/KvvReader.h"
#include "player/core/scene/KvvScene.h"
#include "player/core/scene/PickContext.h"
#include "player/core/walk/camera/CameraSteps.h"
#include "player/core/walk/tests/WalkRoom.h"
#include "testing/PickCamera.h"

namespace kvv {
namespace {

using walk_test::kSide;

// The box room's quads as panel cells of a scene, each also a flat quad as
// the reader marks them, and a platform 200 high over the far half made of
// two more cells (its top and its riser).
void AddRoom(CKvvScene& scene) {
  walk_test::AddBoxRoomCells(scene);
  walk_test::AddCell(scene, CQuad3D({0, 2500, 200}, {kSide, 2500, 200}, {kSide, kSide, 200}, {0, kSide, 200}));
  walk_test::AddCell(scene, CQuad3D({0, 2500, 0}, {0, 2500, 200}, {kSide, 2500, 200}, {kSide, 2500, 0}));
}

TEST(WalkWorldTest, AWalkAcrossTheRoomClimbsThePlatformAndStaysABodyRadiusBeforeTheWallAsItTurns) {
  CKvvScene scene;
  AddRoom(scene);
  CWalkWorld world(scene, -1.0, CWalkLimits::kBodyRadius);
  CCamera camera = walk_test::WalkingCamera({2000.0, 1000.0, 2000.0});
  pick_test::Aim(camera, camera.m_eye, camera.m_target, camera.m_up, 200);
  world.walls.ApplyHeight(camera);
  ASSERT_NEAR(camera.m_target.z, 1400.0, 1e-6);

  constexpr double kStep = 200.0;
  constexpr double kTurn = 30.0;
  const auto step = [&](double forward, double turn) {
    const CCamera before = camera;
    MoveCamera(camera, -forward, turn, kMoveForward);
    camera.SetMatrix(pick_test::LookAt(camera.m_eye, camera.m_target, camera.m_up));
    uint8_t blocked = 0;
    if (world.MoveCamera(before, camera, blocked)) return true;
    camera = before;
    return false;
  };
  int accepted = 0;
  for (int i = 0; i < 30; ++i) accepted += step(kStep, 0.0) ? 1 : 0;
  EXPECT_EQ(accepted, 30);
  const double atTheWall = kSide - CWalkLimits::kBodyRadius - 0.001;
  EXPECT_NEAR(camera.m_target.y, atTheWall, 1e-6);
  EXPECT_NEAR(camera.m_target.z, 1600.0, 1e-6);
  EXPECT_NEAR(camera.m_eye.z, 1600.0, 1e-6);
  // Turning round where it stands, the walker stays in the room.
  for (int i = 0; i < 6; ++i) {
    EXPECT_TRUE(step(0.0, kTurn));
    EXPECT_NEAR(camera.m_target.y, atTheWall, 1e-6) << "turned " << (i + 1) * kTurn << " degrees";
  }
}

// A wall 150 thick across the room's far side (its face at y = 3000) with an
// entrance 800 wide and 2000 high, closed by the outside's panel on the
// wall's far face (y = 3000 + depth), as the program writes an entrance. The
// walker heading for the entrance stops a body radius before the wall's
// face, as before the wall beside it; a deep recess takes the walker in, up
// to a body radius before its back; an open doorway lets it through.
TEST(WalkWorldTest, AWalkerStopsABodyRadiusBeforeAnEntranceAndWalksIntoADeepRecess) {
  constexpr double kFace = 3000.0;
  constexpr double kTop = 2500.0;
  const double r = CWalkLimits::kBodyRadius;
  struct Case {
    const char* name;
    double depth;  // of the closing panel behind the face; 0 for an open doorway
    double stop;   // where the walker's target stops
  };
  const Case cases[] = {
      {"an entrance in a wall 150 thick", 150.0, kFace - r - 0.001},
      {"a recess deeper than a body radius", 600.0, kFace + 600.0 - r - 0.001},
      {"an open doorway", 0.0, kSide - r - 0.001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CKvvScene scene;
    walk_test::AddBoxRoomCells(scene);
    // The wall's face around the opening (x 1600..2400, z 0..2000), facing into the room.
    const auto face = [&](double x0, double x1, double z0, double z1) {
      walk_test::AddCell(scene, CQuad3D({x0, kFace, z0}, {x1, kFace, z0}, {x1, kFace, z1}, {x0, kFace, z1}));
    };
    face(0.0, 1600.0, 0.0, kTop);
    face(2400.0, kSide, 0.0, kTop);
    face(1600.0, 2400.0, 2000.0, kTop);
    if (c.depth > 0.0) {
      const double y = kFace + c.depth;
      walk_test::AddCell(scene, CQuad3D({1600, y, 0}, {2400, y, 0}, {2400, y, 2000}, {1600, y, 2000}));
    }
    CWalkWorld world(scene, -1.0, r);
    CCamera camera = walk_test::WalkingCamera({2000.0, 1000.0, 1400.0});
    for (int i = 0; i < 60; ++i) {
      CCamera next = camera;
      next.m_eye.y += 50.0;
      next.m_target.y += 50.0;
      uint8_t blocked = 0;
      if (!world.MoveCamera(camera, next, blocked)) break;
      camera = next;
    }
    EXPECT_NEAR(camera.m_target.y, c.stop, 1e-3);
  }
}

// A walking viewpoint saved 1500 above the floor looking level, up or down,
// as the viewer opens it: the floor collider stands it on the floor ahead and
// the walls give it the eye height, looking as it looked; its steps then keep
// that height over the floor and climb the platform.
TEST(WalkWorldTest, AViewpointLookingUpOrDownOpensAtEyeHeightAndWalksOntoThePlatform) {
  CKvvScene scene;
  AddRoom(scene);
  CWalkWorld world(scene, -1.0, CWalkLimits::kBodyRadius);
  constexpr double kDistance = 1000.0;  // from the eye to the target
  constexpr double kStep = 200.0;
  const CVector3D up(0.0, 0.0, 1.0);
  const CVector3D saved(2000.0, 1000.0, 1500.0);
  for (const double down : {0.0, -10.0, 30.0, 45.0, 60.0}) {  // degrees below the horizon
    SCOPED_TRACE(testing::Message() << "looking " << down << " degrees down");
    const double a = down * std::numbers::pi / 180.0;
    const CVector3D view(0.0, std::cos(a), -std::sin(a));
    CCamera camera = walk_test::WalkingCamera(saved);
    pick_test::Aim(camera, saved - view * kDistance, saved, up, 200);
    ASSERT_TRUE(world.floors.FollowFloor(camera));
    world.walls.ApplyHeight(camera);
    EXPECT_NEAR(camera.m_target.x, saved.x, 1e-6);
    EXPECT_NEAR(camera.m_target.y, saved.y, 1e-6);
    EXPECT_NEAR(camera.m_target.z, CWalkLimits::kHighEye, 1e-6);
    const CVector3D looking = (camera.m_target - camera.m_eye).GetUnit();
    EXPECT_NEAR(looking.y, view.y, 1e-9);
    EXPECT_NEAR(looking.z, view.z, 1e-9);

    // Eight steps ahead, each 200 along the floor (the level part of a step
    // along the view): onto the platform from y = 2500.
    for (int i = 0; i < 8; ++i) {
      const CCamera before = camera;
      MoveCamera(camera, -kStep / std::cos(a), 0.0, kMoveForward);
      camera.SetMatrix(pick_test::LookAt(camera.m_eye, camera.m_target, camera.m_up));
      uint8_t blocked = 0;
      ASSERT_TRUE(world.MoveCamera(before, camera, blocked)) << "step " << i;
      ASSERT_TRUE(world.floors.FollowFloor(camera)) << "step " << i;
    }
    EXPECT_NEAR(camera.m_target.y, saved.y + 8 * kStep, 1e-6);
    EXPECT_NEAR(camera.m_target.z, CWalkLimits::kHighEye + 200.0, 1e-6) << "on the platform";
  }
}

// Saved outside the room, looking down through its wall at its floor: with
// no floor below, the camera stays where it was saved.
TEST(WalkWorldTest, AViewpointWithNoFloorBelowStaysWhereItWas) {
  CKvvScene scene;
  AddRoom(scene);
  CWalkWorld world(scene, -1.0, CWalkLimits::kBodyRadius);
  const CVector3D target(2000.0, -500.0, 1500.0);
  const CVector3D view(0.0, std::cos(std::numbers::pi / 6.0), -0.5);  // 30 degrees down
  CCamera camera = walk_test::WalkingCamera(target);
  pick_test::Aim(camera, target - view * 1000.0, target, {0.0, 0.0, 1.0}, 200);
  const CCamera saved = camera;
  EXPECT_FALSE(world.floors.FollowFloor(camera));
  EXPECT_EQ(camera.m_target, saved.m_target);
  EXPECT_EQ(camera.m_eye, saved.m_eye);
}

// A U-shaped house whose opening camera is a walking viewpoint saved 1500
// above its floor (at 0) looking 30 degrees down, opened and stepped as the
// viewers do it: it stands 1400 above the floor and walks on at that height.
TEST(WalkWorldTest, AHousesViewpointLookingDownOpensAndWalksAtEyeHeight) {
  std::ifstream in(std::filesystem::path(ORV_TEST_DATA) / "house-looking-down.kvv", std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  CKvvScene scene;
  ASSERT_EQ(ReadKvvScene(bytes, scene).result, KvvLoadResult::kLoaded);
  ASSERT_FALSE(scene.cameras.empty());
  CWalkWorld world(scene, scene.ViewDistance(), WalkSettings::kBodyRadius);
  world.TakeSettings({});
  CCamera camera;
  CViewRenderer::TakeCamera(camera, *scene.cameras.front(), scene.bounds);
  ASSERT_EQ(camera.m_fixedDistance, 1);
  ASSERT_LT(camera.m_target.z, camera.m_eye.z) << "the viewpoint looks down";
  const CVector3D saved = camera.m_target;
  ASSERT_TRUE(world.floors.FollowFloor(camera));
  world.walls.ApplyHeight(camera);
  EXPECT_NEAR(camera.m_target.z, CWalkLimits::kHighEye, 1e-3);
  EXPECT_NEAR(std::hypot(camera.m_target.x - saved.x, camera.m_target.y - saved.y), 0.0, 1e-3);

  int taken = 0;
  for (int i = 0; i < 10; ++i) {
    const CCamera before = camera;
    MoveCamera(camera, -world.navigator.moveStep, 0.0, kMoveForward);
    camera.SetMatrix(pick_test::LookAt(camera.m_eye, camera.m_target, camera.m_up));
    uint8_t blocked = 0;
    if (!world.MoveCamera(before, camera, blocked)) {
      camera = before;
      continue;
    }
    ++taken;
    EXPECT_NEAR(camera.m_target.z, CWalkLimits::kHighEye, 1e-3) << "step " << i;
  }
  EXPECT_GT(taken, 0);
  world.walls.ApplyHeight(camera);
  EXPECT_NEAR(world.walls.floorClearance, CWalkLimits::kHighEye, 1e-3) << "the floor lies below the walker";
}

TEST(WalkWorldTest, TheSettingsGiveTheEyeHeightsAndTheBodyRadiusAutomaticOnesFromTheSceneBounds) {
  CKvvScene scene;
  AddRoom(scene);
  scene.bounds.AddPnt(CVector3F(0.0f, 0.0f, 0.0f));
  scene.bounds.AddPnt(CVector3F(static_cast<float>(kSide), static_cast<float>(kSide), 2500.0f));
  scene.bounds.CalcSize();
  struct Case {
    WalkSettings settings;
    double high, low, radius;
  };
  // Automatic: half and a quarter of the 2500 high room, 1.5 % of its 4000 extent.
  for (const Case& c : {Case{{500, 300, 400}, 500.0, 300.0, 400.0}, Case{{-1, -1, -1}, 1250.0, 625.0, 60.0}}) {
    CWalkWorld world(scene, -1.0, CWalkLimits::kBodyRadius);
    world.TakeSettings(c.settings);
    CCamera camera = walk_test::WalkingCamera({2000.0, 1000.0, 2000.0});
    world.walls.ApplyHeight(camera);
    EXPECT_NEAR(camera.m_target.z, c.high, 1e-6);
    // The height switch toggles between the two heights given.
    world.SelectHeight(scene.ToggleHeight() != 0);
    world.walls.ApplyHeight(camera);
    EXPECT_NEAR(camera.m_target.z, c.low, 1e-6);
    world.SelectHeight(scene.ToggleHeight() != 0);
    // A walk towards the wall ends a body radius before it.
    for (int i = 0; i < 20; ++i) {
      const CCamera before = camera;
      MoveCamera(camera, -200.0, 0.0, kMoveForward);
      camera.SetMatrix(pick_test::LookAt(camera.m_eye, camera.m_target, camera.m_up));
      uint8_t blocked = 0;
      if (!world.MoveCamera(before, camera, blocked)) camera = before;
    }
    EXPECT_NEAR(camera.m_target.y, kSide - c.radius, 0.01);
    EXPECT_NEAR(camera.m_target.z, c.high + 200.0, 1e-6) << "on the platform";
  }
}

TEST(WalkWorldTest, ASurfacePickFindsTheWallAhead) {
  CKvvScene scene;
  AddRoom(scene);
  const CWalkWorld world(scene, -1.0, CWalkLimits::kBodyRadius);
  CCamera camera;
  camera.m_perspective = 1;
  camera.m_viewAngle = 60.0;
  pick_test::Aim(camera, {2000.0, 1000.0, 1400.0}, {2000.0, 2000.0, 1400.0}, {0.0, 0.0, 1.0}, 200);
  CKvvPC pc;
  pc.camera = &camera;
  pc.ResetHit();
  pc.SetPoint(100, 100);
  EXPECT_EQ(world.PickSurface(pc), nullptr);
  EXPECT_EQ(pc.hitSurface, scene.meshes[3].get());  // the wall y = 4000
  EXPECT_NEAR(pc.hitPoint.y, kSide, 1e-6);
  EXPECT_NEAR(pc.hitNormal.y, -1.0, 1e-9);
}

TEST(WalkWorldTest, TheVolumesTheReaderBuiltJoinTheColliders) {
  CKvvScene scene;
  AddRoom(scene);
  CWalkWorld world(scene, -1.0, CWalkLimits::kBodyRadius);
  const size_t roomWalls = world.walls.quads.size();
  walk_test::AddPartitionVolume(scene, 2000.0);
  world.TakeVolumes(scene);
  EXPECT_EQ(world.walls.quads.size(), roomWalls + 1);
  EXPECT_EQ(world.volumes.volumes.size(), 1u);
  EXPECT_TRUE(scene.volumes.volumes.empty());
}

}  // namespace
}  // namespace kvv
