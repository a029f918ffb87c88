#pragma once

#include "core/geometry/pictures/Color.h"
#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/primitives/Vector.h"

namespace kvv {

// The quantities of four neighbouring keys: the current (p1), the next (p2),
// the previous (p0) and the one after next (p3); p0 and p3 may be null.
template <typename T>
struct KeyBundle {
  const T* p1 = nullptr;
  const T* p2 = nullptr;
  const T* p0 = nullptr;
  const T* p3 = nullptr;
};

// Straight between p1 and p2 without neighbours, else the Catmull-Rom curve
// through them (a missing neighbour mirrored about its key).
double Spline(const KeyBundle<double>& bundle, double t);
float Spline(const KeyBundle<float>& bundle, float t);
CVector3D SplineVector(const KeyBundle<CVector3D>& bundle, double t);
// Red, green and blue by the float spline; alpha 1.
CColor SplineColor(const KeyBundle<CColor>& bundle, float t);
// Directions by length, azimuth and elevation, the azimuths unwrapped to the shorter turn.
CVector3D SplineDirection(const KeyBundle<CVector3D>& bundle, double t);

// Rotation angles about X, Y and Z that rebuild the placement's rotation;
// z is the reference on entry.
void MatrixAngles(const CMatrix3D& matrix, double& x, double& y, double& z);
// The rotation of the angles (about X, then Y, then Z), keeping the origin.
void SetRotation(CMatrix3D& matrix, double x, double y, double z);
// Rigid placements: the angles by the spline, each the shorter turn, and the origins.
CMatrix3D SplineMatrix(const KeyBundle<CMatrix3D>& bundle, double t);

}  // namespace kvv
