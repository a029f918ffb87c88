/*
 * Turns patch and polygon records into the points at which an element receives light. SetPatch and
 * SetPgn work out area, normal, point positions and weights, the weights adding up to the area.
 * ResetLight then starts the light from emission, so it has to run after the points and the
 * emission are set.
 */
#include "light/solver/records/ElmClc.h"

#include <cmath>

#include "light/mesh/LgtMsh.h"

namespace {

// Border points move this share of the distance to their neighbour row and column.
constexpr double kInset = 0.01;
// Polygon vertices move this share of their face's edge vectors inward.
constexpr double kPgnInset = 0.05;
constexpr float kQuarter = 0.25f;
constexpr float kThird = 1.0f / 3.0f;
constexpr size_t kTriangle = 3;
constexpr size_t kQuad = 4;

double TriangleArea(const CVector3D& a, const CVector3D& b, const CVector3D& c) {
  const CVector3D n = (b - a).Cross(c - a);
  return 0.5 * std::sqrt(n.Dot(n));
}

}  // namespace

// Cuts along the diagonal from p1 to p3, which is why the corners must go round the outline and
// not row by row.
double QuadArea(const CVector3D& p0, const CVector3D& p1, const CVector3D& p2, const CVector3D& p3) {
  return TriangleArea(p0, p1, p3) + TriangleArea(p1, p2, p3);
}

void CElmClc::SetPatch(const CLgtPat& patch) {
  std::array<CVector3D, 4> v;
  for (size_t i = 0; i < 4; ++i) v[i] = CVector3D(patch.vtx[i].pos.x, patch.vtx[i].pos.y, patch.vtx[i].pos.z);
  // Grid rows (vtx 0, 1) and (vtx 2, 3); the outline runs 0, 1, 3, 2.
  area = static_cast<float>(QuadArea(v[0], v[1], v[3], v[2]));
  normal = CVector3D(patch.vtx[0].normal.x, patch.vtx[0].normal.y, patch.vtx[0].normal.z);
  points.resize(4);
  for (size_t i = 0; i < 4; ++i) {
    // Flipping bit 1 of the corner number gives the other row, bit 0 the other column: corner 1
    // pairs with 3 and 0. On a 1000 x 1000 patch corner 0 moves from (0, 0) to (10, 10).
    const size_t otherRow = i ^ 2;
    const size_t otherCol = i ^ 1;
    CVector3D p = v[i] + (v[otherRow] - v[i]) * kInset;
    p = p + (v[otherCol] - v[i]) * kInset;
    points[i].pos = p;
    const CVector3F& n = patch.vtx[i].normal;
    points[i].normal = CVector3D(n.x, n.y, n.z);
    points[i].weight = area * kQuarter;
  }
}

void CElmClc::SetPgn(const CLgtPgn& record) {
  const size_t count = record.vtx.size();
  points.assign(count, CRecvPoint());
  std::vector<CVector3D> offset(count);
  std::vector<int> faces(count, 0);
  area = 0.0f;
  const auto at = [&](size_t i) {
    const CVector3F& p = record.vtx[static_cast<size_t>(record.indices[i])].pos;
    return CVector3D(p.x, p.y, p.z);
  };
  size_t first = 0;
  for (const uint8_t size : record.faceSizes) {
    if (first + size > record.indices.size()) break;
    // A face of another size adds nothing, but first still steps over its indices so that later
    // faces stay aligned.
    if (size == kTriangle || size == kQuad) {
      const double a = size == kTriangle ? TriangleArea(at(first), at(first + 1), at(first + 2))
                                         : QuadArea(at(first), at(first + 1), at(first + 2), at(first + 3));
      area += static_cast<float>(a);
      const float share = static_cast<float>(a) * (size == kTriangle ? kThird : kQuarter);
      for (size_t c = 0; c < size; ++c) {
        const auto vi = static_cast<size_t>(record.indices[first + c]);
        if (vi >= count) continue;
        points[vi].weight += share;
        const CVector3D prev = at(first + (c + size - 1) % size);
        const CVector3D next = at(first + (c + 1) % size);
        // The edge vectors to both neighbours, added: corner (0, 0) of a triangle with (10, 0) and
        // (0, 10) gets (0.5, 0.5).
        offset[vi] = offset[vi] + (prev + next - at(first + c) * 2.0) * kPgnInset;
        ++faces[vi];
      }
    }
    first += size;
  }
  for (size_t i = 0; i < count; ++i) {
    const CLgtVtx& v = record.vtx[i];
    points[i].normal = CVector3D(v.normal.x, v.normal.y, v.normal.z);
    points[i].pos = CVector3D(v.pos.x, v.pos.y, v.pos.z);
    // The mean over the faces sharing the vertex; one in no face keeps its place and a weight of
    // 0.
    if (faces[i] > 0) points[i].pos = points[i].pos + offset[i] / faces[i];
  }
  if (count > 0) normal = points[0].normal;
}

void CElmClc::ResetLight() {
  sides = 0;
  unshot = emission;
  received = {};
  for (CRecvPoint& p : points) {
    p.light = emission;
    p.reflected = {};
    p.unshot = emission;
    p.groups.Clear();
  }
}
