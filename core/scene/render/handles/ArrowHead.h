#pragma once

#include <array>

#include "core/geometry/primitives/Vector.h"

// An arrow head rescaled to a given length: the tip (corner 0) stays, the
// base middle moves to `length` behind it along the stored direction and the
// base corners to length/3 either side along the stored base. The head is
// then `length` long and 2/3 of it wide whatever its stored size.
std::array<CVector2D, 3> RescaleArrowHead(const std::array<CVector2D, 3>& corners, double length);
std::array<CVector3D, 3> RescaleArrowHead(const std::array<CVector3D, 3>& corners, double length);
