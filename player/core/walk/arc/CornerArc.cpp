#include "player/core/walk/arc/CornerArc.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kvv {

namespace {

// Legs closer than this cosine to straight on or reversed keep a sharp corner
// (about 10 degrees).
constexpr double kStraightCosine = 0.985;
constexpr double kHalf = 0.5;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// v turned a quarter counter-clockwise (turn > 0) or clockwise.
CVector2D Quarter(const CVector2D& v, double turn) { return turn > 0.0 ? CVector2D(-v.y, v.x) : CVector2D(v.y, -v.x); }

}  // namespace

int CCornerArc::Fit(const CVector2D& a, const CVector2D& v, const CVector2D& b) {
  centre = v;
  tangent1 = v;
  tangent2 = v;
  startAngle = 0.0;
  sweep = 0.0;
  const CVector2D u1 = (a - v).GetNormalized();
  const CVector2D u2 = (b - v).GetNormalized();
  const double c = u1.Dot(u2);
  if (std::abs(c) > kStraightCosine) return 0;
  const double theta = std::acos(c);
  const double reach = radius / std::tan(theta * kHalf);
  const CVector2D t1 = v + u1 * reach;
  if ((a - t1).Dot(u1) < 0.0) return 0;  // the first leg is shorter than the tangent distance

  // The centre lies inside the turn: on the side of each leg towards the other.
  const double cross = u1.Cross(u2);
  const CVector2D n1 = Quarter(u1, cross >= 0.0 ? 1.0 : -1.0);
  const CVector2D n2 = Quarter(u2, cross >= 0.0 ? -1.0 : 1.0);
  tangent1 = t1;
  tangent2 = v + u2 * reach;
  centre = t1 + n1 * radius;
  const double magnitude = std::acos(std::clamp(n1.Dot(n2), -1.0, 1.0));
  sweep = cross >= 0.0 ? -magnitude : magnitude;
  startAngle = std::atan2(-n1.y, -n1.x);
  if (startAngle < 0.0) startAngle += kTwoPi;
  return 1;
}

std::vector<CVector2D> CCornerArc::Sample(double step) const {
  const int n = static_cast<int>(std::abs(sweep) / step + kHalf);
  std::vector<CVector2D> points;
  points.reserve(static_cast<size_t>(n) + 1);
  for (int k = 0; k <= n; ++k) {
    const double angle = n == 0 ? startAngle : startAngle + k * sweep / n;
    points.emplace_back(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
  }
  return points;
}

}  // namespace kvv
