#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/drawing/Gdi.h"
#include "platform/drawing/Palette.h"

// Our stand-in for a device context: a 24-bit RGB picture that bitmaps are
// drawn and stretched into, with the palette selected into it. Coordinates
// are device pixels, x to the right and y downwards from the top left.
class RgbSurface {
 public:
  static constexpr int kBytesPerPixel = 3;

  // A black surface; negative sizes count as 0.
  RgbSurface(int width, int height);

  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  bool IsInside(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

  // False outside the surface.
  bool SetPixel(int x, int y, COLORREF color);
  // CLR_INVALID outside the surface.
  COLORREF GetPixel(int x, int y) const;
  void Fill(COLORREF color);
  // Rows top-down, each pixel red, green, blue, no padding.
  const std::vector<uint8_t>& GetPixels() const { return m_pixels; }

  // Selects a palette (null: the stock palette); returns the previous one.
  // The surface does not own it.
  const CPalette* SelectPalette(const CPalette* palette);
  // Maps the selected palette; returns its number of entries.
  unsigned RealizePalette() const;
  // Returns the previous mode. Stretching always keeps the nearest pixel.
  int SetStretchBltMode(int mode);
  int GetStretchBltMode() const { return m_stretchMode; }

  // Copies a bitmap 1:1: the source rectangle's lower-left corner is
  // (xSrc, ySrc) of the bitmap, its top row lands on yDest. `bits` holds
  // scanLines rows from row startScan. Returns the rows given, 0 on failure.
  int SetDIBitsToDevice(int xDest, int yDest, int width, int height, int xSrc, int ySrc, unsigned startScan,
                        unsigned scanLines, const void* bits, const BITMAPINFO* info, unsigned colorUse);
  // Stretches the source rectangle (lower-left corner (xSrc, ySrc) of the
  // bitmap) onto the destination one with SRCCOPY, SRCAND or SRCPAINT.
  // Returns the source rows, 0 on failure.
  int StretchDIBits(int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc, int wSrc, int hSrc,
                    const void* bits, const BITMAPINFO* info, unsigned colorUse, uint32_t rop);

 private:
  struct Blit;

  void Draw(const Blit& blit);
  uint8_t* PixelAt(int x, int y) { return m_pixels.data() + (static_cast<size_t>(y) * m_width + x) * kBytesPerPixel; }
  const uint8_t* PixelAt(int x, int y) const {
    return m_pixels.data() + (static_cast<size_t>(y) * m_width + x) * kBytesPerPixel;
  }
  const CPalette& SelectedPalette() const { return m_palette ? *m_palette : CPalette::Default(); }

  int m_width;
  int m_height;
  std::vector<uint8_t> m_pixels;
  const CPalette* m_palette = nullptr;
  int m_stretchMode = COLORONCOLOR;
};
