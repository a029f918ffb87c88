#include "player/core/render/TextureLayers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "player/core/render/SceneRenderer.h"
#include "player/core/render/tests/RenderFixture.h"
#include "player/core/render/tests/SceneBuilder.h"
#include "player/core/tree/KvvObjectTree.h"

namespace {

kvv::CTexture Picture(bool alpha, kvv::Rgb rgb = {255, 255, 255}) {
  kvv::CTexture t;
  t.alpha = alpha;
  t.width = 2;
  t.height = 2;
  for (int i = 0; i < 4; ++i) t.rgba.insert(t.rgba.end(), {rgb[0], rgb[1], rgb[2], 255});
  return t;
}

kvv::CMultiTxt Layer(kvv::CTexture* t, std::vector<CTexCoord> coords = {}) {
  kvv::CMultiTxt layer;
  layer.texture = t;
  layer.coords = std::move(coords);
  return layer;
}

TEST(TextureLayersTest, TheTopmostOpaqueLayerStartsTheDrawingAndHidesTheBase) {
  kvv::CTexture opaque = Picture(false);
  kvv::CTexture cutOut = Picture(true);
  struct Case {
    std::vector<kvv::CTexture*> textures;  // bottom first
    bool topProjectionAlive;
    bool hasLayers;
    bool offset;
    size_t current;
  };
  const std::vector<Case> cases = {
      {{&opaque, &cutOut}, true, true, false, 0},
      {{&cutOut, &cutOut}, true, true, true, 0},
      {{&cutOut, &opaque}, false, false, true, 0},
      {{&cutOut, &opaque}, true, true, false, 1},
  };
  for (const Case& c : cases) {
    kvv::CMultiTxtAry list;
    for (kvv::CTexture* t : c.textures) list.layers.push_back(Layer(t));
    list.layers.back().projectionAlive = c.topProjectionAlive;
    list.SetCurrent();
    EXPECT_EQ(list.hasLayers, c.hasLayers);
    EXPECT_EQ(list.offset, c.offset);
    EXPECT_EQ(list.current, c.current);
  }
}

TEST(TextureLayersTest, AClampedCutOutCoversOnlyTheFacesItReaches) {
  // Three quads side by side; the picture lies on the first, beyond the second
  // and inside the third, which is larger than the picture.
  kvv::CMeshElm mesh;
  for (int q = 0; q < 3; ++q) {
    for (int k = 0; k < 4; ++k) mesh.indices.push_back(q * 4 + k);
    mesh.faceSizes.push_back(4);
  }
  mesh.positions.resize(12);
  kvv::CTexture cutOut = Picture(true);
  cutOut.repeat = false;
  kvv::CMultiTxt layer = Layer(&cutOut);
  layer.coords = {{0.1f, 0.1f},   {0.9f, 0.1f},  {0.9f, 0.9f}, {0.1f, 0.9f},    // inside
                  {1.5f, 0.0f},   {2.5f, 0.0f},  {2.5f, 1.0f}, {1.5f, 1.0f},    // beyond u = 1
                  {-1.0f, -1.0f}, {2.0f, -1.0f}, {2.0f, 2.0f}, {-1.0f, 2.0f}};  // around it
  layer.UpdateCoverage(mesh);
  EXPECT_EQ(layer.coverage, (std::vector<uint8_t>{1, 0, 1}));
  // A repeating picture covers every face.
  cutOut.repeat = true;
  layer.UpdateCoverage(mesh);
  EXPECT_TRUE(layer.coverage.empty());
}

using TextureLayerDrawTest = RenderFixture;

TEST_F(TextureLayerDrawTest, AnOpaqueLayerReplacesTheBaseAndACutOutLiesOverIt) {
  kvv::CMeshElm& wall = render_test::AddQuad(scene, {{{-500, 0, 500}, {500, 0, 500}, {500, 0, 1500}, {-500, 0, 1500}}},
                                             {200, 30, 30}, 255, 0, false);
  // Light-grey vertex colours carry the light, which the layers take too.
  wall.shadedColors.assign(4, {200, 200, 200});
  kvv::CSceneRenderer renderer(scene);
  Look({0.0, -3000.0, 1000.0}, {0.0, 0.0, 1000.0});
  kvv::CTexture green = Picture(false, {30, 200, 30});
  // Left half see-through, right half blue.
  kvv::CTexture half = Picture(true, {30, 30, 200});
  half.rgba[3] = 0;
  half.rgba[11] = 0;
  auto& layers = renderer.surfaces[0]->layers = std::make_unique<kvv::CMultiTxtAry>();
  layers->layers.push_back(Layer(&green, wall.texCoords));
  layers->SetCurrent();
  Frame(renderer);
  const auto centre = At(kWidth / 2, kHeight / 2);
  EXPECT_GT(centre[1], 140);
  EXPECT_LT(centre[0], 60);

  layers->layers[0].texture = &half;
  layers->SetCurrent();
  Frame(renderer);
  const CVector3D left = rc->camera.WorldToScreen({-300.0, 0.0, 1000.0});
  const CVector3D right = rc->camera.WorldToScreen({300.0, 0.0, 1000.0});
  EXPECT_GT(At(static_cast<int>(left.x), static_cast<int>(left.y))[0], 150);  // the grey base
  const auto blue = At(static_cast<int>(right.x), static_cast<int>(right.y));
  EXPECT_GT(blue[2], 140);
  EXPECT_LT(blue[0], 60);
}

// A planar projection laying a picture of width x height centred on the wall
// at y = 0 (x across, z up), seen from -y.
KvvProjectionRecord WallPlane(int16_t texture, float width, float height) {
  KvvProjectionRecord plane;
  plane.kind = 1;
  plane.textureIndex = texture;
  plane.params = {width, height, 1.0f, 1.0f, 1e10f};
  plane.placement.SetAxes({1.0, 0.0, 0.0}, {0.0, 0.0, 1.0}, {0.0, -1.0, 0.0});
  plane.placement.SetOrigin({0.0, 0.0, 1000.0});
  return plane;
}

// A wall with two layers of the scene's projections: a checker tiled every
// 250 under a clamped picture whose left half is see-through. The reader's
// texture stage lays them; the renderer draws them over the wall.
TEST_F(TextureLayerDrawTest, TheLayersAMeshReadsAreDrawnFromTheBottomOneUp) {
  kvv::CMeshElm& wall = render_test::AddQuad(scene, {{{-500, 0, 500}, {500, 0, 500}, {500, 0, 1500}, {-500, 0, 1500}}},
                                             {200, 30, 30}, 255, 0, false);
  wall.shadedColors.assign(4, {200, 200, 200});
  wall.layerColors.assign(4, {255, 255, 255});
  render_test::AddChecker(scene, 8, 4, {240, 240, 40}, {40, 40, 40});
  kvv::CTexture& half = render_test::AddChecker(scene, 2, 1, {30, 30, 200}, {30, 30, 200});
  half.alpha = true;
  half.repeat = false;
  half.rgba[3] = 0;
  half.rgba[11] = 0;
  scene.projectionTables = {{WallPlane(0, 250.0f, 250.0f), WallPlane(1, 1000.0f, 1000.0f)}};
  wall.projectionTable = 0;
  wall.layers = {0, 1};
  kvv::UpdateTextureState(scene);
  kvv::CSceneRenderer renderer(scene);
  ASSERT_NE(renderer.surfaces[0]->layers, nullptr);
  EXPECT_FALSE(renderer.surfaces[0]->layers->offset) << "the opaque checker covers the wall";
  Look({0.0, -3000.0, 1000.0}, {0.0, 0.0, 1000.0});
  Frame(renderer);
  EXPECT_TRUE(Matches("texture_layers.png"));
  // The right half is the picture's blue; the left shows the checker through it, never the wall's red.
  const CVector3D right = rc->camera.WorldToScreen({250.0, 0.0, 1000.0});
  const auto blue = At(static_cast<int>(right.x), static_cast<int>(right.y));
  EXPECT_GT(blue[2], 150);
  EXPECT_LT(blue[0], 60);
  int yellow = 0;
  int dark = 0;
  for (double x = -450.0; x < -50.0; x += 20.0) {
    const CVector3D s = rc->camera.WorldToScreen({x, 0.0, 1000.0});
    const auto p = At(static_cast<int>(s.x), static_cast<int>(s.y));
    EXPECT_LT(std::abs(p[0] - p[1]), 30) << x;
    yellow += p[0] > 180 ? 1 : 0;
    dark += p[0] < 80 ? 1 : 0;
  }
  EXPECT_GT(yellow, 3);
  EXPECT_GT(dark, 3);
}

}  // namespace
