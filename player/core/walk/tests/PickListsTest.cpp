#include "player/core/walk/pick/PickLists.h"

#include <gtest/gtest.h>

#include "player/core/scene/KvvParts.h"
#include "player/core/scene/KvvScene.h"
#include "player/core/scene/PickContext.h"
#include "player/core/scene/Volume.h"
#include "player/core/scene/Zone.h"
#include "player/core/tree/KvvObjectTree.h"
#include "player/core/walk/pick/MeshPick.h"
#include "player/core/walk/tests/SceneSquare.h"
#include "testing/PickCamera.h"

namespace kvv {
namespace {

// Perspective from 1000 above the origin, 200 pixels square: 10 units a
// pixel in the plane z = 0, the origin at pixel (100, 100).
constexpr int kSize = 200;
constexpr double kDistance = 1000.0;
constexpr int kCentre = 100;

using walk_test::Square;

class PickListsTest : public ::testing::Test {
 protected:
  PickListsTest() { pick_test::SetUpPerspectiveTopCamera(camera, kSize, kDistance); }

  CKvvPC PickAt(int x, int y) const { return walk_test::PickAt(camera, x, y); }

  bool Pick(CKvvPC& pc) {
    lists.Build(scene);
    return PickLists(pc, lists, &volumes);
  }

