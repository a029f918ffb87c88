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
  // them, grown by margin pixels on every side and cut to the viewport. Of a
  // box that reaches the camera's near plane, only the part in front of it
  // counts: the rest is clipped away.
  static CDrawRegion Around(const std::vector<CBox3D>& boxes, const CCamera& camera, int margin);

  bool IsEmpty() const { return right < left || bottom < top; }
  int Width() const { return IsEmpty() ? 0 : right - left + 1; }
  int Height() const { return IsEmpty() ? 0 : bottom - top + 1; }
  // Whether the window box of the part of the box in front of the near plane
  // may touch the rectangle; false for an empty box or one wholly behind.
  bool Touches(const CBox3D& box, const CCamera& camera) const;
  // The same of a valid box's window box, as WindowOf takes it.
  bool Touches(const CBox2D& window) const;
  // The window box of the part of a valid box in front of the camera's near
  // plane; empty (max below min) when the box lies wholly behind it.
  static CBox2D WindowOf(const CBox3D& box, const CCamera& camera);

  int left = 0;
  int top = 0;
  int right = -1;
  int bottom = -1;
};
