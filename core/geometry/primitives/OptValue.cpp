/*
 * Compares optional numbers and points by state first; stored coordinates or values count only
 * when both sides share a state other than unset.
 */
#include "core/geometry/primitives/OptValue.h"

#include <cmath>

bool COptDouble::IsEqual(const COptDouble& o, double tol) const {
  if (valid != o.valid) return false;
  if (valid == kUnset) return true;
  return std::fabs(value - o.value) < tol;
}

bool COptVector3D::IsEqual(const COptVector3D& o, double tol) const {
  if (kind != o.kind) return false;
  if (kind == kUnset) return true;
  return point.IsEqual(o.point, tol);
}
