// The calculation settings record of a light document and the calculation
// run around it: the record is filled from the document, given back after a
// conversion, and its one-off overrides last for one calculation.
#include <cmath>
#include <limits>
#include <string>

#include "core/scene/lamp/Lamp.h"
#include "core/scene/surface/Material.h"
#include "light/doc/LightDoc.h"
#include "light/solver/driver/LgtClc.h"
#include "platform/io/FormatText.h"

namespace {

constexpr char kIndirectLeftText[] = "\n間接光のｴﾈﾙｷﾞｰがまだ %.1f%% 残っています。";
constexpr char kDirectLeftText[] = "\n直接光の計算がまだ終わっていません。";
constexpr char kNotCalculatedText[] = "終了条件に達しているので、計算しませんでした。";
constexpr char kContinueText[] =
    "\n「計算の継続」で続きを計算できます。終了条件は「照明計算の設定」の「終了条件」で変えられます。";
// A met end condition stops a continue at once: the user changes it first.
constexpr char kEnergyReachedText[] =
    "\n終了条件の「ｴﾈﾙｷﾞｰ指定」（%g％）に達しているので、このまま「計算の継続」を押しても計算は進みません。"
    "続きを計算するには、先に「照明計算の設定」の「終了条件」で「ｴﾈﾙｷﾞｰ指定」の割合を上げてください。";
constexpr char kDirectOnlyText[] =
    "\n終了条件が「直接光だけの計算」なので、このまま「計算の継続」を押しても計算は進みません。"
    "続きを計算するには、先に「照明計算の設定」の「終了条件」を変えてください。";
// Calc's one-step mode, and the low byte of start that asks to begin anew.
constexpr int kOneStep = 1;
constexpr int kRestartMask = 0xff;
// The stop request that abandons a run at once.
constexpr uint8_t kAbortAtOnce = 2;
// The status line's rounding: tenths of a percent.
constexpr float kTenths = 10.0f;
constexpr float kHalf = 0.5f;

// The lowest sampling precision: a record whose precisions lie below it was
// made before it carried the calculation's settings, and gives back only
// its set-up.
constexpr int32_t kMinPrecision = 1;
// What the settings dialogs accept: a value outside is a damaged record's,
// and leaves the setting as it is.
constexpr int32_t kMaxPrecision = 10;
constexpr double kMinSpacing = 1.0;
constexpr double kMaxSpacing = 100000.0;
constexpr double kMaxAmbientScale = 2.0;
constexpr int32_t kMaxIterations = 100000;
constexpr double kFullPercent = 100.0;
constexpr double kMaxMinutes = 100000.0;
constexpr double kMaxSkyIlluminance = 100000.0;
constexpr double kMaxSunIlluminance = 900000.0;

bool HoldsSolverSettings(const CLightCalcState& record) {
  return record.directPrecision >= kMinPrecision && record.indirectPrecision >= kMinPrecision &&
         record.skyPrecision >= kMinPrecision;
}

// The record's value when it lies within [low, high].
template <typename T, typename U>
void TakeWithin(T& setting, U value, double low, double high) {
  const auto v = static_cast<double>(value);
  if (std::isfinite(v) && v >= low && v <= high) setting = static_cast<T>(value);
}

uint8_t Switch(uint8_t value) { return value != 0 ? 1 : 0; }

// A colour of channels within 0..1.
void TakeColor(CColor& setting, const CColor& value) {
  for (const float c : {value.r, value.g, value.b})
    if (!std::isfinite(c) || c < 0.0f || c > 1.0f) return;
  setting = value;
}

// A continued run passes on the light the surfaces still hold. While the
// exposure is chosen automatically, the run's picture is exposed for that
// light too, as a fresh start's picture is for the light its sources will
// bring: exposed for what was shown at the pause, it would wash out to white
// as the light arrives. The end of the run exposes for what it brought.
void ExposeForLightToCome(CLgtClc& clc) {
  if (!clc.ExposureIsAutomatic()) return;
  const uint8_t ambient = clc.ambientOn;
  clc.ambientOn = 1;  // the total then counts the light still to pass on
  clc.AdjustDisplay();
  clc.ambientOn = ambient;
  clc.InitAmbient(0);
}

}  // namespace

bool EndConditionMet(int32_t stopMode, float energyThreshold, float remaining) {
  // Direct light only runs as the energy rule at the full share.
  float threshold = 0.0f;
  if (stopMode == CLgtClc::kStopEnergy) {
    threshold = energyThreshold;
  } else if (stopMode == CLgtClc::kStopDirect) {
    threshold = static_cast<float>(kFullPercent);
  } else {
    return false;
  }
  return remaining >= 0.0f && remaining <= threshold;
}

