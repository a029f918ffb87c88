#include "player/core/render/Snapshot.h"

#include <gtest/gtest.h>

#include <vector>

#include "player/core/render/SceneRenderer.h"
#include "player/core/render/tests/RenderFixture.h"
#include "player/core/render/tests/SceneBuilder.h"

namespace {

TEST(SnapshotTest, FlagBytesCarryTheBaseColoursShiftCodes) {
  kvv::CKvvSceneParam param;
  param.levelSwitch = 1;
  kvv::CMaterial m;
  struct Case {
    float channel;
    uint8_t code;
  };
  // Base bytes 97, 49, 25, 13, 7 and 6.
  const std::vector<Case> cases = {{97.5f / 255, 1}, {49.5f / 255, 2}, {25.5f / 255, 3},
                                   {13.5f / 255, 4}, {7.5f / 255, 5},  {6.5f / 255, 0}};
  for (const Case& c : cases) {
    m.color = CColor(c.channel, 1.0f, 0.0f);
    uint8_t out[3];
    kvv::EncodeFlagBytes(&m, nullptr, param, out);
    EXPECT_EQ(out[0], kvv::kFlagCovered | c.code) << c.channel;
    EXPECT_EQ(out[1], 1);
    EXPECT_EQ(out[2], 0);
  }
  // A glowing material is a white base; a texture marks the pixel textured;
  // without the level switch every code is 2.
  m.emission = 1.0f;
  param.levelSwitch = 0;
  uint8_t out[3];
  kvv::EncodeFlagBytes(&m, nullptr, param, out);
  EXPECT_EQ(out[0], kvv::kFlagCovered | kvv::kFlagWhiteBase | 2);
  kvv::CTexture t;
  kvv::EncodeFlagBytes(&m, &t, param, out);
  EXPECT_EQ(out[0], kvv::kFlagCovered | kvv::kFlagTextured | 2);
}

using CompositeFrameTest = RenderFixture;

TEST_F(CompositeFrameTest, SurfacesShowTheirLightThroughTheToneMappingAndTheRestTheBackground) {
  // A linear mapping: a light byte of 64 (x 4) shows the base colour, 32 half of it.
  scene.param.exponent = 1.0f;
  scene.param.white = {1.0f, 1.0f, 1.0f};
  scene.param.gamma = {1.0f, 1.0f, 1.0f};
  // A wall of base colour (200, 100, 40) receiving light 32 in the middle of the view.
  kvv::CMeshElm& wall =
      render_test::AddQuad(scene, {{{-500, 0, 500}, {500, 0, 500}, {500, 0, 1500}, {-500, 0, 1500}}}, {200, 100, 40});
  wall.rawColors.assign(4, {32, 32, 32});
  scene.background = std::make_unique<kvv::CTexture>();
  scene.background->width = 2;
  scene.background->height = 2;
  scene.background->rgba.assign(16, 90);
  rc->SetQuality2(1);
  kvv::CSceneRenderer renderer(scene);
  Look({0.0, -3000.0, 1000.0}, {0.0, 0.0, 1000.0});
  rc->SetBackColor({0.0f, 0.0f, 0.0f});
  ASSERT_GE(rc->BeginDraw(), 0);
  renderer.Render(*rc);
  EXPECT_EQ(rc->frameWord, kvv::kFrameComposite);
  ASSERT_TRUE(rc->hglrc->Finish());
  pixels = rc->hglrc->ReadColorBuffer(orv::GlPixelLayout::rgb);
  const auto centre = At(kWidth / 2, kHeight / 2);
  const uint8_t base[3] = {200, 100, 40};
  for (int c = 0; c < 3; ++c) {
    EXPECT_NEAR(centre[static_cast<size_t>(c)], base[c] / 2, 2) << c;
  }
  EXPECT_NEAR(At(2, 2)[0], 90, 2);
  EXPECT_NEAR(At(kWidth - 3, kHeight - 3)[2], 90, 2);
}

TEST_F(CompositeFrameTest, AMirrorFloorShowsItsReflectionThroughItsOwnPasses) {
  scene.param.exponent = 1.0f;
  scene.param.white = {1.0f, 1.0f, 1.0f};
  scene.param.gamma = {1.0f, 1.0f, 1.0f};
  render_test::AddRoom(scene, {40, 40, 40}, {30, 40, 50}, 160);
  render_test::AddBox(scene, {1800, 1300, 0}, {2400, 1900, 700}, {230, 20, 20});
  kvv::CSceneRenderer renderer(scene);
  Look({2100.0, -600.0, 1600.0}, {2100.0, 1600.0, 0.0});
  rc->SetBackColor({0.0f, 0.0f, 0.0f});
  ASSERT_GE(rc->BeginDraw(), 0);
  renderer.Render(*rc);
  ASSERT_TRUE(rc->hglrc->Finish());
  pixels = rc->hglrc->ReadColorBuffer(orv::GlPixelLayout::rgb);
  EXPECT_TRUE(Matches("composite_mirror.png"));
  const CVector3D below = rc->camera.WorldToScreen({2100.0, 1300.0, -350.0});
  const auto p = At(static_cast<int>(below.x), static_cast<int>(below.y));
  EXPECT_GT(p[0], p[1] + 40);
}

}  // namespace
