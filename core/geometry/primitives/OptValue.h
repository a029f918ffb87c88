#pragma once

#include <cstdint>

#include "core/geometry/primitives/Tolerance.h"
#include "core/geometry/primitives/Vector.h"

// A typed-in or picked number with a validity byte (1 set, 0 unset).
class COptDouble {
 public:
  static constexpr uint8_t kUnset = 0;
  static constexpr uint8_t kSet = 1;

  constexpr COptDouble() = default;
  explicit constexpr COptDouble(double value) : value(value) {}

  void Set(double newValue, uint8_t newValid = kSet) {
    value = newValue;
    valid = newValid;
  }
  bool IsSet() const { return valid != kUnset; }
  // Equal when both are unset, or both set and closer than tol.
  bool IsEqual(const COptDouble& o, double tol = kTolerance) const;

  double value = 0.0;
  uint8_t valid = kSet;
};

// A typed-in or picked point with a kind byte: 0 unset, 1 set; the tools
// store further codes (the snap's markers) in it.
class COptVector3D {
 public:
  static constexpr uint8_t kUnset = 0;
  static constexpr uint8_t kSet = 1;

  constexpr COptVector3D() = default;
  // A point (0, 0, 0) of the given kind.
  explicit constexpr COptVector3D(uint8_t kind) : kind(kind) {}
  constexpr COptVector3D(const CVector3D& point, uint8_t kind) : point(point), kind(kind) {}

  void Set(const CVector3D& newPoint, uint8_t newKind = kSet) {
    point = newPoint;
    kind = newKind;
  }
  // z = 0.
  void Set(const CVector2D& newPoint, uint8_t newKind) { Set(CVector3D(newPoint), newKind); }
  // All three coordinates to d.
  void Set(double d, uint8_t newKind) { Set(CVector3D(d, d, d), newKind); }
  bool IsSet() const { return kind != kUnset; }
  // False when the kinds differ; equal when both are unset; otherwise the
  // points must agree within tol.
  bool IsEqual(const COptVector3D& o, double tol = kTolerance) const;

  CVector3D point;
  uint8_t kind = kSet;
};
