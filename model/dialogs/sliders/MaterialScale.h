#pragma once

// The slider scale of the material dialogs: sliders 0..10, each step 10 %
// (or 10 lm/m² for the emission). Positions are held to the slider's range,
// so damaged values from files never reach an integer conversion.
namespace mdl {

inline constexpr int kMaterialSteps = 10;
int PercentToPos(double percent);
int EmissionToPos(double emission);
float MaterialPosToValue(int pos);

// A slider position from a value already on the position scale: truncated
// toward zero and held to 0..steps; NaN gives 0. The view controls' item
// dialogs build their scales on it too.
int HeldSliderPos(double scaled, int steps);

}  // namespace mdl
