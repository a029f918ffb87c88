#pragma once

#include <array>

#include "core/geometry/primitives/Vector.h"

class CMatrix3D;
class CPC;
class CRC;
class CTriangle2D;

// A triangle in space with its unit normal: arrow heads and axis handles.
class CTriangle3D {
 public:
  static constexpr int kCornerCount = 3;

  CTriangle3D() = default;
  // Corners (x, y, 0) of the plane triangle placed by the matrix; normal
  // computed. Defined with the arrow heads.
  CTriangle3D(const CTriangle2D& triangle, const CMatrix3D& matrix);

  // normal = unit(p1 - p0) × unit(p2 - p0), normalised. 0 and the normal kept
  // when an edge is too short; 0 with the normal stored when the product is.
  int CalcNormal();

  // The arrow-head, draw and pick operations are defined with the render and
  // pick contexts. With scaled set the triangle is taken as an arrow head of
  // the view's handle length (tip kept, base corners rescaled).
  // One polygon with the normal, under the placement when one is given.
  void Draw(CRC* rc, bool scaled, const CMatrix3D* matrix = nullptr) const;
  // 1 when the pointer lies on an accepted face side and the hit is not
  // farther than the context's best.
  int HitTest(CPC* pc, bool scaled) const;

  std::array<CVector3D, kCornerCount> corners{};
  CVector3D normal{0.0, 0.0, 1.0};
};

// The arrow head of a 2-D arrow: the tip first, then the two base corners,
// counter-clockwise in a y-up frame. Drawn and picked at the view's handle
// length whatever its stored size; defined with the arrow heads.
class CTriangle2D {
 public:
  static constexpr int kCornerCount = 3;

  CTriangle2D() = default;
  // x and y of the triangle's corners.
  explicit CTriangle2D(const CTriangle3D& triangle);

  // p, in the triangle's own plane, lies inside or on an edge; rescaled to
  // the handle length of the context's camera when a context is given.
  bool IsInside(const CVector2D& p, const CPC* pc = nullptr) const;
  // One polygon with the normal (0, 0, 1), rescaled to the handle length of
  // the context's camera when scaled is set, under the placement when given.
  void Draw(CRC* rc, bool scaled, const CMatrix3D* matrix = nullptr) const;
  // From the base middle to the tip, at the handle length of the context's camera.
  CVector2D GetTipOffset(const CRC* rc) const;

  std::array<CVector2D, kCornerCount> corners{};
};
