#pragma once

#include <array>
#include <cstdint>

class CArchive;

namespace kvv {

// The display mapping of a viewer file: turns a computed light value and a
// surface colour into the colour shown.
class CKvvSceneParam {
 public:
  static constexpr float kDefaultLevel = 4.0f;
  static constexpr float kNeutralContrast = 0.5f;

  // Reads the record of a file of the version, then prepares the curves.
  void Read(CArchive& ar, uint8_t version);
  void PrepareToneMap();
  // Sets the light scales from a surface colour; 0 while the level switch is off.
  int SetLevels(const uint8_t color[3]);
  void MapColor(uint8_t out[3], const uint8_t light[3], const uint8_t color[3]);
  // The same for a pixel of the composite frame, whose light values are 16-bit.
  void MapPixel(uint8_t out[3], const uint16_t light[3], const uint8_t color[3]) const;
  int MapChannel(int channel, uint8_t light, uint8_t color) const;
  int MapChannel16(int channel, uint16_t light, uint8_t color) const;
  float Curve(int channel, float x) const;
  float Gamma(float x) const;

  float exponent = 0.0f;
  float contrast = kNeutralContrast;
  std::array<float, 3> white{};
  std::array<float, 3> gamma{};
  std::array<float, 3> black{};
  std::array<float, 3> slope{};
  std::array<float, 3> offset{};
  std::array<float, 3> blackPoint{};
  std::array<float, 3> whitePoint{};
  std::array<float, 3> curveGamma{};
  uint8_t levelSwitch = 0;
  std::array<float, 3> levels{kDefaultLevel, kDefaultLevel, kDefaultLevel};

 private:
  int ToByte(int channel, float v) const;
};

}  // namespace kvv
