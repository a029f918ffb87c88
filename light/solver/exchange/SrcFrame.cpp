/*
 * Builds a right-handed frame around a facing direction from cross products.
 */
#include "light/solver/exchange/SrcFrame.h"

#include <cmath>

namespace {

constexpr double kNoLength = 1e-10;

}  // namespace

CVector3D UnitOf(const CVector3D& v) {
  const double l = std::sqrt(v.Dot(v));
  return l > kNoLength ? v / l : v;
}

CSrcFrame CSrcFrame::Facing(const CVector3D& origin, const CVector3D& z) {
  CSrcFrame f;
  f.origin = origin;
  f.z = UnitOf(z);
  CVector3D u = f.z.Cross(CVector3D(0.0, 1.0, 0.0));
  // Facing along the up vector leaves no cross product: z (0, 1, 0) gets y (0, 0, -1).
  if (std::sqrt(u.Dot(u)) < kNoLength) u = CVector3D(1.0, 0.0, 0.0);
  f.x = UnitOf(u);
  f.y = f.z.Cross(f.x);
  return f;
}
