/*
 * Tests, clips, draws and stores four-cornered outlines in the plane and faces in space. A face
 * built from corners goes through Set, which runs CalcNormal; that normal then drives the height,
 * the frame and the normal handed to GL. The plan test flattens the face to an outline and asks
 * that one. The corners are public, so code that writes them directly must call CalcNormal itself,
 * or the old normal stays in use.
 */
#include "core/geometry/primitives/Quad.h"

#include <GL/gl.h>

#include <cmath>

#include "core/geometry/primitives/Matrix.h"
#include "platform/io/Archive.h"

namespace {

// Start values of the clipped parameter range: any crossing narrows them.
constexpr double kNoCrossingMin = 1e10;
// The range starts inverted, so a line that crosses no edge leaves tmax below tmin and ClipLine
// can tell.
constexpr double kNoCrossingMax = -1e10;

// The unit vector along `primary`, or along `fallback` when primary is too
// short; false when both are.
bool UnitEdge(const CVector3D& primary, const CVector3D& fallback, CVector3D& unit) {
  unit = primary;
  if (unit.Normalize() > 0.0) return true;
  unit = fallback;
  return unit.Normalize() > 0.0;
}

}  // namespace

CQuad2D::CQuad2D(const CVector2D& p0, const CVector2D& p1, const CVector2D& p2, const CVector2D& p3)
    : corners{p0, p1, p2, p3} {}

CQuad2D::CQuad2D(const CQuad3D& quad) {
  for (int i = 0; i < kCornerCount; ++i) corners[i].Set(quad.corners[i]);
}

// Relies on counter-clockwise corners: an inside point then has each edge on its left and no cross
// product is negative. For the square (0,0), (2,0), (2,2), (0,2) and p = (3,1), the second edge
// gives (-1,-1) × (-1,1) = -2, so p is outside. A point on an edge gives 0 and passes.
bool CQuad2D::IsInside(const CVector2D& p) const {
  for (int i = 0; i < kCornerCount; ++i) {
    CVector2D r0 = corners[i] - p;
    CVector2D r1 = corners[(i + 1) % kCornerCount] - p;
    if (r0.Cross(r1) < 0.0) return false;
  }
  return true;
}

int CQuad2D::ClipLine(CLine2D& line) const {
  double tmin = kNoCrossingMin;
  double tmax = kNoCrossingMax;
  for (int i = 0; i < kCornerCount; ++i) {
    CLine2D edge(corners[i], corners[(i + 1) % kCornerCount]);
    double t = 0.0;
    double u = 0.0;
    // t runs along the line and may have any value, while u must stay within the edge, ends
    // included.
    if (line.GetIntersectParam(&edge, &t, &u) == 0 || u < 0.0 || u > 1.0) continue;
    tmin = std::fmin(tmin, t);
    tmax = std::fmax(tmax, t);
  }
  if (tmax < tmin || tmax - tmin < kTolerance) return 0;
  CVector2D start = line.start;
  CVector2D direction = line.GetVector();
  // In the square from (0,0) to (4,4), the line (1,1) to (2,1) crosses at t = -1 and t = 3 and
  // becomes (0,1) to (4,1), so a short segment is lengthened as well as a long one cut.
  line.Set(start + direction * tmin, start + direction * tmax);
  return 1;
}

void CQuad2D::Draw(CRC* /*rc*/, const CMatrix3D* matrix) const {
  if (matrix) matrix->PushGL();
  glBegin(GL_POLYGON);
  glNormal3d(0.0, 0.0, 1.0);
  // GL reads two doubles from this address, so y must directly follow x in CVector2D.
  for (const CVector2D& corner : corners) glVertex2dv(&corner.x);
  glEnd();
  if (matrix) CMatrix3D::PopGL();
}

CQuad3D::CQuad3D(const CVector2D& p0, const CVector2D& p1, const CVector2D& p2, const CVector2D& p3) {
  Set(CVector3D(p0), CVector3D(p1), CVector3D(p2), CVector3D(p3));
}

