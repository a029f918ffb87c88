#pragma once

#include "platform/dialogs/SliderScale.h"

// The slider scales of the material dialogs: sliders 0..10, each step 10 %
// (or 10 lm/m² for the emission). Positions are held to the slider's range,
// so damaged values from files never reach an integer conversion.
namespace mdl {

inline constexpr int kMaterialSteps = 10;
// Percentages just under a half step still reach it: 24.999 shows as 25.
inline constexpr orv::SliderScale kPercentScale{
    .steps = kMaterialSteps,
    .runs = {{{.perPos = 10}}},
    .stretches = {{{.origin = -0.001, .perValue = 0.1, .bias = 0.5}}},
    .hold = true,
};
inline constexpr orv::SliderScale kEmissionScale{
    .steps = kMaterialSteps,
    .runs = {{{.perPos = 10}}},
    .stretches = {{{.perValue = 0.1}}},
    .hold = true,
};

}  // namespace mdl
