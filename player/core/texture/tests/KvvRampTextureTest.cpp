/*
 * Compares whole ramps, texel by texel, with run lengths worked out by hand, then checks the
 * highlight, the size limit and colours out of range. Reds pulls one channel out of a ramp and
 * Runs spells out the expected row.
 */
#include "player/core/texture/KvvRampTexture.h"

#include <gtest/gtest.h>

#include <limits>

#include "player/core/scene/KvvMaterial.h"

namespace kvv_ramp_texture_test {

using namespace kvv;

// The red bytes of a ramp, texel after texel.
std::vector<int> Reds(const CRampTexture& ramp) {
  std::vector<int> reds;
  for (size_t t = 0; t < static_cast<size_t>(ramp.texels); ++t) {
    reds.push_back(ramp.pixels[t * 4]);
    // Checked here so that each comparison also proves the whole row opaque.
    EXPECT_EQ(ramp.pixels[t * 4 + 3], 255);
  }
  return reds;
}

// Expands value and count pairs: {111, 6} becomes six texels of 111.
std::vector<int> Runs(std::initializer_list<std::pair<int, int>> runs) {
  std::vector<int> out;
  for (const auto& [value, count] : runs) out.insert(out.end(), static_cast<size_t>(count), value);
  return out;
}

TEST(KvvRampTextureTest, AWhiteMaterialsBandsRiseFromAQuarterWithOrWithoutSeparatorsAndDoubled) {
  CMaterial white;
  white.color = CColor(1.0f, 1.0f, 1.0f);
  COpenGLInfo style;
  style.rampSize = 32;
  style.steps = 5;
  struct Case {
    const char* what;
    uint8_t separator;
    bool doubled;
    std::vector<int> reds;
  };
  const Case cases[] = {
      {"plain", 0, false, Runs({{111, 6}, {159, 6}, {207, 6}, {255, 6}, {255, 6}, {255, 2}})},
      {"separated", 1, false,
       Runs({{111, 24}, {0, 1}, {159, 24}, {0, 1}, {207, 24}, {0, 1}, {255, 24}, {0, 1}, {255, 25}, {255, 3}})},
      {"doubled", 0, true, Runs({{102, 3}, {140, 3}, {178, 3}, {216, 3}, {255, 18}, {255, 2}})},
  };
  for (const Case& c : cases) {
    style.separator = c.separator;
    const auto ramp = MakeRamp(white, style, c.doubled);
    EXPECT_EQ(Reds(*ramp), c.reds) << c.what;
  }
}

TEST(KvvRampTextureTest, AHighlightRaisesTheTopBandAndASizeFromAFileIsBounded) {
  CMaterial grey;
  grey.color = CColor(0.5f, 0.5f, 0.5f);
  // Without this flag the specular value would be ignored and the top band would stay at 127.
  grey.flags[2] = 1;
  grey.specular = 0.25f;
  COpenGLInfo style;  // no sizes: the defaults
  const auto ramp = MakeRamp(grey, style, false);
  ASSERT_EQ(ramp->texels, CRampTexture::kDefaultTexels);
  EXPECT_EQ(Reds(*ramp).back(), 191) << "0.5 + 0.25";
  // The steps are cut to the already limited texel count, so the band width stays at 1 or more.
  style.rampSize = 1 << 30;
  style.steps = 1 << 30;
  EXPECT_EQ(MakeRamp(grey, style, false)->texels, CRampTexture::kMaxTexels);
}

TEST(KvvRampTextureTest, ColoursFromADamagedFileAreHeldWithinTheByteRange) {
  CMaterial wild;
  wild.color = CColor(-1.6e22f, 5.0f, std::numeric_limits<float>::quiet_NaN());
  const auto ramp = MakeRamp(wild, COpenGLInfo(), false);
  for (size_t t = 0; t < static_cast<size_t>(ramp->texels); ++t) EXPECT_EQ(ramp->pixels[t * 4], 0) << t;
  for (size_t t = 0; t < static_cast<size_t>(ramp->texels); ++t) EXPECT_EQ(ramp->pixels[t * 4 + 1], 255) << t;
  EXPECT_EQ(ramp->pixels[2], 0) << "no number is no light";
}

}  // namespace kvv_ramp_texture_test
