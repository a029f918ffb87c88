#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/geometry/pictures/ImageImpl.h"

class CPalette;
class RgbSurface;

// Picture format codes.
inline constexpr int kImageFormatNone = -1;
inline constexpr int kImageFormatBmp = 0;
inline constexpr int kImageFormatJpg = 1;
inline constexpr int kImageFormatGif = 2;
inline constexpr int kImageFormatXpm = 3;
inline constexpr int kImageFormatPng = 4;

// The text after the last "."; empty when the name has no "." or ends with one.
std::string GetFileExt(std::string_view name);
// The format code of an extension, compared without regard to case; -1 for
// an empty or unknown one.
int GetImageType(std::string_view ext);

// A picture of any format: picks its implementation by format code or file
// extension and forwards to it. Only JPEG files are actually read and written.
class CImage {
 public:
  CImage() = default;
  CImage(const CImage&) = delete;
  CImage& operator=(const CImage&) = delete;
  virtual ~CImage() = default;

  // The implementation's fields; 0 without one.
  virtual int GetLineBytes() const;
  virtual int GetWidth() const;
  virtual int GetHeight() const;
  virtual int GetBitsPerPixel() const;
  virtual int GetColorType() const;
  virtual int IsInside(int x, int y) const;
  // Makes an in-memory picture, with a BMP implementation when there is none.
  virtual int Create(int width, int height, int bitsPerPixel, int colorType);
  // Replaces the implementation with one of the format (BMP, JPEG, GIF or
  // PNG); 0 and none for any other code.
  virtual int CreateImpl(const std::string& name, int format);
  virtual int Draw(RgbSurface* dc, int xDest, int yDest, int w = -1, int h = -1, int xSrc = 0, int ySrc = 0);
  virtual int Stretch(RgbSurface* dc, int xDest, int yDest, int wDest = -1, int hDest = -1, int xSrc = 0, int ySrc = 0,
                      int wSrc = -1, int hSrc = -1);
  virtual int GetPixelIndex(int x, int y) const;
  virtual int GetPixelRGB(int x, int y, uint8_t* red, uint8_t* green, uint8_t* blue) const;
  virtual int SetPixelIndex(int x, int y, uint8_t index);
  virtual int SetPixelRGB(int x, int y, uint8_t red, uint8_t green, uint8_t blue);
  virtual int SetPalette(int n, const uint8_t* red, const uint8_t* green, const uint8_t* blue);
  virtual int SetPalette(int n, const uint8_t* rgb);
  virtual int SetPalette(std::unique_ptr<CPalette> palette);
  virtual CPalette* GetPalette() const;
  // An implementation with a bitmap block.
  virtual bool IsValid() const;
  virtual CImageImpl* GetImpl() const { return m_impl.get(); }
  virtual uint8_t* GetBits() const;

  // Reads the named file (format -1: by its extension), or with an empty name
  // the stream that the implementation was given. Returns the read's result;
  // callers check IsValid.
  int Load(const std::string& name, int format = kImageFormatNone);

  int GetFormat() const { return m_format; }
  const std::string& GetFileName() const { return m_fileName; }

 private:
  int m_format = kImageFormatNone;
  std::string m_fileName;
  std::unique_ptr<CImageImpl> m_impl;
};
