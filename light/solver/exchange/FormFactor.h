#pragma once

#include <cstddef>

#include "core/geometry/primitives/Vector.h"

class CLampWeb;

// Closed-form form factors from light sources to a receiving point. Lengths
// are millimetres; illuminance terms divide by square metres.
namespace lgt {

// From a polygon (corners wound clockwise seen from the side it lights) to a
// point with its unit normal, by the contour integral; 0 when the polygon is
// behind the point's plane.
double PolygonFactor(const CVector3D* corners, size_t count, const CVector3D& point, const CVector3D& normal);

// A linear lamp along local x from -halfLength to halfLength, lighting along
// local z with cos^exponent (1 for an exponent of 0.001 or less): the
// illuminance per unit intensity at the point (local frame), 0 behind it.
double LineFactor(double halfLength, double size, double exponent, const CVector3D& point, const CVector3D& normal);
// The same with the intensities of a distribution table.
double LineWebFactor(double halfLength, double size, const CLampWeb& web, const CVector3D& point,
                     const CVector3D& normal);

// A small element of the given area facing +z at the origin, seen from the
// point (element frame): cos cos area / (pi r^2), not clamped.
double PointElementFactor(const CVector3D& point, const CVector3D& normal, double area);

}  // namespace lgt
