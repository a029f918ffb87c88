#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/drawing/Gdi.h"

class CPalette;

// The bitmap block of a picture: a BITMAPINFOHEADER, room for 256 colour-table
// entries, then the pixel rows bottom-up, each padded to 4 bytes. Zero-filled.
struct DibBlockFree {
  void operator()(uint8_t* block) const noexcept;
};
using DibBlock = std::unique_ptr<uint8_t, DibBlockFree>;

inline constexpr int kDibMaxColors = 256;
inline constexpr size_t kDibColorTableBytes = kDibMaxColors * sizeof(RGBQUAD);
// The largest pixel area a picture may have; larger sizes, whether asked for
// or read from a file, are refused before anything is allocated.
inline constexpr uint64_t kMaxDibImageBytes = uint64_t{1} << 30;

// Length of one pixel row: ((bitsPerPixel · width + 31) div 32) · 4.
int64_t DibLineBytes(int bitsPerPixel, int width);
// Whether a picture of these sizes can be made: a bit count of 1, 4, 8, 16,
// 24 or 32, sizes not negative and a pixel area within kMaxDibImageBytes.
bool IsDibSizeAllowed(int bitsPerPixel, int width, int height);

// Whether a new block's pixel rows start zeroed, or are left for a caller that
// writes every pixel of every row (a decoder); row padding is zeroed anyway.
enum class DibPixels { kZeroed, kOverwritten };

// A new block for the picture; null for sizes IsDibSizeAllowed refuses or
// when memory runs out. 4- and 8-bit blocks get the 16-colour table.
DibBlock CreateDIB(int bitsPerPixel, int width, int height, DibPixels pixels = DibPixels::kZeroed);

inline BITMAPINFOHEADER* DibHeader(uint8_t* dib) { return reinterpret_cast<BITMAPINFOHEADER*>(dib); }
inline const BITMAPINFOHEADER* DibHeader(const uint8_t* dib) { return reinterpret_cast<const BITMAPINFOHEADER*>(dib); }
// Colours used, or 2 to the bit count when that is 0 and the bit count is at most 8.
int DIBNumColors(const uint8_t* dib);
// The pixel area: after the header and the colours in use (and the three masks
// of BI_BITFIELDS).
uint8_t* FindDIBBits(uint8_t* dib);

// Fills the colour table from the palette (null: the stock palette): with
// paletteIndices 1 the 16-bit indices 0 .. n-1, otherwise the first entries as
// blue, green, red, 0. Returns 0 without a block, 1 otherwise.
int FillDIBColorTable(uint8_t* dib, const CPalette* palette, int paletteIndices);
