/*
 * Builds and reads bitmap blocks held in one allocation, in which the colour table and the pixel
 * rows are found by arithmetic on header fields rather than through stored pointers. CreateDIB
 * checks the size, allocates, writes the header and then fills in the rest, an order the helpers
 * depend on because they read that header. Changing the colour count, bit count or compression of
 * a finished block can therefore move the place where FindDIBBits looks for the rows.
 */
#include "core/geometry/pictures/Dib.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/drawing/Palette.h"

namespace {

constexpr int kRowAlignBits = 32;
constexpr int kRowAlignBytes = 4;
constexpr int kMaxIndexedBits = 8;
constexpr uint16_t kPlanes = 1;
constexpr int kBasicColors = 16;

// Black, the eight dark colours, light grey and grey, then the bright ones:
// the 16 colours a new 4- or 8-bit block starts with.
constexpr std::array<RGBQUAD, kBasicColors> kBasicColorTable = {{
    {0x00, 0x00, 0x00, 0},
    {0x00, 0x00, 0x80, 0},
    {0x00, 0x80, 0x00, 0},
    {0x00, 0x80, 0x80, 0},
    {0x80, 0x00, 0x00, 0},
    {0x80, 0x00, 0x80, 0},
    {0x80, 0x80, 0x00, 0},
    {0xC0, 0xC0, 0xC0, 0},
    {0x80, 0x80, 0x80, 0},
    {0x00, 0x00, 0xFF, 0},
    {0x00, 0xFF, 0x00, 0},
    {0x00, 0xFF, 0xFF, 0},
    {0xFF, 0x00, 0x00, 0},
    {0xFF, 0x00, 0xFF, 0},
    {0xFF, 0xFF, 0x00, 0},
    {0xFF, 0xFF, 0xFF, 0},
}};

bool IsSupportedBitCount(int bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// For 1 bit this gives 0, which DIBNumColors reads as 2 to the bit count, so the block still has a
// two-entry table, left zeroed.
uint32_t ColorsUsedFor(int bitsPerPixel) {
  if (bitsPerPixel == 4) return kBasicColors;
  if (bitsPerPixel == kMaxIndexedBits) return kDibMaxColors;
  return 0;
}

uint8_t* ColorTable(uint8_t* dib) { return dib + DibHeader(dib)->biSize; }

// An 8-bit block repeats the 16 colours 16 times, so entry 17 equals entry 1.
void FillBasicColors(uint8_t* dib, int colors) {
  uint8_t* table = ColorTable(dib);
  for (int i = 0; i < colors; ++i)
    std::memcpy(table + i * sizeof(RGBQUAD), &kBasicColorTable[i % kBasicColors], sizeof(RGBQUAD));
}

// Zeroes the colour table, the padding of each row and the room after the
// rows: everything a decoder does not write.
void ZeroAllButPixels(uint8_t* dib, size_t blockBytes, int bitsPerPixel, int width, int height) {
  constexpr int kBitsPerByte = 8;
  const size_t lineBytes = static_cast<size_t>(DibLineBytes(bitsPerPixel, width));
  const size_t usedBytes = (static_cast<size_t>(bitsPerPixel) * width + kBitsPerByte - 1) / kBitsPerByte;
  // The header must already be in place, since it decides where the rows start: at 40 + 256 · 4 =
  // 1064 for 8 bits, but at 40 for 24 bits, where the unused 1024 bytes lie behind the rows and
  // are cleared by the last memset.
  uint8_t* bits = FindDIBBits(dib);
  std::memset(dib + sizeof(BITMAPINFOHEADER), 0, static_cast<size_t>(bits - dib) - sizeof(BITMAPINFOHEADER));
  if (usedBytes < lineBytes)
    for (int y = 0; y < height; ++y) std::memset(bits + y * lineBytes + usedBytes, 0, lineBytes - usedBytes);
  uint8_t* end = bits + lineBytes * height;
  std::memset(end, 0, static_cast<size_t>(dib + blockBytes - end));
}

}  // namespace

// Pairs with the malloc and calloc in CreateDIB, so memory from new must not be put in a DibBlock.
void DibBlockFree::operator()(uint8_t* block) const noexcept { std::free(block); }

int64_t DibLineBytes(int bitsPerPixel, int width) {
  // Rounds up to whole 32-bit units: 24 bits by 5 pixels is 120, plus 31 is 151, div 32 is 4, so
  // 16 bytes, of which 15 hold pixels.
  return (int64_t{bitsPerPixel} * width + kRowAlignBits - 1) / kRowAlignBits * kRowAlignBytes;
}

bool IsDibSizeAllowed(int bitsPerPixel, int width, int height) {
  if (!IsSupportedBitCount(bitsPerPixel) || width < 0 || height < 0) return false;
  const auto lineBytes = static_cast<uint64_t>(DibLineBytes(bitsPerPixel, width));
  // The row is tested by itself because a height of 0 makes the product 0 and would let a row of
  // any length through.
  return lineBytes <= kMaxDibImageBytes && lineBytes * static_cast<uint64_t>(height) <= kMaxDibImageBytes;
}

DibBlock CreateDIB(int bitsPerPixel, int width, int height, DibPixels pixels) {
  if (!IsDibSizeAllowed(bitsPerPixel, width, height)) return nullptr;
  const size_t lineBytes = static_cast<size_t>(DibLineBytes(bitsPerPixel, width));
  const size_t imageBytes = lineBytes * static_cast<size_t>(height);
  const size_t blockBytes = sizeof(BITMAPINFOHEADER) + kDibColorTableBytes + imageBytes;
  DibBlock dib(
      static_cast<uint8_t*>(pixels == DibPixels::kZeroed ? std::calloc(1, blockBytes) : std::malloc(blockBytes)));
  if (!dib) return nullptr;
  BITMAPINFOHEADER header{};
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = kPlanes;
  header.biBitCount = static_cast<uint16_t>(bitsPerPixel);
  header.biCompression = BI_RGB;
  header.biSizeImage = static_cast<uint32_t>(imageBytes);
  header.biClrUsed = ColorsUsedFor(bitsPerPixel);
  std::memcpy(dib.get(), &header, sizeof header);
  // Clearing comes before the basic colours, as it would wipe them out afterwards.
  if (pixels == DibPixels::kOverwritten) ZeroAllButPixels(dib.get(), blockBytes, bitsPerPixel, width, height);
  if (header.biClrUsed > 0) FillBasicColors(dib.get(), static_cast<int>(header.biClrUsed));
  return dib;
}

int DIBNumColors(const uint8_t* dib) {
  const BITMAPINFOHEADER* header = DibHeader(dib);
  // The cap keeps a huge unsigned count from turning negative in the cast.
  if (header->biClrUsed != 0) return static_cast<int>(std::min<uint32_t>(header->biClrUsed, INT32_MAX));
  if (header->biBitCount <= kMaxIndexedBits) return 1 << header->biBitCount;
  return 0;
}

uint8_t* FindDIBBits(uint8_t* dib) {
  const BITMAPINFOHEADER* header = DibHeader(dib);
  size_t offset = header->biSize + static_cast<size_t>(DIBNumColors(dib)) * sizeof(RGBQUAD);
  if (header->biCompression == BI_BITFIELDS) offset += kBitfieldMasksBytes;
  return dib + offset;
}

int FillDIBColorTable(uint8_t* dib, const CPalette* palette, int paletteIndices) {
  if (!dib) return 0;
  const CPalette& source = palette ? *palette : CPalette::Default();
  const BITMAPINFOHEADER* header = DibHeader(dib);
  constexpr int kMaskCount = 3;
  int n = DIBNumColors(dib);
  if ((n == kMaskCount && header->biCompression == BI_BITFIELDS) || n <= 0) return 1;
  n = std::min(n, kDibMaxColors);
  uint8_t* table = ColorTable(dib);
  if (paletteIndices == 1) {
    // Indices take 2 bytes each, so 256 of them fill 512 bytes; FindDIBBits still counts 4 bytes
    // per colour and the rows stay put.
    for (int i = 0; i < n; ++i) {
      uint16_t index = static_cast<uint16_t>(i);
      std::memcpy(table + i * sizeof index, &index, sizeof index);
    }
    return 1;
  }
  std::vector<PALETTEENTRY> entries(n);
  unsigned count = source.GetPaletteEntries(0, static_cast<unsigned>(n), entries.data());
  // Only the entries the palette delivered are written; the rest of the table keeps its old
  // contents.
  for (unsigned i = 0; i < count; ++i) {
    RGBQUAD quad{entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
    std::memcpy(table + i * sizeof quad, &quad, sizeof quad);
  }
  return 1;
}
