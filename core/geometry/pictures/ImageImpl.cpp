/*
 * Stores a picture in a bitmap block and gives access to it by pixel, by palette and by drawing
 * onto a surface. CreatePicture sets up the block and the cached row pointer and row length, on
 * which the pixel methods then rely. Pixels of up to 8 bits are handled as indices, while those of
 * 24 bits and more are handled as blue, green, red bytes. Attaching a palette switches the picture
 * to indexed colour and rewrites the block's colour table, so it has to follow creation, which
 * drops the earlier palette. Transparent stretching changes the stored pixels for a while and then
 * restores them.
 */
#include "core/geometry/pictures/ImageImpl.h"

#include <algorithm>
#include <vector>

#include "core/geometry/pictures/ImagePalette.h"
#include "platform/drawing/RgbSurface.h"
#include "platform/ui/MessageBox.h"

namespace {

constexpr int kBitsPerByte = 8;
constexpr int kMaxIndexedBits = 8;
constexpr int kMinRgbBits = 24;
constexpr int kRgbBytes = 3;
constexpr uint8_t kFullIntensity = 255;
constexpr char kPaletteExistsText[] = "CImageImpl::imagePalette already exists!";

}  // namespace

// The test of bits makes each coordinate count as outside after a failed creation, when width and
// height are already set.
int CImageImpl::IsInside(int x, int y) const { return bits && x >= 0 && y >= 0 && x < width && y < height; }

int CImageImpl::Create(int newWidth, int newHeight, int newBitsPerPixel, int newColorType) {
  return CreatePicture(newWidth, newHeight, newBitsPerPixel, newColorType, DibPixels::kZeroed);
}

int CImageImpl::CreatePicture(int newWidth, int newHeight, int newBitsPerPixel, int newColorType, DibPixels pixels) {
  width = newWidth;
  height = newHeight;
  bitsPerPixel = newBitsPerPixel;
  if (newColorType >= 0)
    colorType = newColorType;
  else
    colorType = newBitsPerPixel <= kMaxIndexedBits ? kColorGrey : kColorRgb;
  // The old block is freed before the new one is allocated, so the two never take up memory
  // together, but a failure leaves no picture at all.
  dib.reset();
  imagePalette.reset();
  bits = nullptr;
  lineBytes = 0;
  dib = CreateDIB(bitsPerPixel, width, height, pixels);
  if (!dib) return 0;
  bits = FindDIBBits(dib.get());
  // The cast fits, since CreateDIB refuses rows longer than kMaxDibImageBytes, which is 2 to the
  // 30.
  lineBytes = static_cast<int>(DibLineBytes(bitsPerPixel, width));
  return 1;
}

void CImageImpl::Release() {
  dib.reset();
  imagePalette.reset();
  bits = nullptr;
  // The colour type, transparent index and stream keep their values.
  width = height = bitsPerPixel = lineBytes = 0;
}

// Pictures of 1 and 4 bits per pixel pack several pixels into a byte, the
// leftmost pixel in the highest bits.
namespace {

struct PixelBits {
  size_t byte;
  int shift;
  uint8_t mask;
};

PixelBits LocatePixel(int x, int y, int bitsPerPixel, int lineBytes) {
  const size_t bit = static_cast<size_t>(x) * static_cast<size_t>(bitsPerPixel);
  // For 4 bits and x = 3 the bit offset is 12, so the pixel is in byte 1 of its row with shift 8 -
  // 4 - 4 = 0; for x = 2 the shift is 4. At 8 bits the shift is 0 and the mask 255.
  const int shift = kBitsPerByte - bitsPerPixel - static_cast<int>(bit % kBitsPerByte);
  const uint8_t mask = static_cast<uint8_t>((1u << bitsPerPixel) - 1u);
  return {static_cast<size_t>(y) * static_cast<size_t>(lineBytes) + bit / kBitsPerByte, shift, mask};
}

}  // namespace

