#include "views/dialogs/SliderScales.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "model/dialogs/sliders/LengthSlider.h"
#include "model/dialogs/sliders/MaterialScale.h"

namespace vw {
namespace {

using mdl::HeldSliderPos;
using mdl::TruncateToInt;

constexpr double kCameraMinAngle = 30.0;
constexpr double kCameraAngleStep = 5.0;
constexpr double kCameraHeightStep = 250.0;
// Half intensity at a third of the spread: degrees x pi / 540 radians.
constexpr double kSpreadToRadians = std::numbers::pi / 540.0;
// Below this angle the spot is a needle: the exponent's ceiling.
constexpr double kMinSpotAngle = 0.001;
constexpr double kMaxExponent = 10000.0;
constexpr double kLampAngleStep = 10.0;
constexpr double kTextureAngleStep = 15.0;
constexpr double kTextureMaxAngle = 180.0;
constexpr double kStepTolerance = 1e-9;
constexpr double kDrawRangeStep = 2500.0;
constexpr double kAxisSpacingStep = 250.0;
constexpr double kSmoothAngleStep = 5.0;
constexpr int kCircleDivisionStep = 4;
constexpr int kJpegQualityStep = 5;
// The small scale's parts: steps of 10 up to position 9, of 100 up to 17.
constexpr int kSmallFineEnd = 9;
// Millimetres of the connection range per unit of the small scale.
constexpr double kConnectRangeUnit = 0.0001;

// A truncated scale value less an offset, held away from the int limits so
// that the subtraction cannot overflow.
int TruncatedLess(double scaled, int offset) {
  return std::max(TruncateToInt(scaled), std::numeric_limits<int>::min() + offset) - offset;
}

}  // namespace

double ToTenth(double value) { return std::trunc(value * 10.0 + 0.5) * 0.1; }

int CameraAngleToPos(double degrees) {
  if (!(degrees >= kCameraMinAngle)) {
    return 0;
  }
  return HeldSliderPos((degrees - kCameraMinAngle) * 0.2 + 0.5, kCameraAngleSteps);
}

double CameraPosToAngle(int pos) { return ToTenth(pos * kCameraAngleStep + kCameraMinAngle); }

int CameraHeightToPos(double millimetres) { return HeldSliderPos(millimetres * 0.004 + 0.5, kCameraHeightSteps); }

double CameraPosToHeight(int pos) { return ToTenth(pos * kCameraHeightStep); }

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

int LampAngleToPos(double degrees) { return HeldSliderPos(degrees / kLampAngleStep, kLampAngleSteps); }

double LampPosToAngle(int pos) { return pos * kLampAngleStep; }

int BrightnessToPos(double candela, int method) {
  constexpr int kWebMethod = 4;
  const double b = method == kWebMethod ? candela * 0.1 : candela;
  if (!(b >= 15.0)) {
    return 0;
  }
  if (b < 150.0) {
    return std::min(5, static_cast<int>(b * 0.05 + 0.5));
  }
  if (b < 1500.0) {
    return std::min(kLampBrightnessSteps, static_cast<int>(b * 0.005 + 0.5 + 5.0));
  }
  return kLampBrightnessSteps;
}

float PosToBrightness(int pos, int method) {
  constexpr int kWebMethod = 4;
  float candela = 1000.0f;
  if (pos <= 0) {
    candela = 10.0f;
  } else if (pos <= 5) {
    candela = pos * 20.0f;
  } else if (pos < kLampBrightnessSteps) {
    candela = (pos - 5) * 200.0f;
  }
  return method == kWebMethod ? candela * 10.0f : candela;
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

double GammaOfPos(int pos) {
  static constexpr std::array<double, kGammaSteps + 1> kPowers = {2.0, 1.8, 1.6, 1.4, 1.2, 1.0,
                                                                  0.9, 0.8, 0.7, 0.6, 0.5};
  return kPowers[static_cast<size_t>(std::clamp(pos, 0, kGammaSteps))];
}

int TextureAngleToPos(double degrees) {
  const double held = std::isnan(degrees) ? 0.0 : std::clamp(degrees, -kTextureMaxAngle, kTextureMaxAngle);
  // Angles come from radians: 30 degrees arrives as 29.999999999999996 and
  // must still reach its step.
  const double steps = held / kTextureAngleStep;
  return kTextureAngleSteps / 2 + static_cast<int>(steps + std::copysign(kStepTolerance, steps));
}

double TexturePosToAngle(int pos) { return (pos - kTextureAngleSteps / 2) * kTextureAngleStep; }

double DrawRangePosToValue(int pos) { return (pos + 2) * kDrawRangeStep; }

int DrawRangeToPos(double millimetres) { return TruncatedLess(millimetres * 0.0004, 2); }

double AxisSpacingPosToValue(int pos) { return pos * kAxisSpacingStep; }

int AxisSpacingToPos(double millimetres) { return TruncateToInt(millimetres * 0.004); }

double SmoothAnglePosToValue(int pos) { return pos * kSmoothAngleStep; }

int SmoothAngleToPos(double degrees) { return TruncateToInt(degrees * 0.2); }

double SmallScalePosToValue(int pos) {
  if (pos <= 0) return 10.0;
  if (pos <= kSmallFineEnd) return (pos + 1) * 10.0;
  if (pos < kSmallScaleSteps) return (pos - 8) * 100.0;
  return 1000.0;
}

int SmallScaleToPos(double value) {
  if (!(value >= 25.0)) return 0;
  if (value < 250.0) return std::min(TruncateToInt(value * 0.1 + 0.5 - 1.0), kSmallFineEnd);
  if (value < 2500.0) return std::min(TruncateToInt(value * 0.01 + 0.5 - 1.0 + 9.0), kSmallScaleSteps);
  return kSmallScaleSteps;
}

double ConnectRangePosToValue(int pos) { return SmallScalePosToValue(pos) * kConnectRangeUnit; }

int ConnectRangeToPos(double millimetres) { return SmallScaleToPos(millimetres * 10000.0); }

int CircleDivisionsOfPos(int pos) { return pos * kCircleDivisionStep + kCircleDivisionStep; }

int CircleDivisionsToPos(int divisions) { return divisions / kCircleDivisionStep - 1; }

int JpegQualityOfPos(int pos) { return pos * kJpegQualityStep; }

int JpegQualityToPos(int quality) { return TruncateToInt(quality * 0.2 + 0.5); }

}  // namespace vw
