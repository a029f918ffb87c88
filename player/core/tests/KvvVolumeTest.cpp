/*
 * Checks how a volume sorts the quads and meshes it is given, according to its kind, its panel and
 * its identifier. Quads go in first; for a facing rectangle, Finish then derives the first quad
 * and PlaceOnWall lays its image on a wall, so these calls must come in that order. Wall and floor
 * volumes filter quads by direction, and pick volumes either grow a box or mark the meshes.
 */
#include "player/core/mesh/KvvVolume.h"

#include <gtest/gtest.h>

#include "player/core/mesh/KvvPanel.h"

namespace kvv_volume_test {

using namespace kvv;

CKvvQuad Quad(std::array<CVector3F, 4> corners) {
  CKvvQuad quad;
  quad.Set(corners);
  return quad;
}

// A horizontal panel at height z; facing is 1 for a normal pointing up and -1 for one pointing
// down.
std::shared_ptr<CPanel> Panel(double z, double facing) {
  auto panel = std::make_shared<CPanel>();
  panel->SetFrame(CVector3D(0, 0, z), CVector3D(0, 0, facing));
  return panel;
}

TEST(KvvVolumeTest, ARectangleOnItsPanelIsLaidOnTheFacingWallBehindIt) {
  const auto floor = Panel(0, 1);
  CVolume volume(floor, CVolume::kFacing, 7);
  CMeshElm mesh;
  volume.AddQuad(
      mesh, Quad({CVector3F(100, 100, 0), CVector3F(300, 100, 0), CVector3F(300, 200, 0), CVector3F(100, 200, 0)}));
  EXPECT_EQ(mesh.identifier, 7);
  EXPECT_TRUE(volume.hasGeometry);
  volume.Finish();
  ASSERT_FALSE(volume.quad1.empty);
  // The centre is that of the corners: (100 + 300) / 2 = 200 and (100 + 200) / 2 = 150.
  EXPECT_NEAR(volume.quad1.centre.x, 200.0f, 1e-3f);
  EXPECT_NEAR(volume.quad1.centre.y, 150.0f, 1e-3f);
  EXPECT_NEAR(volume.quad1.normal.z, 1.0f, 1e-6f);
  // A ceiling in front of the rectangle does not take it; the wall behind does, turned round.
  const std::vector<std::shared_ptr<CPanel>> panels = {Panel(500, -1), Panel(-500, -1), Panel(-900, -1)};
  volume.PlaceOnWall(panels);
  ASSERT_FALSE(volume.quad2.empty);
  // Both lower panels lie behind the rectangle and face it; the one at -500 is nearer than the one
  // at -900 and takes the image.
  EXPECT_NEAR(volume.quad2.centre.z, -500.0f, 1e-3f);
  EXPECT_NEAR(volume.quad2.normal.z, -1.0f, 1e-6f);
  EXPECT_NEAR(volume.quad2.corners[0].x, volume.quad1.corners[1].x, 1e-3f);
  CVolume alone(floor, CVolume::kFacing, 7);
  alone.AddQuad(mesh, Quad({CVector3F(0, 0, 0), CVector3F(1, 0, 0), CVector3F(1, 1, 0), CVector3F(0, 1, 0)}));
  alone.Finish();
  alone.PlaceOnWall({});
  // Corners are swapped in pairs, 1 with 2 and 3 with 4, which reverses the winding and so turns
  // the rectangle round without moving it.
  EXPECT_EQ(alone.quad2.corners[0], alone.quad1.corners[1]) << "no wall: the same rectangle facing back";
  EXPECT_EQ(alone.quad2.corners[2], alone.quad1.corners[3]);
}

TEST(KvvVolumeTest, WallsAndFloorsAreCollectedAndPickBoxesNeedAValidIdentifier) {
  const auto floor = Panel(0, 1);
  const CKvvQuad wall = Quad({CVector3F(0, 0, 0), CVector3F(100, 0, 0), CVector3F(100, 0, 100), CVector3F(0, 0, 100)});
  const CKvvQuad up = Quad({CVector3F(0, 0, 0), CVector3F(100, 0, 0), CVector3F(100, 100, 0), CVector3F(0, 100, 0)});
  CMeshElm mesh;
  // Walls are the vertical quads that face across their panel, here a wall facing -y.
  auto side = std::make_shared<CPanel>();
  side->SetFrame(CVector3D(0, 0, 0), CVector3D(0, -1, 0));
  // The wall's corners run along x and then up z, so its normal is -y like the panel's and it is
  // kept; the level quad is dropped.
  CVolume walls(side, CVolume::kWalls, -1);
  walls.AddQuad(mesh, wall);
  walls.AddQuad(mesh, up);
  EXPECT_EQ(walls.quads.size(), 1u);
  CVolume across(floor, CVolume::kWalls, -1);
  across.AddQuad(mesh, wall);
  EXPECT_TRUE(across.quads.empty()) << "standing across a floor panel";
  CVolume floors(floor, CVolume::kFloors, -1);
  floors.AddQuad(mesh, wall);
  floors.AddQuad(mesh, up);
  ASSERT_EQ(floors.quads.size(), 1u);
  EXPECT_NEAR(floors.quads[0].normal.z, 1.0f, 1e-6f);
  CVolume picked(floor, 0, 3);
  picked.AddQuad(mesh, up);
  EXPECT_FLOAT_EQ(picked.box.max.y, 100.0f);
  CVolume ownQuads(floor, 0, 3 | 0x40000000);
  ownQuads.AddQuad(mesh, up);
  // The box was never grown, so it is still inverted, with its minimum above its maximum. Code
  // that uses a box has to expect this empty state.
  EXPECT_GT(ownQuads.box.min.x, ownQuads.box.max.x) << "bit 30: the quads are picked themselves";
  CMeshElm other;
  ownQuads.AddMesh(other);
  EXPECT_EQ(other.identifier, 3 | 0x40000000);
  // The mesh still carries the identifier from the call before, so the -1 shows that AddMesh
  // clears an old identifier and does not just leave it alone.
  picked.AddMesh(other);
  EXPECT_EQ(other.identifier, -1);
  // Three of the corners lie in the plane z = 0 and the third is lifted to z = 1, so the four
  // share no plane.
  EXPECT_FALSE(IsFlatQuad({CVector3F(0, 0, 0), CVector3F(1, 0, 0), CVector3F(1, 1, 1), CVector3F(0, 1, 0)}));
  EXPECT_TRUE(IsFlatQuad(up.corners));
}

}  // namespace kvv_volume_test
