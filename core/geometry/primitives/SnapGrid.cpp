#include "core/geometry/primitives/SnapGrid.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kHalf = 0.5;
constexpr double kBase = 10.0;

// Rounds v to a multiple of g, halves away from zero; `positiveFromZero` says
// whether 0 itself counts as positive. The multiple is kept in double so that
// large coordinates on a fine grid round correctly, and a grid that gives no
// finite multiple (a zero step) leaves the value as it is.
double RoundToMultiple(double v, double g, bool positiveFromZero, int32_t& count) {
  bool positive = positiveFromZero ? v >= 0.0 : v > 0.0;
  double k = std::trunc(positive ? v / g + kHalf : v / g - kHalf);
  if (!std::isfinite(k)) {
    count = 0;
    return v;
  }
  constexpr double kMinCount = std::numeric_limits<int32_t>::min();
  constexpr double kMaxCount = std::numeric_limits<int32_t>::max();
  count = k < kMinCount   ? std::numeric_limits<int32_t>::min()
          : k > kMaxCount ? std::numeric_limits<int32_t>::max()
                          : static_cast<int32_t>(k);
  // k may be -0.0 for small negative values; the rounded value is plain zero then.
  return k == 0.0 ? 0.0 : g * k;
}

}  // namespace

int32_t CSnapGrid::Snap(double& v) const {
  int32_t count = 0;
  v = RoundToMultiple(v, step, true, count);
  return count;
}

int32_t CSnapGrid::Snap(CVector2D& v) const {
  Snap(v.x);
  return Snap(v.y);
}

int32_t CSnapGrid::Snap(CVector3D& v) const {
  Snap(v.x);
  Snap(v.y);
  return Snap(v.z);
}

int RoundPow10(double& v, int n) {
  v = GetRoundPow10(v, n);
  return 1;
}

double GetRoundPow10(double v, int n) {
  int32_t count = 0;
  return RoundToMultiple(v, std::pow(kBase, n), false, count);
}
