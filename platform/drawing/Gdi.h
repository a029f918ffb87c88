#pragma once

#include <bit>
#include <cstdint>

// The plain data types and constants of GDI, the Win32 graphics
// interface, that pictures and colours use, with their documented byte layout.

// A colour as the graphics interface passes it: red in the low byte, then
// green, then blue.
using COLORREF = uint32_t;

inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

constexpr COLORREF RGB(uint8_t red, uint8_t green, uint8_t blue) {
  return COLORREF{red} | (COLORREF{green} << 8) | (COLORREF{blue} << 16);
}
constexpr uint8_t GetRValue(COLORREF color) { return static_cast<uint8_t>(color); }
constexpr uint8_t GetGValue(COLORREF color) { return static_cast<uint8_t>(color >> 8); }
constexpr uint8_t GetBValue(COLORREF color) { return static_cast<uint8_t>(color >> 16); }

// The header of a device-independent bitmap (40 bytes, little-endian).
struct BITMAPINFOHEADER {
  uint32_t biSize;
  int32_t biWidth;
  int32_t biHeight;  // positive: rows bottom-up
  uint16_t biPlanes;
  uint16_t biBitCount;
  uint32_t biCompression;
  uint32_t biSizeImage;
  int32_t biXPelsPerMeter;
  int32_t biYPelsPerMeter;
  uint32_t biClrUsed;
  uint32_t biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);
static_assert(std::endian::native == std::endian::little, "bitmap blocks are little-endian");

// One colour-table entry of a bitmap, stored blue, green, red, 0.
struct RGBQUAD {
  uint8_t rgbBlue;
  uint8_t rgbGreen;
  uint8_t rgbRed;
  uint8_t rgbReserved;
};
static_assert(sizeof(RGBQUAD) == 4);

// A header followed by its colour table (or by 16-bit palette indices).
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};

inline constexpr uint32_t BI_RGB = 0;
inline constexpr uint32_t BI_BITFIELDS = 3;
// Size of the three colour masks that follow the header of a BI_BITFIELDS bitmap.
inline constexpr uint32_t kBitfieldMasksBytes = 12;

// How a bitmap's colour table is read: RGBQUAD colours, or 16-bit indices into
// the device context's palette.
inline constexpr unsigned DIB_RGB_COLORS = 0;
inline constexpr unsigned DIB_PAL_COLORS = 1;

// Raster operations of the blits.
inline constexpr uint32_t SRCCOPY = 0x00CC0020;
inline constexpr uint32_t SRCPAINT = 0x00EE0086;
inline constexpr uint32_t SRCAND = 0x008800C6;

// The stretch mode that drops rows and columns instead of blending them.
inline constexpr int COLORONCOLOR = 3;

// One entry of a logical palette.
struct PALETTEENTRY {
  uint8_t peRed;
  uint8_t peGreen;
  uint8_t peBlue;
  uint8_t peFlags;
};
static_assert(sizeof(PALETTEENTRY) == 4);

// A point in window pixels, y growing downwards.
struct CPoint {
  int x = 0;
  int y = 0;
};
