/*
 * Pins how slider positions and the quantities behind them convert into each other, using tables
 * of values and expected results. ToPos takes a value to a position and ToValue goes back, while
 * the lamp functions turn exponents and half angles into degrees and back. Out-of-range and NaN
 * input is checked beside ordinary values, and so is the rounding, for some scales go to the
 * nearest step and others cut the fraction. The tests share constants but no state.
 */
#include "views/dialogs/SliderScales.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace vw {
namespace {

// NaN fails ordered comparisons, so a plain range check can let it through, and casting it to int
// is undefined; the tables fix where it must land.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(SliderScalesTest, CameraAngleAndHeight) {
  struct Case {
    double value;
    int pos;
  };
  // Positions lie 5 degrees apart from 30: (47 - 30) / 5 = 3.4 gives 3.
  for (const Case& c : {Case{47, 3}, Case{29.9, 0}, Case{30, 0}, Case{120, 18}, Case{120.1, 18}, Case{kNaN, 0}}) {
    EXPECT_EQ(kCameraAngleScale.ToPos(c.value), c.pos) << c.value;
  }
  EXPECT_DOUBLE_EQ(kCameraAngleScale.ToValue(4), 50.0);
  EXPECT_DOUBLE_EQ(kCameraAngleScale.ToValue(18), 120.0);
  // Steps of 250, rounded to the nearest: 1600 / 250 = 6.4 gives 6, and 125, exactly half a step,
  // goes up to 1.
  for (const Case& c : {Case{1600, 6}, Case{-1, 0}, Case{5000, 20}, Case{6000, 20}, Case{124, 0}, Case{125, 1}}) {
    EXPECT_EQ(kCameraHeightScale.ToPos(c.value), c.pos) << c.value;
  }
  EXPECT_DOUBLE_EQ(kCameraHeightScale.ToValue(7), 1750.0);
}

TEST(SliderScalesTest, LampSpreadAndCut) {
  // Half intensity at 20 degrees is a spread of 60.
  EXPECT_DOUBLE_EQ(SpreadFromExponent(std::log(0.5) / std::log(std::cos(20 * std::numbers::pi / 180))), 60.0);
  // cos(60 degrees) is 0.5, so exponent 1 reaches half intensity at 60, and three times that is
  // 180.
  EXPECT_DOUBLE_EQ(SpreadFromExponent(1.0), 180.0);
  EXPECT_DOUBLE_EQ(SpreadFromExponent(0.0), 180.0);
  EXPECT_DOUBLE_EQ(SpreadFromExponent(kNaN), 180.0);
  EXPECT_NEAR(ExponentFromSpread(180.0), 1.0, 1e-12);
  EXPECT_DOUBLE_EQ(ExponentFromSpread(0.0), 10000.0);
  EXPECT_DOUBLE_EQ(CutFromHalfAngle(std::numbers::pi / 4), 90.0);
  EXPECT_DOUBLE_EQ(HalfAngleFromCut(90.0), std::numbers::pi / 4);
  EXPECT_DOUBLE_EQ(ToTenth(60.04), 60.0);
  EXPECT_DOUBLE_EQ(ToTenth(60.05), 60.1);
  // 9.5 steps of 10 degrees give 9: the fraction is cut, unlike the camera height's.
  EXPECT_EQ(kLampAngleScale.ToPos(95.0), 9);
  EXPECT_EQ(kLampAngleScale.ToPos(180.0), 18);
  EXPECT_EQ(kLampAngleScale.ToPos(-5.0), 0);
  EXPECT_DOUBLE_EQ(kLampAngleScale.ToValue(7), 70.0);
}

TEST(SliderScalesTest, LampBrightness) {
  // Indexed by position, so kLampBrightnessSteps must not exceed 10.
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
  // 1000 under method 4 stands where 100 does under method 2, at 5. 14 is nearer to 10 than to 20
  // and gives 0.
  for (const Case& c : {Case{1000, 4, 5}, Case{2000, 4, 6}, Case{140, 1, 5}, Case{14, 2, 0}, Case{1e9, 2, 10},
                        Case{-3, 2, 0}, Case{kNaN, 2, 0}}) {
    EXPECT_EQ(BrightnessToPos(c.candela, c.method), c.pos) << c.candela << " method " << c.method;
  }
}

