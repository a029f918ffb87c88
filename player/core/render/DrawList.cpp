/*
 * Decides which surfaces of a frame can be left undrawn, first by the view and then by what stands
 * in front of them. IsVisible rejects surfaces that face away or miss the window and yields the
 * box and occluder flag that Add takes. HideQuad and HideMesh walk the list from its front and
 * stop at depth limits, so SortByDepth has to run between the last Add and them. The outcome is
 * kept twice, in the entry's active and the surface's visible, and both must change together.
 */
#include "player/core/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "core/scene/render/camera/Camera.h"
#include "player/core/render/Panel.h"
#include "player/core/render/RenderContext.h"
#include "player/core/render/Surface.h"

namespace kvv {

namespace {

constexpr double kMinDepth = 0.001;
constexpr double kBehindPanel = 0.001;
// Floors and ceilings (normal z above this) never hide anything.
constexpr double kLevelNormal = 0.999;

CVector3D Unit(const CVector3D& v) { return v.Length() > 0.0 ? v.GetUnit() : v; }

// Whether p lies inside or on the convex quad q, taken in either winding.
bool InsideQuad(const std::array<CVector2D, 4>& q, const CVector2D& p) {
  int positive = 0;
  int negative = 0;
  for (size_t i = 0; i < q.size(); ++i) {
    const CVector2D& a = q[i];
    const CVector2D& b = q[(i + 1) % q.size()];
    // Zero, for p on an edge's line, counts for neither side, so border points are inside. In the
    // square (0,0), (4,0), (4,4), (0,4), point (4,2) gives 8, 0, 8, 16 and passes; (5,2) gives 8,
    // then -4, and fails.
    const double c = (b - a).Cross(p - a);
    if (c > 0.0) ++positive;
    if (c < 0.0) ++negative;
  }
  return positive == 0 || negative == 0;
}

bool Overlap(const ScreenBox& t, const ScreenBox& e) {
  return t.minX <= e.maxX && t.maxX >= e.minX && t.minY <= e.maxY && t.maxY >= e.minY;
}

// Whether an entry may hide t at all.
bool MayHide(const CDrawEntry& e, const CDrawEntry& t) {
  return e.active != 0 && e.occluder != 0 && &e != &t && e.surface->faded == 0;
}

}  // namespace

bool IsVisible(const CCamera& camera, const CSurface& surface, const CullWindow& window, ScreenBox& box,
               bool& occluder) {
  occluder = true;
  const auto& corners = surface.box.GetCorners();
  if (window.mirrorLocal != nullptr) {
    for (const CVector3D& c : corners) {
      if (window.mirrorLocal->Transform(c).z > 0.0) {
        occluder = false;
        break;
      }
    }
  }
  if (surface.IsQuad()) {
    const CMatrix3D& view = camera.m_viewMatrix;
    // Subtracting the transformed centre from the transformed tip of the normal drops the view's
    // translation. A positive dot product means the quad faces away; this exit leaves box
    // unwritten.
    const CVector3D c = view.Transform(surface.centre);
    const CVector3D n = view.Transform(surface.centre + surface.normal) - c;
    if (Unit(c).Dot(Unit(n)) > 0.0) return false;
  }
  bool front = false, left = true, right = true, below = true, above = true;
  box.minX = box.minY = box.minZ = HUGE_VAL;
  box.maxX = box.maxY = box.maxZ = -HUGE_VAL;
  for (const CVector3D& corner : corners) {
    const CVector3D s = camera.WorldToScreen(corner);
    box.minX = std::min(box.minX, s.x);
    box.minY = std::min(box.minY, s.y);
    box.minZ = std::min(box.minZ, s.z);
    box.maxX = std::max(box.maxX, s.x);
    box.maxY = std::max(box.maxY, s.y);
    box.maxZ = std::max(box.maxZ, s.z);
    front = front || s.z > 0.0;
    // Each flag survives only if every corner lies on or beyond that one edge, so a box larger
    // than the window passes even with no corner inside it.
    right = right && s.x >= window.right;
    above = above && s.y >= window.top;
    left = left && s.x <= window.left;
    below = below && s.y <= window.bottom;
  }
  return front && !left && !right && !below && !above;
}

void CDrawList::Add(const CCamera& camera, CSurface* surface, const ScreenBox& box, bool occluder) {
  if (m_count == m_entries.size()) m_entries.emplace_back();
  CDrawEntry& e = m_entries[m_count++];
  // The slot may hold an entry from before Clear; the reset keeps its old quad and flags from
  // outliving the early returns below.
  e = CDrawEntry{};
  e.box = box;
  e.surface = surface;
  surface->visible = 1;
  if (!occluder) return;
  for (size_t i = 0; i < e.quad.size(); ++i) {
    const CVector3D s = camera.WorldToScreen(surface->quad[e.quad.size() - 1 - i]);
    // One corner at too small a depth leaves hasQuad false and occluder 0: the entry stays listed,
    // but hides nothing and HideQuad skips it.
    if (s.z < kMinDepth) return;
    e.quad[i] = {s.x, s.y};
  }
  e.hasQuad = true;
  const double facing = (e.quad[1] - e.quad[0]).Cross(e.quad[3] - e.quad[0]);
  // A faded part is seen through as a transparent material is: it hides nothing.
  e.occluder = !IsTransparent(*surface->DrawMaterial()) && surface->groupAlpha == 0 && facing >= 0.0 &&
                       std::fabs(surface->normal.z) <= kLevelNormal
                   ? 1
                   : 0;
}

void CDrawList::SortByDepth() {
  std::sort(m_entries.begin(), m_entries.begin() + static_cast<std::ptrdiff_t>(m_count),
            [](const CDrawEntry& a, const CDrawEntry& b) { return a.box.maxZ < b.box.maxZ; });
}

void CDrawList::HideQuad(CDrawEntry& t) const {
  if (!t.hasQuad) return;
  for (size_t i = 0; i < m_count; ++i) {
    const CDrawEntry& e = m_entries[i];
    if (!MayHide(e, t)) continue;
    const CPanel* panel = e.surface->panel;
    if (panel != nullptr && panel == t.surface->panel) continue;
    if (e.box.minZ > t.box.minZ) return;
    if (!Overlap(t.box, e.box)) continue;
    // Overlapping depth ranges, say 0.4 to 0.6 for e and 0.5 to 0.7 for t, don't settle which is
    // in front, so t's corners are measured in the panel's own frame.
    if (t.box.minZ < e.box.maxZ) {
      if (panel == nullptr) return;
      const bool behind = std::all_of(t.surface->quad.begin(), t.surface->quad.end(),
                                      [&](const CVector3D& p) { return panel->LocalZ(p) <= kBehindPanel; });
      if (!behind) continue;
    }
    if (e.hasQuad &&
        std::all_of(t.quad.begin(), t.quad.end(), [&](const CVector2D& p) { return InsideQuad(e.quad, p); })) {
      t.active = 0;
      t.surface->visible = 0;
      return;
    }
  }
}

void CDrawList::HideMesh(CDrawEntry& t) const {
  const std::array<CVector2D, 4> corners = {
      CVector2D{t.box.minX, t.box.minY}, {t.box.maxX, t.box.minY}, {t.box.minX, t.box.maxY}, {t.box.maxX, t.box.maxY}};
  for (size_t i = 0; i < m_count; ++i) {
    const CDrawEntry& e = m_entries[i];
    if (!MayHide(e, t)) continue;
    // Entries ascend by maxZ, so once one reaches past t's nearest depth, all later ones do too
    // and the search can end.
    if (e.box.maxZ > t.box.minZ) return;
    if (!Overlap(t.box, e.box)) continue;
    if (e.hasQuad &&
        std::all_of(corners.begin(), corners.end(), [&](const CVector2D& p) { return InsideQuad(e.quad, p); })) {
      t.active = 0;
      t.surface->visible = 0;
      return;
    }
  }
}

}  // namespace kvv