  CCamera camera;
  CKvvScene scene;
  CPickLists lists;
  CVolumeList volumes;
  CZoneList zones;
};

TEST_F(PickListsTest, OfTwoQuadsAtOneDistanceTheFrontMostEntryWins) {
  scene.meshes.push_back(Square(0, 0, 0, 500, -1, true));
  scene.meshes.push_back(Square(0, 0, 0, 500, -1, true));
  CKvvPC pc = PickAt(kCentre, kCentre);
  ASSERT_TRUE(Pick(pc));
  EXPECT_EQ(pc.hitSurface, scene.meshes[0].get());
  EXPECT_EQ(pc.hitId, -1);
  EXPECT_NEAR(pc.best, kDistance, 1e-6);
  EXPECT_NEAR(pc.hitPoint.z, 0.0, 1e-9);

  CKvvPC miss = PickAt(kCentre + 60, kCentre);  // 600 off the centre, beyond both
  EXPECT_FALSE(Pick(miss));
}

TEST_F(PickListsTest, ManyEntriesArePickedAcrossTheirRunsWithTheFrontMostWinning) {
  // 150 squares 10 units wide along x (one a pixel), in three runs; a copy of
  // square 140 sits at the front of the list.
  scene.meshes.push_back(Square(-600 + 140 * 10, 0, 0, 4, -1, true));
  for (int i = 0; i < 150; ++i) scene.meshes.push_back(Square(-600 + i * 10, 0, 0, 4, -1, true));
  for (int i : {3, 70, 139}) {
    CKvvPC pc = PickAt(kCentre - 60 + i, kCentre);
    ASSERT_TRUE(Pick(pc)) << i;
    EXPECT_EQ(pc.hitSurface, scene.meshes[static_cast<size_t>(i) + 1].get()) << i;
  }
  CKvvPC front = PickAt(kCentre - 60 + 140, kCentre);
  ASSERT_TRUE(Pick(front));
  EXPECT_EQ(front.hitSurface, scene.meshes[0].get());
}

TEST_F(PickListsTest, ANumberedQuadIsPickedThroughItsVolumesBox) {
  scene.meshes.push_back(Square(0, 0, 0, 1000, -1, true));  // the floor
  scene.meshes.push_back(Square(0, 0, 200, 100, 7, true));  // a numbered top
  scene.meshes.push_back(Square(500, 0, 200, 100, CKvvPC::kOwnQuadBit | 5, true));
  CVolume& volume = volumes.Current();
  volume.Init(nullptr, CVolume::kPickBox, 7);
  volume.AddQuad(*scene.meshes[1], zones);
  volumes.Advance();

  CKvvPC pc = PickAt(kCentre, kCentre);
  ASSERT_TRUE(Pick(pc));
  EXPECT_EQ(pc.hitSurface, &volume);
  EXPECT_EQ(pc.hitId, 7);
  EXPECT_EQ(pc.hitSub, CKvvPC::kNoMaterial);
  EXPECT_NEAR(pc.best, kDistance - 200.0, 1e-6);

  // Without its volume the numbered quad is not picked: the floor is.
  volumes.volumes.clear();
  CKvvPC floor = PickAt(kCentre, kCentre);
  ASSERT_TRUE(Pick(floor));
  EXPECT_EQ(floor.hitSurface, scene.meshes[0].get());

  // The own-quad bit makes a numbered quad pickable by itself.
  CKvvPC own = PickAt(kCentre + 50, kCentre);
  ASSERT_TRUE(Pick(own));
  EXPECT_EQ(own.hitSurface, scene.meshes[2].get());
  EXPECT_EQ(own.hitId, CKvvPC::kOwnQuadBit | 5);
}

TEST_F(PickListsTest, ANumberedMeshNearerThanTheFloorWinsWithItsSubIdentifier) {
  scene.meshes.push_back(Square(0, 0, 0, 1000, -1, true));
  scene.meshes.push_back(Square(0, 0, 300, 100, 9, false));
  scene.meshes.back()->subId = 4;
  scene.meshes.push_back(Square(0, 0, 1500, 500, 11, false));  // behind the eye
  CKvvPC pc = PickAt(kCentre + 5, kCentre - 5);
  ASSERT_TRUE(Pick(pc));
  EXPECT_EQ(pc.hitSurface, scene.meshes[1].get());
  EXPECT_EQ(pc.hitId, 9);
  EXPECT_EQ(pc.hitSub, 4);
  EXPECT_EQ(pc.hitFace, 0);
  EXPECT_NEAR(pc.hitPoint.z, 300.0, 1e-6);

  // Placed by a transform the mesh moves under another pixel.
  CMatrix3D shift;
  shift.Translate(400.0, 0.0, 0.0);
  CKvvPC moved = PickAt(kCentre + 57, kCentre);  // 400 / 7 pixels: 7 units a pixel at z = 300
  EXPECT_EQ(HitTestMesh(*scene.meshes[1], moved, &shift), 1);
  CKvvPC behind = PickAt(kCentre, kCentre);
  EXPECT_EQ(HitTestMesh(*scene.meshes[2], behind, nullptr), 0);
}

// A numbered mesh of a part's shape group over the floor, moved 400 along x
// by its group after the scene was read: picked where the placement put it.
TEST_F(PickListsTest, AMeshOfAMovedGroupIsPickedWhereTheLastPlacementPutIt) {
  scene.meshes.push_back(Square(0, 0, 0, 1000, -1, true));
  scene.meshes.push_back(Square(0, 0, 300, 100, 9, false));
  CParts part;
  CShapeGroup& shape = part.AddChild();
  CNode node;
  node.hasReference = true;
  node.reference.part = &part;
  node.meshes = {1};
  node.groups.emplace_back().element = &part;
  node.groups[0].children.emplace_back().element = &shape;
  node.groups[0].children[0].meshes = {1};
  scene.objects.emplace_back().blocks.emplace_back().nodes.push_back(node);
  RecordRestPlacement(scene);
  shape.local.Translate(400.0, 0.0, 0.0);
  UpdatePlacement(scene);
  CKvvPC moved = PickAt(kCentre + 57, kCentre);  // 400 / 7 pixels: 7 units a pixel at z = 300
  ASSERT_TRUE(Pick(moved));
  EXPECT_EQ(moved.hitId, 9);
  CKvvPC was = PickAt(kCentre + 5, kCentre - 5);
  ASSERT_TRUE(Pick(was));
  EXPECT_EQ(was.hitId, -1) << "the floor where the mesh was read";
}

TEST_F(PickListsTest, BackFacesArePickedOnlyWhenAsked) {
  auto down = Square(0, 0, 0, 500, -1, true);
  std::swap(down->positions[1], down->positions[3]);
  CKvvPC front = PickAt(kCentre, kCentre);
  EXPECT_EQ(HitTestMesh(*down, front, nullptr), 0);
  CKvvPC both = PickAt(kCentre, kCentre);
  both.faceFlags = CKvvPC::kFrontFaces | CKvvPC::kBackFaces;
  EXPECT_EQ(HitTestMesh(*down, both, nullptr), 1);
}

TEST_F(PickListsTest, AZoneQuadBehindAPickedSurfaceIsNotHit) {
  CVolume& volume = volumes.Current();
  volume.hasQuad1 = volume.hasQuad2 = true;
  volume.quad1.Set({-300, -300, 100}, {300, -300, 100}, {300, 300, 100}, {-300, 300, 100});
  volume.quad2 = volume.quad1;
  volume.zone = zones.Add(&volume);
  CKvvPC pc = PickAt(kCentre, kCentre);
  EXPECT_EQ(zones.Pick(pc), &volume.quad2);

  scene.meshes.push_back(Square(0, 0, 200, 500, -1, true));
  CKvvPC covered = PickAt(kCentre, kCentre);
  ASSERT_TRUE(Pick(covered));
  EXPECT_EQ(zones.Pick(covered), nullptr);
}

}  // namespace
}  // namespace kvv
