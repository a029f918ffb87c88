#pragma once

#include <array>

#include "core/geometry/primitives/Vector.h"

// The point marker is a regular octagon around the point.
inline constexpr int kMarkerCorners = 8;

// The marker's corners at `radius` around the centre, counter-clockwise from
// the +x direction.
std::array<CVector2D, kMarkerCorners> GetMarkerCorners(const CVector2D& centre, double radius);