CQuad3D::CQuad3D(const CVector3D& p0, const CVector3D& p1, const CVector3D& p2, const CVector3D& p3) {
  Set(p0, p1, p2, p3);
}

int CQuad3D::Set(const CVector3D& p0, const CVector3D& p1, const CVector3D& p2, const CVector3D& p3) {
  corners = {p0, p1, p2, p3};
  return CalcNormal();
}

int CQuad3D::CalcNormal() {
  const auto& [p0, p1, p2, p3] = corners;
  CVector3D e1;
  CVector3D e2;
  // The fallbacks let a quad collapsed to a triangle keep a normal. With p0 = p1 = (0,0,0), p2 =
  // (2,2,0) and p3 = (0,2,0), e1 comes from p2 - p3 as (1,0,0), e2 is (0,1,0) and the normal is
  // +z.
  if (!UnitEdge(p1 - p0, p2 - p3, e1) || !UnitEdge(p3 - p0, p2 - p1, e2)) return 0;
  normal = e1.Cross(e2);
  return normal.Normalize() > 0.0 ? 1 : 0;
}

bool CQuad3D::IsValid(double tol) const {
  for (size_t i = 0; i < corners.size(); ++i) {
    if (corners[i].IsEqual(corners[(i + 1) % corners.size()], tol)) return false;
  }
  return true;
}

void CQuad3D::GetMatrix(CMatrix3D& m) const {
  CMatrix3D frame;
  frame.SetZAxis(normal);
  frame.SetOrigin(corners[0]);
  m = frame;
}

double CQuad3D::GetZ(const CVector2D& p) const {
  if (std::fabs(normal.z) < kTolerance) return 0.0;
  const CVector3D& p0 = corners[0];
  // Solves normal · (point - p0) = 0 for z. With p0 = (0,0,1) and a normal along (-1,0,1), p.x = 2
  // gives 2 + 1 = 3.
  return ((p0.y - p.y) * normal.y + (p0.x - p.x) * normal.x) / normal.z + p0.z;
}

CVector3D CQuad3D::GetCenter() const {
  CVector3D sum;
  for (const CVector3D& corner : corners) sum += corner;
  return sum / kCornerCount;
}

bool CQuad3D::IsInsideXY(const CVector2D& p) const { return CQuad2D(*this).IsInside(p); }

CLine3D CQuad3D::GetEdge(int i) const {
  if (i < 0 || i >= kCornerCount) return {corners[0], corners[0]};
  return {corners[i], corners[(i + 1) % kCornerCount]};
}

void CQuad3D::Draw(CRC* /*rc*/, const CMatrix3D* matrix) const {
  if (matrix) matrix->PushGL();
  glBegin(GL_POLYGON);
  glNormal3dv(&normal.x);
  for (const CVector3D& corner : corners) glVertex3dv(&corner.x);
  glEnd();
  if (matrix) CMatrix3D::PopGL();
}

CArchive& operator<<(CArchive& ar, const CQuad2D& quad) {
  for (const CVector2D& corner : quad.corners) ar << corner;
  return ar;
}

CArchive& operator>>(CArchive& ar, CQuad2D& quad) {
  // Reading goes into a local, so quad is assigned only after the last read.
  CQuad2D read;
  for (CVector2D& corner : read.corners) ar >> corner;
  quad = read;
  return ar;
}

CArchive& operator<<(CArchive& ar, const CQuad3D& quad) {
  for (const CVector3D& corner : quad.corners) ar << corner;
  return ar << quad.normal;
}

CArchive& operator>>(CArchive& ar, CQuad3D& quad) {
  CQuad3D read;
  for (CVector3D& corner : read.corners) ar >> corner;
  // The stored normal is taken as it is; CalcNormal does not run on reading.
  ar >> read.normal;
  quad = read;
  return ar;
}
