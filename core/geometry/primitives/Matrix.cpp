/*
 * Builds, inverts, combines and applies the 4x4 placements and 3x3 texture maps, and defines the
 * vector operators that take them. Both kinds store one group of elements per axis and then a
 * group for the origin, and they multiply row vectors from the right. Direction applies the axes
 * alone, and Transform adds the origin to that. The vector products go through Transform, while
 * Rotate and Rotated use Direction, so directions ignore the origin. Inverse works into a separate
 * result, using a per-axis method for perpendicular axes and cofactors for oblique ones, with the
 * per-axis method again as the fallback.
 */
#include "core/geometry/primitives/Matrix.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <span>

#include "platform/io/Archive.h"

namespace {

constexpr int kAxisCount = 3;
constexpr int kAxisCount2D = 2;
constexpr int kGroup3D = 4;  // elements per axis or origin in a CMatrix3D
constexpr int kGroup2D = 3;  // elements per axis or translation in a CMatrix2D
constexpr int kOrigin3D = 12;
constexpr int kOrigin2D = 6;
// Elements 0 to 11 are the axis groups; the origin starts right after, so scaling up to this index
// leaves the position alone.
constexpr int kLastAxisElement3D = 11;

// Cosine between unit axes below which they count as perpendicular; above it
// the per-axis inverse would be wrong and the general one is used.
constexpr double kPerpendicularCosine = 1e-9;
// Determinant, relative to the product of the axis lengths, below which the
// axes count as dependent and no general inverse exists.
constexpr double kSingularRatio = 1e-12;

using Rows3 = std::array<std::array<double, kAxisCount>, kAxisCount>;

// The 3x3 part read as rows: row i is axis i.
Rows3 Axes3(const CMatrix3D& a) {
  Rows3 rows{};
  for (int i = 0; i < kAxisCount; ++i)
    for (int j = 0; j < kAxisCount; ++j) rows[i][j] = a.m[kGroup3D * i + j];
  return rows;
}

// The limit is multiplied by both lengths, so the test compares cosines whatever the scale of the
// axes. A zero axis is skipped, which lets a flattened matrix count as perpendicular when its
// remaining axes are.
bool Perpendicular(std::span<const CVector3D> axes) {
  for (size_t i = 0; i < axes.size(); ++i) {
    for (size_t j = i + 1; j < axes.size(); ++j) {
      double li = axes[i].Length();
      double lj = axes[j].Length();
      if (li == 0.0 || lj == 0.0) continue;
      if (std::fabs(axes[i].Dot(axes[j])) > kPerpendicularCosine * li * lj) return false;
    }
  }
  return true;
}

// The inverse of perpendicular axes: elements i, 4 + i and 8 + i of the result
// are unit axis i over its length. A zero axis leaves them zero.
void InvertPerpendicular3(const CMatrix3D& a, CMatrix3D& out) {
  CVector3D t = a.GetOrigin();
  for (int i = 0; i < kAxisCount; ++i) {
    CVector3D axis = a.GetAxis(i);
    double s = axis.Length();
    if (s == 0.0) {
      out.m[i] = out.m[kGroup3D + i] = out.m[2 * kGroup3D + i] = out.m[kOrigin3D + i] = 0.0;
      continue;
    }
    CVector3D e = axis / s;
    // The length is divided out twice: once to get the unit axis, once to undo the scale. With X
    // axis (2, 0, 0) and origin (6, 0, 0), element 0 becomes 0.5 and element 12 becomes -3, so x =
    // 6 maps back to 6 * 0.5 - 3 = 0.
    out.m[i] = e.x / s;
    out.m[kGroup3D + i] = e.y / s;
    out.m[2 * kGroup3D + i] = e.z / s;
    out.m[kOrigin3D + i] = -e.Dot(t) / s;
  }
}

// The inverse of independent axes by cofactors; false when they are dependent.
bool InvertGeneral3(const CMatrix3D& a, CMatrix3D& out) {
  Rows3 r = Axes3(a);
  Rows3 cof{};
  for (int i = 0; i < kAxisCount; ++i) {
    for (int j = 0; j < kAxisCount; ++j) {
      // Taking the next two indices cyclically builds the cofactor's sign into the order of the
      // products, so no alternating sign is needed. For i = 0, j = 1 it gives r[1][2] * r[2][0] -
      // r[1][0] * r[2][2], which is already negated.
      int i1 = (i + 1) % kAxisCount, i2 = (i + 2) % kAxisCount;
      int j1 = (j + 1) % kAxisCount, j2 = (j + 2) % kAxisCount;
      cof[i][j] = r[i1][j1] * r[i2][j2] - r[i1][j2] * r[i2][j1];
    }
  }
  double det = r[0][0] * cof[0][0] + r[0][1] * cof[0][1] + r[0][2] * cof[0][2];
  double scale = a.GetAxis(0).Length() * a.GetAxis(1).Length() * a.GetAxis(2).Length();
  // Measured against the axis lengths, so a uniformly tiny matrix is not mistaken for a singular
  // one. The comparison includes equality because a zero axis makes both sides 0, and the division
  // below must not be reached then.
  if (std::fabs(det) <= kSingularRatio * scale) return false;
  CVector3D t = a.GetOrigin();
  for (int i = 0; i < kAxisCount; ++i) {
    for (int j = 0; j < kAxisCount; ++j) out.m[kGroup3D * i + j] = cof[j][i] / det;
  }
  for (int j = 0; j < kAxisCount; ++j) {
    // Needs the inverted axes from the loop above: the old origin is sent through them and
    // negated, so that it lands on zero.
    out.m[kOrigin3D + j] = -(t.x * out.m[j] + t.y * out.m[kGroup3D + j] + t.z * out.m[2 * kGroup3D + j]);
  }
  return true;
}

// The same scheme as InvertPerpendicular3 with two axes: unit axis i over its length fills
// elements i and 3 + i, and a zero axis gives zeros.
void InvertPerpendicular2(const CMatrix2D& a, CMatrix2D& out) {
  CVector2D t(a.m[kOrigin2D], a.m[kOrigin2D + 1]);
  for (int i = 0; i < kAxisCount2D; ++i) {
    CVector2D axis(a.m[kGroup2D * i], a.m[kGroup2D * i + 1]);
    double s = axis.GetLength();
    if (s == 0.0) {
      out.m[i] = out.m[kGroup2D + i] = out.m[kOrigin2D + i] = 0.0;
      continue;
    }
    CVector2D e = axis;
    e /= s;
    out.m[i] = e.x / s;
    out.m[kGroup2D + i] = e.y / s;
    out.m[kOrigin2D + i] = -e.Dot(t) / s;
  }
}

// Swaps the diagonal, negates the other two elements and divides by the determinant. Axes (1, 0)
// and (1, 1) have determinant 1 and invert to (1, 0) and (-1, 1), which takes the point (1, 1) to
// (0, 1). On false, out has not been written.
bool InvertGeneral2(const CMatrix2D& a, CMatrix2D& out) {
  CVector2D u(a.m[0], a.m[1]);
  CVector2D v(a.m[kGroup2D], a.m[kGroup2D + 1]);
  double det = u.Cross(v);
  if (std::fabs(det) <= kSingularRatio * u.GetLength() * v.GetLength()) return false;
  out.m[0] = v.y / det;
  out.m[1] = -u.y / det;
  out.m[kGroup2D] = -v.x / det;
  out.m[kGroup2D + 1] = u.x / det;
  for (int j = 0; j < kAxisCount2D; ++j) {
    out.m[kOrigin2D + j] = -(a.m[kOrigin2D] * out.m[j] + a.m[kOrigin2D + 1] * out.m[kGroup2D + j]);
  }
  return true;
}

// Turns the pair (a, b) of every group of four by the angle, a towards b.
void RotatePairs(CMatrix3D& matrix, int a, int b, double angle) {
  double c = std::cos(angle);
  double s = std::sin(angle);
  // The fourth group is the origin, so the position swings around the world axis together with the
  // frame.
  for (int k = 0; k < kGroup3D; ++k) {
    double& ga = matrix.m[kGroup3D * k + a];
    double& gb = matrix.m[kGroup3D * k + b];
    // Both new values are computed before either is stored, since each depends on both old ones.
    double na = ga * c - gb * s;
    double nb = ga * s + gb * c;
    ga = na;
    gb = nb;
  }
}

CVector3D Direction(const CMatrix3D& a, double x, double y, double z) {
  const auto& m = a.m;
  return {m[0] * x + m[4] * y + m[8] * z, m[1] * x + m[5] * y + m[9] * z, m[2] * x + m[6] * y + m[10] * z};
}

}  // namespace

