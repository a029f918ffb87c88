/*
 * Turns received light into display bytes. Step and StepBalance change the settings, BuildLevels
 * condenses the three balance colours into a slope, offset, limits and power per channel, and
 * Shade applies contrast, gamma and those levels in that order. MapChannel feeds Shade with
 * reflected light in units of the exposure. Shade reads the levels and not the balance colours, so
 * BuildLevels has to run after a balance change before it shows.
 */
#include "light/solver/display/LgtDsp.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kBrighter = 0.8;
constexpr double kDarker = 1.25;
constexpr double kContrastStep = 0.05;
constexpr float kBalanceStep = 0.05f;
constexpr double kNeutralContrast = 0.5;
constexpr double kHalf = 0.5;
constexpr int kMaxByte = 255;

float& Channel(CColor& c, int channel) { return channel == 0 ? c.r : (channel == 1 ? c.g : c.b); }

}  // namespace

void CLgtDsp::Step(int kind, int up) {
  // The factors are reciprocals, so a step up and a step down cancel out, up to rounding. Up also
  // lowers gamma, which raises the exponent 1 / gamma in Shade and darkens values between 0 and 1.
  const double factor = up != 0 ? kBrighter : kDarker;
  switch (kind) {
    case kExposure:
      exposure *= factor;
      break;
    case kContrast:
      contrast += up != 0 ? kContrastStep : -kContrastStep;
      contrast = std::clamp(contrast, 0.0, 1.0);
      break;
    case kGamma:
      gamma *= factor;
      break;
    default:
      break;
  }
}

void CLgtDsp::StepBalance(int part, int channelIndex, int up) {
  if (channelIndex < 0 || channelIndex > 2) return;
  CColor& balance = part == kHighlight ? highlight : (part == kMidtone ? midtone : shadow);
  // An unknown part has been bound to shadow above, so this return must come before the write.
  if (part < kHighlight || part > kShadow) return;
  float& v = Channel(balance, channelIndex);
  v = std::clamp(v + (up != 0 ? kBalanceStep : -kBalanceStep), 0.0f, 1.0f);
}

void CLgtDsp::BuildLevels() {
  const float mids[3] = {midtone.r, midtone.g, midtone.b};
  const float highs[3] = {highlight.r, highlight.g, highlight.b};
  const float shadows[3] = {shadow.r, shadow.g, shadow.b};
  const double m = (*std::max_element(mids, mids + 3) + *std::min_element(mids, mids + 3)) / 2.0;
  const double h0 = *std::min_element(highs, highs + 3);
  const double s1 = *std::max_element(shadows, shadows + 3);
  for (size_t c = 0; c < 3; ++c) {
    const double d = mids[c] - m;
    // Only differences between channels count: equal midtones give power 1. Midtones 0.6, 0.5 and
    // 0.2 have m = 0.4 and powers of about 0.83, 0.91 and 1.2; a power below 1 brightens.
    power[c] = d >= 0.0 ? 1.0 / (1.0 + d) : 1.0 - d;
    const double a = (highs[c] - h0) * kHalf + 1.0;
    const double b = (s1 - shadows[c]) * kHalf + 1.0;
    const double p = a * b;
    // The line runs from 0 at low to 1 at high. With balances within 0..1, a and b lie in 1..1.5,
    // so den is at least 0.75. For a = 1.2 and b = 1, slope is 1.2, offset 0, low 0 and high about
    // 0.83.
    const double den = a + b - p;
    slope[c] = p / den;
    offset[c] = (a - p) / den;
    low[c] = 1.0 - 1.0 / b;
    high[c] = 1.0 / a;
  }
}

double CLgtDsp::Shade(int32_t channelIndex, double v) const {
  const auto c = static_cast<size_t>(std::clamp(channelIndex, 0, 2));
  // The gain about mid grey is 0 at contrast 0, 1 at 0.5 and 2 at 1; both branches meet at 1.
  const double k = contrast < kNeutralContrast ? 2.0 * contrast : 2.0 * (contrast - kNeutralContrast) + 1.0;
  const double u = std::max((v - kHalf) * k + kHalf, 0.0);
  double g = 0.0;
  if (u > 0.0 && 1.0 / gamma > 0.0) g = gamma == 2.0 ? std::sqrt(u) : std::pow(u, 1.0 / gamma);
  double b = 0.0;
  if (g > high[c]) {
    b = 1.0;
  } else if (g >= low[c]) {
    b = g * slope[c] + offset[c];
  }
  double f = 0.0;
  if (b > 0.0 && power[c] > 0.0) f = power[c] == 1.0 ? b : std::pow(b, power[c]);
  return f;
}

int32_t CLgtDsp::MapChannel(int32_t channelIndex, float light, float color, float ambient, float ambientWeight) const {
  // With default settings, light 1 on colour 0.25 without ambient gives v = 0.25, a square root of
  // 0.5 and, truncated from 127.5, byte 127.
  const double v = (ambient * ambientWeight + std::max(light, 0.0f)) * color / exposure;
  const double f = Shade(channelIndex, v);
  if (f >= 1.0) return kMaxByte;
  return static_cast<int32_t>(f * kMaxByte);
}

void CLgtDsp::MapColor(const float light[3], const float color[3], const float ambient[3], float ambientWeight,
                       uint8_t out[3]) {
  for (channel = 0; channel < 3; ++channel) {
    out[channel] = static_cast<uint8_t>(MapValue(light[channel], color[channel], ambient[channel], ambientWeight));
  }
  // The loop leaves channel at 3; this makes it a real channel again for a later MapValue.
  channel = 2;
}

void CLgtDsp::MapColors(const float light[3], const float color[3], const float ambient[3], float ambientWeight,
                        uint8_t out[3]) const {
  for (int32_t c = 0; c < 3; ++c)
    out[c] = static_cast<uint8_t>(MapChannel(c, light[c], color[c], ambient[c], ambientWeight));
}

int32_t CLgtDsp::SetViewerScale(const float color[3]) {
  if (viewerScaleOn == 0) return 0;
  // Darker colours keep more of their light in the bytes: byte value limits and their scales.
  struct Band {
    int32_t upTo;
    float scale;
  };
  static constexpr Band kBands[] = {{0, 2.0f},  {6, 64.0f}, {12, 32.0f}, {24, 16.0f},
                                    {48, 8.0f}, {96, 4.0f}, {255, 2.0f}};
  for (size_t c = 0; c < 3; ++c) {
    const auto k = static_cast<int32_t>(color[c] * kMaxByte);
    viewerScale[c] = 2.0f;
    for (const Band& b : kBands) {
      // The first limit that reaches the byte wins, so the bands must stay ascending. Colour 0.1
      // gives 25, past 24 but within 48, hence scale 8.
      if (k <= b.upTo) {
        viewerScale[c] = b.scale;
        break;
      }
    }
  }
  return 1;
}
