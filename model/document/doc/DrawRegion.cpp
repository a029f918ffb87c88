#include "model/document/doc/DrawRegion.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/scene/render/camera/Camera.h"

namespace {

// GetCorner's bit of each axis in a corner's index.
constexpr int kAxisBits[] = {1, 2, 4};

// The window box of the part of the box in front of the viewer's near
// plane: its corners there and the points where its edges cross the plane.
// A box wholly behind the plane adds nothing: GL clips it all away.
void WindowBox(const CBox3D& box, const CCamera& camera, CBox2D& window) {
  const auto add = [&](const CVector3D& point) {
    const CVector3D s = camera.WorldToScreen(point);
    window.Extend({s.x, s.y});
  };
  if (!camera.m_perspective) {
    for (int i = 0; i < CBox3D::kCornerCount; ++i) add(box.GetCorner(i));
    return;
  }
  // The viewer looks down the eye's -z axis: a corner lies in front of the
  // near plane where this is negative.
  std::array<double, CBox3D::kCornerCount> beyond{};
  for (int i = 0; i < CBox3D::kCornerCount; ++i) {
    beyond[static_cast<std::size_t>(i)] = camera.m_viewMatrix.Transform(box.GetCorner(i)).z + camera.m_near;
    if (beyond[static_cast<std::size_t>(i)] < 0.0) add(box.GetCorner(i));
  }
  for (int i = 0; i < CBox3D::kCornerCount; ++i) {
    for (int bit : kAxisBits) {
      if ((i & bit) != 0) continue;
      const double a = beyond[static_cast<std::size_t>(i)];
      const double b = beyond[static_cast<std::size_t>(i | bit)];
      if ((a < 0.0) == (b < 0.0)) continue;
      // The eye's transform is affine: the crossing lies as far along the
      // edge in the world as in the eye.
      const CVector3D from = box.GetCorner(i);
      add(from + (box.GetCorner(i | bit) - from) * (a / (a - b)));
    }
  }
}

}  // namespace

CDrawRegion CDrawRegion::Around(const std::vector<CBox3D>& boxes, const CCamera& camera, int margin) {
  CDrawRegion whole;
  whole.right = camera.m_width - 1;
  whole.bottom = camera.m_height - 1;
  CBox2D window;
  for (const CBox3D& box : boxes) {
    if (box.IsValid()) WindowBox(box, camera, window);
  }
  CDrawRegion region;
  if (window.max.x < window.min.x) return region;
  region.left = std::max(whole.left, static_cast<int>(std::floor(window.min.x)) - margin);
  region.top = std::max(whole.top, static_cast<int>(std::floor(window.min.y)) - margin);
  region.right = std::min(whole.right, static_cast<int>(std::ceil(window.max.x)) + margin);
  region.bottom = std::min(whole.bottom, static_cast<int>(std::ceil(window.max.y)) + margin);
  return region;
}

bool CDrawRegion::Touches(const CBox3D& box, const CCamera& camera) const {
  if (!box.IsValid()) return false;
  CBox2D window;
  WindowBox(box, camera, window);
  if (window.max.x < window.min.x) return false;
  return window.max.x >= left && window.min.x <= right + 1 && window.max.y >= top && window.min.y <= bottom + 1;
}
