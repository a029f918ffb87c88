/*
 * Holds the vector operations that need roots, trigonometry or the full definition of another
 * type, and the archive operators. Normalize reports a vector too short for a direction by
 * returning 0, and the angle methods use that answer to stop early. Full-turn angles come from the
 * acos of a clamped cosine, after which the sign of a second quantity tells which half of the turn
 * applies.
 */
#include "core/geometry/primitives/Vector.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/geometry/primitives/Line.h"
#include "platform/io/Archive.h"

namespace {

constexpr double kFullTurn = 2.0 * std::numbers::pi;

// Rounding can push the cosine of unit vectors a hair beyond ±1, where acos
// and asin have no value.
double ClampUnit(double c) { return std::clamp(c, -1.0, 1.0); }

// Direction angle in [0, 2π) of a unit vector.
double UnitAngle(double ux, double uy) {
  // acos covers only the upper half turn, so the sign of uy picks the half. For (0, -1) it gives
  // π/2, which becomes 3π/2.
  double a = std::acos(ClampUnit(ux));
  return uy >= 0.0 ? a : kFullTurn - a;
}

bool WithinTolerance(double a, double b, double tol) { return std::fabs(a - b) < tol; }

}  // namespace

// The constexpr constructor makes these constants ready before any dynamic initialisation, so
// static objects elsewhere can use them at start-up.
const CVector3D CVector3D::AxisX(1.0, 0.0, 0.0);
const CVector3D CVector3D::AxisY(0.0, 1.0, 0.0);
const CVector3D CVector3D::AxisZ(0.0, 0.0, 1.0);

CVector2D::CVector2D(double angle) : x(std::cos(angle)), y(std::sin(angle)) {}

void CVector2D::Set(const CVector3D& v) { Set(v.x, v.y); }

bool CVector2D::IsEqual(const CVector2D& v, double tol) const {
  // The comparison below is strict and would reject even identical vectors at tolerance 0, so that
  // case needs exact equality.
  if (tol == 0.0) return *this == v;
  return IsClose(v, tol);
}

bool CVector2D::IsClose(const CVector2D& v, double tol) const {
  return WithinTolerance(x, v.x, tol) && WithinTolerance(y, v.y, tol);
}

double CVector2D::GetLength() const { return std::sqrt(LengthSq()); }

bool CVector2D::IsNonZero() const { return GetLength() >= kTolerance; }

// A result other than 0 is at least kTolerance, so callers can compare it with 0 exactly. (3, 4)
// with len 10 becomes (6, 8) and returns 5.
double CVector2D::Normalize(double len) {
  double length = GetLength();
  if (length < kTolerance) return 0.0;
  *this *= len / length;
  return length;
}

CVector2D CVector2D::GetNormalized(double len) const {
  CVector2D v = *this;
  v.Normalize(len);
  return v;
}

void CVector2D::Rotate(double angle) {
  double c = std::cos(angle);
  double s = std::sin(angle);
  // Both arguments are computed before Set stores either; assigning x first would spoil the x
  // needed for the new y.
  Set(c * x - s * y, c * y + s * x);
}

// Swaps and negates coordinates without sine or cosine, so repeated quarter turns add no rounding
// error.
void CVector2D::RotateQuarter(int n) {
  switch (n) {
    case 1:
    case -3:
      Set(-y, x);
      break;
    case 2:
    case -2:
      Set(-x, -y);
      break;
    case 3:
    case -1:
      Set(y, -x);
      break;
    default:
      break;
  }
}

CVector2D CVector2D::FromSegment(const CLine2D& segment) { return segment.end - segment.start; }

double CVector2D::GetAngle(double& angle) const {
  angle = 0.0;
  double length = GetLength();
  // Only an exact zero is refused here, unlike in Normalize, so a vector shorter than kTolerance
  // still gets its angle.
  if (length == 0.0) return 0.0;
  angle = UnitAngle(x / length, y / length);
  return length;
}