CMatrix3D::CMatrix3D(int identity) {
  if (identity) SetIdentity();
}

void CMatrix3D::SetIdentity() {
  m.fill(0.0);
  for (int i = 0; i < kGroup3D; ++i) m[kGroup3D * i + i] = 1.0;
}

CMatrix3D& CMatrix3D::Inverse(CMatrix3D& out) const {
  // Starts as the identity, which supplies elements 3, 7, 11 and 15; the helpers write only the
  // axes and the origin.
  CMatrix3D result;
  CVector3D axes[kAxisCount] = {GetAxis(0), GetAxis(1), GetAxis(2)};
  // The cofactor method is tried only for oblique axes. If it finds them dependent, it returns
  // before writing, and the per-axis method fills the result instead.
  if (Perpendicular(axes) || !InvertGeneral3(*this, result)) InvertPerpendicular3(*this, result);
  out = result;
  return out;
}

void CMatrix3D::Translate(double dx, double dy, double dz) {
  m[kOrigin3D] += dx;
  m[kOrigin3D + 1] += dy;
  m[kOrigin3D + 2] += dz;
}

void CMatrix3D::SetOrigin(const CVector3D& p) {
  m[kOrigin3D] = p.x;
  m[kOrigin3D + 1] = p.y;
  m[kOrigin3D + 2] = p.z;
}

