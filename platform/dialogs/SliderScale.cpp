/*
 * Converts slider positions to values and back from a scale's tables. ToValue reads the runs and
 * ToPos the stretches, unless a value list serves both, so a change to one table needs its match
 * in the other.
 */
#include "platform/dialogs/SliderScale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace orv {
namespace {

int Saturated(int64_t value) {
  return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

int TruncateToInt(double value) {
  if (std::isnan(value)) return 0;
  constexpr double kLow = std::numeric_limits<int>::min();
  constexpr double kHigh = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp(std::trunc(value), kLow, kHigh));
}

double SliderScale::ToValue(int pos) const {
  if (values != nullptr) return values[std::clamp(pos, 0, steps)] * outScale;
  const ScaleRun* run = &runs.back();
  for (const ScaleRun& candidate : runs) {
    if (pos <= candidate.lastPos) {
      run = &candidate;
      break;
    }
  }
  return ((pos + run->posShift) * run->perPos + run->base) * outScale;
}

int SliderScale::ToPos(double value) const {
  // findPos gets the raw value: inScale, low, high and hold do not apply to it.
  if (findPos != nullptr) return findPos(value);
  const double v = std::clamp(value * inScale, low, high);
  int pos = 0;
  if (values != nullptr) {
    while (pos < steps && v > values[pos]) ++pos;
    return pos;
  }
  const ScaleStretch* stretch = &stretches.back();
  for (const ScaleStretch& candidate : stretches) {
    // Negated because comparisons with NaN are false, which sends NaN here. The second test
    // catches infinity, which is not below an infinite limit.
    if (!(v >= candidate.below) || candidate.below == kRestOfValues) {
      stretch = &candidate;
      break;
    }
  }
  if (stretch->perValue == 0.0) {
    pos = stretch->shift;
  } else {
    double scaled = (v - stretch->origin) * stretch->perValue + stretch->bias;
    // With perValue 10 and tolerance 0.001, 0.29995 becomes 2.9995, then 3.0005, and truncates to
    // 3 instead of 2.
    if (tolerance > 0.0) scaled += scaled < 0 ? -tolerance : tolerance;
    pos = Saturated(static_cast<int64_t>(TruncateToInt(scaled)) + stretch->shift);
  }
  pos = std::min(pos, stretch->cap);
  return hold ? std::clamp(pos, 0, steps) : pos;
}

}  // namespace orv
