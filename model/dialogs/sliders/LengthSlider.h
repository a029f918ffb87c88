#pragma once

// The stepped scales that pair the modelling dialogs' length fields with
// track-bar sliders: each maps a slider position to a length (mm) or an
// angle (degrees) and a value back to the position of its nearest step (on
// the offset, depth and angle-grid scales, the step towards zero). The field
// stays the authority: a value between steps keeps its value, only the
// slider shows the step.
namespace mdl {

// Length scale, positions 0..36: 10, 15 .. 100 in steps of 5, then 150 ..
// 1000 in steps of 50.
inline constexpr int kLengthSliderMax = 36;
double SliderPosToValue(int pos);
int ValueToSliderPos(double value);

// Column distances, positions 0..36: 50 .. 100 in steps of 5, 150 .. 1000 in
// steps of 50, 1500 .. 4500 in steps of 500, then 5000.
double ColumnPosToValue(int pos);
int ColumnValueToPos(double value);

// Beam offsets, positions 0..20: -500 .. 500 in steps of 50.
inline constexpr int kOffsetSliderMax = 20;
double OffsetPosToValue(int pos);
int OffsetValueToPos(double value);

// Relief depth, positions 0..20: 0 .. 1000 in steps of 50.
inline constexpr int kDepthSliderMax = 20;
double DepthPosToValue(int pos);
int DepthValueToPos(double value);

// Angle grid in degrees, positions 0..16: 10 .. 90 in steps of 5. Angles off
// the scale give positions outside 0..16, which the slider holds at its ends.
inline constexpr int kAngleGridSliderMax = 16;
double AngleGridPosToValue(int pos);
int AngleGridValueToPos(double value);

// Length grid, positions 0..36: the length scale times ten (100 .. 10000).
double LengthGridPosToValue(int pos);
int LengthGridValueToPos(double value);

// Handle size of the input settings, positions 0..18: 50 .. 500 in steps of
// 25; sizes below 50 give negative positions.
inline constexpr int kHandleSliderMax = 18;
double HandlePosToValue(int pos);
int HandleValueToPos(double value);

// Towards zero, held within int (NaN gives 0): the scales' truncation, safe
// for any value a field or a record may hold.
int TruncateToInt(double value);

}  // namespace mdl
