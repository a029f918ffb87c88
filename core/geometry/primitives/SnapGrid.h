#pragma once

#include <cstdint>

#include "core/geometry/primitives/Vector.h"

// Snaps values and points to the nearest multiple of a grid spacing, halves
// away from zero.
class CSnapGrid {
 public:
  explicit CSnapGrid(double step) : step(step) {}

  // Each returns the multiple count of the (last) coordinate snapped. A count
  // beyond the int32 range is clamped to it; the snapped value is not.
  int32_t Snap(double& v) const;
  int32_t Snap(CVector2D& v) const;
  int32_t Snap(CVector3D& v) const;

  double step;
};

// Rounds v in place to a multiple of 10^n, halves away from zero (n = 2 to
// hundreds, n = -3 to thousandths); returns 1.
int RoundPow10(double& v, int n);
// The value of v rounded to a multiple of 10^n, halves away from zero.
double GetRoundPow10(double v, int n);
