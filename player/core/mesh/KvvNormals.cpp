/*
 * Sums a face direction into the normals of its corners and scales the sums to unit length, and
 * tests by two corner crosses whether a quad is flat.
 */
#include "player/core/mesh/KvvNormals.h"

namespace kvv {

namespace {

constexpr uint8_t kQuad = 4;
constexpr double kAligned = 0.999;

CVector3D UnitCross(const CVector3F& a, const CVector3F& b) { return CVector3D(a.Cross(b)).GetUnit(); }

}  // namespace

void ComputeNormals(CMeshElm& mesh) {
  constexpr float kMinNormal = 0.001f;
  const std::vector<CVector3F>& at = mesh.positions;
  mesh.normals.assign(at.size(), CVector3F());
  size_t first = 0;
  for (const uint8_t size : mesh.faceSizes) {
    const int32_t* face = mesh.indices.data() + first;
    first += size;
    const CVector3F& p = at[static_cast<size_t>(face[0])];
    const CVector3F& q = at[static_cast<size_t>(face[1])];
    const CVector3F& r = at[static_cast<size_t>(face[2])];
    CVector3F n = (q - p).Cross(r - p);
    if (n.Length() < kMinNormal) {
      // A quad whose first three corners nearly line up can still have area in triangle 2, 3, 0,
      // crossed here at corner 2 so that it turns the same way.
      n = size == kQuad ? (at[static_cast<size_t>(face[3])] - r).Cross(p - r) : CVector3F();
      if (n.Length() < kMinNormal) n = CVector3F(0, 0, 1);
    }
    n.Normalize();
    // Every corner takes the face normal: a corner past the fourth left without
    // one would have no normal to light it by.
    for (int k = 0; k < size; ++k) mesh.normals[static_cast<size_t>(face[k])] += n;
  }
  for (CVector3F& n : mesh.normals) n.Normalize();
}

bool IsFlatQuad(const std::array<CVector3F, 4>& c) {
  // 0.999 is the cosine of about 2.6 degrees, the largest tilt allowed between the two corners.
  return UnitCross(c[1] - c[0], c[3] - c[0]).Dot(UnitCross(c[3] - c[2], c[1] - c[2])) > kAligned;
}

}  // namespace kvv
