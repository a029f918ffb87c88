#pragma once

#include <cstdint>
#include <string>

#include "platform/os/Registry.h"

namespace kvv {

// The key holding the page settings; the viewer only opens it.
inline constexpr const char* kPageSettingsKey = orv::kSuiteSharedKey;

// How a web page written for a viewer file sets up the page's viewer: the
// template, the viewer functions it switches off and the walk-through values.
struct PageSettings {
  // The walk-through values: the viewer's defaults, automatic ones, or those
  // of the steps below.
  enum ValueMode : int32_t { kViewerDefaults = 0, kAutomatic = 1, kGiven = 2 };
  static constexpr int32_t kFovStep = 3;
  static constexpr int32_t kHighEyeStep = 28;
  static constexpr int32_t kLowEyeStep = 18;
  static constexpr int32_t kCollisionStep = 15;

  std::string templatePath;
  int32_t menu = 1;
  int32_t frame = 1;
  int32_t popup = 1;
  int32_t navigation = 1;
  int32_t reflection = 1;
  int32_t pick = 1;
  int32_t valueMode = kViewerDefaults;
  int32_t fovStep = kFovStep;              // 0..6
  int32_t highEyeStep = kHighEyeStep;      // 1..50
  int32_t lowEyeStep = kLowEyeStep;        // 1..50
  int32_t collisionStep = kCollisionStep;  // 1..50

  void ResetSwitches();
  void ResetValues();

  // The values the steps stand for: degrees and millimetres.
  static int32_t FovOfStep(int32_t step) { return 15 * step + 30; }
  static int32_t EyeOfStep(int32_t step) { return 50 * step; }
  static int32_t CollisionOfStep(int32_t step) { return 10 * step; }
};

// Reads PageTemplate, PageSwitch and PageParameter; a missing key or value
// leaves its members as they were, a malformed one gives its defaults.
void ReadPageSettings(PageSettings& settings);
// Writes the three values, stopping at the first that fails; 1 when all were
// written, 0 without the key (it is not made) or after a failure.
int WritePageSettings(const PageSettings& settings);

}  // namespace kvv