void CMatrix3D::SetAxes(const CVector3D& x, const CVector3D& y, const CVector3D& z) {
  const CVector3D* axes[kAxisCount] = {&x, &y, &z};
  for (int i = 0; i < kAxisCount; ++i) {
    m[kGroup3D * i] = axes[i]->x;
    m[kGroup3D * i + 1] = axes[i]->y;
    m[kGroup3D * i + 2] = axes[i]->z;
  }
}

CVector3D CMatrix3D::GetAxis(int i) const {
  if (i < 0 || i >= kAxisCount) return {};
  return {m[kGroup3D * i], m[kGroup3D * i + 1], m[kGroup3D * i + 2]};
}

int CMatrix3D::SetZAxis(const CVector3D& z) {
  // A cross product with world Z has no z component, which keeps X horizontal. It vanishes for a
  // vertical z, where world Y takes over: z = (0, 0, 1) then gives X = (1, 0, 0) and Y = (0, 1,
  // 0).
  CVector3D x = CVector3D::AxisZ.Cross(z);
  if (x.Normalize() == 0.0) {
    x = CVector3D::AxisY.Cross(z);
    if (x.Normalize() == 0.0) return 0;
  }
  // z need not be a unit vector, so Y is normalised here although X already is.
  CVector3D y = z.Cross(x);
  if (y.Normalize() == 0.0) return 0;
  SetAxes(x, y, z);
  return 1;
}

// x need not be perpendicular to z. If it is not, the frame is oblique, and Inverse takes the
// cofactor path for it.
int CMatrix3D::SetZXAxes(const CVector3D& z, const CVector3D& x) {
  CVector3D y = z.Cross(x);
  if (y.Normalize() == 0.0) return 0;
  SetAxes(x, y, z);
  return 1;
}

void CMatrix3D::RotateX(double angle) { RotatePairs(*this, 1, 2, angle); }

// The pair is (2, 0), not (0, 2), to keep the cyclic order of the axes: a positive angle turns Z
// towards X. Swapping the two would reverse the rotation.
void CMatrix3D::RotateY(double angle) { RotatePairs(*this, 2, 0, angle); }

void CMatrix3D::RotateZ(double angle) { RotatePairs(*this, 0, 1, angle); }

double CMatrix3D::GetAxisScale() const {
  double length = GetAxis(0).Length();
  return std::fabs(length - 1.0) < kTolerance ? 1.0 : length;
}

int CMatrix3D::SetAxisScale(double s) {
  double current = GetAxisScale();
  // Guards the division below against an X axis with next to no length.
  if (current < kTolerance) return 0;
  // One factor serves all three axes, so their proportions stay: X and Y of lengths 2 and 4 with s
  // = 3 get the factor 1.5 and become 3 and 6.
  double factor = s / current;
  for (int i = 0; i <= kLastAxisElement3D; ++i) m[i] *= factor;
  return 1;
}

// There is no tolerance, so placements that differ only by rounding compare as different.
bool CMatrix3D::IsEqual(const CMatrix3D& b) const { return m == b.m; }

CMatrix3D& CMatrix3D::operator*=(const CMatrix3D& b) {
  *this = *this * b;
  return *this;
}

// The origin group goes through the same sums as the axes, so the product's origin is this origin
// transformed by b.
CMatrix3D CMatrix3D::operator*(const CMatrix3D& b) const {
  CMatrix3D out(0);
  for (int i = 0; i < kGroup3D; ++i) {
    for (int j = 0; j < kGroup3D; ++j) {
      double sum = 0.0;
      for (int k = 0; k < kGroup3D; ++k) sum += m[kGroup3D * i + k] * b.m[kGroup3D * k + j];
      out.m[kGroup3D * i + j] = sum;
    }
  }
  return out;
}

