#include "model/doc/DrawRegion.h"

#include <algorithm>
#include <cmath>

#include "core/scene/render/Camera.h"

namespace {

// The window box of the box's corners; false when a corner lies on the
// viewer's plane or behind it, where the projection does not bound it.
bool WindowBox(const CBox3D& box, const CCamera& camera, CBox2D& window) {
  for (int i = 0; i < CBox3D::kCornerCount; ++i) {
    const CVector3D corner = box.GetCorner(i);
    // The viewer looks down the eye's -z axis.
    if (camera.m_perspective && camera.m_viewMatrix.Transform(corner).z >= -camera.m_near) return false;
    const CVector3D s = camera.WorldToScreen(corner);
    window.Extend({s.x, s.y});
  }
  return true;
}

}  // namespace

CDrawRegion CDrawRegion::Around(const std::vector<CBox3D>& boxes, const CCamera& camera, int margin) {
  CDrawRegion whole;
  whole.right = camera.m_width - 1;
  whole.bottom = camera.m_height - 1;
  CBox2D window;
  for (const CBox3D& box : boxes) {
    if (box.IsValid() && !WindowBox(box, camera, window)) return whole;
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
  if (!WindowBox(box, camera, window)) return true;
  return window.max.x >= left && window.min.x <= right + 1 && window.max.y >= top && window.min.y <= bottom + 1;
}
