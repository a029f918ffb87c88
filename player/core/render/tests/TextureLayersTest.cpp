#include "player/core/render/TextureLayers.h"

#include <gtest/gtest.h>

#include <vector>

#include "player/core/render/SceneRenderer.h"
#include "player/core/render/tests/RenderFixture.h"
#include "player/core/render/tests/SceneBuilder.h"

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

}  // namespace
