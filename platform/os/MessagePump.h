#pragma once

#include <cstdint>
#include <functional>

// The message pump of long operations: it processes the pending events of
// the application, so that timers, clicks and automation calls run nested
// inside the operation. Without an application object it does nothing.
// Busy bytes keep what an operation works on from being freed or changed by
// the handlers that then run nested inside it.
namespace orv {

void PumpMessages();

// Runs on every pump before the events are processed (tests drive nested
// calls through it); an empty hook removes it. Returns the previous one.
using PumpHook = std::function<void()>;
PumpHook SetPumpHook(PumpHook hook);

// Sets a busy byte for its lifetime and restores its previous value after,
// so that nested guards of one byte unwind in order.
class BusyGuard {
 public:
  explicit BusyGuard(uint8_t& busy) : m_busy(busy), m_previous(busy) { m_busy = 1; }
  ~BusyGuard() { m_busy = m_previous; }
  BusyGuard(const BusyGuard&) = delete;
  BusyGuard& operator=(const BusyGuard&) = delete;

 private:
  uint8_t& m_busy;
  uint8_t m_previous;
};

}  // namespace orv
