#pragma once

#include <vector>

#include "core/geometry/primitives/Box.h"
#include "core/geometry/primitives/Loop.h"
#include "core/geometry/primitives/Vector.h"

// A plan loop made ready for many point tests: its box turns away points far
// from it at once, and the winding number is counted from the edges that a
// ray from the point crosses, without the angles CLoop2D::IsInside sums. A
// point within kTolerance of an edge lies on it; otherwise the answer is
// CLoop2D::IsInside's.
class CPreparedLoop2D {
 public:
  explicit CPreparedLoop2D(const CLoop2D& loop);

  const CBox2D& GetBox() const { return m_box; }
  // Points on a vertex or an edge count as inside only when onEdge is set.
  bool IsInside(const CVector2D& p, bool onEdge) const;

 private:
  std::vector<CVector2D> m_points;
  CBox2D m_box;
};
