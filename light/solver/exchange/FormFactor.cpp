/*
 * Computes how strongly polygons, line lamps and small elements light a receiving point. Both line
 * lamp functions pass LineSum a callback from direction to intensity and leave distance, cosine
 * and sampling to it. For lamps and elements the vector to the point starts at the source, so its
 * dot product with a normal facing the source is negative, and the results flip that sign.
 */
#include "light/solver/exchange/FormFactor.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/scene/lamp/LampWeb.h"
#include "light/solver/exchange/SrcFrame.h"

namespace {

constexpr double kSameDirection = 0.001;
constexpr double kToSquareMetres = 1e-6;
constexpr double kNoExponent = 0.001;
// Sampled along the line while nearer than this many lamp sizes.
constexpr double kNearSizes = 3.0;
constexpr double kMaxLineSamples = 19.0;

template <typename Intensity>
double LineSum(double halfLength, double size, const CVector3D& p, const CVector3D& normal, Intensity intensity) {
  const double ax = std::abs(p.x);
  const double d = ax > halfLength ? ax - halfLength : 0.0;
  const double h = std::sqrt(p.z * p.z + d * d);
  const double reach = kNearSizes * size;
  double sum = 0.0;
  if (reach > h) {
    // Nearer points get more samples: with reach 300 and h 150, 0.5 * 19 + 1 truncates to 10; h 0
    // gives 20.
    const int n = static_cast<int>((reach - h) / reach * kMaxLineSamples + 1.0);
    const double t = 2.0 * halfLength / n;
    // Samples sit at the middles of n equal pieces: halfLength 500 and n 10 give p.x - 450 to p.x
    // + 450 in steps of 100.
    double x = p.x - (n - 1) * t / 2.0;
    for (int i = 0; i < n; ++i) {
      const CVector3D r(x, p.y, p.z);
      const double u = std::sqrt(r.Dot(r));
      if (u > 0.0) {
        const CVector3D s = r / u;
        sum += s.Dot(normal) * intensity(s) / (n * u * u * kToSquareMetres);
      }
      x += t;
    }
  } else {
    const double r2 = p.Dot(p);
    if (r2 > 0.0) {
      const CVector3D s = UnitOf(p);
      sum = s.Dot(normal) * intensity(s) / (r2 * kToSquareMetres);
    }
  }
  // Samples behind the receiver's plane are positive and cancel part of the light before this
  // clamp.
  return sum > 0.0 ? 0.0 : -sum;
}

}  // namespace

namespace lgt {

double PolygonFactor(const CVector3D* corners, size_t count, const CVector3D& point, const CVector3D& normal) {
  if (count == 0) return 0.0;
  double sum = 0.0;
  for (size_t i = 0; i < count; ++i) {
    const CVector3D a = UnitOf(corners[i] - point);
    const CVector3D b = UnitOf(corners[(i + 1) % count] - point);
    // An edge seen this short has a cross product too small to give a reliable direction.
    if (std::abs(a.x - b.x) < kSameDirection && std::abs(a.y - b.y) < kSameDirection &&
        std::abs(a.z - b.z) < kSameDirection)
      continue;
    // The clamp keeps rounding from pushing the cosine past 1, where acos yields NaN.
    sum += std::acos(std::clamp(a.Dot(b), -1.0, 1.0)) * UnitOf(a.Cross(b)).Dot(normal);
  }
  return sum < 0.0 ? 0.0 : sum / (2.0 * std::numbers::pi);
}

double LineFactor(double halfLength, double size, double exponent, const CVector3D& point, const CVector3D& normal) {
  return LineSum(halfLength, size, point, normal, [exponent](const CVector3D& s) {
    // Behind the lamp a spot gives no light: a power of the negative cosine would light there or be no number.
    return exponent > kNoExponent ? std::pow(std::max(s.z, 0.0), exponent) : 1.0;
  });
}

double LineWebFactor(double halfLength, double size, const CLampWeb& web, const CVector3D& point,
                     const CVector3D& normal) {
  return LineSum(halfLength, size, point, normal,
                 [&web](const CVector3D& s) { return static_cast<double>(web.GetIntensity(CVector3F(s))); });
}

double PointElementFactor(const CVector3D& point, const CVector3D& normal, double area) {
  const double r2 = point.Dot(point);
  if (r2 <= 0.0) return 0.0;
  // Area and r2 are both in square millimetres, so no conversion is needed. With the point behind
  // the element and the normal turned away, both signs flip and the result is positive.
  return -(point.z * point.Dot(normal)) / (r2 * r2 * std::numbers::pi) * area;
}

}  // namespace lgt
