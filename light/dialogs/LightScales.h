#pragma once

#include <cstdint>

// The slider scales and roundings of the lighting dialogs. Positions are held
// to each slider's range where the slider would hold them anyway.
namespace lgt {

// To the nearest tenth or thousandth, halves away from zero.
double RoundTenth(double value);
double RoundThousandth(double value);
// Truncation of a value computed from a float setting: a float just below a
// whole number (0.7f x 10) still gives that number.
int TruncSetting(double value);

// Quality -3..3 on positions 0..6.
inline constexpr int kQualityOffset = 3;
inline constexpr int kQualitySteps = 6;

// End conditions: the radio index of a stop mode and back, and the three
// sliders (energy percent on 0..10, minutes on 0..59, count on 0..19).
int StopModeToChoice(int32_t stopMode);
int32_t ChoiceToStopMode(int choice);
inline constexpr int kEnergySteps = 10;
inline constexpr int kTimeSteps = 59;
inline constexpr int kCountSteps = 19;
int EnergyToPos(float percent);
float PosToEnergy(int pos);
int MinutesToPos(float minutes);
float PosToMinutes(int pos);
int CountToPos(int32_t count);
int32_t PosToCount(int pos);

// Calculation details: the subdivision sensitivity 0.9 .. 0 on 0..9, the
// precisions 1..10 on 0..9, the clearness 0..1 on 0..10.
inline constexpr int kDetailSteps = 9;
inline constexpr int kClearnessSteps = 10;
int ThresholdToPos(float threshold);
float PosToThreshold(int pos);
int ClearnessToPos(float clearness);
float PosToClearness(int pos);

// Display: brightness 1..10000 on a log scale 0..20, gamma 0.2..5 on 0..16,
// percentages 0..100 in steps of 5 on 0..20, the ambient scale in tenths.
inline constexpr int kDisplaySteps = 20;
inline constexpr int kGammaSteps = 16;
int BrightnessToPos(double brightness);
double PosToBrightness(int pos);
int GammaToPos(double gamma);
double PosToGamma(int pos);
int PercentToPos(double percent);
double PosToPercent(int pos);
int AmbientToPos(double scale);
double PosToAmbient(int pos);

// Viewer files: texture quality 0..100 on 0..20, the largest texture side
// 32..2048 on 0..6, geometry precision levels 0..4 (1/32 .. 1/1024).
inline constexpr int kTextureQualitySteps = 20;
inline constexpr int kTextureSizeSteps = 6;
inline constexpr int kPrecisionLevels = 4;
int TextureQualityToPos(int quality);
int PosToTextureQuality(int pos);
int TextureSizeToPos(int size);
int PosToTextureSize(int pos);
int PrecisionToLevel(float precision);
float LevelToPrecision(int level);

}  // namespace lgt
