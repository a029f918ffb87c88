/*
 * An open table with linear probing, kept at most half full so that a free slot ends every probe
 * run.
 */
#include "light/solver/exchange/QuadIndex.h"

namespace {

// Slots per vertex at least: probe runs stay short at half load.
constexpr size_t kSlotsPerVertex = 2;
constexpr size_t kFewestSlots = 16;

}  // namespace

void CQuadIndex::Reserve(size_t count) {
  // A power of two, so that slots - 1 serves as the mask: 20 vertices need 40 slots and get 64.
  size_t slots = kFewestSlots;
  while (slots < count * kSlotsPerVertex) slots *= 2;
  if (slots <= m_slots.size()) return;
  std::vector<Slot> old;
  old.swap(m_slots);
  m_slots.assign(slots, Slot());
  m_mask = slots - 1;
  // A slot depends on the mask, so entries are placed anew from their tags.
  for (const Slot& slot : old)
    if (slot.vertex >= 0) Place(slot.tag, slot.vertex);
}

void CQuadIndex::Clear() {
  m_slots.clear();
  m_mask = 0;
  m_count = 0;
}

void CQuadIndex::Add(uint64_t hash, int32_t vertex) {
  if ((m_count + 1) * kSlotsPerVertex > m_slots.size()) Reserve(m_count + 1);
  Place(static_cast<uint32_t>(hash), vertex);
  ++m_count;
}

void CQuadIndex::Place(uint32_t tag, int32_t vertex) {
  size_t at = tag & m_mask;
  while (m_slots[at].vertex >= 0) at = (at + 1) & m_mask;
  m_slots[at] = {tag, vertex};
}
