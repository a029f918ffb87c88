#pragma once

class CBox3F;

namespace kvv {

// A walker's eye heights and body radius (mm) as the control's settings give
// them: a negative value is derived from the scene's bounds.
struct WalkSettings {
  static constexpr int kAuto = -1;
  static constexpr int kHighEye = 1400;
  static constexpr int kLowEye = 900;
  static constexpr int kBodyRadius = 150;

  int highEye = kHighEye;
  int lowEye = kLowEye;
  int bodyRadius = kBodyRadius;

  // The settings with every negative value replaced from the scene's bounds:
  // the high eye at half the scene's height, the low one at a quarter, the
  // body radius 1.5 % of its largest extent, each truncated to whole mm.
  WalkSettings Resolved(const CBox3F& bounds) const;
};

}  // namespace kvv
