/*
 * Adds a range at one end of an ordered list.
 */
#include "core/scene/mesh/FixedRange.h"

#include <algorithm>
#include <cmath>

#include "core/geometry/primitives/Tolerance.h"

int InsertFixedRange(CFixedRangeList& list, const CVector2D& range, int atLowEnd) {
  const double a = range.x;
  const double b = range.y;
  if (std::fabs(b - a) < kTolerance) return 0;
  // Covered ranges go first, so the end compared below is one that stays: adding (2, 8) at the low
  // end of (3, 5), (10, 12) leaves (2, 8), (10, 12).
  std::erase_if(list, [a, b](const CVector2D& r) { return r.x >= a && r.y <= b; });
  if (list.empty()) {
    list.push_back(range);
    return 1;
  }
  CVector2D& end = atLowEnd != 0 ? list.front() : list.back();
  if (a >= end.x && b <= end.y) return 0;
  if (atLowEnd != 0) {
    if (end.x <= b) {
      end.x = a;
      return 0;
    }
    list.insert(list.begin(), range);
    return 1;
  }
  if (a <= end.y) {
    end.y = b;
    return 0;
  }
  list.push_back(range);
  return 1;
}
