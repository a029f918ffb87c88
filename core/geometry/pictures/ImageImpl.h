#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "core/geometry/pictures/Dib.h"
#include "platform/drawing/Palette.h"

class RgbSurface;

// A picture held as a device-independent bitmap block, with an optional
// palette. Rows are bottom-up: row y (0 = bottom) starts at bits + y · lineBytes.
// The base reads and writes no file.
class CImageImpl {
 public:
  // colorType bits: a palette is in force when the bit of value 1 is set.
  static constexpr int kColorGrey = 0;
  static constexpr int kColorRgb = 2;
  static constexpr int kColorIndexed = 3;

  CImageImpl() = default;
  CImageImpl(const CImageImpl&) = delete;
  CImageImpl& operator=(const CImageImpl&) = delete;
  virtual ~CImageImpl() = default;

  virtual int IsInside(int x, int y) const;
  // A new zero-filled picture; a negative colorType means grey up to 8 bits
  // per pixel and colour above. Drops the old picture and palette. Non-zero
  // on success.
  virtual int Create(int width, int height, int bitsPerPixel, int colorType);
  // The index of a pixel of up to 8 bits; -1 otherwise or outside.
  virtual int GetPixelIndex(int x, int y) const;
  // The colour through the palette, or the pixel's blue, green, red bytes.
  virtual int GetPixelRGB(int x, int y, uint8_t* red, uint8_t* green, uint8_t* blue) const;
  virtual int SetPixelIndex(int x, int y, uint8_t index);
  // Indexed pictures take the nearest palette index (0 without a palette).
  virtual int SetPixelRGB(int x, int y, uint8_t red, uint8_t green, uint8_t blue);
  virtual int Read(const std::string& name);
  virtual int Write(const std::string& name);

  // Draws the picture 1:1; -1 sizes mean the picture's. 0 without a picture.
  int Draw(RgbSurface* dc, int xDest, int yDest, int w = -1, int h = -1, int xSrc = 0, int ySrc = 0);
  // Stretches the source rectangle onto the destination one; pixels of the
  // transparent index leave the surface as it was.
  int Stretch(RgbSurface* dc, int xDest, int yDest, int wDest = -1, int hDest = -1, int xSrc = 0, int ySrc = 0,
              int wSrc = -1, int hSrc = -1);

  // Each makes the picture indexed and fills its colour table with palette indices.
  // Takes over the palette object.
  int SetPalette(std::unique_ptr<CPalette> palette);
  // A missing green array is the red one, a missing blue array the green one.
  int SetPalette(int n, const uint8_t* red, const uint8_t* green, const uint8_t* blue);
  // From n red, green, blue triples.
  int SetPalette(int n, const uint8_t* rgb);

  uint8_t* bits = nullptr;
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
  int colorType = 0;
  int lineBytes = 0;
  DibBlock dib;
  int transparentIndex = -1;
  std::unique_ptr<CPalette> imagePalette;
  // The open file to read or write when there is no file name; not owned.
  std::FILE* stream = nullptr;

 protected:
  // Create, for a caller that may leave the pixel rows to be overwritten.
  int CreatePicture(int newWidth, int newHeight, int newBitsPerPixel, int newColorType, DibPixels pixels);
  // Drops the picture and its palette; sizes go back to 0.
  void Release();

 private:
  int UsePalette(std::unique_ptr<CPalette> palette);
  int StretchBits(RgbSurface* dc, int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc, int wSrc, int hSrc,
                  uint32_t rop);
  void StretchTransparent(RgbSurface* dc, int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc, int wSrc,
                          int hSrc);
};

// A picture kind that comes from a named file.
class CImageFileImpl : public CImageImpl {
 public:
  explicit CImageFileImpl(std::string name) : fileName(std::move(name)) {}

  std::string fileName;
};

// In-memory pictures of kinds whose files are not read or written here.
class CImageBmpImpl : public CImageFileImpl {
 public:
  using CImageFileImpl::CImageFileImpl;
};

class CImageGifImpl : public CImageFileImpl {
 public:
  using CImageFileImpl::CImageFileImpl;
};

class CImagePngImpl : public CImageFileImpl {
 public:
  using CImageFileImpl::CImageFileImpl;
};