std::string EndOfCalcText(const CalcEnd& end) {
  // A calculation that ran ends with the module's own "照明計算が終了しました。".
  if (end.calculated) return {};
  std::string text = kNotCalculatedText;
  if (end.remaining < 0.0f) return text + kDirectLeftText + kContinueText;
  // As the status line rounds it: a share that it shows as 0.0 is no light left.
  const float tenths = std::trunc(end.remaining * kTenths + kHalf);
  if (tenths <= 0.0f) return text;
  text += FormatText(kIndirectLeftText, static_cast<double>(tenths / kTenths));
  if (!EndConditionMet(end.stopMode, end.energyThreshold, end.remaining)) return text + kContinueText;
  if (end.stopMode == CLgtClc::kStopDirect) return text + kDirectOnlyText;
  return text + FormatText(kEnergyReachedText, kFullPercent - static_cast<double>(end.energyThreshold));
}

void TakeSolverSettings(CLgtClc& c, const CLightCalcState& record, bool withRunRules) {
  TakeWithin(c.directPrecision, record.directPrecision, kMinPrecision, kMaxPrecision);
  TakeWithin(c.indirectPrecision, record.indirectPrecision, kMinPrecision, kMaxPrecision);
  TakeWithin(c.skyPrecision, record.skyPrecision, kMinPrecision, kMaxPrecision);
  c.sunOn = Switch(record.sunOn);
  c.skyOn = Switch(record.skyOn);
  c.subdivByBrightness = Switch(record.subdivByBrightness);
  TakeWithin(c.patchSize, record.patchSize, kMinSpacing, kMaxSpacing * kMaxSpacing);
  TakeWithin(c.refineThreshold, record.refineThreshold, 0.0, 1.0);
  TakeWithin(c.refineFactor, record.refineFactor, 0.0, kMaxSpacing);
  TakeWithin(c.minSpacing, record.minSpacing, kMinSpacing, kMaxSpacing);
  TakeWithin(c.uniformSpacing, record.uniformSpacing, kMinSpacing, kMaxSpacing);
  TakeWithin(c.subdivThreshold, record.subdivThreshold, 0.0, 1.0);
  TakeWithin(c.clearness, record.clearness, 0.0, 1.0);
  if (!withRunRules) return;
  c.ambientOn = Switch(record.ambientOn);
  TakeWithin(c.ambientScale, record.ambientScale, 0.0, kMaxAmbientScale);
  TakeWithin(c.stopMode, record.stopMode, CLgtClc::kStopCount, CLgtClc::kStopTime);
  TakeWithin(c.iterationLimit, record.iterationLimit, 0, kMaxIterations);
  TakeWithin(c.energyThreshold, record.energyThreshold, 0.0, kFullPercent);
  TakeWithin(c.timeLimit, record.timeLimit, 0.0, kMaxMinutes);
  c.showProgress = record.showProgress != 0 ? 1 : 0;
}

void CLightDoc::CaptureCalcState(CLightCalcState& record) const {
  record.box = state.sceneBox;
  record.quality = state.setup.quality;
  record.useDaylight = state.setup.useDaylight;
  record.useDimming = state.setup.useDimming;
  record.dateTime = state.setup.dateTime;
  record.northAngle = state.setup.northAngle;
  if (clc == nullptr) return;
  const CLgtClc& c = *clc;
  record.directPrecision = c.directPrecision;
  record.indirectPrecision = c.indirectPrecision;
  record.skyPrecision = c.skyPrecision;
  record.sunOn = c.sunOn;
  record.skyOn = c.skyOn;
  record.exposure = c.display.exposure;
  record.gamma = c.display.gamma;
  record.subdivByBrightness = c.subdivByBrightness;
  record.patchSize = c.patchSize;
  record.refineThreshold = c.refineThreshold;
  record.refineFactor = c.refineFactor;
  record.minSpacing = c.minSpacing;
  record.uniformSpacing = c.uniformSpacing;
  record.subdivThreshold = c.subdivThreshold;
  record.clearness = c.clearness;
  record.ambientOn = c.ambientOn;
  record.ambientScale = c.ambientScale;
  record.stopMode = c.stopMode;
  record.iterationLimit = c.iterationLimit;
  record.energyThreshold = c.energyThreshold;
  record.timeLimit = c.timeLimit;
  record.showProgress = c.showProgress;
  if (const CMaterial* sky = c.skyMaterial) {
    record.skyIlluminance = sky->m_emission;
    record.skyColor = sky->m_color;
  }
  if (const CLamp* sun = c.sunLamp) {
    record.sunIlluminance = sun->m_intensity;
    record.sunColor = sun->m_color;
  }
}

