/*
 * Draws device-independent bitmaps into a top-down 24-bit picture. Both public drawing calls check
 * their arguments, open a DibReader over the caller's memory and pass it to Draw in a Blit. Draw
 * walks the destination pixels, maps each one back to a source column and row, and combines the
 * colour found there with the surface. Indexed bitmaps get their colour table resolved in Open, so
 * the palette must be selected before the drawing call.
 */
#include "platform/drawing/RgbSurface.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr int kBitsPerByte = 8;
constexpr int kMaxIndexedBits = 8;
constexpr int kRowAlignBits = 32;
constexpr int kRowAlignBytes = 4;
constexpr unsigned kFiveBitMask = 0x1F;
constexpr int kGreenShift555 = 5;
constexpr int kRedShift555 = 10;

struct Rgb {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
};

bool IsSupportedBitCount(int bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Repeats the top three bits at the bottom so that the full range is reached: 31 becomes 248 | 7 =
// 255, and 0 stays 0.
uint8_t Expand5To8(unsigned value) { return static_cast<uint8_t>((value << 3) | (value >> 2)); }

// Reads the colours of a bottom-up bitmap whose rows [firstRow, firstRow + rowCount)
// are at `bits`.
class DibReader {
 public:
  // Keeps a pointer to the caller's pixels, so they must outlive the reader. The first byte at
  // bits belongs to row firstRow, not to row 0 of the bitmap.
  bool Open(const BITMAPINFO* info, const void* bits, unsigned colorUse, const CPalette& palette, int firstRow,
            int rowCount) {
    if (!info || !bits) return false;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biWidth <= 0 || header.biHeight <= 0 ||
        header.biCompression != BI_RGB || !IsSupportedBitCount(header.biBitCount) ||
        (colorUse != DIB_RGB_COLORS && colorUse != DIB_PAL_COLORS))
      return false;
    m_width = header.biWidth;
    m_height = header.biHeight;
    m_bitCount = header.biBitCount;
    // Rows are padded to whole 32-bit units: two 24-bit pixels take 48 bits, which round up to 2
    // units, or 8 bytes. The product is 64-bit because a large width times the bit count can
    // exceed an int.
    m_lineBytes = static_cast<size_t>((int64_t{m_bitCount} * m_width + kRowAlignBits - 1) / kRowAlignBits) *
                  kRowAlignBytes;
    m_bits = static_cast<const uint8_t*>(bits);
    m_firstRow = firstRow;
    m_rowCount = rowCount;
    if (m_bitCount <= kMaxIndexedBits) ReadColorTable(info, colorUse, palette);
    return true;
  }

  // Must hold before ColorAt is called, since that does no range checks. The row has to lie both
  // in the supplied range and in the bitmap, and the range's end is summed in 64 bits because it
  // can pass the largest int.
  bool HasPixel(int x, int row) const {
    return x >= 0 && x < m_width && row >= m_firstRow && int64_t{row} < int64_t{m_firstRow} + m_rowCount &&
           row < m_height;
  }

  Rgb ColorAt(int x, int row) const {
    const uint8_t* line = m_bits + static_cast<size_t>(row - m_firstRow) * m_lineBytes;
    switch (m_bitCount) {
      case 32:
      case 24: {
        const uint8_t* p = line + static_cast<size_t>(x) * (m_bitCount / kBitsPerByte);
        return {p[2], p[1], p[0]};
      }
      case 16: {
        // An uncompressed 16-bit pixel holds five bits each of red, green and blue, from bit 14
        // down: 0x7C00 gives red 31, which expands to 255.
        unsigned v = line[2 * x] | (unsigned{line[2 * x + 1]} << kBitsPerByte);
        return {Expand5To8((v >> kRedShift555) & kFiveBitMask), Expand5To8((v >> kGreenShift555) & kFiveBitMask),
                Expand5To8(v & kFiveBitMask)};
      }
      default:
        return TableColor(IndexAt(line, x));
    }
  }

 private:
  // The leftmost pixel sits in the highest bits of its byte. With 4 bits per pixel, x = 0 shifts
  // by 4 and x = 1 by 0; with 1 bit, x = 3 shifts by 4.
  unsigned IndexAt(const uint8_t* line, int x) const {
    size_t bit = static_cast<size_t>(x) * m_bitCount;
    unsigned byte = line[bit / kBitsPerByte];
    unsigned shift = kBitsPerByte - m_bitCount - bit % kBitsPerByte;
    return (byte >> shift) & ((1u << m_bitCount) - 1);
  }

  // Pixels may carry an index past a shortened table; those draw black.
  Rgb TableColor(unsigned index) const { return index < m_tableSize ? m_table[index] : Rgb{}; }

  // DIB_PAL_COLORS tables hold 16-bit indices into the surface's palette.
  void ReadColorTable(const BITMAPINFO* info, unsigned colorUse, const CPalette& palette) {
    const BITMAPINFOHEADER& header = info->bmiHeader;
    unsigned maxColors = 1u << m_bitCount;
    // A count of 0 means a full table, such as 16 colours for 4 bits. The cap keeps a larger count
    // in the header from overrunning m_table.
    m_tableSize = header.biClrUsed ? std::min(header.biClrUsed, maxColors) : maxColors;
    // The table starts after biSize bytes, which may be more than the 40 of the basic header.
    const uint8_t* table = reinterpret_cast<const uint8_t*>(info) + header.biSize;
    for (unsigned i = 0; i < m_tableSize; ++i) {
      if (colorUse == DIB_RGB_COLORS) {
        RGBQUAD quad;
        std::memcpy(&quad, table + i * sizeof(RGBQUAD), sizeof quad);
        m_table[i] = {quad.rgbRed, quad.rgbGreen, quad.rgbBlue};
      } else {
        uint16_t index;
        std::memcpy(&index, table + i * sizeof index, sizeof index);
        PALETTEENTRY entry{};
        // An index the palette lacks leaves the entry at its initial black.
        if (palette.GetPaletteEntries(index, 1, &entry) == 1) m_table[i] = {entry.peRed, entry.peGreen, entry.peBlue};
      }
    }
  }

  int m_width = 0;
  int m_height = 0;
  int m_bitCount = 0;
  size_t m_lineBytes = 0;
  const uint8_t* m_bits = nullptr;
  int m_firstRow = 0;
  int m_rowCount = 0;
  std::array<Rgb, 1u << kMaxIndexedBits> m_table{};
  unsigned m_tableSize = 0;
};

