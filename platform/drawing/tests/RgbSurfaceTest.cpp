/*
 * Checks the surface and the palette against small bitmaps built in memory. TestDib lays out the
 * header, colour table and padded rows by hand, the tests draw from it through the two public
 * drawing calls, and GetPixel reads the outcome back. Expected colours follow from two rules:
 * bitmap rows count from the bottom while surface rows count from the top, and scaling samples the
 * source at the centre of each destination pixel.
 */
#include "platform/drawing/RgbSurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// A bottom-up bitmap made by hand: header, colour table, rows padded to 4 bytes.
struct TestDib {
  // Header and colour table share one block, because the reader looks for the table directly
  // behind the header.
  std::vector<uint8_t> info;
  std::vector<uint8_t> bits;
  int lineBytes = 0;

  TestDib(int width, int height, int bitCount, const std::vector<uint8_t>& table = {}) {
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<uint16_t>(bitCount);
    header.biCompression = BI_RGB;
    info.resize(sizeof header + table.size());
    std::memcpy(info.data(), &header, sizeof header);
    std::copy(table.begin(), table.end(), info.begin() + sizeof header);
    // The same padding rule as in the reader: a 24-bit row of width 2 takes 8 bytes, 6 of pixels
    // and 2 of padding.
    lineBytes = (bitCount * width + 31) / 32 * 4;
    bits.assign(static_cast<size_t>(lineBytes) * height, 0);
  }
  const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(info.data()); }
  // Lets a test alter the header after construction; the buffers keep the sizes computed from the
  // constructor's arguments.
  BITMAPINFOHEADER& Header() { return *reinterpret_cast<BITMAPINFOHEADER*>(info.data()); }
  // Row y counts from the bottom; 24-bit pixels are stored blue, green, red.
  void Set24(int x, int y, COLORREF c) {
    uint8_t* p = bits.data() + y * lineBytes + x * 3;
    p[0] = GetBValue(c);
    p[1] = GetGValue(c);
    p[2] = GetRValue(c);
  }
  void Set8(int x, int y, uint8_t index) { bits[y * lineBytes + x] = index; }
};

// 2 x 2: bottom row red, green; top row blue, white.
TestDib FourColours() {
  TestDib dib(2, 2, 24);
  dib.Set24(0, 0, kRed);
  dib.Set24(1, 0, kGreen);
  dib.Set24(0, 1, kBlue);
  dib.Set24(1, 1, kWhite);
  return dib;
}

TEST(RgbSurfaceTest, PixelsInsideAndOutside) {
  RgbSurface surface(3, 2);
  EXPECT_EQ(surface.GetPixel(2, 1), kBlack);
  EXPECT_TRUE(surface.SetPixel(2, 1, RGB(1, 2, 3)));
  EXPECT_EQ(surface.GetPixel(2, 1), RGB(1, 2, 3));
  // Pixel (2, 1) of a surface 3 wide starts at byte (3 + 2) * 3 = 15.
  EXPECT_EQ(surface.GetPixels()[(1 * 3 + 2) * 3], 1);  // rows top-down, red first
  EXPECT_FALSE(surface.SetPixel(3, 0, kRed));
  EXPECT_FALSE(surface.SetPixel(0, -1, kRed));
  EXPECT_EQ(surface.GetPixel(-1, 0), CLR_INVALID);
}

TEST(RgbSurfaceTest, BitmapTopRowLandsOnTop) {
  TestDib dib = FourColours();
  RgbSurface surface(2, 2);
  EXPECT_EQ(surface.SetDIBitsToDevice(0, 0, 2, 2, 0, 0, 0, 2, dib.bits.data(), dib.Info(), DIB_RGB_COLORS), 2);
  EXPECT_EQ(surface.GetPixel(0, 0), kBlue);
  EXPECT_EQ(surface.GetPixel(1, 0), kWhite);
  EXPECT_EQ(surface.GetPixel(0, 1), kRed);
  EXPECT_EQ(surface.GetPixel(1, 1), kGreen);
}

// The source rectangle's origin is its lower-left corner in the bitmap.
TEST(RgbSurfaceTest, SourceOffsetCountsFromTheBottomLeft) {
  TestDib dib = FourColours();
  RgbSurface surface(2, 2);
  // The source is the single pixel in column 1 of row 0, the bottom row, which is green. It lands
  // on (1, 1) and leaves the rest of the surface black.
  surface.SetDIBitsToDevice(1, 1, 1, 1, 1, 0, 0, 2, dib.bits.data(), dib.Info(), DIB_RGB_COLORS);
  EXPECT_EQ(surface.GetPixel(1, 1), kGreen);
  EXPECT_EQ(surface.GetPixel(0, 0), kBlack);
}