TEST(SliderScalesTest, TextureGammaAndAngle) {
  EXPECT_DOUBLE_EQ(kGammaScale.ToValue(0), 2.0);
  EXPECT_DOUBLE_EQ(kGammaScale.ToValue(kGammaNeutral), 1.0);
  EXPECT_DOUBLE_EQ(kGammaScale.ToValue(10), 0.5);
  struct Case {
    double degrees;
    int pos;
  };
  // Steps of 15 degrees are cut towards zero around the middle position 12, so -14.9 gives 12 and
  // not 11. Angles converted from radians may miss 30 by a rounding error and must still give 14
  // and 10.
  for (const Case& c :
       {Case{30, 14}, Case{-180, 0}, Case{180, 24}, Case{-14.9, 12}, Case{400, 24}, Case{kNaN, 12},
        Case{std::numbers::pi / 6 * kRadiansToDegrees, 14}, Case{-std::numbers::pi / 6 * kRadiansToDegrees, 10}}) {
    EXPECT_EQ(kTextureAngleScale.ToPos(c.degrees), c.pos) << c.degrees;
  }
  EXPECT_DOUBLE_EQ(kTextureAngleScale.ToValue(8), -60.0);
  EXPECT_NEAR(std::numbers::pi / 6 * kRadiansToDegrees, 30.0, 1e-12);
}

TEST(SliderScalesTest, EnvironmentScalesAtTheirBoundsAndOffThem) {
  constexpr double kHuge = 1e300;
  struct Case {
    const orv::SliderScale& scale;
    double value;
    int pos;
  };
  const Case cases[] = {
      // The small scale's rounding bounds: 10 | 30 .. 100 | 300 .. 1000.
      {kSmallScale, 24.9, 0},
      {kSmallScale, 25, 2},
      {kSmallScale, 249, 9},
      {kSmallScale, 250, 11},
      {kSmallScale, 2499, 18},
      {kSmallScale, 2500, 18},
      {kSmallScale, -kHuge, 0},
      {kSmallScale, kNaN, 0},
      {kConnectRangeScale, 0.003, 2},
      {kConnectRangeScale, kHuge, 18},
      // Off the scale: beyond the slider's ends, without overflow.
      {kDrawRangeScale, 1000, -2},
      {kDrawRangeScale, kHuge, std::numeric_limits<int>::max() - 2},
      {kDrawRangeScale, -kHuge, std::numeric_limits<int>::min()},
      {kDrawRangeScale, kNaN, -2},
      {kAxisSpacingScale, 1e6, 4000},
      {kAxisSpacingScale, kNaN, 0},
      {kSmoothAngleScale, 44.9, 8},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.scale.ToPos(c.value), c.pos) << c.value;
  }
  // 21 / 4 is cut to 5, less 1 is 4; 3 gives 0 - 1 = -1, below the first position.
  EXPECT_EQ(kCircleDivisionScale.ToPos(21), 4);
  EXPECT_EQ(kCircleDivisionScale.ToPos(3), -1);
  EXPECT_EQ(static_cast<int>(kCircleDivisionScale.ToValue(9)), 40);
  // Nearest step of 5: 83 / 5 = 16.6 gives 17, 82 / 5 = 16.4 gives 16.
  EXPECT_EQ(kJpegQualityScale.ToPos(83), 17);
  EXPECT_EQ(kJpegQualityScale.ToPos(82), 16);
  EXPECT_EQ(static_cast<int>(kJpegQualityScale.ToValue(20)), 100);
  EXPECT_DOUBLE_EQ(kSmallScale.ToValue(-1), 10.0);
  EXPECT_DOUBLE_EQ(kSmallScale.ToValue(19), 1000.0);
  EXPECT_DOUBLE_EQ(kConnectRangeScale.ToValue(18), 0.1);
}

}  // namespace
}  // namespace vw
