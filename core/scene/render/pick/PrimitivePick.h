#pragma once

#include <cstdint>
#include <span>

#include "core/geometry/primitives/Vector.h"

class CLine3D;
class CPlane3D;

// Face acceptance by winding, shared by the pick tests of quads, triangles
// and polygons (the primitives' pick members are defined in PrimitivePick.cpp).
// With r the projected corners (window x and y, y downwards) minus the
// pointer, the front side turns one way (each r crossed with the one before
// it >= 0), the back side the other. faceFlags bit CPC::kFrontFaces accepts
// the front, CPC::kBackFaces the back; with neither no face is accepted. A
// face seen edge on (projected area below 0.001 square pixels) is never
// accepted.
bool IsFaceAccepted(uint8_t faceFlags, const CVector2D& point, std::span<const CVector3D> screenCorners);

// Distance along the pick ray to a face's plane, CPlane3D::Intersect's, with
// the crossing in hit. When the ray runs along the plane (distance
// CPlane3D::kNoHit) there is no crossing and hit is the point of the ray
// nearest the plane's origin.
double IntersectPickRay(const CLine3D& ray, const CPlane3D& plane, CVector3D& hit);
