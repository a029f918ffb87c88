/*
 * Computes a triangle's normal from the two edges leaving corner 0; corner order picks its side.
 */
#include "core/geometry/primitives/Triangle.h"

int CTriangle3D::CalcNormal() {
  CVector3D e1 = corners[1] - corners[0];
  CVector3D e2 = corners[2] - corners[0];
  if (e1.Normalize() == 0.0 || e2.Normalize() == 0.0) return 0;
  normal = e1.Cross(e2);
  return normal.Normalize() > 0.0 ? 1 : 0;
}
