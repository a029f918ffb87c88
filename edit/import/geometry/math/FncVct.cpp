/*
 * Normalises vectors and cross products, refusing those too short to give a direction.
 */
#include "edit/import/geometry/math/FncVct.h"

#include <cmath>

#include "core/geometry/primitives/Tolerance.h"

double NrmVct(CVector3D& v) {
  const double len = std::sqrt(DotVct(v, v));
  if (len <= kTolerance) return 0.0;
  v = CVector3D(v.x / len, v.y / len, v.z / len);
  return len;
}

float NrmVctF(CVector3F& v) {
  const float len = std::sqrt(DotVctF(v, v));
  if (len <= kTolerance) return 0.0f;
  v = CVector3F(v.x / len, v.y / len, v.z / len);
  return len;
}

bool CrsVct(const CVector3D& a, const CVector3D& b, CVector3D& out) {
  // The local product lets `out` be the same object as `a` or `b`. Parallel inputs such as (1, 0,
  // 0) and (2, 0, 0) end in the false branch.
  const CVector3D c = a.Cross(b);
  const double len = std::sqrt(DotVct(c, c));
  if (len < kCrossEpsilon) {
    out = CVector3D();
    return false;
  }
  out = CVector3D(c.x / len, c.y / len, c.z / len);
  return true;
}
