/*
 * Turns the camera about its target by the least angle that brings the eye back within the
 * horizontal and vertical limits, and returns 1 if it turned and 0 if not.
 */
#include "player/core/mode/AngleLimits.h"

#include <cmath>
#include <numbers>

#include "core/geometry/primitives/Tolerance.h"

namespace kvv {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kPi = std::numbers::pi;
constexpr double kFullTurn = 360.0;
constexpr double kRadiansPerDegree = 0.017453292519943295;

// A full 360 becomes 0, so limits of 0 to 360 have no span and do not restrict the angle.
double Radians(double degrees) { return std::fmod(degrees, kFullTurn) * kRadiansPerDegree; }

// The distance from a to b around the circle.
double Around(double a, double b) {
  const double d = std::fmod(std::abs(a - b), kTwoPi);
  return d > kPi ? kTwoPi - d : d;
}

}  // namespace

int ApplyAngleLimits(CCamera& camera, const CAngleLimits& limits) {
  if (camera.m_fixedDistance) return 0;
  double a = 0.0;
  double e = 0.0;
  (camera.m_eye - camera.m_target).GetAngles(a, e);

  double da = 0.0;
  double start = Radians(limits.hStart);
  double stop = Radians(limits.hStop);
  if (stop - start < kTwoPi) {
    // Limits of -30 to 30 become 330 to 390, and an angle of 10 follows them to 370.
    if (start < 0.0) {
      start += kTwoPi;
      stop += kTwoPi;
      if (a < start - kPi) a += kTwoPi;
    }
    if (stop > kTwoPi && a < start) a += kTwoPi;
    if (stop - start > kTolerance && (a < start || a > stop)) {
      const double end = Around(a, start) <= Around(a, stop) ? start : stop;
      // Takes the short way round: from 350 to 10 is +20, not -340.
      da = std::remainder(end - a, kTwoPi);
    }
  }

  double de = 0.0;
  const double low = Radians(limits.vStart);
  const double high = Radians(limits.vStop);
  if (high - low > kTolerance) {
    if (e > high) de = high - e;
    if (e < low) de = low - e;
  }
  if (std::abs(da) < kTolerance && std::abs(de) < kTolerance) return 0;
  camera.TurnAboutTarget(da, -de);
  return 1;
}

}  // namespace kvv
