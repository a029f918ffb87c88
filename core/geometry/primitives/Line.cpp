/*
 * Treats 2-D and 3-D segments as start plus a parameter times the vector to end, so 0 is the start
 * and 1 the end. The 2-D crossing calls go through GetIntersectParam, which solves for both
 * parameters, and differ in the range they then accept. The 3-D plan crossing drops z, uses the
 * 2-D one and carries the result back as a fraction of the length. The 2-D foot, nearness and
 * on-line tests share ProjectParam, and segments too short to divide by fall back to their start
 * or report no result.
 */
#include "core/geometry/primitives/Line.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "core/geometry/primitives/Matrix.h"
#include "platform/io/Archive.h"

namespace {

// Smallest |cross product| of two unit directions that counts as not parallel.
constexpr double kParallelCross = 0.01;
// Largest 1 - |cos| between a segment's direction and the direction to another
// segment's start that still counts as one line.
constexpr double kCollinearLimit = 1e-10;

// Parameter of the projection of p on the line; false, with t = 0, for a
// segment too short to project on.
bool ProjectParam(const CLine2D& line, const CVector2D& p, double& t) {
  t = 0.0;
  CVector2D d = line.GetVector();
  double lengthSq = d.Dot(d);
  // The limit applies to the squared length, while IsValid tests the length itself, so the two can
  // disagree about a short segment.
  if (lengthSq < kTolerance) return false;
  t = (p - line.start).Dot(d) / lengthSq;
  return true;
}

// The strict form rejects segments that merely touch at an end.
bool InUnitRange(double t, int inclusive) { return inclusive ? (t >= 0.0 && t <= 1.0) : (t > 0.0 && t < 1.0); }

template <typename T>
void Clear(T* out) {
  // Callers run this before their first early return, so a failed call leaves a default value
  // instead of a stale one; a null output is skipped.
  if (out) *out = T();
}

void DrawGlLine2(const CVector2D& a, const CVector2D& b) {
  const double from[] = {a.x, a.y};
  const double to[] = {b.x, b.y};
  glBegin(GL_LINES);
  glVertex2dv(from);
  glVertex2dv(to);
  glEnd();
}

void DrawGlLine3(const CVector3D& a, const CVector3D& b) {
  const double from[] = {a.x, a.y, a.z};
  const double to[] = {b.x, b.y, b.z};
  glBegin(GL_LINES);
  glVertex3dv(from);
  glVertex3dv(to);
  glEnd();
}

}  // namespace

CLine2D::CLine2D(const CVector3D& start, const CVector3D& end) : start(start.x, start.y), end(end.x, end.y) {}

CLine2D::CLine2D(const CLine3D& line) { Set(line); }

CLine2D::CLine2D(const CLine2D& line, int forward) : start(line.start), end(line.end) {
  if (!forward) *this = GetReverse();
}

void CLine2D::Set(const CLine3D& line) {
  start.Set(line.start);
  end.Set(line.end);
}

bool CLine2D::IsEqual(const CLine2D& line, double tol) const {
  if (tol == 0.0) return *this == line;
  return start.IsEqual(line.start, tol) && end.IsEqual(line.end, tol);
}

void CLine2D::Move(const CVector2D& v) {
  start += v;
  end += v;
}

CVector2D CLine2D::GetDirection(double len) const { return GetVector().GetNormalized(len); }

bool CLine2D::IsValid() const { return GetLength() >= kTolerance; }

// For (0,0) to (10,0) and p = (13,4), t is 130 / 100 = 1.3. Unclamped, the foot is (13,0) and the
// result -4; clamped, t becomes 1, the foot (10,0) and the result -5. A segment too short to
// project on gives the distance to start.
double CLine2D::GetDistance(const CVector2D& p, int clamp) const {
  CVector2D d = GetVector();
  CVector2D w = p - start;
  CVector2D foot = start;
  double lengthSq = d.Dot(d);
  if (lengthSq > kTolerance) {
    double t = w.Dot(d) / lengthSq;
    if (clamp) t = std::clamp(t, 0.0, 1.0);
    foot = start + d * t;
  }
  double distance = (p - foot).GetLength();
  return d.Cross(w) > 0.0 ? -distance : distance;
}

CVector2D CLine2D::GetFoot(const CVector2D& p) const {
  double t;
  return ProjectParam(*this, p, t) ? GetPoint(t) : start;
}

