#include "model/dialogs/sliders/MaterialScale.h"

#include <algorithm>

namespace mdl {
namespace {

constexpr double kMaterialStep = 10.0;
constexpr double kPosPerValue = 0.1;  // one position a step
// Percentages just under a half step still reach it: 24.999 shows as 25.
constexpr double kPercentSlack = 0.001;

}  // namespace

int HeldSliderPos(double scaled, int steps) {
  if (!(scaled > 0.0)) {
    return 0;
  }
  return static_cast<int>(std::min(scaled, static_cast<double>(steps)));
}

int PercentToPos(double percent) {
  return HeldSliderPos((percent + kPercentSlack) * kPosPerValue + 0.5, kMaterialSteps);
}

int EmissionToPos(double emission) { return HeldSliderPos(emission * kPosPerValue, kMaterialSteps); }

float MaterialPosToValue(int pos) { return static_cast<float>(pos * kMaterialStep); }

}  // namespace mdl
