#pragma once

#include <array>

#include "core/geometry/primitives/Line.h"
#include "core/geometry/primitives/Vector.h"

class CArchive;
class CMatrix3D;
class CPC;
class CQuad3D;
class CRC;

// A four-cornered outline in the plane, corners counter-clockwise in a y-up frame.
class CQuad2D {
 public:
  static constexpr int kCornerCount = 4;

  CQuad2D() = default;
  CQuad2D(const CVector2D& p0, const CVector2D& p1, const CVector2D& p2, const CVector2D& p3);
  // x and y of the quad's corners.
  explicit CQuad2D(const CQuad3D& quad);

  // p lies inside or on an edge.
  bool IsInside(const CVector2D& p) const;
  // Cuts the infinite line through `line` to the part inside the quad and
  // stores it in `line`; 0 and the line unchanged when less than that is left.
  int ClipLine(CLine2D& line) const;
  // One filled polygon facing +z, under the placement when one is given.
  void Draw(CRC* rc, const CMatrix3D* matrix = nullptr) const;

  std::array<CVector2D, kCornerCount> corners{};
};

// A planar four-cornered face in space with its unit normal.
class CQuad3D {
 public:
  static constexpr int kCornerCount = 4;

  CQuad3D() = default;
  // Corners at z = 0; the normal is computed.
  CQuad3D(const CVector2D& p0, const CVector2D& p1, const CVector2D& p2, const CVector2D& p3);
  // The normal is computed.
  CQuad3D(const CVector3D& p0, const CVector3D& p1, const CVector3D& p2, const CVector3D& p3);

  // Stores the corners and returns CalcNormal.
  int Set(const CVector3D& p0, const CVector3D& p1, const CVector3D& p2, const CVector3D& p3);
  // normal = (p1 - p0) × (p3 - p0), each edge falling back to the opposite
  // one when it is too short. 0 and the normal kept when both edges of a pair
  // are too short; 0 with the normal stored when the product is too short.
  int CalcNormal();

  // No two consecutive corners (the last and the first included) are equal
  // within the tolerance on each coordinate.
  bool IsValid(double tol) const;
  // The quad's frame: z along the normal, origin at corner 0.
  void GetMatrix(CMatrix3D& m) const;
  // Height of the quad's plane above (p.x, p.y); 0 for a vertical quad.
  double GetZ(const CVector2D& p) const;
  CVector3D GetCenter() const;
  // p inside or on the quad seen from above.
  bool IsInsideXY(const CVector2D& p) const;
  // Edge i from corner i to the next; any other i gives a null segment at corner 0.
  CLine3D GetEdge(int i) const;
  // One polygon with the quad's normal, under the placement when one is given.
  void Draw(CRC* rc, const CMatrix3D* matrix = nullptr) const;
  // 1 when the pointer lies on a face side that the context's faceFlags
  // accept (or, with its edge bit, on an edge) and the hit is not farther
  // than the context's best. Defined with the primitive picks.
  int HitTest(CPC* pc) const;

  std::array<CVector3D, kCornerCount> corners{};
  CVector3D normal{0.0, 0.0, 1.0};
};

// Archive forms: the corners in order; CQuad3D adds its normal.
CArchive& operator<<(CArchive& ar, const CQuad2D& quad);
CArchive& operator>>(CArchive& ar, CQuad2D& quad);
CArchive& operator<<(CArchive& ar, const CQuad3D& quad);
CArchive& operator>>(CArchive& ar, CQuad3D& quad);
