/*
 * Converts a colour to hue, lightness and saturation by scaling its channels to 0..1 and measuring
 * the spread between the largest and the smallest.
 */
#include "edit/import/geometry/math/FncCol.h"

#include <algorithm>
#include <cmath>

#include "core/geometry/primitives/Tolerance.h"

namespace {

constexpr double kInv255 = 0.00392156862745098;
constexpr double kFullCircle = 360.0;

}  // namespace

CVector3D CvtRGBToHLS(double r, double g, double b) {
  r *= kInv255;
  g *= kInv255;
  b *= kInv255;
  const double mx = std::max({r, g, b});
  const double mn = std::min({r, g, b});
  const double l = (mx + mn) / 2.0;
  const double d = mx - mn;
  // Grey has no hue, and returning here avoids dividing by a spread near zero.
  if (d < kTolerance) return {0.0, l * 100.0, 0.0};
  const double s = l > 0.5 ? d / (2.0 - mx - mn) : d / (mx + mn);
  const double rc = (mx - r) / d;
  const double gc = (mx - g) / d;
  const double bc = (mx - b) / d;
  double h = 0.0;
  if (std::fabs(r - mx) < kTolerance) {
    h = bc - gc;
  } else if (std::fabs(g - mx) < kTolerance) {
    h = 2.0 + rc - bc;
  } else {
    h = 4.0 + gc - rc;
  }
  // The offset puts red at 120, green at 240 and blue at 360; sums above 360 wrap, as 400 to 40.
  double hue = 60.0 * h + 120.0;
  while (hue < 0.0) hue += kFullCircle;
  while (hue > kFullCircle) hue -= kFullCircle;
  return {hue, l * 100.0, s * 100.0};
}