// Any other code copies, so callers must filter unsupported operations first.
void Combine(uint8_t* dest, const Rgb& src, uint32_t rop) {
  const uint8_t s[RgbSurface::kBytesPerPixel] = {src.red, src.green, src.blue};
  for (int i = 0; i < RgbSurface::kBytesPerPixel; ++i) {
    if (rop == SRCAND)
      dest[i] &= s[i];
    else if (rop == SRCPAINT)
      dest[i] |= s[i];
    else
      dest[i] = s[i];
  }
}

bool IsSupportedRop(uint32_t rop) { return rop == SRCCOPY || rop == SRCAND || rop == SRCPAINT; }

// The source offset that a destination offset samples: the centre of the
// destination pixel scaled into the source.
int SourceOffset(int destOffset, int destSize, int srcSize) {
  // The result stays below srcSize for offsets below destSize. Shrinking 4 to 2 samples offsets 1
  // and 3; stretching 2 to 4 samples 0, 0, 1, 1.
  return static_cast<int>((int64_t{2} * destOffset + 1) * srcSize / (int64_t{2} * destSize));
}

}  // namespace

// Refers to the reader without owning it, so it is meant to last only for one Draw call.
struct RgbSurface::Blit {
  int xDest, yDest, wDest, hDest;
  int xSrc, ySrc, wSrc, hSrc;
  const DibReader& source;
  uint32_t rop;
};

