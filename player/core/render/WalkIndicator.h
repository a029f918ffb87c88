#pragma once

namespace kvv {

class CKvvRC;

// The arrow shown at the bottom of the view while the visitor walks: its
// mode and the two walk speeds. The document holds it; the mode controller
// switches it on and off and the view's timer walk sets the rest.
struct WalkIndicator {
  static constexpr int kForwardAndTurn = 1;
  static constexpr int kSideAndTilt = 2;

  bool shown = false;
  int mode = kForwardAndTurn;
  double dx = 0.0;
  double dy = 0.0;
};

// Draws the arrow, flat and 5 units thick, in front of the camera at the
// bottom edge of the view, turned the way the walk goes.
void DrawWalkIndicator(CKvvRC& rc, const WalkIndicator& indicator);

}  // namespace kvv
