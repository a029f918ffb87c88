/*
 * Fires the window timers at once, between two rounds of event delivery.
 */
#include "shell/testdriver/SettleProgram.h"

#include "platform/dialogs/testing/SettleEvents.h"
#include "platform/os/WindowTimer.h"

void SettleProgram() {
  orv::SettleEvents();
  orv::WindowTimers::FireAll();
  orv::SettleEvents();
}