TEST(RgbSurfaceTest, StretchRepeatsEachPixel) {
  TestDib dib = FourColours();
  RgbSurface surface(4, 4);
  EXPECT_EQ(surface.StretchDIBits(0, 0, 4, 4, 0, 0, 2, 2, dib.bits.data(), dib.Info(), DIB_RGB_COLORS, SRCCOPY), 2);
  // Destination offsets 0 to 3 sample source offsets 0, 0, 1, 1 in both directions, so each source
  // pixel fills a 2 x 2 block, with the bitmap's top row first.
  const COLORREF expected[4][4] = {{kBlue, kBlue, kWhite, kWhite},
                                   {kBlue, kBlue, kWhite, kWhite},
                                   {kRed, kRed, kGreen, kGreen},
                                   {kRed, kRed, kGreen, kGreen}};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(surface.GetPixel(x, y), expected[y][x]) << x << "," << y;
}

TEST(RgbSurfaceTest, ShrinkKeepsNearestPixels) {
  TestDib dib(4, 1, 24);
  const COLORREF row[4] = {kRed, kGreen, kBlue, kWhite};
  for (int x = 0; x < 4; ++x) dib.Set24(x, 0, row[x]);
  RgbSurface surface(2, 1);
  surface.StretchDIBits(0, 0, 2, 1, 0, 0, 4, 1, dib.bits.data(), dib.Info(), DIB_RGB_COLORS, SRCCOPY);
  // The centres of the two destination pixels fall on source columns 1 and 3, so red and blue are
  // dropped rather than blended.
  EXPECT_EQ(surface.GetPixel(0, 0), kGreen);
  EXPECT_EQ(surface.GetPixel(1, 0), kWhite);
}

TEST(RgbSurfaceTest, RasterOperationsCombineWithTheSurface) {
  TestDib dib(1, 1, 24);
  dib.Set24(0, 0, RGB(0xF0, 0x0F, 0x33));
  struct Case {
    uint32_t rop;
    COLORREF expected;
  };
  // The surface starts at 0x55 in each channel. For red, 0xF0 & 0x55 is 0x50 and 0xF0 | 0x55 is
  // 0xF5; for blue, 0x33 gives 0x11 and 0x77.
  for (Case c : {Case{SRCCOPY, RGB(0xF0, 0x0F, 0x33)}, Case{SRCAND, RGB(0x50, 0x05, 0x11)},
                 Case{SRCPAINT, RGB(0xF5, 0x5F, 0x77)}}) {
    RgbSurface surface(1, 1);
    surface.Fill(RGB(0x55, 0x55, 0x55));
    surface.StretchDIBits(0, 0, 1, 1, 0, 0, 1, 1, dib.bits.data(), dib.Info(), DIB_RGB_COLORS, c.rop);
    EXPECT_EQ(surface.GetPixel(0, 0), c.expected) << std::hex << c.rop;
  }
}

