#include "platform/os/WindowTimer.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <vector>

namespace orv {
namespace {

struct TimerGlobals {
  bool manual = false;
  std::vector<WindowTimers*> windows;  // in the order they were made
};

TimerGlobals& Globals() {
  static TimerGlobals globals;
  return globals;
}

}  // namespace

WindowTimers::WindowTimers(Handler onTimer) : m_onTimer(std::move(onTimer)) { Globals().windows.push_back(this); }

WindowTimers::~WindowTimers() {
  auto& windows = Globals().windows;
  windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
}

unsigned WindowTimers::SetTimer(unsigned id, unsigned periodMs) {
  if (id == 0 || periodMs == 0) {
    return 0;
  }
  Timer& timer = m_timers[id];
  timer.period = periodMs;
  Start(id, timer);
  return id;
}

void WindowTimers::Start(unsigned id, Timer& timer) {
  if (Globals().manual || QCoreApplication::instance() == nullptr) {
    timer.qtimer.reset();
    return;
  }
  if (!timer.qtimer) {
    timer.qtimer = std::make_unique<QTimer>();
    QObject::connect(timer.qtimer.get(), &QTimer::timeout, [this, id] { m_onTimer(id); });
  }
  timer.qtimer->start(static_cast<int>(timer.period));
}

bool WindowTimers::KillTimer(unsigned id) { return m_timers.erase(id) != 0; }

void WindowTimers::KillAll() { m_timers.clear(); }

unsigned WindowTimers::Period(unsigned id) const {
  const auto found = m_timers.find(id);
  return found == m_timers.end() ? 0 : found->second.period;
}

bool WindowTimers::IsTicking(unsigned id) const {
  const auto found = m_timers.find(id);
  return found != m_timers.end() && found->second.qtimer != nullptr && found->second.qtimer->isActive();
}

void WindowTimers::Fire() {
  std::vector<unsigned> ids;
  for (const auto& entry : m_timers) ids.push_back(entry.first);
  // A tick may kill timers, even the window's own.
  for (unsigned id : ids) {
    if (m_timers.contains(id)) m_onTimer(id);
  }
}

void WindowTimers::SetManual(bool manual) {
  Globals().manual = manual;
  for (WindowTimers* window : Globals().windows) {
    for (auto& [id, timer] : window->m_timers) window->Start(id, timer);
  }
}

bool WindowTimers::IsManual() { return Globals().manual; }

void WindowTimers::FireAll() {
  // A tick may destroy windows: walk a copy and skip those gone.
  const std::vector<WindowTimers*> windows = Globals().windows;
  for (WindowTimers* window : windows) {
    const auto& live = Globals().windows;
    if (std::find(live.begin(), live.end(), window) != live.end()) window->Fire();
  }
}

}  // namespace orv
