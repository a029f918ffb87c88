#pragma once

#include <optional>

#include "core/geometry/primitives/Line.h"
#include "core/geometry/primitives/Quad.h"
#include "platform/os/Registry.h"

// The registry key of the underlay-picture defaults; the wizard only opens it.
inline constexpr const char* kUnderlayDefaultsKey = orv::kSuiteSharedKey;

// The underlay-picture placement the user saved to reuse with one click, in
// picture pixels (trim rectangle and axis) as the wizard marks them.
struct UnderlayDefaults {
  CQuad2D trim;        // corner 0 the smallest x and y, corner 2 the largest
  CLine2D axis;        // origin to origin + the unit x direction
  double north = 0.0;  // degrees
  double scale = 0.0;  // millimetres per picture pixel
};

// The four values IWPTrim, IWPAxis, IWPNorth and IWPScale, texts of numbers;
// nothing when the key, a value or one of its numbers is missing.
std::optional<UnderlayDefaults> ReadUnderlayDefaults();
// Writes the four values into the existing key, stopping at the first that
// fails; 1 when all were written, 0 without the key or after a failure.
int WriteUnderlayDefaults(const UnderlayDefaults& defaults);
