/*
 * Converts between slider positions and the lengths or angles they stand for, in pairs of
 * functions. The uneven scales take small steps at the low end and larger ones further up. Values
 * become positions through TruncateToInt, so that even a huge number gives a defined int.
 */
#include "model/dialogs/sliders/LengthSlider.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace mdl {
namespace {

// The column scale's positions where its steps grow.
constexpr int kColumnFineEnd = 10;
constexpr int kColumnMiddleEnd = 28;
constexpr int kLengthFineEnd = 18;

}  // namespace

int TruncateToInt(double value) {
  // Casting NaN or a number outside int's range is undefined, so NaN becomes 0 and the rest is
  // clamped before the cast.
  if (std::isnan(value)) return 0;
  constexpr double kLow = std::numeric_limits<int>::min();
  constexpr double kHigh = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp(std::trunc(value), kLow, kHigh));
}

double SliderPosToValue(int pos) {
  if (pos < 1) return 10.0;
  if (pos <= kLengthFineEnd) return (pos + 2) * 5.0;
  if (pos < kLengthSliderMax) return (pos - 16) * 50.0;
  return 1000.0;
}

int ValueToSliderPos(double value) {
  if (value < 12.5) return 0;
  // Adding 0.5 rounds to the nearest step, and min holds values just below 125 on the last fine
  // position: 100 gives 18.5, so 18, and 124 gives 23.3, also 18.
  if (value < 125.0) return std::min(TruncateToInt(value * 0.2 + 0.5 - 2.0), kLengthFineEnd);
  if (value < 1250.0) return std::min(TruncateToInt(value * 0.02 + 0.5 - 2.0 + 18.0), kLengthSliderMax);
  return kLengthSliderMax;
}

double ColumnPosToValue(int pos) {
  // One position is worth 5 up to 100, then 50 up to 1000, then 500.
  if (pos <= kColumnFineEnd) return (pos + 10) * 0.5 * 10.0;
  if (pos <= kColumnMiddleEnd) return (pos - 8) * 5.0 * 10.0;
  if (pos < kLengthSliderMax) return (pos - 26) * 50.0 * 10.0;
  return 5000.0;
}

int ColumnValueToPos(double value) {
  const double x = value * 0.1;
  if (x < 5.5) return 0;
  if (x < 12.5) return std::min(TruncateToInt(2.0 * x + 0.5 - 10.0), kColumnFineEnd);
  if (x < 125.0) return std::min(TruncateToInt(0.2 * x + 0.5 + 8.0), kColumnMiddleEnd);
  if (x < 1250.0) return std::min(TruncateToInt(0.02 * x + 0.5 + 26.0), kLengthSliderMax);
  return kLengthSliderMax;
}

double OffsetPosToValue(int pos) { return (pos - 10) * 50.0; }

int OffsetValueToPos(double value) {
  // Truncation goes toward zero: 120 gives 2 and position 12, -120 gives -2 and position 8.
  // Testing k before adding 10 avoids overflow.
  const int k = TruncateToInt(value * 0.02);
  if (k >= 0) return k > 10 ? kOffsetSliderMax : k + 10;
  return k < -10 ? 0 : k + 10;
}

double DepthPosToValue(int pos) { return pos * 50.0; }

int DepthValueToPos(double value) { return std::clamp(TruncateToInt(value * 0.02), 0, kDepthSliderMax); }

double AngleGridPosToValue(int pos) { return (pos + 2) * 5.0; }

int AngleGridValueToPos(double value) {
  // Held away from the int limits so that subtracting cannot overflow.
  return std::max(TruncateToInt(value * 0.2), std::numeric_limits<int>::min() + 2) - 2;
}

double LengthGridPosToValue(int pos) { return SliderPosToValue(pos) * 10.0; }

int LengthGridValueToPos(double value) { return ValueToSliderPos(value * 0.1); }

double HandlePosToValue(int pos) { return (pos + 2) * 25.0; }

int HandleValueToPos(double value) {
  // 110 gives 4.4, cut to 4, so position 2, which stands for 100. The lower bound keeps the
  // subtraction within int.
  return std::max(TruncateToInt(value * 0.04), std::numeric_limits<int>::min() + 2) - 2;
}

}  // namespace mdl
