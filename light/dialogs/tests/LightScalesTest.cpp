/*
 * Checks the conversions between the dialogs' slider positions or radio choices and the values
 * they stand for, without opening a dialog. ToPos rounds a value to a position and ToValue gives
 * the value of a position, so a value between two steps does not survive the way there and back.
 * Many cases lie outside a scale, to fix where it holds at its ends.
 */
#include "light/dialogs/LightScales.h"

#include <gtest/gtest.h>

#include "light/solver/driver/LgtClc.h"

namespace light_scales_test {

using namespace lgt;

TEST(LightScalesTest, StopModesAndRadiosMapBothWays) {
  struct Case {
    int32_t stopMode;
    int choice;
  };
  for (const Case& c : {Case{CLgtClc::kStopEnergy, 0}, Case{CLgtClc::kStopTime, 1}, Case{CLgtClc::kStopCount, 2},
                        Case{CLgtClc::kStopDirect, 3}, Case{CLgtClc::kStopSelected, 4}}) {
    EXPECT_EQ(StopModeToChoice(c.stopMode), c.choice);
    EXPECT_EQ(ChoiceToStopMode(c.choice), c.stopMode);
  }
  EXPECT_EQ(StopModeToChoice(0), 0) << "an unknown mode shows the energy rule";
}

TEST(LightScalesTest, EndConditionSlidersFollowTheirScales) {
  struct Case {
    int32_t count;
    int pos;
  };
  // Positions 0 to 9 stand for 1 to 10 in ones, and positions 10 to 19 for 10 to 100 in tens: 7 is
  // at 6, and 50 is at 9 + 50 / 10 = 14. A count of 10 fits both parts and takes the upper one.
  for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{7, 6}, Case{10, 10}, Case{50, 14}, Case{100, 19}, Case{500, 19}}) {
    EXPECT_EQ(kCountScale.ToPos(c.count), c.pos) << c.count;
  }
  EXPECT_EQ(static_cast<int32_t>(kCountScale.ToValue(9)), 10);
  EXPECT_EQ(static_cast<int32_t>(kCountScale.ToValue(10)), 10) << "positions 9 and 10 both give 10";
  EXPECT_EQ(static_cast<int32_t>(kCountScale.ToValue(19)), 100);
  EXPECT_EQ(kEnergyScale.ToPos(50.0f), 5);
  EXPECT_EQ(kEnergyScale.ToPos(130.0f), 10);
  EXPECT_EQ(static_cast<float>(kEnergyScale.ToValue(8)), 80.0f);
  // The minutes start at 1, so position p stands for p + 1: 30 minutes is at 29, and 0 is held at
  // the first position.
  EXPECT_EQ(kMinutesScale.ToPos(0.0f), 0);
  EXPECT_EQ(kMinutesScale.ToPos(30.0f), 29);
  EXPECT_EQ(kMinutesScale.ToPos(500.0f), 59);
  EXPECT_EQ(static_cast<float>(kMinutesScale.ToValue(59)), 60.0f);
}

TEST(LightScalesTest, DetailSlidersKeepOnlyTenths) {
  // The threshold scale runs downwards from 0.9 in tenths, so 0.5 is at (0.9 - 0.5) * 10 = 4.
  EXPECT_EQ(kThresholdScale.ToPos(0.5f), 4);
  EXPECT_FLOAT_EQ(static_cast<float>(kThresholdScale.ToValue(4)), 0.5f);
  // As a float, 0.85 is slightly larger than the decimal, which makes the distance from 0.9 about
  // 0.4999998 steps; plain rounding would give 0 and not 1.
  EXPECT_EQ(kThresholdScale.ToPos(0.85f), 1) << "a float just under a tenth still rounds as the decimal does";
  EXPECT_FLOAT_EQ(static_cast<float>(kThresholdScale.ToValue(1)), 0.8f);
  // As a float, 0.7 is slightly below the decimal, so cutting off the fraction would give 6.
  EXPECT_EQ(kClearnessScale.ToPos(0.7f), 7);
  EXPECT_EQ(kClearnessScale.ToPos(1.0f), 10);
  EXPECT_FLOAT_EQ(static_cast<float>(kClearnessScale.ToValue(0)), 0.0f);
}

