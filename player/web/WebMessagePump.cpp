// The message pump in the browser build: the page's events run between the
// calls into the viewer, so a pump runs its hook and, inside a PageYield,
// waits for the browser's next frame, in which those events run.
#include <emscripten.h>

#include <utility>

#include "platform/os/MessagePump.h"
#include "player/web/PageYield.h"

namespace orv {

namespace {

PumpHook& Hook() {
  static PumpHook hook;
  return hook;
}

int g_yields = 0;        // open PageYield scopes
bool g_waiting = false;  // a pump waits for the next frame

// Resumes the call at the browser's next animation frame (Asyncify).
// (No arrow functions: the C++ formatter would split their arrows.)
EM_ASYNC_JS(void, WaitForNextFrame, (),
            { await new Promise(function(resolve) { requestAnimationFrame(function() { resolve(); }); }); });

}  // namespace

PageYield::PageYield() { ++g_yields; }

PageYield::~PageYield() { --g_yields; }

void PumpMessages() {
  if (Hook()) Hook()();
  if (g_yields == 0 || g_waiting) return;
  g_waiting = true;
  WaitForNextFrame();
  g_waiting = false;
}

PumpHook SetPumpHook(PumpHook hook) { return std::exchange(Hook(), std::move(hook)); }

}  // namespace orv
