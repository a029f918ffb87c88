#include "player/core/render/Snapshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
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
  // A glowing material is a white base, under its texture too; a texture marks
  // the pixel textured; without the level switch every code is 2.
  m.emission = 1.0f;
  param.levelSwitch = 0;
  uint8_t out[3];
  kvv::EncodeFlagBytes(&m, nullptr, param, out);
  EXPECT_EQ(out[0], kvv::kFlagCovered | kvv::kFlagWhiteBase | 2);
  kvv::CTexture t;
  kvv::EncodeFlagBytes(&m, &t, param, out);
  EXPECT_EQ(out[0], kvv::kFlagCovered | kvv::kFlagWhiteBase | kvv::kFlagTextured | 2);
  // An ordinary texture on a plain material is no white base; an environment texture is.
  m.emission = 0.0f;
  kvv::EncodeFlagBytes(&m, &t, param, out);
  EXPECT_EQ(out[0], kvv::kFlagCovered | kvv::kFlagTextured | 2);
  t.sphereMap = true;
  kvv::EncodeFlagBytes(&m, &t, param, out);
  EXPECT_EQ(out[0], kvv::kFlagCovered | kvv::kFlagWhiteBase | kvv::kFlagTextured | 2);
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

// The composite frame maps the light of each pixel where the still frame
// blends colours mapped at the corners: where the mapping is linear the two
// pictures agree, and light past the white point, which the still frame
// shows white at every corner, stays white, never wrapping to a dark value
// once shifted to its scale.
TEST_F(CompositeFrameTest, EachRegionShowsTheStillFramesLightWithinWhiteAndWhitePastIt) {
  struct Case {
    const char* name;
    uint8_t levelSwitch;
    kvv::Rgb base;
    uint8_t lowLight, highLight;  // light bytes of the left and right corners
  };
  const std::vector<Case> cases = {
      {"within white", 0, {200, 160, 120}, 16, 48},
      {"past white", 0, {255, 255, 255}, 80, 240},
      // With the level switch the darker channels' light is scaled by 16, 8 and 4.
      {"dark base, scaled light", 1, {20, 40, 90}, 60, 170},
  };
  constexpr float kHalf = 1200.0f;
  constexpr float kCentreZ = 1000.0f;
  constexpr int kBlock = 8;
  constexpr int kMargin = 3;
  constexpr double kTolerance = 3.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kvv::CKvvScene lit;
    lit.ready = 1;
    lit.param.exponent = 1.0f;
    lit.param.levelSwitch = c.levelSwitch;
    lit.param.PrepareToneMap();
    lit.param.SetLevels(c.base.data());
    kvv::CMeshElm& wall = render_test::AddQuad(lit,
                                               {{{-kHalf, 0, kCentreZ - kHalf},
                                                 {kHalf, 0, kCentreZ - kHalf},
                                                 {kHalf, 0, kCentreZ + kHalf},
                                                 {-kHalf, 0, kCentreZ + kHalf}}},
                                               c.base);
    const uint8_t corners[4] = {c.lowLight, c.highLight, c.highLight, c.lowLight};
    for (size_t i = 0; i < 4; ++i) {
      wall.rawColors[i] = {corners[i], corners[i], corners[i]};
      lit.param.MapColor(wall.shadedColors[i].data(), wall.rawColors[i].data(), c.base.data());
    }
    kvv::CSceneRenderer renderer(lit);
    Look({0.0, -3000.0, kCentreZ}, {0.0, 0.0, kCentreZ});
    Frame(renderer);
    const std::vector<uint8_t> still = pixels;
    CompositeFrame(renderer);
    // The wall's window rectangle, less a margin against its edges.
    const CVector3D a = rc->camera.WorldToScreen({-kHalf, 0.0, kCentreZ - kHalf});
    const CVector3D b = rc->camera.WorldToScreen({kHalf, 0.0, kCentreZ + kHalf});
    const int left = static_cast<int>(std::min(a.x, b.x)) + kMargin;
    const int right = static_cast<int>(std::max(a.x, b.x)) - kMargin;
    const int bottom = static_cast<int>(std::min(a.y, b.y)) + kMargin;
    const int top = static_cast<int>(std::max(a.y, b.y)) - kMargin;
    ASSERT_GT(right - left, 4 * kBlock);
    ASSERT_GT(top - bottom, 4 * kBlock);
    // The mean of a channel over the block whose lower left pixel is x, y.
    const auto mean = [&](const std::vector<uint8_t>& picture, int x, int y, size_t channel) {
      int sum = 0;
      for (int j = y; j < y + kBlock; ++j) {
        for (int i = x; i < x + kBlock; ++i)
          sum += picture[(static_cast<size_t>(j) * kWidth + static_cast<size_t>(i)) * 3 + channel];
      }
      return static_cast<double>(sum) / (kBlock * kBlock);
    };
    ASSERT_GT(mean(still, left, bottom, 0), 0.0) << "the wall is not drawn";
    double worst = 0.0;
    std::string where;
    for (int y = bottom; y + kBlock <= top; y += kBlock) {
      for (int x = left; x + kBlock <= right; x += kBlock) {
        for (size_t channel = 0; channel < 3; ++channel) {
          const double difference = std::fabs(mean(pixels, x, y, channel) - mean(still, x, y, channel));
          if (difference <= worst) continue;
          worst = difference;
          where = std::to_string(x) + ", " + std::to_string(y) + " channel " + std::to_string(channel);
        }
      }
    }
    EXPECT_LE(worst, kTolerance) << "at the block " << where;
  }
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
