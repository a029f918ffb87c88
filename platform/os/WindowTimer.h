#pragma once

#include <functional>
#include <map>
#include <memory>

class QTimer;

// Window timers: numbered periodic ticks of one window, as the system's
// windows set and kill them. With an application object each timer is a Qt
// timer; tests can stop them from ticking on their own and fire them by hand.
namespace orv {

class WindowTimers {
 public:
  using Handler = std::function<void(unsigned id)>;

  explicit WindowTimers(Handler onTimer);
  ~WindowTimers();
  WindowTimers(const WindowTimers&) = delete;
  WindowTimers& operator=(const WindowTimers&) = delete;

  // Starts (or restarts with the new period) timer `id`; returns the id, 0
  // for id 0 or a period of 0.
  unsigned SetTimer(unsigned id, unsigned periodMs);
  // False when no such timer was set.
  bool KillTimer(unsigned id);
  void KillAll();
  bool IsSet(unsigned id) const { return m_timers.contains(id); }
  // The period of a set timer, 0 for one not set.
  unsigned Period(unsigned id) const;
  // True while timer `id` ticks on its own, through a Qt timer.
  bool IsTicking(unsigned id) const;

  // Ticks every set timer once, in the order of their ids.
  void Fire();

  // While manual, timers set do not tick on their own (those already
  // ticking stop); FireAll then drives every window's timers.
  static void SetManual(bool manual);
  static bool IsManual();
  // Ticks every set timer of every window once, windows in the order they
  // were made.
  static void FireAll();

 private:
  struct Timer {
    unsigned period = 0;
    std::unique_ptr<QTimer> qtimer;  // null while manual or without an application object
  };

  void Start(unsigned id, Timer& timer);

  Handler m_onTimer;
  std::map<unsigned, Timer> m_timers;
};

}  // namespace orv
