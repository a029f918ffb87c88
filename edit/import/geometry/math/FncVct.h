#pragma once

#include "core/geometry/primitives/Vector.h"

// Vector helpers of the geometry library with its own thresholds.

// Below this length a cross product has no direction.
inline constexpr double kCrossEpsilon = 1e-10;

inline double DotVct(const CVector3D& a, const CVector3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float DotVctF(const CVector3F& a, const CVector3F& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Scales v to length 1 and returns its old length; a vector of the tolerance
// or shorter is left as it is and 0 returned.
double NrmVct(CVector3D& v);
float NrmVctF(CVector3F& v);
// out = a x b normalised; false with out zero when the product is shorter
// than kCrossEpsilon.
bool CrsVct(const CVector3D& a, const CVector3D& b, CVector3D& out);
