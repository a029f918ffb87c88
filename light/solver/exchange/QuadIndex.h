#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The vertices of a quadtree by a hash of their place: an open table of
// (hash, vertex) slots, probed one after another, so that a look-up touches
// one stretch of memory and adding a vertex allocates nothing until the
// table doubles. Whether a slot's vertex is the one sought the caller says.
class CQuadIndex {
 public:
  // Room for this many vertices without doubling.
  void Reserve(size_t count);
  void Clear();
  // The vertex under the hash for which same(vertex) holds, or -1.
  template <typename Same>
  int32_t Find(uint64_t hash, Same same) const {
    if (m_slots.empty()) return -1;
    const auto tag = static_cast<uint32_t>(hash);
    for (size_t at = tag & m_mask;; at = (at + 1) & m_mask) {
      const Slot& slot = m_slots[at];
      if (slot.vertex < 0) return -1;
      if (slot.tag == tag && same(slot.vertex)) return slot.vertex;
    }
  }
  // Fetches the slot a look-up of the hash starts at into the cache ahead of the look-up.
  void Prefetch(uint64_t hash) const {
    if (!m_slots.empty()) __builtin_prefetch(&m_slots[static_cast<uint32_t>(hash) & m_mask]);
  }
  // Adds a vertex that Find does not hold.
  void Add(uint64_t hash, int32_t vertex);

 private:
  struct Slot {
    uint32_t tag = 0;
    int32_t vertex = -1;
  };
  void Place(uint32_t tag, int32_t vertex);

  std::vector<Slot> m_slots;
  size_t m_mask = 0;
  size_t m_count = 0;
};