TEST(RgbSurfaceTest, ColourTableOrPaletteIndices) {
  // Entry 0: RGBQUAD red; as 16-bit indices the table reads 0x0000, 0x00FF.
  TestDib dib(2, 1, 8, {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0x00});
  // The table holds just two entries. Left at 0, the count would mean 256 for an 8-bit bitmap and
  // the reader would run past the end of info.
  dib.Header().biClrUsed = 2;
  dib.Set8(0, 0, 0);
  dib.Set8(1, 0, 1);

  RgbSurface surface(2, 1);
  surface.SetDIBitsToDevice(0, 0, 2, 1, 0, 0, 0, 1, dib.bits.data(), dib.Info(), DIB_RGB_COLORS);
  EXPECT_EQ(surface.GetPixel(0, 0), kRed);
  // Entry 1 is the bytes FF 00 00 00, and the first byte of an RGBQUAD is blue.
  EXPECT_EQ(surface.GetPixel(1, 0), kBlue);

  // Without a selected palette the stock one serves: entry 0 is black; index
  // 0xFF is beyond its 20 entries and draws black too.
  surface.Fill(kWhite);
  // The white fill before this call shows that black is really drawn, not left over.
  surface.SetDIBitsToDevice(0, 0, 2, 1, 0, 0, 0, 1, dib.bits.data(), dib.Info(), DIB_PAL_COLORS);
  EXPECT_EQ(surface.GetPixel(0, 0), kBlack);
  EXPECT_EQ(surface.GetPixel(1, 0), kBlack);

  CPalette palette;
  LOGPALETTE logPalette;
  // A full 256 entries make index 0xFF valid, so both pixels now resolve to colours set below.
  logPalette.palPalEntry.assign(256, PALETTEENTRY{0, 0, 0, 0});
  logPalette.palPalEntry[0] = {0x12, 0x34, 0x56, 0};
  logPalette.palPalEntry[0xFF] = {0xAB, 0xCD, 0xEF, 0};
  ASSERT_TRUE(palette.CreatePalette(logPalette));
  // Null comes back because no palette had been selected; the stock one is a fallback and is not
  // reported as the previous selection.
  EXPECT_EQ(surface.SelectPalette(&palette), nullptr);
  EXPECT_EQ(surface.RealizePalette(), 256u);
  surface.SetDIBitsToDevice(0, 0, 2, 1, 0, 0, 0, 1, dib.bits.data(), dib.Info(), DIB_PAL_COLORS);
  EXPECT_EQ(surface.GetPixel(0, 0), RGB(0x12, 0x34, 0x56));
  EXPECT_EQ(surface.GetPixel(1, 0), RGB(0xAB, 0xCD, 0xEF));
}

TEST(RgbSurfaceTest, FourBitPixelsUseTheirNibble) {
  // Entry 0 is red and entry 1 is green, each stored blue, green, red, 0.
  TestDib dib(2, 1, 4, {0x00, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0x00, 0x00});
  dib.Header().biClrUsed = 2;
  dib.bits[0] = 0x10;  // left pixel index 1, right pixel index 0
  RgbSurface surface(2, 1);
  surface.SetDIBitsToDevice(0, 0, 2, 1, 0, 0, 0, 1, dib.bits.data(), dib.Info(), DIB_RGB_COLORS);
  EXPECT_EQ(surface.GetPixel(0, 0), kGreen);
  EXPECT_EQ(surface.GetPixel(1, 0), kRed);
}

TEST(RgbSurfaceTest, DrawingPastTheEdgesIsClipped) {
  TestDib dib = FourColours();
  RgbSurface surface(3, 3);
  // The destination covers x from -2 to 3 and y from 1 to 6, three pixels for each source pixel.
  // Surface x = 0 is destination offset 2, still in the left source column, while x = 2 is offset
  // 4, in the right one. Clipping must not shift this mapping.
  surface.StretchDIBits(-2, 1, 6, 6, 0, 0, 2, 2, dib.bits.data(), dib.Info(), DIB_RGB_COLORS, SRCCOPY);
  EXPECT_EQ(surface.GetPixel(0, 0), kBlack);
  EXPECT_EQ(surface.GetPixel(0, 1), kBlue);
  EXPECT_EQ(surface.GetPixel(2, 1), kWhite);
  EXPECT_EQ(surface.GetPixel(0, 2), kBlue);
  // A source rectangle beyond the bitmap draws nothing there.
  RgbSurface other(2, 2);
  // The rectangle covers columns 1 and 2 of rows 1 and 2, of which only column 1 of row 1 exists.
  // That white pixel belongs to the rectangle's lower row, so it lands at (0, 1).
  other.SetDIBitsToDevice(0, 0, 2, 2, 1, 1, 0, 2, dib.bits.data(), dib.Info(), DIB_RGB_COLORS);
  EXPECT_EQ(other.GetPixel(0, 1), kWhite);
  EXPECT_EQ(other.GetPixel(1, 1), kBlack);
  EXPECT_EQ(other.GetPixel(0, 0), kBlack);
}

