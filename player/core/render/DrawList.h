#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/primitives/Vector.h"

class CCamera;

namespace kvv {

class CSurface;

// The window box of a surface's eight box corners: x and y in pixels, z the
// projected depth.
struct ScreenBox {
  double minX = 0.0, minY = 0.0, minZ = 0.0;
  double maxX = 0.0, maxY = 0.0, maxZ = 0.0;
};

// Where culling lets surfaces through: a window rectangle and, while a mirror's
// reflection is prepared, the mirror's frame (world to mirror-local).
struct CullWindow {
  double left = 0.0, bottom = 0.0, right = 0.0, top = 0.0;
  const CMatrix3D* mirrorLocal = nullptr;
};

// Whether the surface can be seen through the camera within the window; box
// gets its window box, occluder whether it may hide others.
bool IsVisible(const CCamera& camera, const CSurface& surface, const CullWindow& window, ScreenBox& box,
               bool& occluder);

// One surface on a draw list.
struct CDrawEntry {
  uint8_t active = 1;    // 0 once found hidden
  uint8_t occluder = 0;  // may hide others
  bool hasQuad = false;  // the window quad below is known
  ScreenBox box;
  CSurface* surface = nullptr;
  std::array<CVector2D, 4> quad{};  // window corners, in reverse corner order
};

// A list of visible surfaces for one frame; clearing keeps its storage.
class CDrawList {
 public:
  void Clear() { m_count = 0; }
  size_t Count() const { return m_count; }
  CDrawEntry& operator[](size_t i) { return m_entries[i]; }
  const CDrawEntry& operator[](size_t i) const { return m_entries[i]; }

  // Appends the surface, visible; with occluder it may become one.
  void Add(const CCamera& camera, CSurface* surface, const ScreenBox& box, bool occluder);
  // Sorts the entries by their farthest window depth, nearest first.
  void SortByDepth();
  // Hides a quad entry that lies wholly behind an occluder of this (sorted) list.
  void HideQuad(CDrawEntry& t) const;
  // Hides an entry whose window box lies wholly inside a nearer occluder.
  void HideMesh(CDrawEntry& t) const;

 private:
  std::vector<CDrawEntry> m_entries;
  size_t m_count = 0;
};

}  // namespace kvv
