#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/geometry/primitives/Box.h"

class CCamera;

// The window boxes the region checks of a view's frames take of element
// boxes, kept from frame to frame. Through a drag the cameras stay and most
// boxes stay where they were: a window box depends on the box and on the
// camera's viewport, view matrix and view volume alone, so a box that comes
// again under an equal camera takes the window box it had, the very one
// taking it anew gives.
class CWindowBoxes {
 public:
  // Whether a view is perspective, its viewport, near and far planes and
  // view volume (seven values), then the sixteen of its view matrix.
  using Projection = std::array<uint64_t, 7 + 16>;

  // The window boxes taken under one camera.
  class View {
   public:
    // The window box of a valid box as CDrawRegion::WindowOf takes it.
    CBox2D Of(const CBox3D& box);

   private:
    friend class CWindowBoxes;
    using BoxKey = std::array<uint64_t, 6>;
    struct Slot {
      BoxKey key{};
      CBox2D window;
      bool used = false;
    };

    void Clear();
    // The slot that holds the key, or the free one where it would go.
    size_t SlotOf(const BoxKey& key) const;
    void Grow();

    // The camera of the frame that asked last: a box not kept is taken under it.
    const CCamera* m_camera = nullptr;
    // The camera's values a window box depends on, bit for bit.
    Projection m_projection{};
    uint64_t m_lastUsed = 0;
    // The boxes taken, in an open table with linear probes.
    std::vector<Slot> m_slots;
    size_t m_count = 0;
  };

  // The window boxes of the camera: those kept for an equal camera, else
  // none, in place of the view used longest ago. The view stays this
  // camera's while fewer than eight other cameras are asked for.
  View& For(const CCamera& camera);

 private:
  std::vector<View> m_views;
  uint64_t m_frames = 0;
};