bool CLine2D::IsNear(const CVector2D& p, double tol) const {
  double t;
  CVector2D foot = ProjectParam(*this, p, t) ? GetPoint(t) : start;
  // When the projection fails, t is 0 and foot is start, so this becomes a distance test against
  // start.
  return t >= 0.0 && t <= 1.0 && (p - foot).GetLength() <= tol;
}

bool CLine2D::IsNearLine(const CVector2D& p, double tol) const { return (p - GetFoot(p)).GetLength() <= tol; }

bool CLine2D::IsOnLine(const CVector2D& p, double* t) const {
  double param;
  if (!ProjectParam(*this, p, param)) return false;
  if ((p - GetPoint(param)).GetLength() > kTolerance) return false;
  // Merge relies on this branch to learn how far beyond the segment a point lies, so the range
  // check must not move above it.
  if (t) {
    *t = param;
    return true;
  }
  return param >= 0.0 && param <= 1.0;
}

bool CLine2D::IsNotParallel(const CLine2D& line) const {
  // The cross product of unit vectors is the sine of their angle, so lines within about 0.57
  // degrees count as parallel, whichever way they point.
  return std::fabs(GetDirection().Cross(line.GetDirection())) > kParallelCross;
}

int CLine2D::Intersect(const CLine2D* line, CVector2D* point) const { return IntersectEx(line, 1, point, nullptr); }

int CLine2D::IntersectInside(const CLine2D* line, CVector2D* point, double* dist) const {
  return IntersectEx(line, 0, point, dist);
}

int CLine2D::IntersectEx(const CLine2D* line, int inclusive, CVector2D* point, double* dist) const {
  Clear(point);
  Clear(dist);
  double t, u;
  if (!GetIntersectParam(line, &t, &u)) return 0;
  if (!InUnitRange(t, inclusive) || !InUnitRange(u, inclusive)) return 0;
  if (point) *point = GetPoint(t);
  // u runs along the other segment, so it is scaled by that segment's length, not this one's.
  if (dist) *dist = u * line->GetLength();
  return 1;
}

int CLine2D::IntersectLine(const CLine2D* line, CVector2D* point, double* t) const {
  Clear(point);
  Clear(t);
  double param, u;
  if (!GetIntersectParam(line, &param, &u)) return 0;
  if (point) *point = GetPoint(param);
  if (t) *t = param;
  return 1;
}

int CLine2D::GetIntersectParam(const CLine2D* line, double* t, double* u) const {
  Clear(t);
  Clear(u);
  if (!line) return 0;
  // The test uses the unnormalised directions, so very short segments never cross.
  CVector2D d1 = GetVector();
  CVector2D d2 = line->GetVector();
  CVector2D w = line->start - start;
  // Crossing start + t * d1 = line->start + u * d2 with d2 removes u, and with d1 removes t. For
  // (0,0)-(10,0) and (4,-2)-(4,6), det is 80, t = 32 / 80 = 0.4 and u = 20 / 80 = 0.25.
  double det = d1.Cross(d2);
  if (std::fabs(det) < kTolerance) return 0;
  if (t) *t = w.Cross(d2) / det;
  if (u) *u = w.Cross(d1) / det;
  return 1;
}

int CLine2D::Merge(const CLine2D& line, CLine2D& out) const {
  out = *this;
  // Shared ends get exactly 0 or 1, so rounding in the projection cannot push them just outside
  // the range tested below.
  auto paramOf = [this](const CVector2D& p, double& t) {
    if (p.IsEqual(start)) {
      t = 0.0;
      return true;
    }
    if (p.IsEqual(end)) {
      t = 1.0;
      return true;
    }
    return IsOnLine(p, &t);
  };
  double t0, t1;
  if (!paramOf(line.start, t0) || !paramOf(line.end, t1)) return 0;
  if (t0 > 1.0 && t1 > 1.0) return 0;
  if (t0 < 0.0) {
    if (t1 < 0.0) return 0;
    // The other segment reaches past both ends of this one; out keeps this segment, as set at the
    // top.
    if (t1 > 1.0) return 2;
  }
  bool t0Inside = t0 >= 0.0 && t0 <= 1.0;
  bool t1Inside = t1 >= 0.0 && t1 <= 1.0;
  if ((t0 > 1.0 && t1 < 0.0) || (t0Inside && t1Inside)) return 2;
  if (t1 > t0) {
    out = t0 > 0.0 ? CLine2D(start, line.end) : CLine2D(line.start, end);
  } else {
    out = t1 > 0.0 ? CLine2D(start, line.start) : CLine2D(line.end, end);
  }
  return 1;
}

