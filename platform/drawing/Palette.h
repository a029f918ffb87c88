#pragma once

#include <cstdint>
#include <vector>

#include "platform/drawing/Gdi.h"

// What CreatePalette takes: a version and the entries.
struct LOGPALETTE {
  static constexpr uint16_t kVersion = 0x300;
  uint16_t palVersion = kVersion;
  std::vector<PALETTEENTRY> palPalEntry;
};

// A logical palette object of the graphics interface. It is empty until
// CreatePalette gives it entries, as an object without a palette handle.
class CPalette {
 public:
  CPalette() = default;
  CPalette(const CPalette&) = delete;
  CPalette& operator=(const CPalette&) = delete;
  CPalette(CPalette&&) = default;
  CPalette& operator=(CPalette&&) = default;

  // Fails when the object already holds a palette or the palette has no entries.
  bool CreatePalette(const LOGPALETTE& logPalette);
  bool HasPalette() const { return m_created; }

  unsigned GetEntryCount() const { return static_cast<unsigned>(m_entries.size()); }
  // Copies up to count entries from start; returns how many were copied
  // (0 without a palette or for a start beyond the last entry).
  unsigned GetPaletteEntries(unsigned start, unsigned count, PALETTEENTRY* entries) const;
  // The entry closest to the colour (squared distance, first of equals);
  // CLR_INVALID without a palette.
  unsigned GetNearestPaletteIndex(COLORREF color) const;

  // The stock DEFAULT_PALETTE: the twenty static colours of the system.
  static const CPalette& Default();

 private:
  std::vector<PALETTEENTRY> m_entries;
  bool m_created = false;
};
