#include <gtest/gtest.h>

#include <memory>

#include "player/core/mesh/KvvTextureMapping.h"
#include "player/core/render/SceneRenderer.h"
#include "player/core/render/tests/RenderFixture.h"
#include "player/core/render/tests/SceneBuilder.h"

namespace {

using render_test::AddChecker;
using render_test::AddQuad;
using render_test::AddRoom;

// A lit box whose six faces are quads of their own four corners and normal,
// as a part's faces are read.
kvv::CMeshElm& AddFacetedBox(kvv::CKvvScene& scene, const CVector3F& lo, const CVector3F& hi, kvv::Rgb rgb) {
  auto mesh = std::make_unique<kvv::CMeshElm>();
  const auto corner = [&](int i) {
    return CVector3F((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
  };
  const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto& f : faces) {
    const CVector3F n = (corner(f[1]) - corner(f[0])).Cross(corner(f[3]) - corner(f[0])).Unit();
    for (int k = 0; k < 4; ++k) {
      mesh->indices.push_back(static_cast<int32_t>(mesh->positions.size()));
      mesh->positions.push_back(corner(f[k]));
      mesh->normals.push_back(n);
    }
    mesh->faceSizes.push_back(4);
  }
  mesh->color = {rgb[0], rgb[1], rgb[2], 255};
  mesh->lit = true;
  scene.meshes.push_back(std::move(mesh));
  return *scene.meshes.back();
}

using SurfaceDrawingTest = RenderFixture;

// The reader maps the coordinates from each mesh's frame when it binds the
// texture table; the drawing lays the pictures by them: a floor of 500 mm
// tiles mapped in its plane, a box mapped on each face by its facing axis.
TEST_F(SurfaceDrawingTest, TexturesLieAsTheirMappingFramesLayThem) {
  AddRoom(scene, {90, 90, 90}, {200, 200, 200});
  kvv::CTexture& checker = AddChecker(scene, 64, 32, {200, 30, 30}, {240, 240, 240});
  checker.tiled = true;
  checker.sizeWidth = 500.0f;
  checker.sizeHeight = 500.0f;
  auto frame = std::make_shared<const CMatrix3D>();
  kvv::CMeshElm& floor = AddQuad(scene, {{{500, 500, 1}, {2500, 500, 1}, {2500, 2500, 1}, {500, 2500, 1}}},
                                 {255, 255, 255}, 255, 0, false);
  floor.texCoords.clear();
  kvv::CMeshElm& box = AddFacetedBox(scene, {2900, 1000, 0}, {3650, 1750, 750}, {255, 255, 255});
  for (kvv::CMeshElm* m : {&floor, &box}) {
    m->textureIndex = 0;
    m->mappingFrame = frame;
    m->lit = true;
  }
  box.matrixIndex = 0;  // mapped by box
  for (kvv::CMeshElm* m : {&floor, &box}) kvv::MapTexture(*m, checker);
  kvv::CSceneRenderer renderer(scene);
  Look({1500.0, -1500.0, 2600.0}, {2200.0, 1500.0, 300.0});
  Frame(renderer);
  EXPECT_TRUE(Matches("mapped_textures.png"));
  // Tiles of 250 mm alternate across the floor, red and white; the picture's
  // top row lies at the far edge of each 500 mm repeat.
  const auto tile = [&](double x, double y, double z) {
    const CVector3D s = rc->camera.WorldToScreen({x, y, z});
    return At(static_cast<int>(s.x), static_cast<int>(s.y));
  };
  const auto red = tile(625.0, 1375.0, 1.0);
  const auto white = tile(875.0, 1375.0, 1.0);
  EXPECT_GT(red[0], red[1] + 60);
  EXPECT_LT(std::abs(white[0] - white[1]), 30);
  // The box's front face (normal -y) is laid by x and z, its top by x and y.
  const auto front = tile(3275.0 - 125.0, 1000.0, 375.0 - 125.0);
  const auto frontNext = tile(3275.0 + 125.0, 1000.0, 375.0 - 125.0);
  EXPECT_GT(std::abs(front[1] - frontNext[1]), 60);
}

}  // namespace
