#pragma once

#include "core/geometry/primitives/Vector.h"

// An orthonormal frame of a light source: origin and three unit axes, z the
// direction the source faces.
struct CSrcFrame {
  CVector3D origin;
  CVector3D x{1.0, 0.0, 0.0};
  CVector3D y{0.0, 1.0, 0.0};
  CVector3D z{0.0, 0.0, 1.0};

  CVector3D ToLocal(const CVector3D& p) const {
    const CVector3D d = p - origin;
    return {d.Dot(x), d.Dot(y), d.Dot(z)};
  }
  CVector3D DirToLocal(const CVector3D& d) const { return {d.Dot(x), d.Dot(y), d.Dot(z)}; }
  CVector3D ToWorld(const CVector3D& p) const { return origin + x * p.x + y * p.y + z * p.z; }
  // A frame facing along z; x and y follow from the up vector (0, 1, 0), or (1, 0, 0) along it.
  static CSrcFrame Facing(const CVector3D& origin, const CVector3D& z);
};

// The vector scaled to length 1; a vector of no length stays as it is.
CVector3D UnitOf(const CVector3D& v);