void CLightDoc::SetupLightCalcState() {
  if (calcState == nullptr) calcState = std::make_unique<CLightCalcState>();
  CaptureCalcState(*calcState);
  calcState->overrideQuality = 0;
  calcState->overrideEnergy = 0;
  calcState->overrideDate = 0;
}

void CLightDoc::ApplyCalcState(bool atStart, bool withDisplay) {
  if (calcState == nullptr) return;
  CLightCalcState& record = *calcState;
  if (atStart) {
    // The record takes what the overrides replace, so that the restore after
    // the calculation gives back the settings as they were, edits included.
    CaptureCalcState(record);
    if (clc == nullptr) return;
    if (record.overrideQuality != 0) clc->ApplyQuality(record.qualityOverride);
    if (record.overrideDate != 0) {
      PlaceSunAndSky(record.dateOverride, state.setup.northAngle, record.clearnessOverride);
    }
    if (record.overrideEnergy != 0) {
      clc->stopMode = CLgtClc::kStopEnergy;
      clc->energyThreshold = record.energyOverride;
    }
    return;
  }
  CLightSetup& setup = state.setup;
  setup.quality = record.quality;
  setup.useDaylight = record.useDaylight;
  setup.useDimming = record.useDimming;
  setup.dateTime = record.dateTime;
  setup.northAngle = record.northAngle;
  if (clc == nullptr || !HoldsSolverSettings(record)) return;
  CLgtClc& c = *clc;
  c.dimming = record.useDimming;
  c.dateTime = record.dateTime;
  c.northAngle = record.northAngle;
  TakeSolverSettings(c, record, true);
  if (CMaterial* sky = c.skyMaterial) {
    TakeWithin(sky->m_emission, record.skyIlluminance, 0.0, kMaxSkyIlluminance);
    TakeColor(sky->m_color, record.skyColor);
  }
  if (CLamp* sun = c.sunLamp) {
    TakeWithin(sun->m_intensity, record.sunIlluminance, 0.0, kMaxSunIlluminance);
    TakeColor(sun->m_color, record.sunColor);
    sun->Calc();
  }
  if (!withDisplay) return;
  // A record without a display mapping keeps the one the scene was given.
  TakeWithin(c.display.exposure, record.exposure, std::numeric_limits<double>::min(),
             std::numeric_limits<double>::max());
  TakeWithin(c.display.gamma, record.gamma, std::numeric_limits<double>::min(), std::numeric_limits<double>::max());
}

int CLightDoc::Calc(int start, int mode) {
  if (state.calculating != 0 || clc == nullptr) return 0;
  state.visibleChanged = 1;
  state.calcChanged = 1;
  state.calculating = 1;
  state.running = 1;
  ApplyCalcState(true);
  // The end condition the run goes by, overrides applied.
  CalcEnd end;
  end.stopMode = clc->stopMode;
  end.energyThreshold = clc->energyThreshold;
  // A continue under a met end condition shoots nothing: the calculation
  // judges its start by the remaining energy of the active objects.
  if (mode >= 0 && mode != kOneStep && (start & kRestartMask) == 0) {
    clc->BuildActiveList(0);
    int32_t unshot = 0;
    end.calculated = !EndConditionMet(end.stopMode, end.energyThreshold, clc->RemainingEnergy(unshot));
  }
  if (mode >= 0 && (start & kRestartMask) == 0 && end.calculated) ExposeForLightToCome(*clc);
  clc->Calc(start, mode);
  end.remaining = clc->remainingAtEnd;
  ApplyCalcState(false);
  // An exposure still chosen automatically follows the light the run
  // brought, as the picture shows it; an aborted run is not recoloured.
  if (mode >= 0 && end.calculated && state.stopRequest != kAbortAtOnce && clc->ExposureIsAutomatic())
    clc->AdjustDisplay();
  state.calcChanged = 1;
  state.calculating = 0;
  state.running = 0;
  state.visibleChanged = 1;
  // Clearing is no calculation whose end the user is told of.
  if (mode >= 0) {
    state.endText = EndOfCalcText(end);
    state.calcFinished = 1;
  }
  state.modified = 1;
  return 1;
}
