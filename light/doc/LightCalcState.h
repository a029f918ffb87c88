#pragma once

#include <cstdint>

#include "core/geometry/pictures/Color.h"
#include "core/geometry/primitives/Box.h"

class CArchive;

// The calculation settings of a light document (256 bytes): the lighting
// engine fills it, the modelling engine keeps a copy with its model, stores
// it in its file and hands it back when it builds the next light document.
// The seven leading words are one-off overrides and are never stored.
class CLightCalcState {
 public:
  // The stored part, from the scene box on; the overrides are not written.
  void Write(CArchive& ar) const;
  // Reads the stored part; the three override flags are cleared, so a
  // record read from a file overrides nothing. A short record throws
  // CArchiveException and leaves this record as it was.
  void Read(CArchive& ar);

  int32_t overrideQuality = 0;  // non-zero: qualityOverride replaces quality
  int32_t overrideEnergy = 0;   // non-zero: stop by remaining energy energyOverride
  int32_t overrideDate = 0;     // non-zero: dateOverride and clearnessOverride place the sun
  int32_t qualityOverride = 0;
  float energyOverride = 0.0f;  // percent
  int32_t dateOverride = 0;     // 32-bit seconds
  float clearnessOverride = 0.0f;
  CBox3D box;
  int32_t quality = 0;
  int32_t useDaylight = 1;
  int32_t useDimming = 1;
  int32_t dateTime = 0;     // 32-bit seconds
  double northAngle = 0.0;  // degrees
  int32_t directPrecision = 0;
  int32_t indirectPrecision = 0;
  int32_t skyPrecision = 0;
  uint8_t sunOn = 0;
  uint8_t skyOn = 0;
  CColor sunColor;
  CColor skyColor;
  double exposure = 0.0;
  double gamma = 0.0;
  uint8_t subdivByBrightness = 0;
  float patchSize = 0.0f;
  float refineThreshold = 0.0f;
  float refineFactor = 0.0f;
  float minSpacing = 0.0f;
  float uniformSpacing = 0.0f;
  float subdivThreshold = 0.0f;
  double skyIlluminance = 0.0;  // lx
  double sunIlluminance = 0.0;  // lx
  double clearness = 0.0;
  uint8_t ambientOn = 0;
  float ambientScale = 0.0f;
  int32_t stopMode = 0;
  int32_t iterationLimit = 0;
  float energyThreshold = 0.0f;
  float timeLimit = 0.0f;  // minutes
  int32_t showProgress = 0;
};

static_assert(sizeof(CLightCalcState) == 256);
