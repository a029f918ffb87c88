#include "player/core/walk/pick/ObjectPick.h"

#include <gtest/gtest.h>

#include "player/core/scene/KvvParts.h"
#include "player/core/scene/KvvScene.h"
#include "player/core/scene/PickContext.h"
#include "player/core/tree/KvvObjectTree.h"
#include "player/core/walk/tests/SceneSquare.h"
#include "testing/PickCamera.h"

namespace kvv {
namespace {

using walk_test::Square;

// A table (mesh 0 at 700) whose node holds a vase (mesh 1 at 1000) as its
// child; a chair node of two shape groups (meshes 2 and 3, the second a
// subgroup) beside it. The camera looks down from 3000, 10 units a pixel at z = 0.
class ObjectPickTest : public ::testing::Test {
 protected:
  ObjectPickTest() {
    pick_test::SetUpPerspectiveTopCamera(camera, 200, 3000.0);
    scene.meshes.push_back(Square(0, 0, 700, 400, -1, false));
    scene.meshes.push_back(Square(0, 0, 1000, 100, -1, false));
    scene.meshes.push_back(Square(2000, 0, 400, 300, -1, false));
    scene.meshes.push_back(Square(2000, 0, 800, 100, -1, false));
    scene.meshes[1]->subId = 2;
    CNode table;
    table.meshes = {0};
    CNode vase;
    vase.meshes = {1};
    table.children.push_back(vase);
    CNode chair;
    chair.meshes = {2, 3};
    CMeshGroup seat;
    seat.meshes = {2};
    CMeshGroup back;
    back.meshes = {3};
    seat.children.push_back(back);
    chair.groups.push_back(seat);
    scene.objects.emplace_back();
    scene.objects.back().blocks.emplace_back();
    scene.objects.back().blocks.back().nodes = {table, chair};
  }

  CKvvPC PickAt(int x, int y) const { return walk_test::PickAt(camera, x, y); }

  const CNode& Table() const { return scene.objects[0].blocks[0].nodes[0]; }
  const CNode& Chair() const { return scene.objects[0].blocks[0].nodes[1]; }

  CCamera camera;
  CKvvScene scene;
};

TEST_F(ObjectPickTest, TheNearestNodeIsHitAndAHiddenNodeHidesItsSubtree) {
  CKvvPC pc = PickAt(100, 100);
  ASSERT_TRUE(PickObjects(pc, scene));
  EXPECT_EQ(pc.hitNode, &Table().children[0]);
  EXPECT_EQ(pc.hitMaterial, 2);
  EXPECT_EQ(pc.hitGroup, nullptr);

  CNode& table = scene.objects[0].blocks[0].nodes[0];
  table.children[0].hasReference = true;
  table.children[0].reference.display = CPartsRef::kHidden;
  CKvvPC hidden = PickAt(100, 100);
  ASSERT_TRUE(PickObjects(hidden, scene));
  EXPECT_EQ(hidden.hitNode, &Table());
  EXPECT_EQ(hidden.hitMaterial, 255);

  table.hasReference = true;
  table.reference.display = CPartsRef::kHidden;
  CKvvPC none = PickAt(100, 100);
  EXPECT_FALSE(PickObjects(none, scene));
}

TEST_F(ObjectPickTest, AShapeGroupIsHitWithItsNumberInTheNodesGroupTree) {
  // The chair's back (group 1) lies over its seat (group 0) at the chair's centre.
  const int x = 100 + static_cast<int>(2000.0 / (2.0 * (3000.0 - 800.0) / 200.0));
  CKvvPC pc = PickAt(x, 100);
  ASSERT_TRUE(PickObjects(pc, scene));
  EXPECT_EQ(pc.hitNode, &Chair());
  EXPECT_EQ(pc.hitGroup, &Chair().groups[0].children[0]);
  EXPECT_EQ(pc.hitSurface, pc.hitGroup);
  EXPECT_EQ(pc.hitId, 1);
}

// A hidden group is not hit where it is not drawn: the seat below the
// hidden back is; a hidden seat still lets its back be hit.
TEST_F(ObjectPickTest, AHiddenShapeGroupIsNotHit) {
  // Near the back's edge, where the seat lies below it.
  const CVector3D s = camera.WorldToScreen({1920.0, 0.0, 800.0});
  const int x = static_cast<int>(s.x);
  CKvvPC both = PickAt(x, 100);
  ASSERT_TRUE(PickObjects(both, scene));
  ASSERT_EQ(both.hitGroup, &Chair().groups[0].children[0]);
  CNode& chair = scene.objects[0].blocks[0].nodes[1];
  chair.groups[0].children[0].visible = false;
  CKvvPC seat = PickAt(x, 100);
  ASSERT_TRUE(PickObjects(seat, scene));
  EXPECT_EQ(seat.hitGroup, &Chair().groups[0]);
  EXPECT_EQ(seat.hitId, 0);

  chair.groups[0].children[0].visible = true;
  chair.groups[0].visible = false;
  CKvvPC back = PickAt(x, 100);
  ASSERT_TRUE(PickObjects(back, scene));
  EXPECT_EQ(back.hitGroup, &Chair().groups[0].children[0]);

  // A node without groups shown alone elsewhere hides its meshes from picks too.
  scene.objects[0].blocks[0].nodes[0].children[0].visible = false;
  CKvvPC table = PickAt(100, 100);
  ASSERT_TRUE(PickObjects(table, scene));
  EXPECT_EQ(table.hitNode, &Table());
}

TEST_F(ObjectPickTest, AMovedShapeGroupIsHitWhereItsMoveTookIt) {
  // The chair was placed at 2000 when read; its back's shape group then moves up by 1000 in y.
  CParts part;
  CShapeGroup& back = part.AddChild();
  CNode& chair = scene.objects[0].blocks[0].nodes[1];
  chair.hasReference = true;
  chair.reference.part = &part;
  chair.reference.placement.Translate(2000.0, 0.0, 0.0);
  chair.groups[0].element = &part;
  chair.groups[0].children[0].element = &back;
  RecordRestPlacement(scene);
  back.local.Translate(0.0, 1000.0, 0.0);
  const CVector3D now = camera.WorldToScreen({2000.0, 1000.0, 800.0});
  CKvvPC moved = PickAt(static_cast<int>(now.x), static_cast<int>(now.y));
  ASSERT_TRUE(PickObjects(moved, scene));
  EXPECT_EQ(moved.hitGroup, &Chair().groups[0].children[0]);
  EXPECT_EQ(moved.hitId, 1);
  // Where it was read it is no longer hit.
  const CVector3D was = camera.WorldToScreen({2000.0, 0.0, 800.0});
  CKvvPC old = PickAt(static_cast<int>(was.x), static_cast<int>(was.y));
  PickObjects(old, scene);
  EXPECT_NE(old.hitGroup, &Chair().groups[0].children[0]);
}

}  // namespace
}  // namespace kvv
