/*
 * Builds and takes apart transforms in which a point is a row vector on the left of the matrix, so
 * scale factors end up in the columns and the translation in the fourth row. SetViewMtx composes a
 * view matrix together with its inverse, GetMtxScl strips the scale, and GetMtxAgl recovers
 * rotation angles through GetAglFmSinCos. Both of the decomposing functions reject axes below the
 * tolerance before dividing by their length.
 */
#include "edit/import/geometry/math/FncMtx.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/geometry/primitives/Tolerance.h"

namespace {

constexpr int kRow = 4;
// Half a degree: how close a candidate angle must come.
constexpr double kAngleMatchDeg = 0.5;

double At(const CMatrix3D& m, int row, int col) { return m.m[static_cast<size_t>(kRow * row + col)]; }

// Rounding can push a ratio just past 1, where asin and acos give NaN.
double Clamp1(double v) { return std::clamp(v, -1.0, 1.0); }

}  // namespace

// The fourth row is scaled too, so a translation of 4 under sx = 2 becomes 8.
void SclMtx(double sx, double sy, double sz, const CMatrix3D& a, CMatrix3D& b) {
  b = a;
  for (int row = 0; row < kRow; ++row) {
    b.m[static_cast<size_t>(kRow * row)] *= sx;
    b.m[static_cast<size_t>(kRow * row + 1)] *= sy;
    b.m[static_cast<size_t>(kRow * row + 2)] *= sz;
  }
}

CVector3D MulPntMtx(const CMatrix3D* m, const CVector3D& p) { return m != nullptr ? m->Transform(p) : p; }

CVector3F MulPntMtxF(const CMatrix3D* m, const CVector3F& p) { return m != nullptr ? m->Transform(p) : p; }

CVector3F MulVctMtxF(const CMatrix3D* m, const CVector3F& v) {
  if (m == nullptr) return v;
  CVector3F out = v;
  out.Rotate(*m);
  return out;
}

void SetViewMtx(const CVector3D& eye, const CVector3D& dir, CMatrix3D& m, CMatrix3D& minv) {
  const double h = std::sqrt(dir.x * dir.x + dir.z * dir.z);
  // The turn about y that brings the direction into the yz plane, then the
  // tilt about x that brings it onto +z; both given by their rows.
  CMatrix3D turn;
  // A direction along y has h near 0: the turn would divide by it, and the tilt alone already
  // brings such a direction onto +z.
  const bool turned = h > kTolerance;
  if (turned) {
    turn.SetAxes(CVector3D(dir.z / h, 0.0, dir.x / h), CVector3D(0.0, 1.0, 0.0), CVector3D(-dir.x / h, 0.0, dir.z / h));
  }
  CMatrix3D tilt;
  // For the direction (0.707, 0.707, 0) the turn gives (0, 0.707, 0.707) and the tilt then gives
  // (0, 0, 1).
  tilt.SetAxes(CVector3D(1.0, 0.0, 0.0), CVector3D(0.0, h, dir.y), CVector3D(0.0, -dir.y, h));
  CMatrix3D move;
  move.Translate(-eye);
  m = turned ? move * turn * tilt : move * tilt;
  // A rotation's inverse is its transpose, so minv applies the transposes in reverse order and
  // then moves back to the eye.
  auto transposed = [](const CMatrix3D& r) {
    CMatrix3D t;
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) t.m[static_cast<size_t>(kRow * i + j)] = At(r, j, i);
    }
    return t;
  };
  CMatrix3D back;
  back.Translate(eye);
  minv = turned ? transposed(tilt) * transposed(turn) * back : transposed(tilt) * back;
}

int GetMtxScl(CMatrix3D& m, double* mean) {
  double len[3];
  for (int c = 0; c < 3; ++c) {
    len[c] = std::sqrt(At(m, 0, c) * At(m, 0, c) + At(m, 1, c) * At(m, 1, c) + At(m, 2, c) * At(m, 2, c));
    if (len[c] < kTolerance) return -1;
  }
  for (int row = 0; row < 3; ++row) {
    for (int c = 0; c < 3; ++c) m.m[static_cast<size_t>(kRow * row + c)] /= len[c];
  }
  if (mean != nullptr) *mean = (len[0] + len[1] + len[2]) / 3.0;
  return 0;
}

int GetMtxAgl(const CMatrix3D& m, CVector3D* angles) {
  double len[3];
  for (int c = 0; c < 3; ++c) {
    len[c] = std::sqrt(At(m, 0, c) * At(m, 0, c) + At(m, 1, c) * At(m, 1, c) + At(m, 2, c) * At(m, 2, c));
    if (len[c] < kTolerance) return -1;
  }
  const double w = len[0];
  const double l = len[1];
  const double u = len[2];
  // Element (0, 2) holds minus the sine of the y angle, so a turn of 0.4 radians gives b = -0.4;
  // the signs are turned back when *angles is filled.
  const double sb = Clamp1(At(m, 0, 2) / u);
  double b = std::asin(sb);
  const double cb = std::cos(b);
  double a = 0.0;
  double c = 0.0;
  if (std::fabs(cb) > kTolerance) {
    GetAglFmSinCos(Clamp1(-At(m, 0, 1) / (l * cb)), Clamp1(At(m, 0, 0) / (w * cb)), &c);
    GetAglFmSinCos(Clamp1(-At(m, 1, 2) / (u * cb)), Clamp1(At(m, 2, 2) / (u * cb)), &a);
  } else {
    // With cos b near 0 the x and z turns share one axis, so c stays 0 and the whole turn goes to
    // a.
    b = sb > kTolerance ? std::numbers::pi / 2 : -std::numbers::pi / 2;
    GetAglFmSinCos(Clamp1(At(m, 2, 1) / l), Clamp1(At(m, 1, 1) / l), &a);
  }
  *angles = CVector3D(-a, -b, -c);
  return 0;
}

int GetAglFmSinCos(double s, double c, double* angle) {
  const double t1 = std::acos(Clamp1(c));
  const double t2 = -t1;
  const double fromSine = std::asin(Clamp1(s)) * kRadToDeg;
  // A sine fits two angles; this is the second, brought into -180 to 180. For 2 radians (114.6
  // degrees) fromSine is 65.4, -245.4 wraps to 114.6, and t1 fits.
  double other = -fromSine - 180.0;
  if (other < -180.0) other += 360.0;
  auto fits = [&](double t) {
    const double deg = t * kRadToDeg;
    return std::fabs(deg - fromSine) <= kAngleMatchDeg || std::fabs(deg - other) <= kAngleMatchDeg;
  };
  if (fits(t1)) {
    *angle = t1;
    return 0;
  }
  if (fits(t2)) {
    *angle = t2;
    return 0;
  }
  *angle = 0.0;
  return -1;
}
