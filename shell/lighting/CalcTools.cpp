/*
 * Derives the enabled calculation tools from flags alone, without touching a window or the
 * toolbar.
 */
#include "shell/lighting/CalcTools.h"

CalcTools CalcToolsFromView(bool activeFrame, bool calc, bool stop, bool brk) {
  if (!activeFrame) return {};
  return {!calc, !stop, !brk};
}

CalcTools CalcToolsOnCalc(bool calc) { return {!calc, calc, calc}; }

CalcTools CalcToolsOnStop(CalcTools current, bool stop) {
  current.pause = false;
  // A pause keeps the abort as it was.
  if (stop) current.abort = false;
  return current;
}
