#include "player/core/scene/Volume.h"

#include <gtest/gtest.h>

#include "player/core/scene/KvvScene.h"
#include "player/core/scene/PickContext.h"
#include "player/core/scene/Zone.h"
#include "player/core/walk/collide/WalkLimits.h"
#include "player/core/walk/tests/SceneSquare.h"

namespace kvv {
namespace {

constexpr double kEps = 1e-6;

std::unique_ptr<CMeshElm> Quad(const CVector3D& a, const CVector3D& b, const CVector3D& c, const CVector3D& d) {
  auto mesh = std::make_unique<CMeshElm>();
  for (const CVector3D& p : {a, b, c, d}) mesh->positions.emplace_back(p);
  mesh->faceSizes = {4};
  mesh->indices = {0, 1, 2, 3};
  mesh->flatQuad = true;
  return mesh;
}

// A panel frame at the origin on the wall y = 0: x along the wall, y up, z
// out of the room (-y).
CMatrix3D WallFrame(double y) {
  CMatrix3D frame;
  frame.SetAxes({1, 0, 0}, {0, 0, 1}, {0, y > 0.0 ? 1.0 : -1.0, 0});
  frame.SetOrigin({0, y, 0});
  return frame;
}

TEST(VolumeTest, CollisionVolumesKeepTheirUprightOrUpwardQuads) {
  CZoneList zones;
  auto wall = Quad({0, 0, 0}, {1000, 0, 0}, {1000, 0, 2500}, {0, 0, 2500});   // upright
  auto floor = Quad({0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {0, 1000, 0});  // up
  auto ramp = Quad({0, 0, 0}, {1000, 0, 0}, {1000, 1000, 500}, {0, 1000, 500});
  CVolume walls;
  walls.Init(nullptr, CVolume::kWalls, -1);
  CVolume floors;
  floors.Init(nullptr, CVolume::kFloors, -1);
  for (auto* mesh : {wall.get(), floor.get(), ramp.get()}) {
    walls.AddQuad(*mesh, zones);
    floors.AddQuad(*mesh, zones);
  }
  ASSERT_EQ(walls.quads.size(), 1u);
  EXPECT_NEAR(walls.quads[0].normal.y, -1.0, kEps);
  ASSERT_EQ(floors.quads.size(), 1u);
  EXPECT_NEAR(floors.quads[0].normal.z, 1.0, kEps);
  EXPECT_EQ(walls.hasGeometry, 1);
  // On a panel, an upright quad across the panel's plane (its normal along
  // the panel) is not a collision wall; one parallel to the panel is.
  const CMatrix3D frame = WallFrame(0.0);
  auto across = Quad({0, 0, 0}, {0, 1000, 0}, {0, 1000, 2500}, {0, 0, 2500});
  CVolume onPanel;
  onPanel.Init(&frame, CVolume::kWalls, -1);
  onPanel.AddQuad(*across, zones);
  onPanel.AddQuad(*wall, zones);
  ASSERT_EQ(onPanel.quads.size(), 1u);
  EXPECT_NEAR(onPanel.quads[0].normal.y, -1.0, kEps);
}

TEST(VolumeTest, AFadeZoneFacesTheOppositeWallAndLinksItsSurfaces) {
  // A door-sized rectangle on the wall y = 0 and the facing wall y = 4000,
  // both frames with z out of the room.
  const CMatrix3D near = WallFrame(0.0);
  const CMatrix3D far = WallFrame(4000.0);
  CZoneList zones;
  auto door = Quad({1000, -10, 0}, {2000, -10, 0}, {2000, -10, 2000}, {1000, -10, 2000});
  auto knob = walk_test::Square(1800, -20, 1000, 20, -1, false);
  CVolumeList volumes;
  CVolume& zone = volumes.Current();
  zone.Init(&near, CVolume::kFadeZone, 12);
  zone.AddQuad(*door, zones);
  zone.AddMesh(*knob, zones);
  zone.Finish();
  volumes.Advance();
  ASSERT_EQ(zones.zones.size(), 1u);
  EXPECT_EQ(door->zone, zones.zones[0].get());
  EXPECT_EQ(knob->zone, door->zone);
  EXPECT_EQ(door->pickId, 12);
  EXPECT_EQ(knob->pickId, -1);  // a mesh of a numbered volume is not numbered itself

  // The rectangle at panel z = 0, its normal the panel's.
  ASSERT_TRUE(zone.hasQuad1);
  EXPECT_NEAR(zone.quad1.corners[0].x, 1000.0, kEps);
  EXPECT_NEAR(zone.quad1.corners[2].z, 2000.0, kEps);
  EXPECT_NEAR(zone.quad1.corners[0].y, 0.0, kEps);
  EXPECT_NEAR(zone.quad1.normal.y, -1.0, kEps);

  const CMatrix3D panels[] = {near, far};
  volumes.PlaceOnWalls(panels);
  ASSERT_TRUE(zone.hasQuad2);
  EXPECT_NEAR(zone.quad2.corners[0].y, 4000.0, kEps);
  EXPECT_NEAR(zone.quad2.corners[0].x, 2000.0, kEps);  // corners 2, 1, 4, 3
  EXPECT_NEAR(zone.quad2.normal.y, 1.0, kEps);

  // Without a facing wall the image is the rectangle itself, reversed.
  const CMatrix3D alone[] = {near};
  volumes.PlaceOnWalls(alone);
  EXPECT_NEAR(zone.quad2.corners[0].y, 0.0, kEps);
  EXPECT_NEAR(zone.quad2.normal.y, 1.0, kEps);

  // The wall collider takes both quads with the zone's link.
  CWalkLimits walls;
  CKvvScene none;
  walls.CollectQuads(none.meshes, volumes.volumes, 1);
  ASSERT_EQ(walls.quads.size(), 2u);
  EXPECT_EQ(walls.quads[0].zone, zones.zones[0].get());
}

TEST(VolumeTest, PickBoxesNeedAValidIdentifierAndOnlyAPanelBehindTakesTheImage) {
  CZoneList zones;
  auto up = Quad({0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0});
  auto other = Quad({0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100});
  CVolume picked;
  picked.Init(nullptr, CVolume::kPickBox, 3);
  picked.AddQuad(*up, zones);
  EXPECT_EQ(up->pickId, 3);
  EXPECT_FLOAT_EQ(picked.box.max.y, 100.0f);
  picked.AddMesh(*other, zones);
  EXPECT_EQ(other->pickId, -1) << "the box is picked, not its meshes";
  CVolume ownQuads;
  ownQuads.Init(nullptr, CVolume::kPickBox, 3 | CKvvPC::kOwnQuadBit);
  ownQuads.AddQuad(*up, zones);
  EXPECT_GT(ownQuads.box.min.x, ownQuads.box.max.x) << "the own-quad bit: the quads are picked themselves";
  ownQuads.AddMesh(*other, zones);
  EXPECT_EQ(other->pickId, 3 | CKvvPC::kOwnQuadBit);

  // A rectangle on the floor facing up: a ceiling panel above it (in front)
  // does not take its image; of the two panels below, facing up, the nearer does.
  CMatrix3D floor;
  floor.SetIdentity();
  CVolumeList volumes;
  CVolume& facing = volumes.Current();
  facing.Init(&floor, CVolume::kFacingRectangle, 7);
  auto rug = Quad({100, 100, 0}, {300, 100, 0}, {300, 200, 0}, {100, 200, 0});
  facing.AddQuad(*rug, zones);
  facing.Finish();
  const auto downward = [](double z) {
    CMatrix3D frame;
    frame.SetAxes({1, 0, 0}, {0, -1, 0}, {0, 0, -1});
    frame.SetOrigin({0, 0, z});
    return frame;
  };
  const CMatrix3D panels[] = {downward(500), downward(-500), downward(-900)};
  volumes.PlaceOnWalls(panels);
  ASSERT_TRUE(facing.hasQuad2);
  EXPECT_NEAR(facing.quad2.GetCenter().z, -500.0, kEps);
  EXPECT_NEAR(facing.quad2.normal.z, -1.0, kEps);
  EXPECT_NEAR(facing.quad2.corners[0].x, facing.quad1.corners[1].x, kEps);
}

}  // namespace
}  // namespace kvv
