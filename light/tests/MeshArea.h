#pragma once

#include "core/geometry/primitives/Vector.h"
#include "light/mesh/LgtMsh.h"

// Sum of the areas of a light mesh's patches, each a planar quad or triangle.
inline double PatchArea(const CLgtMsh& mesh) {
  double area = 0.0;
  for (const CLgtPat& p : mesh.patches) {
    const CVector3D a(p.vtx[0].pos), b(p.vtx[1].pos), c(p.vtx[3].pos), d(p.vtx[2].pos);
    area += 0.5 * (c - a).Cross(d - b).Length();
  }
  return area;
}
