/*
 * Grows axis-aligned boxes from points, starting from an inverted state with min above max, so the
 * first point needs no special case. The 3-D box also absorbs other boxes, optionally placed by a
 * matrix, through its eight numbered corners, and is archived as min, then max.
 */
#include "core/geometry/primitives/Box.h"

#include <algorithm>

#include "core/geometry/primitives/Matrix.h"
#include "platform/io/Archive.h"

namespace {

constexpr int kCornerBitX = 1;
constexpr int kCornerBitY = 2;
constexpr int kCornerBitZ = 4;

}  // namespace

CBox3D::CornerTable CBox3D::Corners{};

void CBox3D::Reset() { *this = CBox3D(); }

bool CBox3D::IsValid() const { return min.x <= max.x && min.y <= max.y && min.z <= max.z; }

void CBox3D::Extend(const CVector3D& p) {
  min.Set(std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z));
  max.Set(std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z));
}

void CBox3D::Extend(const CBox3D& box, const CMatrix3D* matrix) {
  // The corners of an empty box lie at ±1e10 and would stretch this one to that size.
  if (!box.IsValid()) return;
  if (matrix == nullptr) {
    Extend(box.min);
    Extend(box.max);
    return;
  }
  // A rotation can make any corner the extreme one: turning the unit square by 45 degrees puts
  // corners 1 and 2 at x = ±0.707, while 0 and 3 stay at x = 0.
  for (int i = 0; i < kCornerCount; ++i) Extend(matrix->Transform(box.GetCorner(i)));
}

CVector3D CBox3D::GetCenter() const { return (min + max) * 0.5; }

double CBox3D::GetMaxSize() const {
  CVector3D size = max - min;
  return std::max({size.x, size.y, size.z});
}

CVector3D CBox3D::GetCorner(int i) const {
  CVector3D size = max - min;
  // For example, i = 5 is 4 + 1 and gives max.x, min.y, max.z.
  return {min.x + ((i & kCornerBitX) != 0 ? size.x : 0.0), min.y + ((i & kCornerBitY) != 0 ? size.y : 0.0),
          min.z + ((i & kCornerBitZ) != 0 ? size.z : 0.0)};
}

const CBox3D::CornerTable& CBox3D::GetCorners() const {
  for (int i = 0; i < kCornerCount; ++i) Corners[static_cast<size_t>(i)] = GetCorner(i);
  return Corners;
}

void CBox2D::Reset() { *this = CBox2D(); }

bool CBox2D::Meets(const CBox2D& other, double tol) const {
  return other.min.x <= max.x + tol && other.max.x >= min.x - tol && other.min.y <= max.y + tol &&
         other.max.y >= min.y - tol;
}

void CBox2D::Extend(const CVector2D& p) {
  min.Set(std::min(min.x, p.x), std::min(min.y, p.y));
  max.Set(std::max(max.x, p.x), std::max(max.y, p.y));
}

void CBox2F::Reset() {
  // Set separately, because assigning a fresh CBox2F would also zero the reserved integers.
  min = CTexCoord(kEmptyExtent, kEmptyExtent);
  max = CTexCoord(-kEmptyExtent, -kEmptyExtent);
}

void CBox2F::Extend(const CTexCoord& t) {
  min = CTexCoord(std::min(min.u, t.u), std::min(min.v, t.v));
  max = CTexCoord(std::max(max.u, t.u), std::max(max.v, t.v));
}

CArchive& operator<<(CArchive& ar, const CBox3D& box) { return ar << box.min << box.max; }

CArchive& operator>>(CArchive& ar, CBox3D& box) {
  CBox3D read;
  ar >> read.min >> read.max;
  box = read;
  return ar;
}
