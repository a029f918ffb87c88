#pragma once

#include "core/geometry/primitives/Vector.h"

class CArchive;
class CLine3D;
class CMatrix3D;
class CPC;
class CRC;

// A 2-D segment from start to end; also a rectangle given by its minimum and
// maximum corners. Intersections return 1 for a crossing and 0 otherwise
// (also for a null other segment) and clear their outputs first.
class CLine2D {
 public:
  CLine2D() = default;
  CLine2D(const CVector2D& start, const CVector2D& end) : start(start), end(end) {}
  // Takes x and y of both ends.
  CLine2D(const CVector3D& start, const CVector3D& end);
  explicit CLine2D(const CLine3D& line);
  // The segment as it is when `forward` is non-zero, reversed otherwise.
  CLine2D(const CLine2D& line, int forward);

  void Set(const CVector2D& newStart, const CVector2D& newEnd) {
    start = newStart;
    end = newEnd;
  }
  void Set(const CLine3D& line);

  bool operator==(const CLine2D& line) const { return start == line.start && end == line.end; }
  // Start with start and end with end; tolerance 0 compares exactly.
  bool IsEqual(const CLine2D& line, double tol = kTolerance) const;

  void Move(const CVector2D& v);
  CLine2D operator+(const CVector2D& v) const { return {start + v, end + v}; }
  CLine2D operator-(const CVector2D& v) const { return {start - v, end - v}; }
  CLine2D GetReverse() const { return {end, start}; }

  CVector2D GetVector() const { return end - start; }
  // The direction scaled to len; unscaled when the segment has no direction.
  CVector2D GetDirection(double len = 1.0) const;
  bool IsValid() const;
  CVector2D GetPoint(double t) const { return start + GetVector() * t; }
  double GetLength() const { return GetVector().GetLength(); }

  // Distance of p from the line, or from the segment when clamp is non-zero;
  // negative when p lies to the left of start → end.
  double GetDistance(const CVector2D& p, int clamp = 0) const;
  // Foot of the perpendicular from p on the infinite line.
  CVector2D GetFoot(const CVector2D& p) const;
  // p projects onto the segment and lies within tol of it.
  bool IsNear(const CVector2D& p, double tol = kTolerance) const;
  // p lies within tol of the infinite line.
  bool IsNearLine(const CVector2D& p, double tol = kTolerance) const;
  // p lies on the line within tolerance. With t given, t receives its
  // parameter and any position on the line counts; without it only 0 <= t <= 1.
  bool IsOnLine(const CVector2D& p, double* t = nullptr) const;
  bool IsNotParallel(const CLine2D& line) const;

  // Crossing with both parameters in [0, 1].
  int Intersect(const CLine2D* line, CVector2D* point = nullptr) const;
  // Crossing with both parameters strictly inside (0, 1); dist is measured
  // along the other segment from its start.
  int IntersectInside(const CLine2D* line, CVector2D* point = nullptr, double* dist = nullptr) const;
  // [0, 1] when inclusive is non-zero, (0, 1) otherwise.
  int IntersectEx(const CLine2D* line, int inclusive, CVector2D* point = nullptr, double* dist = nullptr) const;
  // Crossing of the two infinite lines; t is the parameter along this one.
  int IntersectLine(const CLine2D* line, CVector2D* point = nullptr, double* t = nullptr) const;
  // Parameters of the crossing of the infinite lines: t along this, u along the other.
  int GetIntersectParam(const CLine2D* line, double* t, double* u) const;

  // Union of collinear segments into out: 1 merged, 2 one contains the other
  // (out is this), 0 not on one line or apart.
  int Merge(const CLine2D& line, CLine2D& out) const;

  // One GL line, under the placement when one is given.
  void Draw(CRC* rc, const CMatrix3D* matrix = nullptr) const;

  void Write(CArchive& ar) const;
  void Read(CArchive& ar);

  CVector2D start;
  CVector2D end;
};

// A 3-D segment from start to end.
class CLine3D {
 public:
  CLine3D() = default;
  CLine3D(const CVector3D& start, const CVector3D& end) : start(start), end(end) {}
  // The ends (x, y, 0) placed by the matrix.
  CLine3D(const CLine2D& line, const CMatrix3D& matrix);

  CVector3D GetVector() const { return end - start; }
  // The direction scaled to len; unscaled when the segment has no direction.
  CVector3D GetUnit(double len = 1.0) const { return GetVector().GetUnit(len); }
  CVector3D GetPoint(double t) const { return start + GetVector() * t; }
  double Length() const { return GetVector().Length(); }
  // Foot of the perpendicular from p on the infinite line.
  CVector3D GetFoot(const CVector3D& p) const;

  // Crossing of the plan projection with a 2-D segment, strictly inside both:
  // point at the same fraction of this segment, dist along line2d.
  int IntersectXY(const CLine2D& line2d, CVector3D* point = nullptr, double* dist = nullptr) const;
  // For a segment on the same line: the part of this segment it covers, as
  // parameters t0 <= t1 within [0, 1]. 0 when it is off the line or apart.
  int Overlap(const CLine3D& line, double& t0, double& t1) const;

  // One GL line, under the placement when one is given.
  void Draw(CRC* rc, const CMatrix3D* matrix = nullptr) const;
  // 1 when the pointer lies within 5 pixels of the projected segment and the
  // hit is not farther than the context's best; the context then holds the
  // hit (kind kHitKindSegment, object this segment). Defined with the
  // primitive picks.
  int HitTest(CPC* pc) const;

  CVector3D start;
  CVector3D end;
};

// Archive form of CLine2D: start, then end.
CArchive& operator<<(CArchive& ar, const CLine2D& line);
CArchive& operator>>(CArchive& ar, CLine2D& line);
