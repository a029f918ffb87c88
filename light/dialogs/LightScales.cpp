/*
 * Supplies the roundings and the conversions that the plain slider tables cannot express. Stop
 * modes map to radio indexes and back, with energy as the fallback in both directions, and
 * brightness and precision map to the nearest or next slider step.
 */
#include "light/dialogs/LightScales.h"

#include <algorithm>
#include <cmath>

#include "light/solver/driver/LgtClc.h"

namespace lgt {
namespace {

constexpr double kTenth = 10.0;
constexpr double kThousandth = 1000.0;
constexpr int kSmallestTextureSide = 32;
constexpr double kBrightnessPerPos = 0.2;  // a tenth of a decade per two positions

}  // namespace

double RoundTenth(double value) { return std::round(value * kTenth) / kTenth; }

double RoundThousandth(double value) { return std::round(value * kThousandth) / kThousandth; }

int TruncSetting(double value) {
  return static_cast<int>(std::trunc(value + (value < 0 ? -1 : 1) * kSettingTolerance));
}

int StopModeToChoice(int32_t stopMode) {
  switch (stopMode) {
    case CLgtClc::kStopCount:
      return 2;
    case CLgtClc::kStopDirect:
      return 3;
    case CLgtClc::kStopSelected:
      return 4;
    case CLgtClc::kStopTime:
      return 1;
    default:
      return 0;
  }
}

int32_t ChoiceToStopMode(int choice) {
  switch (choice) {
    case 1:
      return CLgtClc::kStopTime;
    case 2:
      return CLgtClc::kStopCount;
    case 3:
      return CLgtClc::kStopDirect;
    case 4:
      return CLgtClc::kStopSelected;
    default:
      return CLgtClc::kStopEnergy;
  }
}

// The negated test sends NaN to 0 as well as zero and negative values, before the logarithm.
// Brightness 100 gives 2 / 0.2 + 0.5 = 10.5, so position 10.
int BrightnessToPos(double brightness) {
  if (!(brightness > 0.0)) return 0;
  return std::clamp(static_cast<int>(std::trunc(std::log10(brightness) / kBrightnessPerPos + 0.5)), 0, kDisplaySteps);
}

int PrecisionToLevel(double precision) {
  // No precision at all counts as the finest; a negative one, a step count
  // below every limit, as the coarsest.
  if (precision == 0.0 || std::isnan(precision)) return kPrecisionLevels;
  // Counts the limits 32, 64, 128 and 256 that the steps exceed: 1/128 passes two of them and
  // gives level 2, while 1/512 already gives 4.
  const double steps = std::trunc(1.0 / precision + 0.5);
  int level = 0;
  for (double limit = kSmallestTextureSide; level < kPrecisionLevels && steps > limit; limit *= 2) ++level;
  return level;
}

}  // namespace lgt
