#pragma once

#include <array>

#include "core/geometry/primitives/Vector.h"
#include "edit/import/geometry/records/GomRecords.h"

// Cubic Bezier curves of segments, and the curve records of display buffers.

using BezCurve = std::array<CVector3D, 4>;

// Curve record codes: a straight line (start and end), a polyline (a point
// count and the points); coordinates are floats.
inline constexpr int32_t kRecLine = 201;
inline constexpr int32_t kRecPolyline = 202;

CVector3D BezPnt(const BezCurve& p, double t);
// The derivative at t.
CVector3D BezTan(const BezCurve& p, double t);
// The control points of segment (patch form) or edge (polygon form) i; a
// straight edge gets its controls at the thirds. False for an index or point
// index outside the surface.
bool GetSegBez(const SRF& srf, int i, BezCurve& p);
// The control points of a segment in the patch's direction: forward for
// direction 1, reversed otherwise. False for point indices outside `points`.
bool GetSegBezDir(BezCurve& p, const std::vector<CVector3D>& points, const SRF_SEG& seg, int direction);

// Appends a point as three float words.
void PushPoint(DispList& buffer, const CVector3D& p);
// Append one curve record to a display buffer: a line from p0 to p3, or for
// n > 0 a polyline of n + 1 points along the curve.
void SetCrvRec(DispList& buffer, const CVector3D& p0, const CVector3D& p3);
void SetBezRec(DispList& buffer, const BezCurve& p, int n);

// Circle arcs of radius r in the plane y = height, running from +x towards
// -z: a quarter (0 to 3), a quarter turned about y by `angle`, and an arc of
// `sweep` radians turned by `start`.
BezCurve ArcQtr(double r, double height, int quadrant);
BezCurve ArcQtrRot(double r, double height, int quadrant, double angle);
BezCurve ArcBez(double r, double height, double start, double sweep);
