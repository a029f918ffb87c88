#pragma once

#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/primitives/Vector.h"

// Matrix helpers of the geometry library beyond CMatrix3D's own operations
// (identity, product, inverse, rotations and translation are CMatrix3D's).

inline constexpr double kDegToRad = 0.017453292519943295;
inline constexpr double kRadToDeg = 57.29577951308232;
inline double CvtDegToRad(double a) { return a * kDegToRad; }
inline double CvtRadToDeg(double a) { return a * kRadToDeg; }

// b = a x S(sx, sy, sz): every row's x, y and z scaled (b may be a).
void SclMtx(double sx, double sy, double sz, const CMatrix3D& a, CMatrix3D& b);
// A point mapped with the translation; a null matrix copies it.
CVector3D MulPntMtx(const CMatrix3D* m, const CVector3D& p);
CVector3F MulPntMtxF(const CMatrix3D* m, const CVector3F& p);
// A direction mapped by the upper 3 x 3 part; a null matrix copies it.
CVector3F MulVctMtxF(const CMatrix3D* m, const CVector3F& v);
// m maps the eye to the origin and the unit direction to +z; minv undoes it.
void SetViewMtx(const CVector3D& eye, const CVector3D& dir, CMatrix3D& m, CMatrix3D& minv);

// Normalises the three axes of m's upper 3 x 3 part and returns their mean
// former length in *mean; -1 and m unchanged when an axis is shorter than
// the tolerance, else 0.
int GetMtxScl(CMatrix3D& m, double* mean);
// The angles about x, y and z whose rotations, applied in that order, give
// m's rotation; -1 when an axis is shorter than the tolerance, else 0.
int GetMtxAgl(const CMatrix3D& m, CVector3D* angles);
// The angle with sine s and cosine c, within half a degree; -1 and 0 when
// neither candidate fits.
int GetAglFmSinCos(double s, double c, double* angle);