TEST(RgbSurfaceTest, RefusesWhatItCannotDraw) {
  TestDib dib = FourColours();
  RgbSurface surface(2, 2);
  // White differs from the colours at risk of being drawn at (0, 0), so the last check shows that
  // the refused calls left the surface alone.
  surface.Fill(kWhite);
  // The operation code is none of the three that StretchDIBits accepts.
  EXPECT_EQ(surface.StretchDIBits(0, 0, 2, 2, 0, 0, 2, 2, dib.bits.data(), dib.Info(), DIB_RGB_COLORS, 0x00330008), 0);
  EXPECT_EQ(surface.StretchDIBits(0, 0, 0, 2, 0, 0, 2, 2, dib.bits.data(), dib.Info(), DIB_RGB_COLORS, SRCCOPY), 0);
  EXPECT_EQ(surface.StretchDIBits(0, 0, 2, 2, 0, 0, 2, 2, nullptr, dib.Info(), DIB_RGB_COLORS, SRCCOPY), 0);
  TestDib topDown = FourColours();
  // A negative height marks a top-down bitmap, which the reader refuses.
  topDown.Header().biHeight = -2;
  EXPECT_EQ(surface.StretchDIBits(0, 0, 2, 2, 0, 0, 2, 2, topDown.bits.data(), topDown.Info(), DIB_RGB_COLORS, SRCCOPY),
            0);
  TestDib odd(2, 2, 24);
  odd.Header().biBitCount = 7;
  EXPECT_EQ(surface.SetDIBitsToDevice(0, 0, 2, 2, 0, 0, 0, 2, odd.bits.data(), odd.Info(), DIB_RGB_COLORS), 0);
  EXPECT_EQ(surface.GetPixel(0, 0), kWhite);
}

// Rows given from far up the bitmap: the end of their range lies beyond the
// largest int, and none of them is a row of this bitmap.
TEST(RgbSurfaceTest, RowsGivenFarAboveTheBitmapDrawNothing) {
  // Adding even the smallest count, 2, gives one more than the largest int, so the range check
  // needs its 64-bit sum.
  constexpr int kFar = std::numeric_limits<int>::max() - 1;
  TestDib dib(1, 1, 24);
  dib.Set24(0, 0, kWhite);
  const unsigned scanLines[] = {2, 5, 1000};
  for (unsigned lines : scanLines) {
    RgbSurface surface(2, 2);
    // The source row asked for is kFar itself, which is inside the supplied range. Only the
    // comparison with the bitmap's height of 1 rejects it; without that, the white pixel would be
    // drawn.
    EXPECT_EQ(surface.SetDIBitsToDevice(0, 0, 1, 1, 0, kFar, static_cast<unsigned>(kFar), lines, dib.bits.data(),
                                        dib.Info(), DIB_RGB_COLORS),
              static_cast<int>(lines));
    EXPECT_EQ(surface.GetPixel(0, 0), kBlack) << lines;
  }
}

TEST(RgbSurfaceTest, StretchModeIsKept) {
  RgbSurface surface(1, 1);
  EXPECT_EQ(surface.SetStretchBltMode(COLORONCOLOR), COLORONCOLOR);
  // The setter hands back the mode it replaces, so the new value shows up only in the getter
  // below.
  EXPECT_EQ(surface.SetStretchBltMode(4), COLORONCOLOR);
  EXPECT_EQ(surface.GetStretchBltMode(), 4);
}

TEST(PaletteTest, NearestEntryAndEntries) {
  CPalette palette;
  EXPECT_EQ(palette.GetNearestPaletteIndex(kRed), CLR_INVALID);
  LOGPALETTE logPalette;
  logPalette.palPalEntry = {{0, 0, 0, 0}, {255, 255, 255, 0}, {200, 0, 0, 0}};
  ASSERT_TRUE(palette.CreatePalette(logPalette));
  EXPECT_FALSE(palette.CreatePalette(logPalette));
  // Squared distances are 2700 to entry 2, 62700 to black and 120075 to white.
  EXPECT_EQ(palette.GetNearestPaletteIndex(RGB(250, 10, 10)), 2u);
  // White is nearest at 3 * 75 * 75 = 16875, against 65200 for entry 2 and 97200 for black.
  EXPECT_EQ(palette.GetNearestPaletteIndex(RGB(180, 180, 180)), 1u);
  PALETTEENTRY entries[3] = {};
  // Five are requested but only entries 1 and 2 remain, so entries[1] receives palette entry 2,
  // whose red is 200.
  EXPECT_EQ(palette.GetPaletteEntries(1, 5, entries), 2u);
  EXPECT_EQ(entries[1].peRed, 200);
  // Start 3 is one past the last index, so nothing is copied.
  EXPECT_EQ(palette.GetPaletteEntries(3, 1, entries), 0u);
  EXPECT_EQ(CPalette::Default().GetEntryCount(), 20u);
}

}  // namespace
