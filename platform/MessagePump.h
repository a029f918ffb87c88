#pragma once

#include <functional>

// The message pump of long operations: it processes the pending events of
// the application, so that timers, clicks and automation calls run nested
// inside the operation. Without an application object it does nothing.
namespace orv {

void PumpMessages();

// Runs on every pump before the events are processed (tests drive nested
// calls through it); an empty hook removes it. Returns the previous one.
using PumpHook = std::function<void()>;
PumpHook SetPumpHook(PumpHook hook);

}  // namespace orv
