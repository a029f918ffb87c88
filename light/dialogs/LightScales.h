#pragma once

#include <array>
#include <cstdint>

#include "platform/dialogs/SliderScale.h"

// The slider scales and roundings of the lighting dialogs. Positions are held
// to each slider's range where the slider would hold them anyway.
namespace lgt {

// To the nearest tenth or thousandth, halves away from zero.
double RoundTenth(double value);
double RoundThousandth(double value);
// Truncation of a value computed from a float setting: a float just below a
// whole number (0.7f x 10) still gives that number.
int TruncSetting(double value);
inline constexpr double kSettingTolerance = 1e-5;

// Quality -3..3 on positions 0..6.
inline constexpr int kQualityOffset = 3;
inline constexpr int kQualitySteps = 6;

// End conditions: the radio index of a stop mode and back, and the three
// sliders (energy percent on 0..10, minutes 1..60 on 0..59, count 1..10 and
// then tens to 100 on 0..19).
int StopModeToChoice(int32_t stopMode);
int32_t ChoiceToStopMode(int choice);
inline constexpr int kEnergySteps = 10;
inline constexpr int kTimeSteps = 59;
inline constexpr int kCountSteps = 19;
inline constexpr orv::SliderScale kEnergyScale{
    .steps = kEnergySteps,
    .runs = {{{.perPos = 10}}},
    .stretches = {{{.perValue = 0.1}}},
    .low = 0,
    .high = 100,
    .tolerance = kSettingTolerance,
};
inline constexpr orv::SliderScale kMinutesScale{
    .steps = kTimeSteps,
    .runs = {{{.posShift = 1}}},
    .stretches = {{{.shift = -1}}},
    .low = 1,
    .high = 60,
    .tolerance = kSettingTolerance,
};
inline constexpr orv::SliderScale kCountScale{
    .steps = kCountSteps,
    .runs = {{{.lastPos = 9, .posShift = 1}, {.posShift = -9, .perPos = 10}}},
    .stretches = {{{.below = 1, .perValue = 0}, {.below = 10, .shift = -1}, {.perValue = 0.1, .bias = 9}}},
    .high = 100,
    .tolerance = kSettingTolerance,
};

// Calculation details: the subdivision sensitivity 0.9 .. 0 on 0..9, the
// precisions 1..10 on 0..9, the clearness 0..1 on 0..10.
inline constexpr int kDetailSteps = 9;
inline constexpr int kClearnessSteps = 10;
inline constexpr orv::SliderScale kThresholdScale{
    .steps = kDetailSteps,
    .runs = {{{.posShift = 1, .perPos = -0.1, .base = 1}}},
    .stretches = {{{.origin = 1, .perValue = -10, .bias = -0.5}}},
    .tolerance = kSettingTolerance,
};
inline constexpr orv::SliderScale kClearnessScale{
    .steps = kClearnessSteps,
    .runs = {{{.perPos = 0.1}}},
    .stretches = {{{.perValue = 10}}},
    .tolerance = kSettingTolerance,
};

// Display: brightness 1..10000 on a log scale 0..20 (to a tenth), gamma
// 0.2..5 on 0..16, percentages 0..100 in steps of 5 on 0..20, the ambient
// scale in tenths.
inline constexpr int kDisplaySteps = 20;
inline constexpr int kGammaSteps = 16;
inline constexpr std::array<double, kDisplaySteps + 1> kBrightnessSteps = {
    1.0,   1.6,   2.5,   4.0,   6.3,    10.0,   15.8,   25.1,   39.8,   63.1,   100.0,
    158.5, 251.2, 398.1, 631.0, 1000.0, 1584.9, 2511.9, 3981.1, 6309.6, 10000.0};
int BrightnessToPos(double brightness);
inline constexpr orv::SliderScale kBrightnessScale{
    .steps = kDisplaySteps, .values = kBrightnessSteps.data(), .findPos = BrightnessToPos};
inline constexpr orv::SliderScale kGammaScale{
    .steps = kGammaSteps,
    .runs = {{{.lastPos = 7, .posShift = 2, .perPos = 0.1}, {.posShift = -8, .perPos = 0.5, .base = 1}}},
    .stretches = {{{.below = 1, .perValue = 10, .bias = -2}, {.origin = 1, .perValue = 2, .bias = 8}}},
    .hold = true,
};
inline constexpr orv::SliderScale kPercentScale{
    .steps = kDisplaySteps,
    .runs = {{{.perPos = 5}}},
    .stretches = {{{.perValue = 0.2, .bias = 0.5}}},
};
inline constexpr orv::SliderScale kAmbientScale{
    .steps = kDisplaySteps,
    .runs = {{{.perPos = 0.1}}},
    .stretches = {{{.perValue = 10, .bias = 0.5}}},
};

// Viewer files: texture quality 0..100 on 0..20, the largest texture side
// 32..2048 on 0..6, geometry precision levels 0..4 (1/32 .. 1/256, 1/1024).
inline constexpr int kTextureQualitySteps = 20;
inline constexpr int kTextureSizeSteps = 6;
inline constexpr int kPrecisionLevels = 4;
inline constexpr orv::SliderScale kTextureQualityScale{
    .steps = kTextureQualitySteps,
    .runs = {{{.perPos = 5}}},
    .stretches = {{{.perValue = 0.2, .bias = 0.5}}},
    .hold = true,
};
inline constexpr std::array<double, kTextureSizeSteps + 1> kTextureSides = {32, 64, 128, 256, 512, 1024, 2048};
inline constexpr orv::SliderScale kTextureSizeScale{.steps = kTextureSizeSteps, .values = kTextureSides.data()};
inline constexpr std::array<double, kPrecisionLevels + 1> kPrecisions = {1.0 / 32, 1.0 / 64, 1.0 / 128, 1.0 / 256,
                                                                         1.0 / 1024};
int PrecisionToLevel(double precision);
inline constexpr orv::SliderScale kPrecisionScale{
    .steps = kPrecisionLevels, .values = kPrecisions.data(), .findPos = PrecisionToLevel};

}  // namespace lgt
