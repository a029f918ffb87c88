#pragma once

#include <array>

#include "core/geometry/pictures/Color.h"
#include "platform/dialogs/SliderScale.h"

// The slider scales and unit conversions of the view controls' item dialogs
// (camera, lamp, texture; the material dialog takes the material dialogs'
// scale of model/dialogs/sliders). Positions from values are held to each
// slider's range where noted; elsewhere the slider holds them.
namespace vw {

// Camera: view angle 30..120 degrees in steps of 5 on positions 0..18, height
// 0..5000 mm in steps of 250 on positions 0..20.
inline constexpr int kCameraAngleSteps = 18;
inline constexpr int kCameraHeightSteps = 20;
inline constexpr orv::SliderScale kCameraAngleScale{
    .steps = kCameraAngleSteps,
    .runs = {{{.perPos = 5, .base = 30}}},
    .stretches = {{{.below = 30, .perValue = 0}, {.origin = 30, .perValue = 0.2, .bias = 0.5}}},
    .hold = true,
};
inline constexpr orv::SliderScale kCameraHeightScale{
    .steps = kCameraHeightSteps,
    .runs = {{{.perPos = 250}}},
    .stretches = {{{.perValue = 0.004, .bias = 0.5}}},
    .hold = true,
};

// Lamp: spread and cut in degrees as the dialog shows them, against the
// lamp's spot exponent (cos^x falls to a half at a third of the spread) and
// its cut half-angle in radians.
inline constexpr int kLampAngleSteps = 18;
inline constexpr int kLampBrightnessSteps = 10;
inline constexpr double kLampMaxAngle = 180.0;
double SpreadFromExponent(double exponent);
double ExponentFromSpread(double spread);
double CutFromHalfAngle(double halfAngle);
double HalfAngleFromCut(double cut);
// v x 10 + 0.5 truncated, then a tenth: how the dialog settles typed angles.
double ToTenth(double value);
// Spread and cut: 0..180 degrees in steps of 10.
inline constexpr orv::SliderScale kLampAngleScale{
    .steps = kLampAngleSteps,
    .runs = {{{.perPos = 10}}},
    .stretches = {{{.perValue = 0.1}}},
    .hold = true,
};
// Brightness in candela: 10, 20 .. 100 in steps of 20, 200 .. 1000 in steps
// of 200.
inline constexpr orv::SliderScale kLampBrightnessScale{
    .steps = kLampBrightnessSteps,
    .runs = {{{.lastPos = 0, .perPos = 0, .base = 10},
              {.lastPos = 5, .perPos = 20},
              {.lastPos = 9, .posShift = -5, .perPos = 200},
              {.perPos = 0, .base = 1000}}},
    .stretches = {{{.below = 15, .perValue = 0},
                   {.below = 150, .perValue = 0.05, .bias = 0.5, .cap = 5},
                   {.perValue = 0.005, .bias = 0.5, .shift = 5, .cap = kLampBrightnessSteps}}},
};
// A distribution-file lamp (method 4) is read on a scale ten times larger.
int BrightnessToPos(double candela, int method);
float PosToBrightness(int pos, int method);

// The lamp's colour presets "白熱電球" .. "11000K".
inline constexpr int kLampPresetCount = 15;
const std::array<CColor, kLampPresetCount>& LampPresetColors();

// Texture: colour correction 0 ("濃") .. 10 ("淡") as the power of a gamma
// curve, and the angle -180..180 degrees in steps of 15 on positions 0..24.
inline constexpr int kGammaSteps = 10;
inline constexpr int kGammaNeutral = 5;
inline constexpr int kTextureAngleSteps = 24;
inline constexpr double kRadiansToDegrees = 57.29577951308232;
inline constexpr double kDegreesToRadians = 0.017453292519943295;
inline constexpr std::array<double, kGammaSteps + 1> kGammaPowers = {2.0, 1.8, 1.6, 1.4, 1.2, 1.0,
                                                                     0.9, 0.8, 0.7, 0.6, 0.5};
inline constexpr orv::SliderScale kGammaScale{.steps = kGammaSteps, .values = kGammaPowers.data()};
// Angles come from radians: 30 degrees arrives as 29.999999999999996 and
// must still reach its step.
inline constexpr orv::SliderScale kTextureAngleScale{
    .steps = kTextureAngleSteps,
    .runs = {{{.posShift = -kTextureAngleSteps / 2, .perPos = 15}}},
    .stretches = {{{.perValue = 1.0 / 15, .shift = kTextureAngleSteps / 2}}},
    .low = -180,
    .high = 180,
    .tolerance = 1e-9,
};

// Environment settings. Work plane: drawing range 5000..50000 mm in steps of
// 2500 on positions 0..18, reference line spacing 0..5000 mm in steps of 250
// on positions 0..20 (grid spacings, the angle and length grids and the
// handle size take the modelling dialogs' scales). Values off a scale give
// positions beyond its ends, which the slider holds there.
inline constexpr int kDrawRangeSteps = 18;
inline constexpr int kAxisSpacingSteps = 20;
inline constexpr orv::SliderScale kDrawRangeScale{
    .steps = kDrawRangeSteps,
    .runs = {{{.posShift = 2, .perPos = 2500}}},
    .stretches = {{{.perValue = 0.0004, .shift = -2}}},
};
inline constexpr orv::SliderScale kAxisSpacingScale{
    .steps = kAxisSpacingSteps,
    .runs = {{{.perPos = 250}}},
    .stretches = {{{.perValue = 0.004}}},
};

// Polygon conversion: the smoothing angle 0..90 degrees in steps of 5 on
// positions 0..18; the collection size on the small scale (10, 20 .. 100 in
// steps of 10, 200 .. 900 in steps of 100, 1000 on positions 0..18) and the
// connection range on the same scale times 0.0001; circle divisions 4..40 in
// steps of 4 on positions 0..9.
inline constexpr int kSmoothAngleSteps = 18;
inline constexpr int kSmallScaleSteps = 18;
inline constexpr int kCircleDivisionSteps = 9;
inline constexpr orv::SliderScale kSmoothAngleScale{
    .steps = kSmoothAngleSteps,
    .runs = {{{.perPos = 5}}},
    .stretches = {{{.perValue = 0.2}}},
};
inline constexpr orv::SliderScale kSmallScale{
    .steps = kSmallScaleSteps,
    .runs = {{{.lastPos = 0, .perPos = 0, .base = 10},
              {.lastPos = 9, .posShift = 1, .perPos = 10},
              {.lastPos = 17, .posShift = -8, .perPos = 100},
              {.perPos = 0, .base = 1000}}},
    .stretches = {{{.below = 25, .perValue = 0},
                   {.below = 250, .perValue = 0.1, .bias = 0.5, .shift = -1, .cap = 9},
                   {.below = 2500, .perValue = 0.01, .bias = 0.5, .shift = 8, .cap = kSmallScaleSteps},
                   {.perValue = 0, .shift = kSmallScaleSteps}}},
};
inline constexpr orv::SliderScale kConnectRangeScale = kSmallScale.Scaled(10000.0, 0.0001);
inline constexpr orv::SliderScale kCircleDivisionScale{
    .steps = kCircleDivisionSteps,
    .runs = {{{.posShift = 1, .perPos = 4}}},
    .stretches = {{{.perValue = 0.25, .shift = -1}}},
};

// Picture output: JPEG quality 0..100 in steps of 5 on positions 0..20.
inline constexpr int kJpegQualitySteps = 20;
inline constexpr orv::SliderScale kJpegQualityScale{
    .steps = kJpegQualitySteps,
    .runs = {{{.perPos = 5}}},
    .stretches = {{{.perValue = 0.2, .bias = 0.5}}},
};

}  // namespace vw
