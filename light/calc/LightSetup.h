#pragma once

#include <cstdint>

// The set-up of a lighting calculation that the calculation wizard fills and
// the model document keeps: quality, daylight and dimming, the date and
// time, the north direction and what to do with the lighting window.
struct CLightSetup {
  // windowMode values.
  static constexpr int32_t kOpenWindow = 0;
  static constexpr int32_t kOpenAndCalculate = 1;
  static constexpr int32_t kNoWindow = 2;

  int32_t quality = 0;  // -3 .. 3
  int32_t useDaylight = 1;
  int32_t useDimming = 1;
  int32_t dateTime = 0;     // 32-bit seconds
  double northAngle = 0.0;  // degrees
  int32_t windowMode = kOpenWindow;
};
