/*
 * Checks timers that call back with their id, both fired by hand and driven by Qt's event loop.
 * The first two tests have no application object and rely on Fire and FireAll alone. The last one
 * creates an application, waits for real ticks and then switches to manual mode, which is a static
 * setting.
 */
#include "platform/os/WindowTimer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <vector>

namespace {

using orv::WindowTimers;

TEST(WindowTimerTest, TimersAreSetKilledAndFiredByHandInIdOrder) {
  std::vector<unsigned> ticks;
  WindowTimers timers([&](unsigned id) { ticks.push_back(id); });
  EXPECT_EQ(timers.SetTimer(2, 250), 2u);
  EXPECT_EQ(timers.SetTimer(1, 100), 1u);
  EXPECT_EQ(timers.SetTimer(0, 100), 0u) << "id 0 is no timer";
  EXPECT_EQ(timers.SetTimer(3, 0), 0u) << "nor is a period of 0";
  EXPECT_EQ(timers.Period(1), 100u);

  timers.Fire();
  // Timer 2 was set first, yet 1 fires first: the id decides, not the order of setting.
  EXPECT_EQ(ticks, (std::vector<unsigned>{1, 2}));

  EXPECT_TRUE(timers.KillTimer(1));
  EXPECT_FALSE(timers.KillTimer(1));
  WindowTimers::FireAll();
  EXPECT_EQ(ticks, (std::vector<unsigned>{1, 2, 2}));
}

TEST(WindowTimerTest, ATickThatKillsAnotherTimerStopsIt) {
  std::vector<unsigned> ticks;
  // The callback is built before the timers it has to reach, so it goes through a pointer that is
  // set before the first Fire.
  WindowTimers* self = nullptr;
  WindowTimers timers([&](unsigned id) {
    ticks.push_back(id);
    self->KillTimer(2);
  });
  self = &timers;
  timers.SetTimer(1, 100);
  timers.SetTimer(2, 100);
  timers.Fire();
  EXPECT_EQ(ticks, std::vector<unsigned>{1});
}

TEST(WindowTimerTest, WithAnApplicationObjectTimersTickUnlessManual) {
  int argc = 1;
  char name[] = "timer_test";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);

  int ticks = 0;
  WindowTimers timers([&](unsigned) { ++ticks; });
  timers.SetTimer(1, 10);
  QElapsedTimer clock;
  clock.start();
  while (ticks < 2 && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  EXPECT_GE(ticks, 2);
  EXPECT_TRUE(timers.IsTicking(1));

  WindowTimers::SetManual(true);
  const int before = ticks;
  EXPECT_FALSE(timers.IsTicking(1)) << "manual timers wait to be fired";
  QCoreApplication::processEvents();
  EXPECT_EQ(ticks, before);
  WindowTimers::FireAll();
  EXPECT_EQ(ticks, before + 1);
  // The setting outlives this object, so it is put back for whatever runs next in the process.
  WindowTimers::SetManual(false);
}

}  // namespace
