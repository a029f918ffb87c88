#include "platform/os/MessagePump.h"

#include <QCoreApplication>
#include <utility>

namespace orv {

namespace {

PumpHook& Hook() {
  static PumpHook hook;
  return hook;
}

}  // namespace

void PumpMessages() {
  if (Hook()) {
    // A copy, so that the hook may replace itself.
    const PumpHook hook = Hook();
    hook();
  }
  if (QCoreApplication::instance() != nullptr) QCoreApplication::processEvents();
}

PumpHook SetPumpHook(PumpHook hook) { return std::exchange(Hook(), std::move(hook)); }

}  // namespace orv
