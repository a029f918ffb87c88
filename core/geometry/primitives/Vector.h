#pragma once

#include "core/geometry/primitives/Tolerance.h"

class CArchive;
class CMatrix2D;
class CMatrix3D;
class CPC;
class CRC;
class CVector3D;
class CVector3F;
class CLine2D;

// A 2-D point or direction in double precision.
class CVector2D {
 public:
  constexpr CVector2D() = default;
  constexpr CVector2D(double x, double y) : x(x), y(y) {}
  // The vector from `from` to `to`.
  constexpr CVector2D(const CVector2D& from, const CVector2D& to) : x(to.x - from.x), y(to.y - from.y) {}
  // The unit vector at `angle` radians from the x axis.
  explicit CVector2D(double angle);

  void Set(double newX, double newY) {
    x = newX;
    y = newY;
  }
  // Takes x and y of a 3-D vector.
  void Set(const CVector3D& v);

  bool operator==(const CVector2D& v) const { return x == v.x && y == v.y; }
  // Tolerance 0 compares exactly; otherwise both differences must be below it.
  bool IsEqual(const CVector2D& v, double tol = kTolerance) const;
  // Both differences below tol; a tolerance of 0 never matches.
  bool IsClose(const CVector2D& v, double tol = kTolerance) const;

  CVector2D& operator+=(const CVector2D& v) {
    x += v.x;
    y += v.y;
    return *this;
  }
  CVector2D& operator-=(const CVector2D& v) {
    x -= v.x;
    y -= v.y;
    return *this;
  }
  CVector2D operator+(const CVector2D& v) const { return {x + v.x, y + v.y}; }
  CVector2D operator-(const CVector2D& v) const { return {x - v.x, y - v.y}; }
  CVector2D Diff(const CVector2D& v) const { return *this - v; }
  void Offset(double dx, double dy) {
    x += dx;
    y += dy;
  }
  CVector2D& operator*=(double s) {
    x *= s;
    y *= s;
    return *this;
  }
  CVector2D& operator/=(double s) {
    x /= s;
    y /= s;
    return *this;
  }
  CVector2D operator*(double s) const { return {x * s, y * s}; }
  CVector2D operator-() const { return {-x, -y}; }
  CVector2D operator+() const { return *this; }

  // Texture-matrix transform: x' = m0·x + m3·y + m6, y' = m1·x + m4·y + m7.
  CVector2D& operator*=(const CMatrix2D& m);
  CVector2D operator*(const CMatrix2D& m) const;

  double GetLength() const;
  double LengthSq() const { return x * x + y * y; }
  // True when the vector is long enough to have a direction.
  bool IsNonZero() const;
  // Scales to length len and returns the old length; returns 0 and changes
  // nothing when the vector has no direction.
  double Normalize(double len = 1.0);
  // A copy scaled to length len; an unchanged copy when there is no direction.
  CVector2D GetNormalized(double len = 1.0) const;
  double Dot(const CVector2D& v) const { return x * v.x + y * v.y; }
  double Cross(const CVector2D& v) const { return x * v.y - y * v.x; }

  // Turns counter-clockwise by `angle` radians.
  void Rotate(double angle);
  // Turns by n quarter turns: 1 or -3 by +90°, ±2 by 180°, 3 or -1 by -90°;
  // any other n leaves the vector as it is.
  void RotateQuarter(int n);
  // End minus start of the segment.
  static CVector2D FromSegment(const CLine2D& segment);
  // Direction angle in [0, 2π) into `angle`; returns the length.
  double GetAngle(double& angle) const;
  // Counter-clockwise turn at this point from the direction to p to the
  // direction to q, in [0, 2π); returns 0 when either direction is degenerate.
  int GetAngleBetween(const CVector2D& p, const CVector2D& q, double& angle) const;

  // The octagonal point marker at this point, one handle unit in radius,
  // under the placement when one is given; defined with the markers.
  void DrawMark(CRC* rc, const CMatrix3D* matrix = nullptr) const;
  // CLoop3D::HitTest of the marker's octagon; hitObject is left null since
  // the octagon does not outlive the test.
  int PickMark(CPC* pc, const CMatrix3D* matrix = nullptr) const;

  double x = 0.0;
  double y = 0.0;
};

// A 3-D point or direction in double precision: the model's geometry.
class CVector3D {
 public:
  constexpr CVector3D() = default;
  constexpr CVector3D(double x, double y, double z) : x(x), y(y), z(z) {}
  explicit CVector3D(const CVector3F& v);
  // z = 0.
  explicit constexpr CVector3D(const CVector2D& v) : x(v.x), y(v.y) {}

  void Set(double newX, double newY, double newZ) {
    x = newX;
    y = newY;
    z = newZ;
  }
  void Set(const CVector2D& v) { Set(v.x, v.y, 0.0); }
  void Set(const CVector3F& v);
  // The unit vector of an azimuth and an elevation, in radians:
  // x = cos e cos a, y = cos e sin a, z = sin e.
  void SetPolar(double azimuth, double elevation);

  bool operator==(const CVector3D& v) const { return x == v.x && y == v.y && z == v.z; }
  bool operator!=(const CVector3D& v) const { return !(*this == v); }
  // Tolerance 0 compares exactly; otherwise all three differences must be below it.
  bool IsEqual(const CVector3D& v, double tol = kTolerance) const;

  // One GL point here, under the placement when one is given; in a highlight
  // pass in the highlight colour and 5 pixels wide. Defined with the markers.
  void DrawPoint(CRC* rc, const CMatrix3D* matrix = nullptr) const;

