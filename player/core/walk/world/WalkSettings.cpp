/*
 * Replaces negative settings with lengths scaled from the scene's height or largest extent;
 * entries of 0 or more pass through unchanged.
 */
#include "player/core/walk/world/WalkSettings.h"

#include <algorithm>

#include "core/scene/viewerfile/KvvBox.h"

namespace kvv {

namespace {

constexpr double kHighEyeOfHeight = 0.5;
constexpr double kLowEyeOfHeight = 0.25;
constexpr double kBodyOfExtent = 0.015;

}  // namespace

WalkSettings WalkSettings::Resolved(const CBox3F& bounds) const {
  // The bounds of a scene that read no position are empty: its extents are 0.
  const bool empty = bounds.max.x < bounds.min.x;
  const double height = empty ? 0.0 : bounds.max.z - bounds.min.z;
  const double extent =
      empty ? 0.0 : std::max({double{bounds.max.x - bounds.min.x}, double{bounds.max.y - bounds.min.y}, height});
  WalkSettings resolved = *this;
  // Each cast drops the fraction: a height of 2501 gives 1250 here. Empty bounds make the height
  // 0, so an automatic value becomes 0.
  if (highEye < 0) resolved.highEye = static_cast<int>(height * kHighEyeOfHeight);
  if (lowEye < 0) resolved.lowEye = static_cast<int>(height * kLowEyeOfHeight);
  if (bodyRadius < 0) resolved.bodyRadius = static_cast<int>(extent * kBodyOfExtent);
  return resolved;
}

}  // namespace kvv