int CImageImpl::GetPixelIndex(int x, int y) const {
  if (!IsInside(x, y) || bitsPerPixel > kMaxIndexedBits) return -1;
  const PixelBits at = LocatePixel(x, y, bitsPerPixel, lineBytes);
  return (bits[at.byte] >> at.shift) & at.mask;
}

int CImageImpl::SetPixelIndex(int x, int y, uint8_t index) {
  if (!IsInside(x, y) || bitsPerPixel > kMaxIndexedBits) return 0;
  const PixelBits at = LocatePixel(x, y, bitsPerPixel, lineBytes);
  // Clears just this pixel so that its neighbours in the byte survive: at 4 bits, setting x = 0 to
  // 5 in a byte 0xAB gives 0x0B and then 0x5B.
  const uint8_t cleared = static_cast<uint8_t>(bits[at.byte] & ~(at.mask << at.shift));
  bits[at.byte] = static_cast<uint8_t>(cleared | ((index & at.mask) << at.shift));
  return 1;
}

// Direct colours need three bytes per pixel; narrower pictures without a
// palette have none to give.
int CImageImpl::GetPixelRGB(int x, int y, uint8_t* red, uint8_t* green, uint8_t* blue) const {
  if (!IsInside(x, y)) return 0;
  // Above 8 bits GetPixelIndex gives -1, which GetPaletteRGB refuses, so the outputs stay
  // untouched.
  if (imagePalette) return GetPaletteRGB(imagePalette.get(), GetPixelIndex(x, y), red, green, blue);
  if (bitsPerPixel < kMinRgbBits) return 0;
  const uint8_t* p = bits + static_cast<size_t>(y) * lineBytes + static_cast<size_t>(x) * bitsPerPixel / kBitsPerByte;
  *blue = p[0];
  *green = p[1];
  *red = p[2];
  return 1;
}

int CImageImpl::SetPixelRGB(int x, int y, uint8_t red, uint8_t green, uint8_t blue) {
  if (!IsInside(x, y)) return 0;
  // Only kColorIndexed (3) has this bit; a grey picture (0) goes on to the depth test and fails
  // there at 8 bits or fewer.
  if (colorType & 1) {
    unsigned index = imagePalette ? GetNearestIndex(imagePalette.get(), red, green, blue) : 0;
    return SetPixelIndex(x, y, static_cast<uint8_t>(index));
  }
  if (bitsPerPixel < kMinRgbBits) return 0;
  // At 32 bits pixels are 4 bytes apart and the fourth byte keeps its value.
  uint8_t* p = bits + static_cast<size_t>(y) * lineBytes + static_cast<size_t>(x) * bitsPerPixel / kBitsPerByte;
  p[0] = blue;
  p[1] = green;
  p[2] = red;
  return 1;
}

int CImageImpl::Read(const std::string&) { return 0; }

int CImageImpl::Write(const std::string&) { return 0; }

int CImageImpl::Draw(RgbSurface* dc, int xDest, int yDest, int w, int h, int xSrc, int ySrc) {
  if (!dib) return 0;
  if (!dc) return 1;
  // DIB_PAL_COLORS has the colour table read as indices into the surface's palette, so that
  // palette is realized before drawing.
  dc->RealizePalette();
  if (w == -1) w = width;
  if (h == -1) h = height;
  dc->SetDIBitsToDevice(xDest, yDest, w, h, xSrc, ySrc, 0, static_cast<unsigned>(height), bits,
                        reinterpret_cast<const BITMAPINFO*>(dib.get()), DIB_PAL_COLORS);
  return 1;
}

int CImageImpl::Stretch(RgbSurface* dc, int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc, int wSrc,
                        int hSrc) {
  if (!dib) return 0;
  if (!dc) return 1;
  if (wDest == -1) wDest = width;
  if (hDest == -1) hDest = height;
  // The source defaults to what remains beyond its offset: width 100 with xSrc 30 gives 70. The
  // destination defaults to the full size.
  if (wSrc == -1) wSrc = width - xSrc;
  if (hSrc == -1) hSrc = height - ySrc;
  dc->RealizePalette();
  dc->SetStretchBltMode(COLORONCOLOR);
  if (transparentIndex == -1)
    StretchBits(dc, xDest, yDest, wDest, hDest, xSrc, ySrc, wSrc, hSrc, SRCCOPY);
  else
    StretchTransparent(dc, xDest, yDest, wDest, hDest, xSrc, ySrc, wSrc, hSrc);
  return 1;
}

