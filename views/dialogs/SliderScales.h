#pragma once

#include <array>

#include "core/geometry/pictures/Color.h"

// The slider scales and unit conversions of the view controls' item dialogs
// (camera, lamp, texture; the material dialog takes the material dialogs'
// scale of model/dialogs/sliders). Positions are held to each slider's
// range, so damaged values from files never reach an integer conversion.
namespace vw {

// Camera: view angle 30..120 degrees in steps of 5 on positions 0..18, height
// 0..5000 mm in steps of 250 on positions 0..20.
inline constexpr int kCameraAngleSteps = 18;
inline constexpr int kCameraHeightSteps = 20;
int CameraAngleToPos(double degrees);
double CameraPosToAngle(int pos);
int CameraHeightToPos(double millimetres);
double CameraPosToHeight(int pos);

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
int LampAngleToPos(double degrees);
double LampPosToAngle(int pos);
// Brightness in candela; a distribution-file lamp (method 4) is read on a
// scale ten times larger.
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
double GammaOfPos(int pos);
int TextureAngleToPos(double degrees);
double TexturePosToAngle(int pos);

// Environment settings. Work plane: drawing range 5000..50000 mm in steps of
// 2500 on positions 0..18, reference line spacing 0..5000 mm in steps of 250
// on positions 0..20 (grid spacings, the angle and length grids and the
// handle size take the modelling dialogs' scales). Values off a scale give
// positions beyond its ends, which the slider holds there.
inline constexpr int kDrawRangeSteps = 18;
inline constexpr int kAxisSpacingSteps = 20;
double DrawRangePosToValue(int pos);
int DrawRangeToPos(double millimetres);
double AxisSpacingPosToValue(int pos);
int AxisSpacingToPos(double millimetres);

// Polygon conversion: the smoothing angle 0..90 degrees in steps of 5 on
// positions 0..18; the collection size on the small scale (10, 20 .. 100 in
// steps of 10, 200 .. 900 in steps of 100, 1000 on positions 0..18) and the
// connection range on the same scale times 0.0001; circle divisions 4..40 in
// steps of 4 on positions 0..9.
inline constexpr int kSmoothAngleSteps = 18;
inline constexpr int kSmallScaleSteps = 18;
inline constexpr int kCircleDivisionSteps = 9;
double SmoothAnglePosToValue(int pos);
int SmoothAngleToPos(double degrees);
double SmallScalePosToValue(int pos);
int SmallScaleToPos(double value);
double ConnectRangePosToValue(int pos);
int ConnectRangeToPos(double millimetres);
int CircleDivisionsOfPos(int pos);
int CircleDivisionsToPos(int divisions);

// Picture output: JPEG quality 0..100 in steps of 5 on positions 0..20.
inline constexpr int kJpegQualitySteps = 20;
int JpegQualityOfPos(int pos);
int JpegQualityToPos(int quality);

}  // namespace vw
