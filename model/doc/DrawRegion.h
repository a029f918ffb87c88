#pragma once

#include <vector>

#include "core/geometry/primitives/Box.h"

class CCamera;

// A rectangle of a view's window that a frame draws alone, in pixels with y
// growing downwards, both edges included: only the elements whose window box
// touches it are drawn, and the view lets no pixel outside it change.
class CDrawRegion {
 public:
  // The rectangle holding the window boxes of the boxes as the camera shows
  // them, grown by margin pixels on every side and cut to the viewport; the
  // whole viewport when a box reaches the viewer's plane or behind it.
  static CDrawRegion Around(const std::vector<CBox3D>& boxes, const CCamera& camera, int margin);

  bool IsEmpty() const { return right < left || bottom < top; }
  int Width() const { return IsEmpty() ? 0 : right - left + 1; }
  int Height() const { return IsEmpty() ? 0 : bottom - top + 1; }
  // Whether the window box of the box may touch the rectangle: true for a
  // box that reaches the viewer's plane or behind it, false for an empty one.
  bool Touches(const CBox3D& box, const CCamera& camera) const;

  int left = 0;
  int top = 0;
  int right = -1;
  int bottom = -1;
};
