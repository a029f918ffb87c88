#include "views/dialogs/SliderScales.h"

#include <cmath>
#include <numbers>

namespace vw {
namespace {

// Half intensity at a third of the spread: degrees x pi / 540 radians.
constexpr double kSpreadToRadians = std::numbers::pi / 540.0;
// Below this angle the spot is a needle: the exponent's ceiling.
constexpr double kMinSpotAngle = 0.001;
constexpr double kMaxExponent = 10000.0;
constexpr int kWebMethod = 4;
constexpr orv::SliderScale kWebLampBrightnessScale = kLampBrightnessScale.Scaled(0.1, 10.0);

}  // namespace

double ToTenth(double value) { return std::trunc(value * 10.0 + 0.5) * 0.1; }

double SpreadFromExponent(double exponent) {
  // No fall-off at all (or a damaged exponent): the widest spread.
  if (!(exponent > 0.0)) {
    return kLampMaxAngle;
  }
  const double halfAngle = std::acos(std::pow(0.5, 1.0 / exponent));
  return std::trunc(halfAngle * 5400.0 / std::numbers::pi + 0.5) * 0.1;
}

double ExponentFromSpread(double spread) {
  const double angle = spread * kSpreadToRadians;
  return angle >= kMinSpotAngle ? std::log(0.5) / std::log(std::cos(angle)) : kMaxExponent;
}

double CutFromHalfAngle(double halfAngle) { return std::trunc(halfAngle * 3600.0 / std::numbers::pi + 0.5) * 0.1; }

double HalfAngleFromCut(double cut) { return cut * std::numbers::pi / 360.0; }

int BrightnessToPos(double candela, int method) {
  return (method == kWebMethod ? kWebLampBrightnessScale : kLampBrightnessScale).ToPos(candela);
}

float PosToBrightness(int pos, int method) {
  return static_cast<float>((method == kWebMethod ? kWebLampBrightnessScale : kLampBrightnessScale).ToValue(pos));
}

const std::array<CColor, kLampPresetCount>& LampPresetColors() {
  static const std::array<CColor, kLampPresetCount> presets = {{
      {0.94f, 0.75f, 0.5f},  // 白熱電球
      {0.8f, 0.9f, 0.9f},    // 蛍光ﾗﾝﾌﾟ
      {0.94f, 0.75f, 0.5f},  // ﾊﾛｹﾞﾝﾗﾝﾌﾟ
      {0.96f, 0.5f, 0.25f},  // ﾛｰｿｸの火
      {0.98f, 0.25f, 0.2f},  // 1000K
      {0.96f, 0.5f, 0.25f},  // 2000K
      {0.94f, 0.75f, 0.5f},  // 3000K
      {0.92f, 0.9f, 0.75f},  // 4000K
      {1.0f, 1.0f, 1.0f},    // 5000K
      {0.8f, 0.9f, 0.9f},    // 6000K
      {0.7f, 0.8f, 0.92f},   // 7000K
      {0.6f, 0.7f, 0.94f},   // 8000K
      {0.5f, 0.5f, 0.96f},   // 9000K
      {0.3f, 0.3f, 0.98f},   // 10000K
      {0.2f, 0.2f, 1.0f},    // 11000K
  }};
  return presets;
}

}  // namespace vw
