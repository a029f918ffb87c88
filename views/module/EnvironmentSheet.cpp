/*
 * Keeps one replaceable callback and runs it on theApp's settings record, which reaches the
 * engines only after a true answer.
 */
#include "views/module/EnvironmentSheet.h"

#include <utility>

#include "views/module/OrvViewApp.h"

namespace {

EnvironmentSheet& Slot() {
  static EnvironmentSheet sheet;
  return sheet;
}

}  // namespace

// Returns the sheet it replaces, empty if there was none.
EnvironmentSheet SetEnvironmentSheet(EnvironmentSheet sheet) { return std::exchange(Slot(), std::move(sheet)); }

bool OpenEnvironmentSheet() {
  if (!Slot() || !Slot()(theApp.m_state)) return false;
  theApp.GiveStateToEngines();
  return true;
}
