#include "light/dialogs/LightScales.h"

#include <algorithm>
#include <cmath>

#include "light/solver/LgtClc.h"

namespace lgt {
namespace {

constexpr double kTenth = 10.0;
constexpr double kThousandth = 1000.0;
// Below the float's resolution at the values the dialogs scale.
constexpr double kSettingTolerance = 1e-5;
constexpr float kFullPercent = 100.0f;
constexpr int kMaxMinutes = 60;
constexpr int kCountFine = 10;        // counts 1..10 take one position each
constexpr int kCountCoarseMax = 100;  // then tens up to 100
constexpr int kSmallestTextureSide = 32;
constexpr int kLargestTextureSide = 2048;
constexpr int kTextureQualityStep = 5;
constexpr double kBrightnessPerPos = 0.2;  // a tenth of a decade per two positions
constexpr int kGammaUnity = 8;             // the position of gamma 1
constexpr double kPercentPerPos = 5.0;

}  // namespace

double RoundTenth(double value) { return std::round(value * kTenth) / kTenth; }

double RoundThousandth(double value) { return std::round(value * kThousandth) / kThousandth; }

int TruncSetting(double value) {
  return static_cast<int>(std::trunc(value + (value < 0 ? -1 : 1) * kSettingTolerance));
}

int StopModeToChoice(int32_t stopMode) {
  switch (stopMode) {
    case CLgtClc::kStopCount:
      return 2;
    case CLgtClc::kStopDirect:
      return 3;
    case CLgtClc::kStopSelected:
      return 4;
    case CLgtClc::kStopTime:
      return 1;
    default:
      return 0;
  }
}

int32_t ChoiceToStopMode(int choice) {
  switch (choice) {
    case 1:
      return CLgtClc::kStopTime;
    case 2:
      return CLgtClc::kStopCount;
    case 3:
      return CLgtClc::kStopDirect;
    case 4:
      return CLgtClc::kStopSelected;
    default:
      return CLgtClc::kStopEnergy;
  }
}

int EnergyToPos(float percent) { return TruncSetting(std::clamp(percent, 0.0f, kFullPercent) * 0.1); }

float PosToEnergy(int pos) { return static_cast<float>(pos * kCountFine); }

int MinutesToPos(float minutes) { return TruncSetting(std::clamp(minutes, 1.0f, static_cast<float>(kMaxMinutes))) - 1; }

float PosToMinutes(int pos) { return static_cast<float>(pos + 1); }

int CountToPos(int32_t count) {
  if (count < 1) return 0;
  if (count < kCountFine) return count - 1;
  return TruncSetting(std::min(count, kCountCoarseMax) * 0.1 + (kCountFine - 1));
}

int32_t PosToCount(int pos) { return pos < kCountFine ? pos + 1 : pos * kCountFine - (kCountCoarseMax - kCountFine); }

int ThresholdToPos(float threshold) { return TruncSetting((1.0 - threshold) * kTenth + 0.5 - 1.0); }

float PosToThreshold(int pos) { return static_cast<float>(1.0 - (pos + 1) * 0.1); }

int ClearnessToPos(float clearness) { return TruncSetting(clearness * kTenth); }

float PosToClearness(int pos) { return static_cast<float>(pos * 0.1); }

int BrightnessToPos(double brightness) {
  if (!(brightness > 0.0)) return 0;
  return std::clamp(static_cast<int>(std::trunc(std::log10(brightness) / kBrightnessPerPos + 0.5)), 0, kDisplaySteps);
}

double PosToBrightness(int pos) { return RoundTenth(std::pow(10.0, pos * kBrightnessPerPos)); }

int GammaToPos(double gamma) {
  const double raw = gamma >= 1.0 ? (gamma - 1.0) * 2.0 + kGammaUnity : gamma * kTenth - 2.0;
  return std::clamp(static_cast<int>(std::trunc(raw)), 0, kGammaSteps);
}

double PosToGamma(int pos) { return pos < kGammaUnity ? (pos + 2) * 0.1 : (pos - kGammaUnity) * 0.5 + 1.0; }

int PercentToPos(double percent) { return static_cast<int>(std::trunc(percent / kPercentPerPos + 0.5)); }

double PosToPercent(int pos) { return RoundTenth(pos * kPercentPerPos); }

int AmbientToPos(double scale) { return static_cast<int>(std::trunc(scale * kTenth + 0.5)); }

double PosToAmbient(int pos) { return pos * 0.1; }

int TextureQualityToPos(int quality) {
  if (quality < 0) return 0;
  if (quality > static_cast<int>(kFullPercent)) return kTextureQualitySteps;
  return static_cast<int>(std::trunc(quality * 0.2 + 0.5));
}

int PosToTextureQuality(int pos) { return pos * kTextureQualityStep; }

int TextureSizeToPos(int size) {
  int pos = 0;
  for (int side = kSmallestTextureSide; pos < kTextureSizeSteps && size > side; side *= 2) ++pos;
  return pos;
}

int PosToTextureSize(int pos) {
  return std::min(kSmallestTextureSide << std::clamp(pos, 0, kTextureSizeSteps), kLargestTextureSide);
}

int PrecisionToLevel(float precision) {
  if (!(precision > 0.0f)) return kPrecisionLevels;
  const double steps = std::trunc(1.0 / precision + 0.5);
  int level = 0;
  for (double limit = kSmallestTextureSide; level < kPrecisionLevels && steps > limit; limit *= 2) ++level;
  return level;
}

float LevelToPrecision(int level) {
  // The finest level is 1/1024, not 1/512.
  constexpr int kFinest = 1024;
  if (level >= kPrecisionLevels) return 1.0f / kFinest;
  return 1.0f / static_cast<float>(kSmallestTextureSide << std::max(level, 0));
}

}  // namespace lgt