void CLine2D::Draw(CRC* /*rc*/, const CMatrix3D* matrix) const {
  // The ends are sent to GL untransformed, so the matrix must be pushed before drawing, and popped
  // under the same condition to keep the stack balanced.
  if (matrix) matrix->PushGL();
  DrawGlLine2(start, end);
  if (matrix) CMatrix3D::PopGL();
}

void CLine2D::Write(CArchive& ar) const { ar << start << end; }

void CLine2D::Read(CArchive& ar) { ar >> start >> end; }

CArchive& operator<<(CArchive& ar, const CLine2D& line) {
  line.Write(ar);
  return ar;
}

CArchive& operator>>(CArchive& ar, CLine2D& line) {
  line.Read(ar);
  return ar;
}

CLine3D::CLine3D(const CLine2D& line, const CMatrix3D& matrix)
    : start(matrix.Transform(CVector3D(line.start))), end(matrix.Transform(CVector3D(line.end))) {}

CVector3D CLine3D::GetFoot(const CVector3D& p) const {
  CVector3D d = GetVector();
  double lengthSq = d.Dot(d);
  if (lengthSq < kTolerance) return start;
  return start + d * ((p - start).Dot(d) / lengthSq);
}

int CLine3D::IntersectXY(const CLine2D& line2d, CVector3D* point, double* dist) const {
  Clear(point);
  Clear(dist);
  CLine2D plan(*this);
  double planLength = plan.GetLength();
  // A vertical segment projects to a point in plan, which has no crossing and would make the
  // division below fail.
  if (planLength < kTolerance) return 0;
  CVector2D crossing;
  double along;
  if (!plan.IntersectInside(&line2d, &crossing, &along)) return 0;
  // The plan fraction also holds in 3-D: for (0,0,0)-(10,0,5) crossed at plan (4,0), it is 0.4 and
  // the point is (4,0,2).
  if (point) *point = GetPoint((crossing - plan.start).GetLength() / planLength);
  if (dist) *dist = along;
  return 1;
}

int CLine3D::Overlap(const CLine3D& line, double& t0, double& t1) const {
  CVector3D e1 = GetUnit();
  CVector3D e2 = line.GetUnit();
  double c = e1.Dot(e2);
  // The absolute value lets segments running in opposite directions pass; the sign of c is used
  // later to order the parameters.
  if (1.0 - std::fabs(c) > kTolerance) return 0;
  CVector3D toStart = line.start - start;
  double a = toStart.Length();
  // Coinciding starts give no direction to compare, so the first condition skips the check and its
  // division by a.
  if (a > kTolerance && 1.0 - std::fabs(e1.Dot(toStart) / a) > kCollinearLimit) return 0;
  // Distances from this start, negative for points behind it: unsigned ones
  // would fold a segment lying wholly behind the start onto this one.
  double length = Length();
  auto param = [&](const CVector3D& p) {
    CVector3D w = p - start;
    double t = w.Length() / length;
    return e1.Dot(w) < 0.0 ? -t : t;
  };
  double ta = param(line.start);
  double tb = param(line.end);
  // An opposite segment is swapped to keep t0 below t1: for (0,0,0)-(10,0,0) and a line from x =
  // 15 to x = 5, ta = 1.5 and tb = 0.5, which ends as 0.5 to 1.
  t0 = c > 0.0 ? ta : tb;
  t1 = c > 0.0 ? tb : ta;
  // This must precede the clamping, which would hide that the segments are apart. Segments that
  // only touch pass, with t0 equal to t1.
  if (t1 < 0.0 || t0 > 1.0) return 0;
  t0 = std::max(t0, 0.0);
  t1 = std::min(t1, 1.0);
  return 1;
}

void CLine3D::Draw(CRC* /*rc*/, const CMatrix3D* matrix) const {
  if (matrix) matrix->PushGL();
  DrawGlLine3(start, end);
  if (matrix) CMatrix3D::PopGL();
}