// The pixel buffer is sized from the clamped members, which works because they are declared, and
// so initialised, before it.
RgbSurface::RgbSurface(int width, int height)
    : m_width(std::max(width, 0)),
      m_height(std::max(height, 0)),
      m_pixels(static_cast<size_t>(m_width) * m_height * kBytesPerPixel, 0) {}

bool RgbSurface::SetPixel(int x, int y, COLORREF color) {
  if (!IsInside(x, y)) return false;
  uint8_t* p = PixelAt(x, y);
  p[0] = GetRValue(color);
  p[1] = GetGValue(color);
  p[2] = GetBValue(color);
  return true;
}

COLORREF RgbSurface::GetPixel(int x, int y) const {
  if (!IsInside(x, y)) return CLR_INVALID;
  const uint8_t* p = PixelAt(x, y);
  return RGB(p[0], p[1], p[2]);
}

void RgbSurface::Fill(COLORREF color) {
  for (size_t i = 0; i < m_pixels.size(); i += kBytesPerPixel) {
    m_pixels[i] = GetRValue(color);
    m_pixels[i + 1] = GetGValue(color);
    m_pixels[i + 2] = GetBValue(color);
  }
}

const CPalette* RgbSurface::SelectPalette(const CPalette* palette) {
  const CPalette* previous = m_palette;
  m_palette = palette;
  return previous;
}

unsigned RgbSurface::RealizePalette() const { return SelectedPalette().GetEntryCount(); }

int RgbSurface::SetStretchBltMode(int mode) {
  int previous = m_stretchMode;
  m_stretchMode = mode;
  return previous;
}

int RgbSurface::SetDIBitsToDevice(int xDest, int yDest, int width, int height, int xSrc, int ySrc, unsigned startScan,
                                  unsigned scanLines, const void* bits, const BITMAPINFO* info, unsigned colorUse) {
  if (width <= 0 || height <= 0 || scanLines == 0) return 0;
  DibReader source;
  if (!source.Open(info, bits, colorUse, SelectedPalette(), static_cast<int>(startScan), static_cast<int>(scanLines)))
    return 0;
  Draw({xDest, yDest, width, height, xSrc, ySrc, width, height, source, SRCCOPY});
  // Reports the rows supplied, even when clipping left some or all of them undrawn.
  return static_cast<int>(scanLines);
}

int RgbSurface::StretchDIBits(int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc, int wSrc, int hSrc,
                              const void* bits, const BITMAPINFO* info, unsigned colorUse, uint32_t rop) {
  if (wDest <= 0 || hDest <= 0 || wSrc <= 0 || hSrc <= 0 || !IsSupportedRop(rop) || !info) return 0;
  DibReader source;
  // Here the buffer holds the whole bitmap, so the range is row 0 up to its height; Open refuses a
  // height of 0 or less.
  if (!source.Open(info, bits, colorUse, SelectedPalette(), 0, info->bmiHeader.biHeight)) return 0;
  Draw({xDest, yDest, wDest, hDest, xSrc, ySrc, wSrc, hSrc, source, rop});
  return hSrc;
}

// The source rectangle's top row is the bitmap row ySrc + hSrc - 1 (rows count
// from the bottom); it lands on the destination's top row.
void RgbSurface::Draw(const Blit& blit) {
  for (int j = 0; j < blit.hDest; ++j) {
    int y = blit.yDest + j;
    if (y < 0 || y >= m_height) continue;
    // For a two-row source at ySrc 0 drawn 1:1, j = 0 reads row 1 and j = 1 reads row 0, which
    // turns the bottom-up bitmap upright.
    int row = blit.ySrc + blit.hSrc - 1 - SourceOffset(j, blit.hDest, blit.hSrc);
    for (int i = 0; i < blit.wDest; ++i) {
      int x = blit.xDest + i;
      int column = blit.xSrc + SourceOffset(i, blit.wDest, blit.wSrc);
      // Clips pixel by pixel on both sides; a skipped pixel keeps what the surface already had.
      if (x < 0 || x >= m_width || !blit.source.HasPixel(column, row)) continue;
      Combine(PixelAt(x, y), blit.source.ColorAt(column, row), blit.rop);
    }
  }
}
