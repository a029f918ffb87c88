#include "player/core/walk/world/WalkWorld.h"

#include <gtest/gtest.h>

#include "player/core/KvvScene.h"
#include "player/core/walk/camera/CameraSteps.h"
#include "player/core/walk/pick/PickContext.h"
#include "player/core/walk/tests/WalkRoom.h"
#include "testing/PickCamera.h"

namespace kvv {
namespace {

using walk_test::kSide;

// The box room's quads as panel cells of a scene, and a platform 200 high over
// the far half as flat quads (its top and its riser).
void AddRoom(CKvvScene& scene) {
  CWalkLimits room;
  walk_test::AddBoxRoom(room);
  auto add = [&](const CQuad3D& quad, bool cell) {
    auto mesh = std::make_unique<CMeshElm>();
    for (const CVector3D& c : quad.corners) mesh->positions.emplace_back(c);
    mesh->faceSizes = {4};
    mesh->indices = {0, 1, 2, 3};
    mesh->panelCell = cell;
    mesh->flatQuad = !cell;
    scene.meshes.push_back(std::move(mesh));
  };
  for (const CWalkQuad& q : room.quads) add(q.quad, true);
  add(CQuad3D({0, 2500, 200}, {kSide, 2500, 200}, {kSide, kSide, 200}, {0, kSide, 200}), false);
  add(CQuad3D({0, 2500, 0}, {0, 2500, 200}, {kSide, 2500, 200}, {kSide, 2500, 0}), false);
}

TEST(WalkWorldTest, AWalkAcrossTheRoomClimbsThePlatformAndStopsABodyRadiusBeforeTheWall) {
  CKvvScene scene;
  AddRoom(scene);
  CWalkWorld world(scene, -1.0, CWalkLimits::kBodyRadius);
  CCamera camera = walk_test::WalkingCamera({2000.0, 1000.0, 2000.0});
  pick_test::Aim(camera, camera.m_eye, camera.m_target, camera.m_up, 200);
  world.walls.ApplyHeight(camera);
  ASSERT_NEAR(camera.m_target.z, 1400.0, 1e-6);

  constexpr double kStep = 200.0;
  int accepted = 0;
  for (int i = 0; i < 30; ++i) {
    const CCamera before = camera;
    MoveCamera(camera, -kStep, 0.0, kMoveForward);
    camera.SetMatrix(pick_test::LookAt(camera.m_eye, camera.m_target, camera.m_up));
    uint8_t blocked = 0;
    if (world.MoveCamera(before, camera, blocked)) {
      ++accepted;
    } else {
      camera = before;
    }
  }
  EXPECT_EQ(accepted, 30);
  EXPECT_NEAR(camera.m_target.y, kSide - CWalkLimits::kBodyRadius - 0.001, 1e-6);
  EXPECT_NEAR(camera.m_target.z, 1600.0, 1e-6);
  EXPECT_NEAR(camera.m_eye.z, 1600.0, 1e-6);
}

TEST(WalkWorldTest, ASurfacePickFindsTheWallAhead) {
  CKvvScene scene;
  AddRoom(scene);
  const CWalkWorld world(scene, -1.0, CWalkLimits::kBodyRadius);
  CCamera camera;
  camera.m_perspective = 1;
  camera.m_viewAngle = 60.0;
  pick_test::Aim(camera, {2000.0, 1000.0, 1400.0}, {2000.0, 2000.0, 1400.0}, {0.0, 0.0, 1.0}, 200);
  CPC pc;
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
