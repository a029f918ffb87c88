/*
 * Checks how a scene's display parameters are read from a record and then map light and surface
 * colour to output bytes. Each test encodes a record, reads it for a given version and compares
 * the results with values worked out by hand. Version 5 records here hold one float; version 6
 * ones add a contrast and nine bytes. Levels that follow the surface colour need one more step
 * after reading: SetLevels with that colour.
 */
#include "player/core/scene/KvvSceneParam.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "platform/io/Archive.h"
#include "platform/io/MemFile.h"
#include "player/core/reader/tests/KvvEncoder.h"

namespace kvv_scene_param_test {

kvv::CKvvSceneParam Read(const KvvEncoder& e, uint8_t version) {
  CMemFile file(e.bytes.data(), e.bytes.size());
  CArchive ar(&file, CArchive::load);
  kvv::CKvvSceneParam param;
  param.Read(ar, version);
  return param;
}

TEST(KvvSceneParamTest, AVersion5RecordMapsByTheExponentAlone) {
  KvvEncoder e;
  e.F32(2.0f);
  const kvv::CKvvSceneParam param = Read(e, 5);
  // The record holds the gamma and the parameter its inverse: 1 / 2.0 = 0.5, hence the square root
  // in the expected values.
  EXPECT_FLOAT_EQ(param.exponent, 0.5f);
  struct Case {
    uint8_t light;
    uint8_t colour;
  };
  for (const Case c : {Case{64, 200}, Case{255, 255}, Case{10, 0}, Case{200, 10}}) {
    // A light byte counts four times: light 64 on colour 200 gives v = 51200 / 65025, about 0.787,
    // whose root 0.887 maps to 226. From 1 upwards the result is held at 255.
    const float v = c.colour * c.light * 4.0f / 255.0f / 255.0f;
    const int expected = v >= 1.0f ? 255 : static_cast<int>(std::sqrt(v) * 255.0f);
    EXPECT_NEAR(param.MapChannel(0, c.light, c.colour), expected, 1) << int{c.light} << " " << int{c.colour};
  }
  EXPECT_EQ(param.MapChannel(1, 255, 0), 0) << "a colour byte of 0 stays black at neutral contrast";
}

// The composite frame's light values run past a byte: each channel keeps its own.
TEST(KvvSceneParamTest, APixelMapsTheSixteenBitLightOfEachChannel) {
  KvvEncoder e;
  e.F32(2.0f);
  const kvv::CKvvSceneParam param = Read(e, 5);
  struct Case {
    std::array<uint16_t, 3> light;
    std::array<uint8_t, 3> colour;
  };
  const Case cases[] = {
      {{512, 64, 0}, {100, 255, 255}},
      {{1020, 255, 300}, {64, 128, 0}},
      {{40, 4000, 255}, {255, 10, 255}},
  };
  for (const Case& c : cases) {
    std::array<uint8_t, 3> out{};
    param.MapPixel(out.data(), c.light.data(), c.colour.data());
    for (size_t i = 0; i < out.size(); ++i) {
      // No factor of 4 here, as the 16-bit light already includes it: light 512 on colour 100
      // gives the same 0.787 as byte light 64 on colour 200 in the test above.
      const float v = c.light[i] / 255.0f * c.colour[i] / 255.0f;
      const int expected = v >= 1.0f ? 255 : static_cast<int>(std::sqrt(v) * 255.0f);
      EXPECT_NEAR(out[i], expected, 1) << i << ": " << c.light[i] << " " << int{c.colour[i]};
    }
  }
}

TEST(KvvSceneParamTest, ASmallGammaMapsEverythingToBlack) {
  KvvEncoder e;
  e.F32(0.001f).F32(0.5f).Zeros(9);
  const kvv::CKvvSceneParam param = Read(e, 6);
  // A gamma this small is not inverted, which would give 1000: the exponent becomes 0, and even
  // full light on a full colour maps to black.
  EXPECT_EQ(param.exponent, 0.0f);
  EXPECT_EQ(param.MapChannel(2, 255, 255), 0);
}

TEST(KvvSceneParamTest, ANegativeContrastSwitchesTheLevelsThatFollowTheSurfaceColour) {
  KvvEncoder e;
  e.F32(1.0f).F32(-0.75f).Raw({100, 0, 0, 0, 0, 0, 0, 0, 40});
  kvv::CKvvSceneParam param = Read(e, 6);
  // The sign only sets the switch; the contrast keeps the magnitude, 0.75.
  EXPECT_EQ(param.levelSwitch, 1);
  EXPECT_FLOAT_EQ(param.contrast, 0.75f);
  const uint8_t colour[3] = {200, 30, 0};
  // The levels and points below belong to this one colour, so SetLevels has to run again before
  // another surface is mapped.
  EXPECT_EQ(param.SetLevels(colour), 1);
  EXPECT_EQ(param.levels, (std::array<float, 3>{2.0f, 8.0f, 2.0f}));
  // White of red raised by 1: its white point drops to 1 / 1.5; black of blue 0.4 above the others.
  EXPECT_FLOAT_EQ(param.whitePoint[0], 1.0f / 1.5f);
  EXPECT_FLOAT_EQ(param.blackPoint[0], 1.0f - 1.0f / 1.2f);
  EXPECT_FLOAT_EQ(param.blackPoint[2], 0.0f);
}

}  // namespace kvv_scene_param_test