TEST(LightScalesTest, DisplaySlidersFollowTheirScales) {
  // Brightness is logarithmic with five steps to a factor of ten: 10000 is at 5 * 4 = 20, and 3.0
  // is at about 2.4, which rounds to 2. The values are rounded too: position 1 is 1.58, given as
  // 1.6.
  EXPECT_EQ(BrightnessToPos(10000.0), 20);
  EXPECT_EQ(BrightnessToPos(3.0), 2);
  EXPECT_EQ(BrightnessToPos(0.1), 0);
  EXPECT_DOUBLE_EQ(kBrightnessScale.ToValue(3), 4.0);
  EXPECT_DOUBLE_EQ(kBrightnessScale.ToValue(1), 1.6);
  EXPECT_DOUBLE_EQ(kBrightnessScale.ToValue(4), 6.3);
  // Gamma has two step sizes that meet at position 8, value 1.0: tenths below it, so 0.5 is at 3,
  // and halves above it, so 2.0 is at 10.
  EXPECT_EQ(kGammaScale.ToPos(2.0), 10);
  EXPECT_EQ(kGammaScale.ToPos(0.5), 3);
  EXPECT_EQ(kGammaScale.ToPos(10.0), 16);
  EXPECT_DOUBLE_EQ(kGammaScale.ToValue(0), 0.2);
  EXPECT_DOUBLE_EQ(kGammaScale.ToValue(8), 1.0);
  EXPECT_DOUBLE_EQ(kGammaScale.ToValue(16), 5.0);
  EXPECT_EQ(kPercentScale.ToPos(50.0), 10);
  EXPECT_DOUBLE_EQ(kPercentScale.ToValue(7), 35.0);
  EXPECT_EQ(kAmbientScale.ToPos(5.0), 50) << "beyond the slider, which holds it at its end";
}

TEST(LightScalesTest, ViewerSettingsFollowTheirScales) {
  EXPECT_EQ(PrecisionToLevel(1.0f / 32), 0);
  EXPECT_EQ(PrecisionToLevel(1.0f / 64), 1);
  EXPECT_EQ(PrecisionToLevel(1.0f / 128), 2);
  EXPECT_EQ(PrecisionToLevel(1.0f / 200), 3);
  EXPECT_EQ(PrecisionToLevel(0.001f), 4);
  EXPECT_EQ(PrecisionToLevel(0.0f), 4);
  EXPECT_EQ(PrecisionToLevel(-1.0f / 128), 0) << "a negative precision is below every step count";
  EXPECT_FLOAT_EQ(static_cast<float>(kPrecisionScale.ToValue(2)), 1.0f / 128);
  // Doubling the steps at each level would give 1/512 here, so the last level cannot be computed
  // from the pattern of the first three.
  EXPECT_FLOAT_EQ(static_cast<float>(kPrecisionScale.ToValue(4)), 1.0f / 1024) << "the finest level is 1/1024";
  // Halving back from 2048 at position 6 puts 512 at 4 and 256 at 3, so 300 goes up to the next
  // size and not to the nearest.
  EXPECT_EQ(kTextureSizeScale.ToPos(300), 4);
  EXPECT_EQ(kTextureSizeScale.ToPos(32), 0);
  EXPECT_EQ(kTextureSizeScale.ToPos(4096), 6);
  EXPECT_EQ(static_cast<int>(kTextureSizeScale.ToValue(6)), 2048);
  EXPECT_EQ(kTextureQualityScale.ToPos(-5), 0);
  EXPECT_EQ(kTextureQualityScale.ToPos(60), 12);
  EXPECT_EQ(kTextureQualityScale.ToPos(150), 20);
  EXPECT_EQ(static_cast<int>(kTextureQualityScale.ToValue(13)), 65);
}

}  // namespace light_scales_test
