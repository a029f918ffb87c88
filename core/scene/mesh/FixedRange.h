#pragma once

#include <vector>

#include "core/geometry/primitives/Vector.h"

// The ranges (start, end) along one axis of a part that keep their length
// when the part is stretched, ordered by position.
using CFixedRangeList = std::vector<CVector2D>;

// Adds a fixed range at the low or the high end of a list, dropping the
// ranges it covers and joining an end range that it overlaps. 1 when the
// range was added as a range of its own, 0 when it was too short, already
// covered, or joined to the end range.
int InsertFixedRange(CFixedRangeList& list, const CVector2D& range, int atLowEnd);
