#pragma once

#include <cstdint>

#include "core/scene/element/OrvState.h"

// The host's settings as SetOrvState last gave them, and what the engine
// takes from them.
struct CEditHostSettings {
  COrvState orvState;
  uint8_t autoTexUpdate = 1;  // parts opened and placed get pattern auto-update
  double latitude = 35.0;
  double longitude = 139.7;
  double timeZone = 9.0;
};

CEditHostSettings& EditHostSettings();
