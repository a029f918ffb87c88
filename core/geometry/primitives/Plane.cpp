/*
 * Finds where a ray meets a plane and how high the plane is at a plan position, dividing only once
 * the divisor reaches kTolerance.
 */
#include "core/geometry/primitives/Plane.h"

#include <cmath>

#include "core/geometry/primitives/Line.h"

double CPlane3D::Intersect(const CLine3D& ray, CVector3D& hit) const {
  CVector3D d = ray.GetUnit();
  double k = normal.Dot(d);
  if (std::fabs(k) < kTolerance) return kNoHit;
  // The normal's length cancels in this quotient, so s is the same for a normal of any length.
  double s = normal.Dot(origin - ray.start) / k;
  hit = ray.start + d * s;
  CVector3D toHit = hit - ray.start;
  return d.Dot(toHit) >= 0.0 ? toHit.Length() : kNoHit;
}

double CPlane3D::GetZ(const CVector2D& p) const {
  if (std::fabs(normal.z) < kTolerance) return origin.z;
  return ((origin.y - p.y) * normal.y + (origin.x - p.x) * normal.x) / normal.z + origin.z;
}
