#include "shell/app/SplashWait.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include <QApplication>
#include <QMouseEvent>

#include "platform/dialogs/testing/Screenshot.h"
#include "shell/app/AboutBox.h"
#include "shell/app/SplashWindow.h"

namespace {

// Runs the wait on a clock that reads the given times in turn (the last one
// again once they run out) and counts the pumps; a click after `clickAfter`
// pumps.
int Pumps(float start, std::vector<float> times, int clickAfter = -1) {
  std::size_t next = 0;
  int pumps = 0;
  WaitForSplash(
      start, 4.0f, [&] { return times[std::min(next++, times.size() - 1)]; },
      [&] { return clickAfter >= 0 && pumps >= clickAfter; }, [&] { ++pumps; });
  return pumps;
}

TEST(SplashWaitTest, TheWaitEndsOnAClickAfterFourSecondsOrAtMidnight) {
  EXPECT_EQ(Pumps(100.0f, {100.0f, 101.0f, 103.9f, 104.0f, 200.0f}), 3);
  EXPECT_EQ(Pumps(100.0f, {100.0f, 100.1f, 100.2f, 100.3f}, 2), 2);
  // Started just before midnight: the clock wraps to 0 and the wait ends.
  EXPECT_EQ(Pumps(86398.5f, {86398.5f, 86399.5f, 0.2f, 1.0f}), 2);
  // A click before the window was up ends it without a pump.
  EXPECT_EQ(Pumps(100.0f, {100.0f}, 0), 0);
}

TEST(SplashWaitTest, TestsMayShortenTheWait) {
  unsetenv("VESSARO_SPLASH_WAIT");
  EXPECT_EQ(SplashWaitSeconds(), 4.0f);
  setenv("VESSARO_SPLASH_WAIT", "0", 1);
  EXPECT_EQ(SplashWaitSeconds(), 0.0f);
  setenv("VESSARO_SPLASH_WAIT", "soon", 1);
  EXPECT_EQ(SplashWaitSeconds(), 4.0f);
  unsetenv("VESSARO_SPLASH_WAIT");
}

TEST(SplashWindowTest, KeepsTheLastFileHandedOverAndNotesAClick) {
  CSplashWindow splash;
  EXPECT_EQ(splash.LinkFile(), "");
  splash.LinkExecute("/d/one.kvm");
  splash.LinkExecute("/d/two.kvm");
  EXPECT_EQ(splash.LinkFile(), "/d/two.kvm");
  EXPECT_FALSE(splash.Click());
  splash.show();
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(&splash, &press);
  EXPECT_TRUE(splash.Click());
}

}  // namespace

namespace {

TEST(SplashScreenshotTest, TheStartUpPictureAndTheVersionBox) {
  CSplashWindow splash;
  EXPECT_TRUE(orv::SaveScreenshot(splash, std::filesystem::path(ORV_SCREENSHOT_DIR) / "vessaro_splash.png"));
  CAboutBox about(nullptr);
  EXPECT_TRUE(orv::SaveScreenshot(about, std::filesystem::path(ORV_SCREENSHOT_DIR) / "vessaro_about.png"));
}

}  // namespace
