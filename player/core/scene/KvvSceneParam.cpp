/*
 * Turns light and surface colour values into display bytes. Read fills the parameters and ends in
 * PrepareToneMap, which derives the line and exponent that Curve applies per channel. A mapped
 * channel is the product of light and colour, stretched about 0.5, then passed through Gamma and
 * Curve. With the level switch on, SetLevels has to run before MapColor, because the light scales
 * stay in the object between calls.
 */
#include "player/core/scene/KvvSceneParam.h"

#include <algorithm>
#include <cmath>

#include "platform/io/Archive.h"

namespace kvv {

namespace {

constexpr float kMinGamma = 0.001f;
constexpr float kPercent = 0.01f;
constexpr uint8_t kVersionCurves = 6;
constexpr float kByteMax = 255.0f;
constexpr float kLightSpan = 4.0f;  // light bytes span 0 to 4
// Light scales by surface colour byte: above each threshold, its level.
constexpr std::array<std::pair<int, float>, 6> kLevelSteps{
    {{96, 2.0f}, {48, 4.0f}, {24, 8.0f}, {12, 16.0f}, {6, 32.0f}, {0, 64.0f}}};
constexpr float kBlackLevel = 2.0f;

void ReadTriple(CArchive& ar, std::array<float, 3>& triple) {
  for (float& value : triple) {
    uint8_t b = 0;
    ar >> b;
    value = b * kPercent;
  }
}

}  // namespace

void CKvvSceneParam::Read(CArchive& ar, uint8_t version) {
  float g = 0.0f;
  ar >> g;
  // A stored 2.0 gives the exponent 0.5; 0.001 or less gives 0, for which Gamma returns 0 whatever
  // its input.
  exponent = g > kMinGamma ? 1.0f / g : 0.0f;
  if (version >= kVersionCurves) {
    float s = 0.0f;
    ar >> s;
    // One float carries two settings: -0.75 means contrast 0.75 with the level switch on.
    contrast = std::fabs(s);
    levelSwitch = s < 0.0f ? 1 : 0;
    ReadTriple(ar, white);
    ReadTriple(ar, gamma);
    ReadTriple(ar, black);
  }
  PrepareToneMap();
}

void CKvvSceneParam::PrepareToneMap() {
  const float whiteMin = *std::min_element(white.begin(), white.end());
  const float blackMax = *std::max_element(black.begin(), black.end());
  const auto [gammaMin, gammaMax] = std::minmax_element(gamma.begin(), gamma.end());
  for (int i = 0; i < 3; ++i) {
    // Only differences between channels count, so equal triples make the curve an identity. A
    // white 0.2 above the lowest gives u = 1.1 and a white point near 0.909.
    const float u = (white[i] - whiteMin) * 0.5f + 1.0f;
    whitePoint[i] = 1.0f / u;
    const float d = (blackMax - black[i]) * 0.5f + 1.0f;
    blackPoint[i] = 1.0f - 1.0f / d;
    const float denominator = d + u - d * u;
    // Slope and offset describe the line that is 0 at the black point and 1 at the white point.
    slope[i] = d * u / denominator;
    offset[i] = (u - d * u) / denominator;
    const float shift = gamma[i] - (*gammaMax + *gammaMin) * 0.5f;
    // A shift of 0.25 gives the exponent 0.8, one of -0.25 gives 1.25.
    curveGamma[i] = shift >= 0.0f ? 1.0f / (1.0f + shift) : 1.0f - shift;
  }
}

int CKvvSceneParam::SetLevels(const uint8_t color[3]) {
  if (levelSwitch == 0) return 0;
  for (int i = 0; i < 3; ++i) {
    levels[i] = kBlackLevel;
    for (const auto& [above, level] : kLevelSteps) {
      // The thresholds fall and are exclusive: 97 takes 2, 96 takes 4, and 0 passes none and keeps
      // kBlackLevel.
      if (color[i] > above) {
        levels[i] = level;
        break;
      }
    }
  }
  return 1;
}

float CKvvSceneParam::Curve(int channel, float x) const {
  float y = 0.0f;
  if (x > whitePoint[channel])
    y = 1.0f;
  else if (x >= blackPoint[channel])
    y = x * slope[channel] + offset[channel];
  return y > 0.0f && curveGamma[channel] > 0.0f ? std::pow(y, curveGamma[channel]) : 0.0f;
}

float CKvvSceneParam::Gamma(float x) const { return x > 0.0f && exponent > 0.0f ? std::pow(x, exponent) : 0.0f; }

int CKvvSceneParam::ToByte(int channel, float v) const {
  const float r = Curve(channel, Gamma(std::max(v, 0.0f)));
  return r >= 1.0f ? static_cast<int>(kByteMax) : static_cast<int>(r * kByteMax);
}

int CKvvSceneParam::MapChannel(int channel, uint8_t light, uint8_t color) const {
  const float l = light * (levelSwitch != 0 ? levels[channel] : kLightSpan) / kByteMax;
  // Contrast 0.25, 0.5 and 0.75 give k = 0.5, 1 and 1.5; both branches meet at 1.
  const float k = contrast >= kNeutralContrast ? (contrast - kNeutralContrast) * 2.0f + 1.0f : contrast * 2.0f;
  return ToByte(channel, k * (color * l / kByteMax - kNeutralContrast) + kNeutralContrast);
}

int CKvvSceneParam::MapChannel16(int channel, uint16_t light, uint8_t color) const {
  const float k = contrast >= kNeutralContrast ? (contrast - kNeutralContrast) * 2.0f + 1.0f : contrast * 2.0f;
  // Light 255 counts as 1 here; neither kLightSpan nor the levels apply.
  return ToByte(channel, k * (light / kByteMax * color / kByteMax - kNeutralContrast) + kNeutralContrast);
}

void CKvvSceneParam::MapColor(uint8_t out[3], const uint8_t light[3], const uint8_t color[3]) {
  for (int i = 0; i < 3; ++i) out[i] = static_cast<uint8_t>(MapChannel(i, light[i], color[i]));
}

void CKvvSceneParam::MapPixel(uint8_t out[3], const uint16_t light[3], const uint8_t color[3]) const {
  for (int i = 0; i < 3; ++i) out[i] = static_cast<uint8_t>(MapChannel16(i, light[i], color[i]));
}

}  // namespace kvv
