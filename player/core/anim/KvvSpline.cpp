/*
 * Interpolates animated quantities between neighbouring keys. SplineOf holds the curve; the
 * vector, colour, direction and placement versions take their value apart into scalars, run those
 * through it and put the results together again. Angles are first brought near those of a
 * neighbouring key, so that a blend does not take the long way round. p1 and p2 are dereferenced
 * unchecked and must be set, while p0 and p3 may be null.
 */
#include "player/core/anim/KvvSpline.h"

#include <cmath>
#include <numbers>
#include <optional>

namespace kvv {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kVertical = 0.001;
// Less than π by 0.001, so that a half turn of the heading is still recognised after rounding.
constexpr double kFlipLimit = 3.1405926535897932;

template <typename T>
T SplineOf(const KeyBundle<T>& b, T t) {
  const T p1 = *b.p1;
  const T p2 = *b.p2;
  if (b.p0 == nullptr && b.p3 == nullptr) return p1 * (1 - t) + p2 * t;
  // A mirrored neighbour makes the tangent at its key p2 - p1. With p1 = 0, p2 = 10, p3 = 10 and
  // no p0, p0 becomes -10, m1 is 10 and m2 is 5, so t = 0.5 gives 5 + 1.25 - 0.625 = 5.625.
  const T p0 = b.p0 != nullptr ? *b.p0 : 2 * p1 - p2;
  const T p3 = b.p3 != nullptr ? *b.p3 : 2 * p2 - p1;
  const T m1 = ((p2 - p1) + (p1 - p0)) / 2;
  const T m2 = ((p2 - p1) + (p3 - p2)) / 2;
  const T t2 = t * t;
  const T t3 = t2 * t;
  return p1 * (2 * t3 - 3 * t2 + 1) + p2 * (3 * t2 - 2 * t3) + m1 * (t3 - 2 * t2 + t) + m2 * (t3 - t2);
}

// Brings an angle to within π of the reference.
double Unwrap(double angle, double reference) {
  // One turn at most is added or taken away, so the two angles may be no more than 3π apart on
  // entry.
  if (angle - reference > kPi) return angle - kTwoPi;
  if (reference - angle > kPi) return angle + kTwoPi;
  return angle;
}

struct Polar {
  double azimuth = 0.0;
  double elevation = 0.0;
  double length = 0.0;
};

Polar ToPolar(const CVector3D& v) {
  Polar p;
  p.length = v.Length();
  // A zero vector has no direction: it keeps both angles at 0, and the divisions below are
  // avoided.
  if (p.length <= 0.0) return p;
  // Rounding can push the ratio just past 1, where asin would give NaN.
  p.elevation = std::asin(std::clamp(v.z / p.length, -1.0, 1.0));
  p.azimuth = std::atan2(v.y, v.x);
  if (p.azimuth < 0.0) p.azimuth += kTwoPi;
  return p;
}

double Spline4(double p1, double p2, const std::optional<double>& p0, const std::optional<double>& p3, double t) {
  return Spline(KeyBundle<double>{&p1, &p2, p0 ? &*p0 : nullptr, p3 ? &*p3 : nullptr}, t);
}

double PlaneAngle(double x, double y) {
  const double a = std::atan2(y, x);
  return a < 0.0 ? a + kTwoPi : a;
}

}  // namespace

double Spline(const KeyBundle<double>& bundle, double t) { return SplineOf(bundle, t); }

float Spline(const KeyBundle<float>& bundle, float t) { return SplineOf(bundle, t); }

CVector3D SplineVector(const KeyBundle<CVector3D>& b, double t) {
  CVector3D result;
  for (double CVector3D::*axis : {&CVector3D::x, &CVector3D::y, &CVector3D::z}) {
    const KeyBundle<double> scalar{&(b.p1->*axis), &(b.p2->*axis), b.p0 ? &(b.p0->*axis) : nullptr,
                                   b.p3 ? &(b.p3->*axis) : nullptr};
    result.*axis = Spline(scalar, t);
  }
  return result;
}

CColor SplineColor(const KeyBundle<CColor>& b, float t) {
  CColor result;
  for (float CColor::*channel : {&CColor::r, &CColor::g, &CColor::b}) {
    const KeyBundle<float> scalar{&(b.p1->*channel), &(b.p2->*channel), b.p0 ? &(b.p0->*channel) : nullptr,
                                  b.p3 ? &(b.p3->*channel) : nullptr};
    result.*channel = Spline(scalar, t);
  }
  result.a = 1.0f;
  return result;
}

