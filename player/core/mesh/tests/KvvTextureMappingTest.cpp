/*
 * Runs MapTexture on single quads and compares chosen corners with values worked out by hand. A
 * matrix index of 0 selects box mapping and -1 planar mapping. The frame made by Quad carries a
 * size of its own, which shows whether the face's size or the texture's was used.
 */
#include "player/core/mesh/KvvTextureMapping.h"

#include <gtest/gtest.h>

#include <numbers>

namespace kvv_texture_mapping_test {

using namespace kvv;

// A quad face through the corners, mapped by a frame at the origin whose size elements give the face 2000 x 1000.
CMeshElm Quad(std::initializer_list<CVector3F> corners, int16_t matrixIndex) {
  CMeshElm mesh;
  mesh.positions = corners;
  mesh.faceSizes = {4};
  mesh.indices = {0, 1, 2, 3};
  mesh.matrixIndex = matrixIndex;
  auto frame = std::make_shared<CMatrix3D>();
  // Elements 3 and 7 are where MapTexture reads the width and height.
  frame->m[3] = 2000;
  frame->m[7] = 1000;
  mesh.mappingFrame = frame;
  return mesh;
}

TEST(KvvTextureMappingTest, BoxMappingTakesTheTwoAxesAcrossTheFacesNormalOverTheFaceOrTheLaidSize) {
  kvv::CTexture fitted;
  fitted.tiled = false;
  struct Case {
    const char* what;
    CMeshElm mesh;
    CTexCoord first;
  };
  // Only the first corner is compared. The floor gives (-1000 + 1000) / 2000 = 0, the wall facing
  // y (1000 + 1000) / 2000 = 1, and the wall facing x (0 + 1000) / 2000 = 0.5.
  const Case cases[] = {
      {"a floor maps x and y", Quad({{-1000, -500, 0}, {1000, -500, 0}, {1000, 500, 0}, {-1000, 500, 0}}, 0), {0, 0}},
      {"a wall facing y maps x and z",
       Quad({{1000, 0, 500}, {-1000, 0, 500}, {-1000, 0, -500}, {1000, 0, -500}}, 0),
       {1, 1}},
      {"a wall facing x maps y and z", Quad({{0, 0, 0}, {0, 1000, 0}, {0, 1000, 500}, {0, 0, 500}}, 0), {0.5f, 0.5f}},
  };
  // Taken by value, because MapTexture writes into the mesh and the cases are const.
  for (Case c : cases) {
    MapTexture(c.mesh, fitted);
    ASSERT_EQ(c.mesh.texCoords.size(), 4u) << c.what;
    EXPECT_NEAR(c.mesh.texCoords[0].u, c.first.u, 1e-6) << c.what;
    EXPECT_NEAR(c.mesh.texCoords[0].v, c.first.v, 1e-6) << c.what;
  }
  // A tiled texture lays its own size: 500 x 250 mm.
  kvv::CTexture tiled;
  tiled.tiled = true;
  tiled.sizeWidth = 500;
  tiled.sizeHeight = 250;
  CMeshElm floor = Quad({{-1000, -500, 0}, {1000, -500, 0}, {1000, 500, 0}, {-1000, 500, 0}}, 0);
  MapTexture(floor, tiled);
  // Half of the tiled size is added, not half of the face's: 1250 / 500 and 625 / 250 are both
  // 2.5.
  EXPECT_NEAR(floor.texCoords[2].u, (1000 + 250) / 500.0, 1e-6);
  EXPECT_NEAR(floor.texCoords[2].v, (500 + 125) / 250.0, 1e-6);
}

TEST(KvvTextureMappingTest, PlanarMappingDividesTheFramesXAndYAndTurnsByTheAngle) {
  kvv::CTexture texture;
  texture.tiled = true;
  texture.sizeWidth = 1000;
  texture.sizeHeight = 500;
  // Planar mapping adds no half size, so 1000 / 1000 and 500 / 500 give exactly 1.
  CMeshElm mesh = Quad({{1000, 0, 0}, {0, 500, 0}, {0, 0, 0}, {0, 0, 0}}, -1);
  MapTexture(mesh, texture);
  EXPECT_NEAR(mesh.texCoords[0].u, 1.0, 1e-6);
  EXPECT_NEAR(mesh.texCoords[1].v, 1.0, 1e-6);
  texture.angle = static_cast<float>(std::numbers::pi / 2);
  // The turn comes before the division: (1000, 0) becomes (0, -1000), and -1000 / 500 is -2.
  // Dividing first would give -1.
  MapTexture(mesh, texture);
  EXPECT_NEAR(mesh.texCoords[0].u, 0.0, 1e-6) << "x turned a quarter back lies along -y";
  EXPECT_NEAR(mesh.texCoords[0].v, -2.0, 1e-6);
  CMeshElm unmapped;
  unmapped.positions = {{1, 2, 3}};
  // MapTexture returns before it sizes the coordinate list.
  MapTexture(unmapped, texture);
  EXPECT_TRUE(unmapped.texCoords.empty()) << "no frame, no coordinates";
}

}  // namespace kvv_texture_mapping_test
