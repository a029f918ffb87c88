#pragma once

#include <vector>

#include "core/geometry/primitives/Vector.h"

namespace kvv {

// A circular arc in plan that rounds the corner of a walk path between its
// two legs; heights are the caller's.
class CCornerArc {
 public:
  // Fits the arc at corner v between the legs v-a and v-b. 1 when it fits;
  // 0 leaves the corner sharp (centre and tangent points at v, sweep 0).
  int Fit(const CVector2D& a, const CVector2D& v, const CVector2D& b);
  // Points at equal angles from the first tangent point to the second, one
  // more than the steps of `step` radians that the sweep holds (rounded).
  std::vector<CVector2D> Sample(double step) const;

  double radius = 0.0;
  CVector2D centre;
  double startAngle = 0.0;  // radians, from the centre towards the first tangent point
  double sweep = 0.0;       // signed radians; negative turns clockwise
  CVector2D tangent1;
  CVector2D tangent2;
};

}  // namespace kvv
