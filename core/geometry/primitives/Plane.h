#pragma once

#include "core/geometry/primitives/Vector.h"

class CLine3D;

// An infinite plane through a point with a normal (not necessarily unit).
class CPlane3D {
 public:
  // Distance that Intersect answers when the ray does not hit the plane.
  static constexpr double kNoHit = 1e10;

  CPlane3D() = default;
  CPlane3D(const CVector3D& origin, const CVector3D& normal) : origin(origin), normal(normal) {}

  // Distance from the ray's start to the plane along the ray (start → end,
  // the end giving only the direction), or kNoHit when the ray runs parallel
  // or points away. hit receives the crossing of the ray's line whenever the
  // ray is not parallel, also when it lies behind the start.
  double Intersect(const CLine3D& ray, CVector3D& hit) const;
  // Height of the plane above (p.x, p.y); origin.z for a vertical plane.
  double GetZ(const CVector2D& p) const;
  double GetZ(const CVector3D& p) const { return GetZ(CVector2D(p.x, p.y)); }

  CVector3D origin;
  CVector3D normal;
};