int CVector2D::GetAngleBetween(const CVector2D& p, const CVector2D& q, double& angle) const {
  angle = 0.0;
  CVector2D toP = p - *this;
  CVector2D toQ = q - *this;
  if (toP.Normalize() == 0.0 || toQ.Normalize() == 0.0) return 0;
  angle = std::acos(ClampUnit(toP.Dot(toQ)));
  // A negative cross product means q lies clockwise from p, so the turn goes the long way round.
  // Seen from the origin, p = (0,1) and q = (1,0) give π/2 from acos, a cross product of -1 and so
  // 3π/2.
  if (toP.Cross(toQ) < 0.0) angle = kFullTurn - angle;
  return 1;
}

CVector3D::CVector3D(const CVector3F& v) : x(v.x), y(v.y), z(v.z) {}

void CVector3D::Set(const CVector3F& v) { Set(v.x, v.y, v.z); }

void CVector3D::SetPolar(double azimuth, double elevation) {
  Set(std::cos(elevation) * std::cos(azimuth), std::cos(elevation) * std::sin(azimuth), std::sin(elevation));
}

bool CVector3D::IsEqual(const CVector3D& v, double tol) const {
  if (tol == 0.0) return *this == v;
  return WithinTolerance(x, v.x, tol) && WithinTolerance(y, v.y, tol) && WithinTolerance(z, v.z, tol);
}

double CVector3D::Length() const { return std::sqrt(LengthSq()); }

double CVector3D::Normalize(double len) {
  double length = Length();
  if (length < kTolerance) return 0.0;
  *this *= len / length;
  return length;
}

CVector3D CVector3D::GetUnit(double len) const {
  CVector3D v = *this;
  v.Normalize(len);
  return v;
}

double CVector3D::GetAngles(double& azimuth, double& elevation) const {
  azimuth = 0.0;
  // A zero vector leaves with this elevation; for others it is overwritten below.
  elevation = std::numbers::pi / 2.0;
  double length = Length();
  if (length == 0.0) return 0.0;
  CVector3D unit = *this / length;
  elevation = std::asin(ClampUnit(unit.z));
  CVector2D horizontal(unit.x, unit.y);
  // The test runs on the unit vector's horizontal part, so what counts as vertical depends on
  // direction and not on length. (0, 0, -5) has its elevation of -π/2 by now and returns 0 with
  // azimuth 0. Normalising also gives UnitAngle the unit vector it needs.
  if (horizontal.Normalize() == 0.0) return 0.0;
  azimuth = UnitAngle(horizontal.x, horizontal.y);
  return length;
}

float CVector3F::Length() const { return std::sqrt(x * x + y * y + z * z); }

float CVector3F::Normalize() {
  float length = Length();
  if (length < kTolerance) return 0.0f;
  float scale = 1.0f / length;
  x *= scale;
  y *= scale;
  z *= scale;
  return length;
}

CVector3F CVector3F::Unit() const {
  const float length = Length();
  // The cast keeps the comparison in float, whereas Normalize compares in double.
  if (length < static_cast<float>(kTolerance)) return *this;
  return *this * (1.0f / length);
}

bool CVector3F::IsEqual(const CVector3F& v, float tol) const {
  if (tol == 0.0f) return *this == v;
  return std::fabs(x - v.x) < tol && std::fabs(y - v.y) < tol && std::fabs(z - v.z) < tol;
}

// Each reading operator takes the coordinates in the order its writing partner puts them; changing
// one side alone would mix up coordinates in stored data.
CArchive& operator<<(CArchive& ar, const CVector2D& v) { return ar << v.x << v.y; }

CArchive& operator>>(CArchive& ar, CVector2D& v) { return ar >> v.x >> v.y; }

CArchive& operator<<(CArchive& ar, const CVector3D& v) { return ar << v.x << v.y << v.z; }

CArchive& operator>>(CArchive& ar, CVector3D& v) { return ar >> v.x >> v.y >> v.z; }

CArchive& operator<<(CArchive& ar, const CVector3F& v) { return ar << v.x << v.y << v.z; }

CArchive& operator>>(CArchive& ar, CVector3F& v) { return ar >> v.x >> v.y >> v.z; }
