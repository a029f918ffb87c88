#pragma once

#include "core/geometry/primitives/OptValue.h"

struct CEditGUI;
class CPC;

// The event codes the Edit view sends to the engine's tool exports.
namespace edt {

enum ToolEvent : int {
  kEventBegin = 1,
  kEventMove = 2,
  kEventPress = 3,
  kEventDrag = 4,   // the pointer moved while placing, or while a fixed-area add has its first point
  kEventTyped = 5,  // typed values were written into the state record
  kEventCommit = 8,
  kEventCancel = 9,
  kEventEnd = 99,
};

// Rounds to a multiple of the step, halves away from zero.
double RoundToStep(double value, double step);
// The value a drag reaches: the pointer's way since the drag began along
// the handle's screen direction (negated with `negate`), added to the
// value at the start and rounded to the step.
double DraggedValue(const CEditGUI& gui, const CPC& pc, double step, bool negate = false);
// Takes a candidate as the drag's last value; false when it equals it.
bool TakeCandidate(CEditGUI& gui, double candidate);

}  // namespace edt
