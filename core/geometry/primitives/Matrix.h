#pragma once

#include <array>

#include "core/geometry/primitives/Vector.h"

class CArchive;
class CLine3D;
class CPC;
class CRC;
class CTriangle3D;

// A placement: a 4x4 double matrix in OpenGL (column) element order, so that
// it goes to GL as it is. Elements 0-2, 4-6 and 8-10 are the placed frame's
// X, Y and Z axes, 12-14 its origin; 3, 7, 11 are 0 and 15 is 1.
// Points are read as row vectors: p' = p·M, so a product a·b applies a first.
class CMatrix3D {
 public:
  static constexpr int kSize = 16;

  CMatrix3D() { SetIdentity(); }
  // The identity when `identity` is non-zero, otherwise all elements 0.
  explicit CMatrix3D(int identity);

  void SetIdentity();
  // Writes the inverse into out (which may be this matrix) and returns it.
  // Dependent axes, a zero axis among them, have none: each non-zero axis is
  // then inverted on its own and a zero axis gives a zero row, so that no
  // infinities reach the result.
  CMatrix3D& Inverse(CMatrix3D& out) const;

  void Translate(double dx, double dy, double dz);
  void Translate(const CVector3D& v) { Translate(v.x, v.y, v.z); }
  void SetOrigin(const CVector3D& p);
  CVector3D GetOrigin() const { return {m[12], m[13], m[14]}; }
  // Copies the three axes; elements 3, 7 and 11 stay as they are.
  void SetAxes(const CVector3D& x, const CVector3D& y, const CVector3D& z);
  // Axis i (0 X, 1 Y, 2 Z); the zero vector for any other index.
  CVector3D GetAxis(int i) const;
  // Builds X and Y perpendicular to z, X horizontal where possible; z is kept
  // as given. 1 on success, 0 for a z without direction (matrix unchanged).
  int SetZAxis(const CVector3D& z);
  // Y = z × x, normalised; x and z are kept as given. 0 when they are parallel.
  int SetZXAxes(const CVector3D& z, const CVector3D& x);

  // Rotate the whole placement, origin included, about a world axis through
  // the world origin; radians, counter-clockwise seen from the positive axis.
  void RotateX(double angle);
  void RotateY(double angle);
  void RotateZ(double angle);

  // Length of the X axis, exactly 1.0 when it lies within tolerance of 1.
  double GetAxisScale() const;
  // Scales the three axes alike so that X gets length s. 0 and nothing
  // changed when the X axis has no length to scale from.
  int SetAxisScale(double s);

  // All 16 elements exactly equal.
  bool IsEqual(const CMatrix3D& b) const;

  CMatrix3D& operator*=(const CMatrix3D& b);
  CMatrix3D operator*(const CMatrix3D& b) const;

  CVector3D Transform(const CVector3D& p) const;
  // Computed in double, rounded to float at the end.
  CVector3F Transform(const CVector3F& p) const;

  // Pushes the model-view matrix and multiplies this placement onto it.
  void PushGL() const;
  static void PopGL();

  // Move and rotate handles of the placement, defined with the render and
  // pick contexts. Axis 1, 2, 3 is the X, Y, Z column, unnormalised; length
  // is the view's handle length.
  // From the origin along the axis, 4 lengths long; from the origin to the
  // world origin for any other axis.
  CLine3D GetAxisLine(int axis, double length) const;
  // The arrow head at the end of the axis line, pointing along the axis; the
  // default triangle for any other axis.
  CTriangle3D GetAxisHandle(int axis, double length) const;
  // The three axes in red, green and blue when the context highlights, then
  // the line or handle that the context's handle-state word names.
  void DrawAxes(CRC* rc) const;
  // The pick code of the axis line or handle under the pointer, 0 for none.
  int PickAxes(CPC* pc) const;

  std::array<double, kSize> m{};
};

// A texture-coordinate map: 3x3 doubles in the same column order. m0, m1 the
// u axis, m3, m4 the v axis, m6, m7 the translation; m2 = m5 = 0, m8 = 1.
class CMatrix2D {
 public:
  static constexpr int kSize = 9;

  CMatrix2D() { Identity(); }
  // The identity when `identity` is non-zero, otherwise all elements 0.
  explicit CMatrix2D(int identity);

  void Identity();
  // Writes the inverse into out and returns it; dependent axes as for CMatrix3D.
  CMatrix2D& Inverse(CMatrix2D& out) const;
  void Translate(double du, double dv);
  void Translate(const CVector2D& v) { Translate(v.x, v.y); }
  // Turns both axes and the translation counter-clockwise about the origin.
  void Rotate(double angle);
  // Applies this first, then b.
  CMatrix2D operator*(const CMatrix2D& b) const;
  CTexCoord Transform(const CTexCoord& t) const;

  std::array<double, kSize> m{};
};

static_assert(sizeof(CMatrix3D) == CMatrix3D::kSize * sizeof(double));
static_assert(sizeof(CMatrix2D) == CMatrix2D::kSize * sizeof(double));

// Archive form: the 16 elements as doubles in element order (128 bytes).
CArchive& operator<<(CArchive& ar, const CMatrix3D& matrix);
CArchive& operator>>(CArchive& ar, CMatrix3D& matrix);
