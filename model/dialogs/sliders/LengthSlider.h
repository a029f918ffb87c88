#pragma once

#include "platform/dialogs/SliderScale.h"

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
inline constexpr orv::SliderScale kLengthScale{
    .steps = kLengthSliderMax,
    .runs = {{{.lastPos = 0, .perPos = 0, .base = 10},
              {.lastPos = 18, .posShift = 2, .perPos = 5},
              {.lastPos = 35, .posShift = -16, .perPos = 50},
              {.perPos = 0, .base = 1000}}},
    .stretches = {{{.below = 12.5, .perValue = 0},
                   {.below = 125, .perValue = 0.2, .bias = 0.5, .shift = -2, .cap = 18},
                   {.below = 1250, .perValue = 0.02, .bias = 0.5, .shift = 16, .cap = kLengthSliderMax},
                   {.perValue = 0, .shift = kLengthSliderMax}}},
};

// Column distances, positions 0..36: 50 .. 100 in steps of 5, 150 .. 1000 in
// steps of 50, 1500 .. 4500 in steps of 500, then 5000. Values are matched
// in centimetres.
inline constexpr orv::SliderScale kColumnScale{
    .steps = kLengthSliderMax,
    .runs = {{{.lastPos = 10, .posShift = 10, .perPos = 5},
              {.lastPos = 28, .posShift = -8, .perPos = 50},
              {.lastPos = 35, .posShift = -26, .perPos = 500},
              {.perPos = 0, .base = 5000}}},
    .stretches = {{{.below = 5.5, .perValue = 0},
                   {.below = 12.5, .perValue = 2, .bias = 0.5, .shift = -10, .cap = 10},
                   {.below = 125, .perValue = 0.2, .bias = 0.5, .shift = 8, .cap = 28},
                   {.below = 1250, .perValue = 0.02, .bias = 0.5, .shift = 26, .cap = kLengthSliderMax},
                   {.perValue = 0, .shift = kLengthSliderMax}}},
    .inScale = 0.1,
};

// Beam offsets, positions 0..20: -500 .. 500 in steps of 50.
inline constexpr int kOffsetSliderMax = 20;
inline constexpr orv::SliderScale kOffsetScale{
    .steps = kOffsetSliderMax,
    .runs = {{{.posShift = -10, .perPos = 50}}},
    .stretches = {{{.perValue = 0.02, .shift = 10}}},
    .hold = true,
};

// Relief depth, positions 0..20: 0 .. 1000 in steps of 50.
inline constexpr int kDepthSliderMax = 20;
inline constexpr orv::SliderScale kDepthScale{
    .steps = kDepthSliderMax,
    .runs = {{{.perPos = 50}}},
    .stretches = {{{.perValue = 0.02}}},
    .hold = true,
};

// Angle grid in degrees, positions 0..16: 10 .. 90 in steps of 5. Angles off
// the scale give positions outside 0..16, which the slider holds at its ends.
inline constexpr int kAngleGridSliderMax = 16;
inline constexpr orv::SliderScale kAngleGridScale{
    .steps = kAngleGridSliderMax,
    .runs = {{{.posShift = 2, .perPos = 5}}},
    .stretches = {{{.perValue = 0.2, .shift = -2}}},
};

// Length grid, positions 0..36: the length scale times ten (100 .. 10000).
inline constexpr orv::SliderScale kLengthGridScale = kLengthScale.Scaled(0.1, 10.0);

// Handle size of the input settings, positions 0..18: 50 .. 500 in steps of
// 25; sizes below 50 give negative positions.
inline constexpr int kHandleSliderMax = 18;
inline constexpr orv::SliderScale kHandleScale{
    .steps = kHandleSliderMax,
    .runs = {{{.posShift = 2, .perPos = 25}}},
    .stretches = {{{.perValue = 0.04, .shift = -2}}},
};

}  // namespace mdl
