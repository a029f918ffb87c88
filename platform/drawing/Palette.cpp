/*
 * Holds a list of palette colours and answers lookups by index or by nearest colour. CreatePalette
 * fills an object once, and until then both lookups report failure through their return values.
 * Default builds one shared palette from the static table, for callers that have none of their
 * own.
 */
#include "platform/drawing/Palette.h"

#include <algorithm>
#include <array>

namespace {

// The twenty static colours of the stock palette, in their documented order.
constexpr std::array<PALETTEENTRY, 20> kDefaultEntries = {{
    {0x00, 0x00, 0x00, 0}, {0x80, 0x00, 0x00, 0}, {0x00, 0x80, 0x00, 0}, {0x80, 0x80, 0x00, 0}, {0x00, 0x00, 0x80, 0},
    {0x80, 0x00, 0x80, 0}, {0x00, 0x80, 0x80, 0}, {0xC0, 0xC0, 0xC0, 0}, {0xC0, 0xDC, 0xC0, 0}, {0xA6, 0xCA, 0xF0, 0},
    {0xFF, 0xFB, 0xF0, 0}, {0xA0, 0xA0, 0xA4, 0}, {0x80, 0x80, 0x80, 0}, {0xFF, 0x00, 0x00, 0}, {0x00, 0xFF, 0x00, 0},
    {0xFF, 0xFF, 0x00, 0}, {0x00, 0x00, 0xFF, 0}, {0xFF, 0x00, 0xFF, 0}, {0x00, 0xFF, 0xFF, 0}, {0xFF, 0xFF, 0xFF, 0},
}};

// The largest result is 3 * 255 * 255 = 195075, which fits an int.
int SquaredDistance(const PALETTEENTRY& entry, COLORREF color) {
  int dr = int{entry.peRed} - GetRValue(color);
  int dg = int{entry.peGreen} - GetGValue(color);
  int db = int{entry.peBlue} - GetBValue(color);
  return dr * dr + dg * dg + db * db;
}

}  // namespace

bool CPalette::CreatePalette(const LOGPALETTE& logPalette) {
  if (m_created || logPalette.palPalEntry.empty()) return false;
  m_entries = logPalette.palPalEntry;
  m_created = true;
  return true;
}

unsigned CPalette::GetPaletteEntries(unsigned start, unsigned count, PALETTEENTRY* entries) const {
  if (!m_created || start >= m_entries.size()) return 0;
  // The check above keeps start below the size, so the subtraction cannot wrap; with 3 entries,
  // start 1 and count 5 give 2.
  unsigned n = std::min<unsigned>(count, GetEntryCount() - start);
  std::copy_n(m_entries.begin() + start, n, entries);
  return n;
}

unsigned CPalette::GetNearestPaletteIndex(COLORREF color) const {
  if (!m_created) return CLR_INVALID;
  unsigned best = 0;
  int bestDistance = SquaredDistance(m_entries[0], color);
  // An exact match has distance 0 and ends the search early.
  for (unsigned i = 1; i < m_entries.size() && bestDistance > 0; ++i) {
    int distance = SquaredDistance(m_entries[i], color);
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

const CPalette& CPalette::Default() {
  // Built on the first call and shared by later ones.
  static const CPalette stock = [] {
    CPalette palette;
    palette.CreatePalette(LOGPALETTE{LOGPALETTE::kVersion, {kDefaultEntries.begin(), kDefaultEntries.end()}});
    return palette;
  }();
  return stock;
}
