/*
 * Supplies the splash's clock, its length of stay and the waiting loop, which takes clock, click
 * test and message pump as functions.
 */
#include "shell/app/SplashWait.h"

#include <QTime>
#include <cstdlib>

namespace {

constexpr float kSplashSeconds = 4.0f;
constexpr float kMillisecondsPerSecond = 1000.0f;

}  // namespace

float TimeOfDaySeconds() {
  return static_cast<float>(QTime::currentTime().msecsSinceStartOfDay()) / kMillisecondsPerSecond;
}

float SplashWaitSeconds() {
  const char* text = std::getenv("VESSARO_SPLASH_WAIT");
  if (text == nullptr || *text == '\0') return kSplashSeconds;
  char* end = nullptr;
  const float seconds = std::strtof(text, &end);
  // The whole text must be a number: "2s" stops at the s and gives 4 seconds, as do "-1" and
  // "nan".
  return *end == '\0' && seconds >= 0.0f ? seconds : kSplashSeconds;
}

void WaitForSplash(float start, float seconds, const std::function<float()>& clock,
                   const std::function<bool()>& clicked, const std::function<void()>& pump) {
  // With seconds at 0 the loop ends before the first pump.
  for (float now = clock(); !clicked() && now < start + seconds && now >= start; now = clock()) {
    pump();
  }
}