CVector3D CMatrix3D::Transform(const CVector3D& p) const { return Direction(*this, p.x, p.y, p.z) + GetOrigin(); }

CVector3F CMatrix3D::Transform(const CVector3F& p) const { return CVector3F(Transform(CVector3D(p))); }

// Works on whichever GL matrix stack is current, so model-view must be selected beforehand. Each
// call needs a matching PopGL, and neither may fall between glBegin and glEnd.
void CMatrix3D::PushGL() const {
  glPushMatrix();
  glMultMatrixd(m.data());
}

void CMatrix3D::PopGL() { glPopMatrix(); }

CMatrix2D::CMatrix2D(int identity) {
  if (identity) Identity();
}

void CMatrix2D::Identity() {
  m.fill(0.0);
  for (int i = 0; i < kGroup2D; ++i) m[kGroup2D * i + i] = 1.0;
}

CMatrix2D& CMatrix2D::Inverse(CMatrix2D& out) const {
  CMatrix2D result;
  CVector2D u(m[0], m[1]);
  CVector2D v(m[kGroup2D], m[kGroup2D + 1]);
  // Lifted to 3D only so that Perpendicular can serve both matrix kinds.
  CVector3D axes[kAxisCount2D] = {CVector3D(u), CVector3D(v)};
  if (Perpendicular(axes) || !InvertGeneral2(*this, result)) InvertPerpendicular2(*this, result);
  out = result;
  return out;
}

void CMatrix2D::Translate(double du, double dv) {
  m[kOrigin2D] += du;
  m[kOrigin2D + 1] += dv;
}

void CMatrix2D::Rotate(double angle) {
  double c = std::cos(angle);
  double s = std::sin(angle);
  // Includes the translation group, so a map that is already translated has its offset turned too.
  for (int k = 0; k < kGroup2D; ++k) {
    double a0 = m[kGroup2D * k];
    double a1 = m[kGroup2D * k + 1];
    m[kGroup2D * k] = a0 * c - a1 * s;
    m[kGroup2D * k + 1] = a0 * s + a1 * c;
  }
}

CMatrix2D CMatrix2D::operator*(const CMatrix2D& b) const {
  CMatrix2D out(0);
  for (int i = 0; i < kGroup2D; ++i) {
    for (int j = 0; j < kGroup2D; ++j) {
      double sum = 0.0;
      for (int k = 0; k < kGroup2D; ++k) sum += m[kGroup2D * i + k] * b.m[kGroup2D * k + j];
      out.m[kGroup2D * i + j] = sum;
    }
  }
  return out;
}

CTexCoord CMatrix2D::Transform(const CTexCoord& t) const {
  CVector2D mapped = CVector2D(t.u, t.v) * *this;
  return {static_cast<float>(mapped.x), static_cast<float>(mapped.y)};
}

CVector2D& CVector2D::operator*=(const CMatrix2D& a) {
  // Both arguments are evaluated from the old x and y before Set stores anything. Elements 2, 5
  // and 8 are not read, as they are taken to be 0, 0 and 1.
  Set(a.m[0] * x + a.m[3] * y + a.m[6], a.m[1] * x + a.m[4] * y + a.m[7]);
  return *this;
}

CVector2D CVector2D::operator*(const CMatrix2D& a) const {
  CVector2D v = *this;
  return v *= a;
}

CVector3D& CVector3D::operator*=(const CMatrix3D& a) {
  *this = a.Transform(*this);
  return *this;
}

CVector3D CVector3D::operator*(const CMatrix3D& a) const { return a.Transform(*this); }

// The result is not renormalised: an axis of length 2 stretches a unit vector along it to length
// 2.
void CVector3D::Rotate(const CMatrix3D& a) { *this = Direction(a, x, y, z); }

CVector3D CVector3D::Rotated(const CMatrix3D& a) const { return Direction(a, x, y, z); }

CVector3F& CVector3F::operator*=(const CMatrix3D& a) {
  *this = a.Transform(*this);
  return *this;
}

CVector3F CVector3F::operator*(const CMatrix3D& a) const { return a.Transform(*this); }

void CVector3F::Rotate(const CMatrix3D& a) { Set(Direction(a, x, y, z)); }

CArchive& operator<<(CArchive& ar, const CMatrix3D& matrix) {
  for (double element : matrix.m) ar << element;
  return ar;
}

// No count precedes the elements, so this loop must match the writer's in order and number, or
// whatever follows in the archive is misread.
CArchive& operator>>(CArchive& ar, CMatrix3D& matrix) {
  for (double& element : matrix.m) ar >> element;
  return ar;
}
