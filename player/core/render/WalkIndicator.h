#pragma once

namespace kvv {

class CRC;

// The arrow shown at the bottom of the view while the visitor walks: its
// mode (1 or 2) and the two walk speeds.
struct WalkIndicator {
  bool shown = false;
  int mode = 1;
  double dx = 0.0;
  double dy = 0.0;
};

// Draws the arrow, flat and 5 units thick, in front of the camera at the
// bottom edge of the view, turned the way the walk goes.
void DrawWalkIndicator(CRC& rc, const WalkIndicator& indicator);

}  // namespace kvv
