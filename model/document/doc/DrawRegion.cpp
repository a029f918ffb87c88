#include "model/document/doc/DrawRegion.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/scene/render/camera/Camera.h"

namespace {

// GetCorner's bit of each axis in a corner's index.
constexpr int kAxisBits[] = {1, 2, 4};

// The axes along which the box does not extend (a grid line, a face), as
// corner bits: the corners with such a bit repeat those without it, and
// their window points would too.
int FlatAxes(const CBox3D& box) {
  return (box.max.x == box.min.x ? kAxisBits[0] : 0) | (box.max.y == box.min.y ? kAxisBits[1] : 0) |
         (box.max.z == box.min.z ? kAxisBits[2] : 0);
}

// The window box of the part of the box in front of the viewer's near
// plane: its corners there and the points where its edges cross the plane.
// A box wholly behind the plane adds nothing: GL clips it all away.
void WindowBox(const CBox3D& box, const CCamera& camera, CBox2D& window) {
  const auto add = [&](const CVector3D& point) {
    const CVector3D s = camera.WorldToScreen(point);
    window.Extend({s.x, s.y});
  };
  const int flat = FlatAxes(box);
  if (!camera.m_perspective) {
    // A parallel view maps the world affinely: the window box runs from the
    // first corner's point along each edge's window step, the ones that go
    // back for its low side and the others for its high side.
    const CVector3D first = camera.WorldToScreen(box.min);
    CVector2D low(first.x, first.y);
    CVector2D high = low;
    for (int bit : kAxisBits) {
      if ((flat & bit) != 0) continue;
      const CVector3D step = camera.WorldToScreen(box.GetCorner(bit)) - first;
      (step.x < 0.0 ? low.x : high.x) += step.x;
      (step.y < 0.0 ? low.y : high.y) += step.y;
    }
    window.Extend(low);
    window.Extend(high);
    return;
  }
  // The viewer looks down the eye's -z axis: a corner lies in front of the
  // near plane where this is negative. Each corner is taken to the eye once,
  // for this test and for its window point.
  std::array<CVector3D, CBox3D::kCornerCount> corners{};
  std::array<double, CBox3D::kCornerCount> beyond{};
  for (int i = 0; i < CBox3D::kCornerCount; ++i) {
    if ((i & flat) != 0) continue;
    const auto at = static_cast<std::size_t>(i);
    corners[at] = box.GetCorner(i);
    const CVector3D eye = camera.m_viewMatrix.Transform(corners[at]);
    beyond[at] = eye.z + camera.m_near;
    if (beyond[at] < 0.0) {
      const CVector3D s = camera.EyeToScreen(eye);
      window.Extend({s.x, s.y});
    }
  }
  for (int i = 0; i < CBox3D::kCornerCount; ++i) {
    if ((i & flat) != 0) continue;
    for (int bit : kAxisBits) {
      // An edge along a flat axis has no length.
      if ((i & bit) != 0 || (flat & bit) != 0) continue;
      const double a = beyond[static_cast<std::size_t>(i)];
      const double b = beyond[static_cast<std::size_t>(i | bit)];
      if ((a < 0.0) == (b < 0.0)) continue;
      // The eye's transform is affine: the crossing lies as far along the
      // edge in the world as in the eye.
      const CVector3D& from = corners[static_cast<std::size_t>(i)];
      add(from + (corners[static_cast<std::size_t>(i | bit)] - from) * (a / (a - b)));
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
  return box.IsValid() && Touches(WindowOf(box, camera));
}

bool CDrawRegion::Touches(const CBox2D& window) const {
  if (window.max.x < window.min.x) return false;
  return window.max.x >= left && window.min.x <= right + 1 && window.max.y >= top && window.min.y <= bottom + 1;
}

CBox2D CDrawRegion::WindowOf(const CBox3D& box, const CCamera& camera) {
  CBox2D window;
  WindowBox(box, camera, window);
  return window;
}
