#include "core/geometry/primitives/PreparedLoop.h"

#include <algorithm>

#include "core/geometry/primitives/Line.h"
#include "core/geometry/primitives/Tolerance.h"

namespace {

// Twice the signed area of (a, b, p): positive when p lies left of a -> b.
double Side(const CVector2D& a, const CVector2D& b, const CVector2D& p) { return (b - a).Cross(p - a); }

}  // namespace

CPreparedLoop2D::CPreparedLoop2D(const CLoop2D& loop) : m_points(loop.points) {
  for (const CVector2D& p : m_points) m_box.Extend(p);
}

bool CPreparedLoop2D::IsInside(const CVector2D& p, bool onEdge) const {
  if (m_points.empty()) return false;
  if (p.x < m_box.min.x - kTolerance || p.x > m_box.max.x + kTolerance || p.y < m_box.min.y - kTolerance ||
      p.y > m_box.max.y + kTolerance) {
    return false;
  }
  int winding = 0;
  const size_t n = m_points.size();
  for (size_t i = 0; i < n; ++i) {
    const CVector2D& a = m_points[i];
    const CVector2D& b = m_points[(i + 1) % n];
    // Only an edge whose box reaches the point can have it on its line.
    const bool near = p.x >= std::min(a.x, b.x) - kTolerance && p.x <= std::max(a.x, b.x) + kTolerance &&
                      p.y >= std::min(a.y, b.y) - kTolerance && p.y <= std::max(a.y, b.y) + kTolerance;
    if (near && (CLine2D(a, b).IsNear(p, kTolerance) || (a - p).GetLength() <= kTolerance)) return onEdge;
    if (a.y <= p.y) {
      if (b.y > p.y && Side(a, b, p) > 0.0) ++winding;
    } else if (b.y <= p.y && Side(a, b, p) < 0.0) {
      --winding;
    }
  }
  return winding != 0;
}
