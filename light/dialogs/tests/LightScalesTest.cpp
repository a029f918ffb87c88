#include "light/dialogs/LightScales.h"

#include <gtest/gtest.h>

#include "light/solver/LgtClc.h"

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
  for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{7, 6}, Case{10, 10}, Case{50, 14}, Case{100, 19}, Case{500, 19}}) {
    EXPECT_EQ(CountToPos(c.count), c.pos) << c.count;
  }
  EXPECT_EQ(PosToCount(9), 10);
  EXPECT_EQ(PosToCount(10), 10) << "positions 9 and 10 both give 10";
  EXPECT_EQ(PosToCount(19), 100);
  EXPECT_EQ(EnergyToPos(50.0f), 5);
  EXPECT_EQ(EnergyToPos(130.0f), 10);
  EXPECT_EQ(PosToEnergy(8), 80.0f);
  EXPECT_EQ(MinutesToPos(0.0f), 0);
  EXPECT_EQ(MinutesToPos(30.0f), 29);
  EXPECT_EQ(MinutesToPos(500.0f), 59);
  EXPECT_EQ(PosToMinutes(59), 60.0f);
}

TEST(LightScalesTest, DetailSlidersKeepOnlyTenths) {
  EXPECT_EQ(ThresholdToPos(0.5f), 4);
  EXPECT_FLOAT_EQ(PosToThreshold(4), 0.5f);
  EXPECT_EQ(ThresholdToPos(0.85f), 1) << "a float just under a tenth still rounds as the decimal does";
  EXPECT_FLOAT_EQ(PosToThreshold(1), 0.8f);
  EXPECT_EQ(ClearnessToPos(0.7f), 7);
  EXPECT_EQ(ClearnessToPos(1.0f), 10);
  EXPECT_FLOAT_EQ(PosToClearness(0), 0.0f);
}

TEST(LightScalesTest, DisplaySlidersFollowTheirScales) {
  EXPECT_EQ(BrightnessToPos(10000.0), 20);
  EXPECT_EQ(BrightnessToPos(3.0), 2);
  EXPECT_EQ(BrightnessToPos(0.1), 0);
  EXPECT_DOUBLE_EQ(PosToBrightness(3), 4.0);
  EXPECT_DOUBLE_EQ(PosToBrightness(1), 1.6);
  EXPECT_DOUBLE_EQ(PosToBrightness(4), 6.3);
  EXPECT_EQ(GammaToPos(2.0), 10);
  EXPECT_EQ(GammaToPos(0.5), 3);
  EXPECT_EQ(GammaToPos(10.0), 16);
  EXPECT_DOUBLE_EQ(PosToGamma(0), 0.2);
  EXPECT_DOUBLE_EQ(PosToGamma(8), 1.0);
  EXPECT_DOUBLE_EQ(PosToGamma(16), 5.0);
  EXPECT_EQ(PercentToPos(50.0), 10);
  EXPECT_DOUBLE_EQ(PosToPercent(7), 35.0);
  EXPECT_EQ(AmbientToPos(5.0), 50) << "beyond the slider, which holds it at its end";
}

TEST(LightScalesTest, ViewerSettingsFollowTheirScales) {
  EXPECT_EQ(PrecisionToLevel(1.0f / 32), 0);
  EXPECT_EQ(PrecisionToLevel(1.0f / 64), 1);
  EXPECT_EQ(PrecisionToLevel(1.0f / 128), 2);
  EXPECT_EQ(PrecisionToLevel(1.0f / 200), 3);
  EXPECT_EQ(PrecisionToLevel(0.001f), 4);
  EXPECT_FLOAT_EQ(LevelToPrecision(2), 1.0f / 128);
  EXPECT_FLOAT_EQ(LevelToPrecision(4), 1.0f / 1024) << "the finest level is 1/1024";
  EXPECT_EQ(TextureSizeToPos(300), 4);
  EXPECT_EQ(TextureSizeToPos(32), 0);
  EXPECT_EQ(TextureSizeToPos(4096), 6);
  EXPECT_EQ(PosToTextureSize(6), 2048);
  EXPECT_EQ(TextureQualityToPos(-5), 0);
  EXPECT_EQ(TextureQualityToPos(60), 12);
  EXPECT_EQ(TextureQualityToPos(150), 20);
  EXPECT_EQ(PosToTextureQuality(13), 65);
}

}  // namespace light_scales_test
