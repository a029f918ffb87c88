#pragma once

#include <functional>

// The start-up wait behind the splash window: it ends on a click, once the
// time has passed, or when the clock of the day wraps past midnight; the
// message queue runs on every pass.

// Seconds since midnight, local time, in single precision.
float TimeOfDaySeconds();

// How long the splash stays: 4 s, or the seconds that VESSARO_SPLASH_WAIT
// gives (tests start the program with 0).
float SplashWaitSeconds();

// Runs `pump` until `clicked` answers true, `clock` reaches start + seconds,
// or `clock` falls below start (midnight); start is a reading of the same clock.
void WaitForSplash(float start, float seconds, const std::function<float()>& clock,
                   const std::function<bool()>& clicked, const std::function<void()>& pump);
