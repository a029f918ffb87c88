/*
 * Converts between separate colour bytes and palette objects for the picture code, reporting
 * failure through the return value.
 */
#include "core/geometry/pictures/ImagePalette.h"

#include "core/geometry/pictures/Dib.h"
#include "platform/drawing/Palette.h"

int CreatePaletteRGB(CPalette* palette, int n, const uint8_t* red, const uint8_t* green, const uint8_t* blue) {
  // The palette must still be empty; one that already has entries is refused rather than refilled.
  if (!palette || palette->HasPalette() || n <= 0 || !red || !green || !blue) return 0;
  LOGPALETTE logPalette;
  logPalette.palPalEntry.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) logPalette.palPalEntry[i] = {red[i], green[i], blue[i], 0};
  return palette->CreatePalette(logPalette) ? 1 : 0;
}

unsigned GetNearestIndex(const CPalette* palette, uint8_t red, uint8_t green, uint8_t blue) {
  if (!palette) return CLR_INVALID;
  return palette->GetNearestPaletteIndex(RGB(red, green, blue));
}

int GetPaletteRGB(const CPalette* palette, int index, uint8_t* red, uint8_t* green, uint8_t* blue) {
  // Catches the -1 that GetPixelIndex returns for no index; the outputs are written only on
  // success.
  if (!palette || index < 0 || index >= kDibMaxColors) return 0;
  PALETTEENTRY entry{};
  if (palette->GetPaletteEntries(static_cast<unsigned>(index), 1, &entry) != 1) return 0;
  *red = entry.peRed;
  *green = entry.peGreen;
  *blue = entry.peBlue;
  return 1;
}
