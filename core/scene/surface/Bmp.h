#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/drawing/Gdi.h"

class CArchive;
class RgbSurface;

// The header that opens a bitmap file. Files and picture records store it
// field by field in 14 bytes; in memory its fields keep their alignment.
struct BITMAPFILEHEADER {
  uint16_t bfType;
  uint32_t bfSize;
  uint16_t bfReserved1;
  uint16_t bfReserved2;
  uint32_t bfOffBits;
};

// "BM", the type word of a bitmap file.
inline constexpr uint16_t kBitmapFileType = 0x4D42;
inline constexpr uint32_t kBitmapFileHeaderSize = 14;
// The two headers without a colour table: where the pixels of our pictures start.
inline constexpr uint32_t kBitmapHeadersSize = kBitmapFileHeaderSize + sizeof(BITMAPINFOHEADER);

// The picture that travels with a model: material samples, texture images,
// thumbnails and icons. A device-independent bitmap in memory, rows
// bottom-up: 24-bit pixels blue, green, red, or after To32Bit red, green,
// blue, alpha as OpenGL takes them.
class CBMP {
 public:
  static constexpr uint16_t kBitCount24 = 24;
  static constexpr uint16_t kBitCount32 = 32;
  // Opening and closing byte of a picture record.
  static constexpr uint8_t kRecordTag = 4;

  CBMP() = default;
  // Duplicates the headers and the pixels that are present.
  CBMP(const CBMP& other);
  // A 24-bit w x h picture of the source scaled to fit, its aspect kept,
  // centred on black; an empty picture for a size below 1.
  CBMP(const CBMP& source, int w, int h);
  // A 24-bit w x h picture from rows of red, green, blue pixels, bottom row
  // first, each row as long as the picture's stride; an empty picture for a
  // size below 1.
  CBMP(int w, int h, const uint8_t* rgbRows);
  CBMP(CBMP&& other) noexcept = default;
  CBMP& operator=(const CBMP& other);
  CBMP& operator=(CBMP&& other) noexcept = default;
  virtual ~CBMP() = default;

  // Drops both headers and the pixels.
  void Free();
  // Headers and pixels are all there.
  bool HasPixels() const { return m_pFileHeader && m_pInfoHeader && !m_pBits.empty(); }
  int GetBitCount() const { return m_pInfoHeader ? m_pInfoHeader->biBitCount : 0; }

  // Makes a 24-bit w x h picture whose pixels are left as they come; a
  // 24-bit picture of that size already there is kept with its pixels.
  // 0 for sizes below 1 or too large, the picture unchanged.
  int Create(int w, int h);

  // Reads a .bmp or .jpg file, chosen by the extension without regard to
  // case. 1 on success; 0 when the file cannot be opened, and 0 with the
  // pixels cleared to black when it cannot be read.
  int Read(const std::string& path);
  // A 24-bit uncompressed bottom-up bitmap file whose pixels follow the
  // headers; anything else gives 0 and leaves the picture as it was.
  int ReadBmp(std::FILE* file);
  // A JPEG file (colour or grey) read through the JPEG picture class; 0 and
  // the picture unchanged when it cannot be decoded.
  int ReadJpeg(std::FILE* file);

  // Turns a 24-bit picture into 32-bit RGBA for OpenGL, pure black becoming
  // transparent, and stores the red, green and blue averages (0 to 1) when
  // given. 1 when converted; on a 32-bit picture 1 without averages and 0
  // after reporting them; 0 when there is nothing to convert.
  int To32Bit(float* averages);
  // Passes the colour bytes through trunc(255 (i / 255)^e), e = power when
  // direct is non-zero, else 1 / power. Nothing for a power below 0.001.
  void Gamma(double power, int direct);
  // Scales the picture into a black 24-bit w x h canvas, keeping its aspect
  // and centring it (nearest pixel). 0 for the current size, sizes below 1
  // or a picture without pixels.
  int ScaleFit(int w, int h);
  // Replaces the picture by a 24-bit w x h copy of itself scaled to fit; 0
  // for a size below 1 or a picture without pixels.
  int Resize(int w, int h);
  // Keeps the largest centred part whose width / height is `aspect`, by
  // whole pixels (24-bit pictures).
  void CropToAspect(double aspect);
  // Makes a 24-bit picture fit for a texture: cropped to a whole ratio of
  // its sides, then scaled to a power of two along the longer one.
  void FitTexture();
  // Every pixel becomes the mean of the pixels of the (2 radius + 1) square
  // around it that lie in the picture (24-bit pictures).
  void Blur(int radius);
  // Puts the picture unscaled in the middle of a larger black canvas of the
  // same bit count. 0 unless the canvas is at least as large both ways and
  // larger one way.
  int Enlarge(int w, int h);
  // Draws 1:1 into the area; a larger picture is centred and cut, a smaller
  // one sits at the area's corner. The rows drawn, 0 without pixels.
  int Draw(RgbSurface* dc, int x, int y, int w, int h) const;

  // Reads the thumbnail that a part file holds after its version record.
  // 1 when it has one; 0, the picture as it was, when the file cannot be
  // opened, holds none or is damaged.
  int ReadThumbnail(const std::string& path);
  // Writes a JPEG file (extension "jpg") or a BMP file ("bmp"), in any case;
  // the file is replaced only once it is written whole. 0 for any other
  // extension, a picture without headers or pixels, or a failed write.
  int SaveFile(const std::string& path) const;

  // The picture record: tag, end offset (patched after the pixels), both
  // headers, the pixels and the tag. The archive must sit on a seekable file.
  static CArchive& Write(CArchive& ar, const CBMP& picture);
  // Reads a picture record into `picture`, or skips it when that is null.
  // A damaged record throws the archive's exception and leaves the picture
  // as it was.
  static CArchive& Read(CArchive& ar, CBMP* picture);

  int m_width = 0;
  int m_height = 0;
  int m_stride = 0;  // bytes per row
  std::unique_ptr<BITMAPFILEHEADER> m_pFileHeader;
  std::unique_ptr<BITMAPINFOHEADER> m_pInfoHeader;
  std::vector<uint8_t> m_pBits;  // m_stride x m_height bytes, bottom row first
};

// Stores one 32-bit integer; the archive writers of this library use it.
void WriteInt(CArchive& ar, int32_t value);
