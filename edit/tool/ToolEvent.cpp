/*
 * Turns pointer movement into stepped values for the tools' drags and reports when the value
 * changes.
 */
#include "edit/tool/ToolEvent.h"

#include "core/geometry/primitives/SnapGrid.h"
#include "core/scene/render/pick/PickContext.h"
#include "edit/state/EditGUI.h"

namespace edt {

double RoundToStep(double value, double step) {
  CSnapGrid(step).Snap(value);
  return value;
}

// The sum is rounded, not the movement, so the result is a multiple of the step even if the start
// isn't: start 3, movement 5 and step 5 give 8, rounded to 10.
double DraggedValue(const CEditGUI& gui, const CPC& pc, double step, bool negate) {
  const CVector2D moved = gui.m_cursor - gui.m_startCursor;
  const double along = moved.x * pc.dragFactor.x + moved.y * pc.dragFactor.y;
  return RoundToStep((negate ? -along : along) + gui.m_startValue.value, step);
}

bool TakeCandidate(CEditGUI& gui, double candidate) {
  const COptDouble value(candidate);
  if (gui.m_curValue.IsEqual(value)) return false;
  gui.m_curValue = value;
  return true;
}

}  // namespace edt
