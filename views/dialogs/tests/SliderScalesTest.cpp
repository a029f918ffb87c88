#include "views/dialogs/SliderScales.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace vw {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(SliderScalesTest, CameraAngleAndHeight) {
  struct Case {
    double value;
    int pos;
  };
  for (const Case& c : {Case{47, 3}, Case{29.9, 0}, Case{30, 0}, Case{120, 18}, Case{120.1, 18}, Case{kNaN, 0}}) {
    EXPECT_EQ(CameraAngleToPos(c.value), c.pos) << c.value;
  }
  EXPECT_DOUBLE_EQ(CameraPosToAngle(4), 50.0);
  EXPECT_DOUBLE_EQ(CameraPosToAngle(18), 120.0);
  for (const Case& c : {Case{1600, 6}, Case{-1, 0}, Case{5000, 20}, Case{6000, 20}, Case{124, 0}, Case{125, 1}}) {
    EXPECT_EQ(CameraHeightToPos(c.value), c.pos) << c.value;
  }
  EXPECT_DOUBLE_EQ(CameraPosToHeight(7), 1750.0);
}

TEST(SliderScalesTest, LampSpreadAndCut) {
  // Half intensity at 20 degrees is a spread of 60.
  EXPECT_DOUBLE_EQ(SpreadFromExponent(std::log(0.5) / std::log(std::cos(20 * std::numbers::pi / 180))), 60.0);
  EXPECT_DOUBLE_EQ(SpreadFromExponent(1.0), 180.0);
  EXPECT_DOUBLE_EQ(SpreadFromExponent(0.0), 180.0);
  EXPECT_DOUBLE_EQ(SpreadFromExponent(kNaN), 180.0);
  EXPECT_NEAR(ExponentFromSpread(180.0), 1.0, 1e-12);
  EXPECT_DOUBLE_EQ(ExponentFromSpread(0.0), 10000.0);
  EXPECT_DOUBLE_EQ(CutFromHalfAngle(std::numbers::pi / 4), 90.0);
  EXPECT_DOUBLE_EQ(HalfAngleFromCut(90.0), std::numbers::pi / 4);
  EXPECT_DOUBLE_EQ(ToTenth(60.04), 60.0);
  EXPECT_DOUBLE_EQ(ToTenth(60.05), 60.1);
  EXPECT_EQ(LampAngleToPos(95.0), 9);
  EXPECT_EQ(LampAngleToPos(180.0), 18);
  EXPECT_EQ(LampAngleToPos(-5.0), 0);
  EXPECT_DOUBLE_EQ(LampPosToAngle(7), 70.0);
}

TEST(SliderScalesTest, LampBrightness) {
  const float expected[] = {10, 20, 40, 60, 80, 100, 200, 400, 600, 800, 1000};
  for (int pos = 0; pos <= kLampBrightnessSteps; ++pos) {
    EXPECT_FLOAT_EQ(PosToBrightness(pos, 2), expected[pos]) << pos;
    EXPECT_FLOAT_EQ(PosToBrightness(pos, 4), expected[pos] * 10) << pos;
    // Each step's brightness finds its own position again.
    EXPECT_EQ(BrightnessToPos(expected[pos], 2), pos) << pos;
  }
  struct Case {
    double candela;
    int method;
    int pos;
  };
  for (const Case& c : {Case{1000, 4, 5}, Case{2000, 4, 6}, Case{140, 1, 5}, Case{14, 2, 0}, Case{1e9, 2, 10},
                        Case{-3, 2, 0}, Case{kNaN, 2, 0}}) {
    EXPECT_EQ(BrightnessToPos(c.candela, c.method), c.pos) << c.candela << " method " << c.method;
  }
}

TEST(SliderScalesTest, TextureGammaAndAngle) {
  EXPECT_DOUBLE_EQ(GammaOfPos(0), 2.0);
  EXPECT_DOUBLE_EQ(GammaOfPos(kGammaNeutral), 1.0);
  EXPECT_DOUBLE_EQ(GammaOfPos(10), 0.5);
  struct Case {
    double degrees;
    int pos;
  };
  for (const Case& c :
       {Case{30, 14}, Case{-180, 0}, Case{180, 24}, Case{-14.9, 12}, Case{400, 24}, Case{kNaN, 12},
        Case{std::numbers::pi / 6 * kRadiansToDegrees, 14}, Case{-std::numbers::pi / 6 * kRadiansToDegrees, 10}}) {
    EXPECT_EQ(TextureAngleToPos(c.degrees), c.pos) << c.degrees;
  }
  EXPECT_DOUBLE_EQ(TexturePosToAngle(8), -60.0);
  EXPECT_NEAR(std::numbers::pi / 6 * kRadiansToDegrees, 30.0, 1e-12);
}

TEST(SliderScalesTest, EnvironmentScalesAtTheirBoundsAndOffThem) {
  constexpr double kHuge = 1e300;
  struct Case {
    int (*toPos)(double);
    double value;
    int pos;
  };
  const Case cases[] = {
      // The small scale's rounding bounds: 10 | 30 .. 100 | 300 .. 1000.
      {SmallScaleToPos, 24.9, 0},
      {SmallScaleToPos, 25, 2},
      {SmallScaleToPos, 249, 9},
      {SmallScaleToPos, 250, 11},
      {SmallScaleToPos, 2499, 18},
      {SmallScaleToPos, 2500, 18},
      {SmallScaleToPos, -kHuge, 0},
      {SmallScaleToPos, kNaN, 0},
      {ConnectRangeToPos, 0.003, 2},
      {ConnectRangeToPos, kHuge, 18},
      // Off the scale: beyond the slider's ends, without overflow.
      {DrawRangeToPos, 1000, -2},
      {DrawRangeToPos, kHuge, std::numeric_limits<int>::max() - 2},
      {DrawRangeToPos, -kHuge, std::numeric_limits<int>::min()},
      {DrawRangeToPos, kNaN, -2},
      {AxisSpacingToPos, 1e6, 4000},
      {AxisSpacingToPos, kNaN, 0},
      {SmoothAngleToPos, 44.9, 8},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.toPos(c.value), c.pos) << c.value;
  }
  EXPECT_EQ(CircleDivisionsToPos(21), 4);
  EXPECT_EQ(CircleDivisionsToPos(3), -1);
  EXPECT_EQ(CircleDivisionsOfPos(9), 40);
  EXPECT_EQ(JpegQualityToPos(83), 17);
  EXPECT_EQ(JpegQualityToPos(82), 16);
  EXPECT_EQ(JpegQualityOfPos(20), 100);
  EXPECT_DOUBLE_EQ(SmallScalePosToValue(-1), 10.0);
  EXPECT_DOUBLE_EQ(SmallScalePosToValue(19), 1000.0);
  EXPECT_DOUBLE_EQ(ConnectRangePosToValue(18), 0.1);
}

}  // namespace
}  // namespace vw