int CImageImpl::StretchBits(RgbSurface* dc, int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc, int wSrc,
                            int hSrc, uint32_t rop) {
  return dc->StretchDIBits(xDest, yDest, wDest, hDest, xSrc, ySrc, wSrc, hSrc, bits,
                           reinterpret_cast<const BITMAPINFO*>(dib.get()), DIB_PAL_COLORS, rop);
}

// Two passes: a mask (white where transparent, black elsewhere) ANDed onto the
// surface clears the opaque area, then the picture with its transparent pixels
// black is ORed into it. The pixel indices are put back afterwards.
void CImageImpl::StretchTransparent(RgbSurface* dc, int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc,
                                    int wSrc, int hSrc) {
  const size_t pixelBytes = static_cast<size_t>(lineBytes) * height;
  // The copy covers whole rows with padding. Until the last restore the picture holds altered
  // indices, so nothing else may read it meanwhile.
  const std::vector<uint8_t> saved(bits, bits + pixelBytes);
  const auto black = static_cast<uint8_t>(GetNearestIndex(imagePalette.get(), 0, 0, 0));
  const auto white =
      static_cast<uint8_t>(GetNearestIndex(imagePalette.get(), kFullIntensity, kFullIntensity, kFullIntensity));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) SetPixelIndex(x, y, GetPixelIndex(x, y) == transparentIndex ? white : black);
  // Per surface byte, 0x40 AND 0xFF stays 0x40 under a transparent pixel, while AND 0 clears it
  // under an opaque one.
  StretchBits(dc, xDest, yDest, wDest, hDest, xSrc, ySrc, wSrc, hSrc, SRCAND);
  // The mask has overwritten the indices, and the second pass needs the originals to find the
  // transparent pixels again.
  std::copy(saved.begin(), saved.end(), bits);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (GetPixelIndex(x, y) == transparentIndex) SetPixelIndex(x, y, black);
  StretchBits(dc, xDest, yDest, wDest, hDest, xSrc, ySrc, wSrc, hSrc, SRCPAINT);
  std::copy(saved.begin(), saved.end(), bits);
}

int CImageImpl::UsePalette(std::unique_ptr<CPalette> palette) {
  if (!palette) return 0;
  imagePalette = std::move(palette);
  colorType |= kColorIndexed;
  // Without a block this does nothing and its result is ignored, so the palette is still kept.
  FillDIBColorTable(dib.get(), imagePalette.get(), 1);
  return 1;
}

int CImageImpl::SetPalette(std::unique_ptr<CPalette> palette) { return UsePalette(std::move(palette)); }

int CImageImpl::SetPalette(int n, const uint8_t* red, const uint8_t* green, const uint8_t* blue) {
  if (!green) green = red;
  // Comes after the green default, so a lone red array serves all three and gives greys.
  if (!blue) blue = green;
  auto palette = std::make_unique<CPalette>();
  if (!CreatePaletteRGB(palette.get(), n, red, green, blue)) return 0;
  return UsePalette(std::move(palette));
}

int CImageImpl::SetPalette(int n, const uint8_t* rgb) {
  // This only informs; the call goes on and replaces the palette.
  if (imagePalette) orv::MessageBox(kPaletteExistsText, {}, orv::MB_OK);
  if (n <= 0 || !rgb) return 0;
  std::vector<uint8_t> red(n), green(n), blue(n);
  for (int i = 0; i < n; ++i) {
    red[i] = rgb[kRgbBytes * i];
    green[i] = rgb[kRgbBytes * i + 1];
    blue[i] = rgb[kRgbBytes * i + 2];
  }
  return SetPalette(n, red.data(), green.data(), blue.data());
}
