#include "model/document/doc/WindowBoxes.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "core/scene/render/camera/Camera.h"
#include "model/document/doc/DrawRegion.h"

namespace {

// Cameras kept: more than the views of a window's layout.
constexpr size_t kMostViews = 8;
// Boxes a view keeps before it starts anew: several frames' worth of every
// element and grid line of a large plan, while a drag adds only the boxes
// of what moved at each step.
constexpr size_t kMostBoxes = 1 << 14;
constexpr size_t kFirstSlots = 1 << 10;

// What CCamera::WorldToScreen and the near plane test read.
CWindowBoxes::Projection ProjectionOf(const CCamera& camera) {
  CWindowBoxes::Projection bits{camera.m_perspective,
                                static_cast<uint32_t>(camera.m_width),
                                static_cast<uint32_t>(camera.m_height),
                                std::bit_cast<uint64_t>(camera.m_near),
                                std::bit_cast<uint64_t>(camera.m_far),
                                std::bit_cast<uint64_t>(camera.m_halfWidth),
                                std::bit_cast<uint64_t>(camera.m_halfHeight)};
  std::transform(camera.m_viewMatrix.m.begin(), camera.m_viewMatrix.m.end(), bits.begin() + 7,
                 [](double value) { return std::bit_cast<uint64_t>(value); });
  return bits;
}

// The words folded at turns apart, then mixed once: a region check asks
// thousands of boxes a frame.
uint64_t Hash(const std::array<uint64_t, 6>& key) {
  uint64_t hash = key[0] ^ std::rotl(key[1], 11) ^ std::rotl(key[2], 22) ^ std::rotl(key[3], 33) ^
                  std::rotl(key[4], 44) ^ std::rotl(key[5], 55);
  hash *= 0xFF51AFD7ED558CCDULL;
  return hash ^ (hash >> 32);
}

bool SameKey(const std::array<uint64_t, 6>& a, const std::array<uint64_t, 6>& b) {
  return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3] && a[4] == b[4] && a[5] == b[5];
}

}  // namespace

CWindowBoxes::View& CWindowBoxes::For(const CCamera& camera) {
  ++m_frames;
  const Projection projection = ProjectionOf(camera);
  auto view =
      std::find_if(m_views.begin(), m_views.end(), [&](const View& kept) { return kept.m_projection == projection; });
  if (view == m_views.end()) {
    // Room for every view at once: a view handed out stays where it is.
    if (m_views.capacity() < kMostViews) m_views.reserve(kMostViews);
    if (m_views.size() < kMostViews) {
      view = m_views.emplace(m_views.end());
    } else {
      view = std::min_element(m_views.begin(), m_views.end(),
                              [](const View& a, const View& b) { return a.m_lastUsed < b.m_lastUsed; });
      view->Clear();
    }
    view->m_projection = projection;
  }
  view->m_camera = &camera;
  view->m_lastUsed = m_frames;
  return *view;
}

CBox2D CWindowBoxes::View::Of(const CBox3D& box) {
  const BoxKey key{std::bit_cast<uint64_t>(box.min.x), std::bit_cast<uint64_t>(box.min.y),
                   std::bit_cast<uint64_t>(box.min.z), std::bit_cast<uint64_t>(box.max.x),
                   std::bit_cast<uint64_t>(box.max.y), std::bit_cast<uint64_t>(box.max.z)};
  if (!m_slots.empty()) {
    const Slot& slot = m_slots[SlotOf(key)];
    if (slot.used) return slot.window;
  }
  const CBox2D window = CDrawRegion::WindowOf(box, *m_camera);
  if (m_count >= kMostBoxes) Clear();
  // At most half the slots taken keeps the probes short.
  if (2 * (m_count + 1) > m_slots.size()) Grow();
  Slot& slot = m_slots[SlotOf(key)];
  slot = {key, window, true};
  ++m_count;
  return window;
}

void CWindowBoxes::View::Clear() {
  std::fill(m_slots.begin(), m_slots.end(), Slot{});
  m_count = 0;
}

size_t CWindowBoxes::View::SlotOf(const BoxKey& key) const {
  const size_t mask = m_slots.size() - 1;
  size_t at = Hash(key) & mask;
  while (m_slots[at].used && !SameKey(m_slots[at].key, key)) at = (at + 1) & mask;
  return at;
}

void CWindowBoxes::View::Grow() {
  const size_t size = std::max(kFirstSlots, 2 * m_slots.size());
  const std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(size));
  for (const Slot& slot : old) {
    if (slot.used) m_slots[SlotOf(slot.key)] = slot;
  }
}
