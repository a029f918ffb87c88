/*
 * Looks up the solver's settings in tables with one column for each level, and turns the factors
 * among them into lengths by the scene's extent. The three length getters share one path: Length
 * replaces an unusable extent, multiplies it by the level's factor and rounds to a thousandth of a
 * millimetre. CellFactorOfSetup stands apart, with its own table and range check.
 */
#include "light/calc/QualityPreset.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace {

constexpr int32_t kLowestLevel = -3;
constexpr int32_t kHighestLevel = 3;
constexpr int32_t kDefaultLevel = 0;
constexpr size_t kLevelCount = kHighestLevel - kLowestLevel + 1;

constexpr float kMaxExtent = 1000000.0f;
constexpr float kFallbackExtent = 10000.0f;
constexpr float kLengthStep = 0.001f;  // lengths are multiples of a thousandth of a millimetre

// Per level from -3 to 3.
constexpr std::array<float, kLevelCount> kCellFactor = {1.0f, 0.5f, 1.0f / 3.0f, 0.25f, 1.0f / 6.0f, 0.125f, 0.1f};
constexpr std::array<float, kLevelCount> kPatchFactor = {0.1f, 1.0f / 15.0f, 0.05f, 0.04f, 2.0f / 75.0f, 0.02f, 0.01f};
constexpr std::array<float, kLevelCount> kMinPatchFactor = {0.025f,        1.0f / 60.0f, 0.0125f, 0.01f,
                                                            1.0f / 150.0f, 0.005f,       0.0025f};
constexpr std::array<float, kLevelCount> kSubdivThreshold = {0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f};
constexpr std::array<int32_t, kLevelCount> kDirectPrecision = {3, 4, 4, 5, 6, 6, 7};
constexpr std::array<int32_t, kLevelCount> kIndirectPrecision = {2, 2, 3, 3, 3, 4, 4};
constexpr std::array<double, kLevelCount> kSetupCellFactor = {1.0, 0.5, 1.0 / 3.0, 0.25, 1.0 / 6.0, 0.125, 0.1};

// An unknown level takes the column of level 0, index 3, so the lookup stays inside the tables.
size_t Column(int32_t level) {
  if (level < kLowestLevel || level > kHighestLevel) level = kDefaultLevel;
  return static_cast<size_t>(level - kLowestLevel);
}

// NaN needs its own test, since both comparisons are false for it. An extent of 0 is let through
// and gives lengths of 0.
float SaneExtent(float extent) {
  return std::isnan(extent) || extent < 0.0f || extent > kMaxExtent ? kFallbackExtent : extent;
}

// Rounds half away from zero to a multiple of a thousandth.
float RoundToStep(float value) {
  float steps = value / kLengthStep;
  steps = value > 0.0f ? steps + 0.5f : steps - 0.5f;
  return std::trunc(steps) * kLengthStep;
}

// For extent 10000 and level 1 the cell factor 1/6 gives 1666.6667, rounded to 1666.667.
float Length(float extent, int32_t level, const std::array<float, kLevelCount>& factors) {
  return RoundToStep(SaneExtent(extent) * factors[Column(level)]);
}

}  // namespace

float GetCellSize(float extent, int32_t level) { return Length(extent, level, kCellFactor); }
float GetPatchSize(float extent, int32_t level) { return Length(extent, level, kPatchFactor); }
float GetMinPatchSize(float extent, int32_t level) { return Length(extent, level, kMinPatchFactor); }
float GetSubdivThreshold(int32_t level) { return kSubdivThreshold[Column(level)]; }
int32_t GetSubdivByBrightness(int32_t) { return 1; }
int32_t GetDirectPrecision(int32_t level) { return kDirectPrecision[Column(level)]; }
int32_t GetIndirectPrecision(int32_t level) { return kIndirectPrecision[Column(level)]; }
// The sky is sampled as finely as the direct light.
int32_t GetSkyPrecision(int32_t level) { return kDirectPrecision[Column(level)]; }

// Column is not used here: level 4 gives 1, while GetCellSize would take level 0's 0.25.
double CellFactorOfSetup(int32_t level) {
  if (level < kLowestLevel || level > kHighestLevel) return 1.0;
  return kSetupCellFactor[static_cast<size_t>(level - kLowestLevel)];
}
