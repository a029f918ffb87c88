#pragma once

// Which calculation tools of the lighting band may be used: the four that
// start or step a calculation, the pause and the abort. Three sources set
// them: the band refresh from the view's properties, and the view's events
// when a calculation starts or ends and when a stop is requested.
struct CalcTools {
  bool start = false;
  bool pause = false;
  bool abort = false;

  bool operator==(const CalcTools&) const = default;
};

// From view 1's properties: calc (a calculation runs), stop (false only
// while one runs with no stop requested) and brk (false only while one runs
// with no abort requested); all off while the window is not the active child.
CalcTools CalcToolsFromView(bool activeFrame, bool calc, bool stop, bool brk);
// A calculation started (calc) or ended.
CalcTools CalcToolsOnCalc(bool calc);
// A stop was requested: stop is false for a pause, which leaves the abort
// usable, and true for an abort or the end of the request.
CalcTools CalcToolsOnStop(CalcTools current, bool stop);
