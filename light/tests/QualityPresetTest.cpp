/*
 * Pins the quality presets number by number. Levels -3 to 3 each have their own row, and a level
 * outside them gets the values of level 0. The lengths scale with the scene extent, while the
 * threshold and the precisions depend on the level alone.
 */
#include "light/calc/QualityPreset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(QualityPresetTest, EveryLevelGivesItsColumnAndOtherLevelsTheDefault) {
  struct Case {
    int32_t level;
    float cell, patch, minimum, threshold;
    int32_t direct, indirect, sky;
  };
  // A 12 m scene.
  const Case cases[] = {
      {-3, 12000.0f, 1200.0f, 300.0f, 0.8f, 3, 2, 3}, {-2, 6000.0f, 800.0f, 200.0f, 0.7f, 4, 2, 4},
      {-1, 4000.0f, 600.0f, 150.0f, 0.6f, 4, 3, 4},   {0, 3000.0f, 480.0f, 120.0f, 0.5f, 5, 3, 5},
      {1, 2000.0f, 320.0f, 80.0f, 0.4f, 6, 3, 6},     {2, 1500.0f, 240.0f, 60.0f, 0.3f, 6, 4, 6},
      {3, 1200.0f, 120.0f, 30.0f, 0.2f, 7, 4, 7},     {7, 3000.0f, 480.0f, 120.0f, 0.5f, 5, 3, 5},
      {-4, 3000.0f, 480.0f, 120.0f, 0.5f, 5, 3, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    EXPECT_FLOAT_EQ(GetCellSize(12000.0f, c.level), c.cell);
    EXPECT_FLOAT_EQ(GetPatchSize(12000.0f, c.level), c.patch);
    EXPECT_FLOAT_EQ(GetMinPatchSize(12000.0f, c.level), c.minimum);
    EXPECT_FLOAT_EQ(GetSubdivThreshold(c.level), c.threshold);
    EXPECT_EQ(GetDirectPrecision(c.level), c.direct);
    EXPECT_EQ(GetIndirectPrecision(c.level), c.indirect);
    EXPECT_EQ(GetSkyPrecision(c.level), c.sky);
    EXPECT_EQ(GetSubdivByBrightness(c.level), 1);
  }
}

TEST(QualityPresetTest, LengthsAreThousandthsOfASaneExtent) {
  // 1234.5678 / 6 is 205.7613; the expected value is that rounded to thousandths, and the
  // tolerance of 4 ULP is too tight to let the unrounded quotient pass.
  EXPECT_FLOAT_EQ(GetCellSize(1234.5678f, 1), 205.761f);
  EXPECT_FLOAT_EQ(GetPatchSize(10000.0f, 0), 400.0f);
  EXPECT_FLOAT_EQ(GetMinPatchSize(10000.0f, 0), 100.0f);
  // A negative, too large or NaN extent counts as 10000: 10000 / 4 = 2500 for the cell.
  for (const float insane : {-1.0f, 2000000.0f, std::numeric_limits<float>::quiet_NaN()}) {
    EXPECT_FLOAT_EQ(GetCellSize(insane, 0), 2500.0f) << insane;
    EXPECT_FLOAT_EQ(GetPatchSize(insane, 0), 400.0f) << insane;
  }
  EXPECT_FLOAT_EQ(GetCellSize(1000000.0f, 0), 250000.0f) << "the largest extent is taken as it is";
}

TEST(QualityPresetTest, TheSetupCellFactorLeavesTheExtentForAnUnknownLevel) {
  EXPECT_DOUBLE_EQ(12000.0 * CellFactorOfSetup(1), 2000.0);
  EXPECT_DOUBLE_EQ(12000.0 * CellFactorOfSetup(-1), 4000.0);
  // GetCellSize takes level 7 as level 0, a quarter of the extent; here the factor is 1.
  EXPECT_DOUBLE_EQ(CellFactorOfSetup(7), 1.0);
}