CVector3D SplineDirection(const KeyBundle<CVector3D>& b, double t) {
  const Polar p1 = ToPolar(*b.p1);
  Polar p2 = ToPolar(*b.p2);
  // With azimuths of 350° and 10° the second becomes 370°, so halfway lies at 360° and not at
  // 180°.
  p2.azimuth = Unwrap(p2.azimuth, p1.azimuth);
  Polar result;
  if (b.p0 != nullptr || b.p3 != nullptr) {
    std::optional<Polar> p0;
    std::optional<Polar> p3;
    if (b.p0 != nullptr) {
      p0 = ToPolar(*b.p0);
      p0->azimuth = Unwrap(p0->azimuth, p1.azimuth);
    }
    if (b.p3 != nullptr) {
      p3 = ToPolar(*b.p3);
      // Measured from p2 after its own unwrapping, so that the angles run on without a jump from
      // key to key.
      p3->azimuth = Unwrap(p3->azimuth, p2.azimuth);
    }
    const auto of = [](const std::optional<Polar>& p, double Polar::*field) {
      return p ? std::optional<double>((*p).*field) : std::nullopt;
    };
    for (double Polar::*field : {&Polar::azimuth, &Polar::elevation, &Polar::length})
      result.*field = Spline4(p1.*field, p2.*field, of(p0, field), of(p3, field), t);
  } else {
    for (double Polar::*field : {&Polar::azimuth, &Polar::elevation, &Polar::length})
      result.*field = p1.*field + (p2.*field - p1.*field) * t;
  }
  const double c = std::cos(result.elevation);
  return CVector3D(c * std::cos(result.azimuth), c * std::sin(result.azimuth), std::sin(result.elevation)) *
         result.length;
}

void MatrixAngles(const CMatrix3D& matrix, double& x, double& y, double& z) {
  const CVector3D xAxis = matrix.GetAxis(0);
  const CVector3D yAxis = matrix.GetAxis(1);
  const CVector3D zAxis = matrix.GetAxis(2);
  const double reference = z;
  // With the X axis almost upright its heading is lost in rounding, so the Y axis, a quarter turn
  // ahead, gives z instead.
  if (1.0 - std::fabs(xAxis.z) > kVertical) {
    z = PlaneAngle(xAxis.x, xAxis.y);
    // When y passes a quarter turn the heading jumps by π; taking π off picks the other set of
    // angles for the same rotation. For a reference of 0.1 and z = 3.2416 this gives 0.1 again.
    if (std::fabs(z - reference) > kFlipLimit && zAxis.z < 0.0) z -= kPi;
  } else {
    z = PlaneAngle(yAxis.x, yAxis.y) - kPi / 2;
    if (z < 0.0) z += kTwoPi;
  }
  // SetRotation turns about X, Y, Z, so the copy is turned back about Z and then Y, which leaves
  // the turn about X to be read off.
  CMatrix3D copy = matrix;
  copy.SetOrigin(CVector3D());
  copy.RotateZ(-z);
  const CVector3D turned = copy.GetAxis(0);
  y = PlaneAngle(turned.z, turned.x) - kPi / 2;
  if (y < 0.0) y += kTwoPi;
  copy.RotateY(-y);
  const CVector3D upright = copy.GetAxis(1);
  x = PlaneAngle(upright.y, upright.z);
}

void SetRotation(CMatrix3D& matrix, double x, double y, double z) {
  // Saved because resetting to the identity clears the origin as well.
  const CVector3D origin = matrix.GetOrigin();
  matrix.SetIdentity();
  matrix.RotateX(x);
  matrix.RotateY(y);
  matrix.RotateZ(z);
  matrix.SetOrigin(origin);
}

CMatrix3D SplineMatrix(const KeyBundle<CMatrix3D>& b, double t) {
  struct Angles {
    double v[3] = {0.0, 0.0, 0.0};
  };
  const auto anglesOf = [](const CMatrix3D& m, const Angles* reference) {
    Angles a;
    if (reference != nullptr) a.v[2] = reference->v[2];
    MatrixAngles(m, a.v[0], a.v[1], a.v[2]);
    if (reference != nullptr)
      for (int i = 0; i < 3; ++i) a.v[i] = Unwrap(a.v[i], reference->v[i]);
    return a;
  };
  // The current key has no reference and is read against a z of 0; the other keys follow from it,
  // p3 by way of p2.
  const Angles current = anglesOf(*b.p1, nullptr);
  const Angles next = anglesOf(*b.p2, &current);
  std::optional<Angles> before;
  std::optional<Angles> after;
  if (b.p0 != nullptr) before = anglesOf(*b.p0, &current);
  if (b.p3 != nullptr) after = anglesOf(*b.p3, &next);
  double angles[3];
  for (int i = 0; i < 3; ++i)
    angles[i] = Spline4(current.v[i], next.v[i], before ? std::optional(before->v[i]) : std::nullopt,
                        after ? std::optional(after->v[i]) : std::nullopt, t);
  CMatrix3D result;
  SetRotation(result, angles[0], angles[1], angles[2]);
  const CVector3D o1 = b.p1->GetOrigin();
  const CVector3D o2 = b.p2->GetOrigin();
  const CVector3D o0 = b.p0 ? b.p0->GetOrigin() : CVector3D();
  const CVector3D o3 = b.p3 ? b.p3->GetOrigin() : CVector3D();
  // The default vectors standing in for absent origins are never used, as their pointers are
  // passed as null.
  result.SetOrigin(SplineVector({&o1, &o2, b.p0 ? &o0 : nullptr, b.p3 ? &o3 : nullptr}, t));
  return result;
}

}  // namespace kvv
