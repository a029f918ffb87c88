#pragma once

#include <array>
#include <cstdint>

#include "core/geometry/pictures/Color.h"

// The display mapping of calculated light: exposure, contrast, gamma and a
// colour balance of highlights, midtones and shadows turn a received light
// and a surface colour into 8-bit vertex colours.
class CLgtDsp {
 public:
  static constexpr int kExposure = 0;
  static constexpr int kContrast = 1;
  static constexpr int kGamma = 2;
  static constexpr int kHighlight = 0;
  static constexpr int kMidtone = 1;
  static constexpr int kShadow = 2;

  virtual ~CLgtDsp() = default;

  // One step of exposure, contrast or gamma; up brightens exposure (a lower divisor).
  void Step(int kind, int up);
  // One step of a channel of the highlight, midtone or shadow balance, kept within 0..1.
  void StepBalance(int part, int channel, int up);
  // The per-channel levels of the colour balance; run before a recolouring.
  void BuildLevels();
  // One channel (the one in `channel`) mapped to 0..255.
  int32_t MapValue(float light, float color, float ambient, float ambientWeight) const {
    return MapChannel(channel, light, color, ambient, ambientWeight);
  }
  int32_t MapChannel(int32_t c, float light, float color, float ambient, float ambientWeight) const;
  // What channel c shows, 0 black to 1 white and more past it, of a reflected
  // light v in units of the exposure: contrast, gamma and the levels.
  double Shade(int32_t c, double v) const;
  // All three channels without touching `channel`, so that threads may map at once.
  void MapColors(const float light[3], const float color[3], const float ambient[3], float ambientWeight,
                 uint8_t out[3]) const;
  void MapColor(const float light[3], const float color[3], const float ambient[3], float ambientWeight,
                uint8_t out[3]);

  // Picks each channel's viewer scale from the colour's byte value; 0, the
  // scales kept, while viewer scales are off.
  int32_t SetViewerScale(const float color[3]);

  double exposure = 1.0;
  double gamma = 2.0;
  double contrast = 0.5;
  CColor highlight{0.0f, 0.0f, 0.0f};
  CColor midtone{0.0f, 0.0f, 0.0f};
  CColor shadow{0.0f, 0.0f, 0.0f};
  int32_t channel = 0;
  // Per channel: slope, offset, low, high and power.
  std::array<double, 3> slope{1.0, 1.0, 1.0};
  std::array<double, 3> offset{};
  std::array<double, 3> low{};
  std::array<double, 3> high{1.0, 1.0, 1.0};
  std::array<double, 3> power{1.0, 1.0, 1.0};
  uint8_t viewerScaleOn = 0;
  std::array<float, 3> viewerScale{4.0f, 4.0f, 4.0f};
};