  CVector3D& operator+=(const CVector3D& v) {
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
  }
  CVector3D& operator-=(const CVector3D& v) {
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
  }
  CVector3D operator+(const CVector3D& v) const { return {x + v.x, y + v.y, z + v.z}; }
  CVector3D operator-(const CVector3D& v) const { return {x - v.x, y - v.y, z - v.z}; }
  CVector3D Sub(const CVector3D& v) const { return *this - v; }
  // Moves x and y by a 2-D vector; z stays.
  CVector3D operator+(const CVector2D& v) const { return {x + v.x, y + v.y, z}; }
  CVector3D operator-(const CVector2D& v) const { return {x - v.x, y - v.y, z}; }

  // The factor is taken by value, so `v *= v.x` scales every coordinate alike.
  CVector3D& operator*=(double s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  void Scale(double s) { *this *= s; }
  CVector3D& operator/=(double s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
  }
  CVector3D operator*(double s) const { return {x * s, y * s, z * s}; }
  CVector3D operator/(double s) const { return {x / s, y / s, z / s}; }
  CVector3D operator-() const { return {-x, -y, -z}; }

  double Length() const;
  double LengthSq() const { return x * x + y * y + z * z; }
  // Scales to length len and returns the old length; returns 0 and changes
  // nothing when the vector has no direction.
  double Normalize(double len = 1.0);
  // A copy scaled to length len; an unchanged copy when there is no direction.
  CVector3D GetUnit(double len = 1.0) const;
  double Dot(const CVector3D& v) const { return x * v.x + y * v.y + z * v.z; }
  // this × v.
  CVector3D Cross(const CVector3D& v) const { return {y * v.z - v.y * z, v.x * z - x * v.z, v.y * x - y * v.x}; }

  // Transform as a point, translation included.
  CVector3D& operator*=(const CMatrix3D& m);
  CVector3D operator*(const CMatrix3D& m) const;
  // Transform as a direction: the 3x3 part only.
  void Rotate(const CMatrix3D& m);
  CVector3D Rotated(const CMatrix3D& m) const;

  // Azimuth in [0, 2π) from the x axis and elevation in [-π/2, π/2]; returns
  // the length, or 0 for a zero or vertical vector (azimuth 0 then).
  double GetAngles(double& azimuth, double& elevation) const;

  // The world axes.
  static const CVector3D AxisX;
  static const CVector3D AxisY;
  static const CVector3D AxisZ;

  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

// A compact 3-D vector for large stored arrays (mesh vertices, viewer files).
class CVector3F {
 public:
  constexpr CVector3F() = default;
  constexpr CVector3F(float x, float y, float z) : x(x), y(y), z(z) {}
  // z = 0.
  explicit constexpr CVector3F(const CVector2D& v) : x(static_cast<float>(v.x)), y(static_cast<float>(v.y)) {}
  explicit constexpr CVector3F(const CVector3D& v)
      : x(static_cast<float>(v.x)), y(static_cast<float>(v.y)), z(static_cast<float>(v.z)) {}

  void Set(float newX, float newY, float newZ) {
    x = newX;
    y = newY;
    z = newZ;
  }
  void Set(double newX, double newY, double newZ) {
    Set(static_cast<float>(newX), static_cast<float>(newY), static_cast<float>(newZ));
  }
  void Set(const CVector3D& v) { Set(v.x, v.y, v.z); }
  void Set(const CVector2D& v) { Set(v.x, v.y, 0.0); }

  bool operator==(const CVector3F& v) const { return x == v.x && y == v.y && z == v.z; }

  CVector3F& operator+=(const CVector3F& v) {
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
  }
  CVector3F operator+(const CVector3F& v) const { return {x + v.x, y + v.y, z + v.z}; }
  CVector3F operator-(const CVector3F& v) const { return {x - v.x, y - v.y, z - v.z}; }
  CVector3F operator-() const { return {-x, -y, -z}; }
  CVector3F operator*(float s) const { return {x * s, y * s, z * s}; }
  // this × v.
  CVector3F Cross(const CVector3F& v) const { return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x}; }
  // A copy of length 1; a vector shorter than the tolerance comes back unchanged.
  CVector3F Unit() const;

  float Length() const;
  // Scales to unit length and returns the old length; returns 0 and changes
  // nothing when the vector has no direction.
  float Normalize();
  // Tolerance 0 compares exactly; otherwise all three differences must be below it.
  bool IsEqual(const CVector3F& v, float tol = static_cast<float>(kTolerance)) const;

  // Point and direction transforms, computed in double and rounded to float.
  CVector3F& operator*=(const CMatrix3D& m);
  CVector3F operator*(const CMatrix3D& m) const;
  void Rotate(const CMatrix3D& m);

  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

// A texture coordinate.
class CTexCoord {
 public:
  constexpr CTexCoord() = default;
  constexpr CTexCoord(float u, float v) : u(u), v(v) {}

  bool operator==(const CTexCoord& t) const { return u == t.u && v == t.v; }

  float u = 0.0f;
  float v = 0.0f;
};

// Stored arrays of these types are written and read as plain memory.
static_assert(sizeof(CVector2D) == 16);
static_assert(sizeof(CVector3D) == 24);
static_assert(sizeof(CVector3F) == 12);
static_assert(sizeof(CTexCoord) == 8);

// Archive forms: the coordinates in order, doubles for CVector2D and CVector3D,
// floats for CVector3F.
CArchive& operator<<(CArchive& ar, const CVector2D& v);
CArchive& operator>>(CArchive& ar, CVector2D& v);
CArchive& operator<<(CArchive& ar, const CVector3D& v);
CArchive& operator>>(CArchive& ar, CVector3D& v);
CArchive& operator<<(CArchive& ar, const CVector3F& v);
CArchive& operator>>(CArchive& ar, CVector3F& v);
