// The message pump in the browser build: the page's events run between the
// calls into the viewer, never inside one, so a pump only runs its hook.
#include <utility>

#include "platform/os/MessagePump.h"

namespace orv {

namespace {

PumpHook& Hook() {
  static PumpHook hook;
  return hook;
}

}  // namespace

void PumpMessages() {
  if (Hook()) Hook()();
}

PumpHook SetPumpHook(PumpHook hook) { return std::exchange(Hook(), std::move(hook)); }

}  // namespace orv
