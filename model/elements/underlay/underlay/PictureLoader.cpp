#include "model/elements/underlay/underlay/PictureLoader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "core/geometry/pictures/Image.h"
#include "core/scene/surface/Bmp.h"
#include "model/elements/underlay/underlay/ImageView.h"
#include "platform/ui/MessageBox.h"

namespace {

constexpr char kJpegRefused[] = "このJPEGﾌｧｲﾙはﾌﾟﾛｸﾞﾚｯｼﾌﾞ形式\nなので利用できません。\n";
constexpr char kBmpRefused[] = "このBMPﾌｧｲﾙはWindows形式の非圧縮\n24ﾋﾞｯﾄﾌﾙｶﾗｰではないため利用できません。\n";

// A size whose base-2 logarithm has a fractional part above this is not a
// power of two.
constexpr double kPowerTolerance = 0.001;

int PowerOfTwo(int n) { return 1 << n; }

// The size itself when it is a power of two, else the next one.
int TextureSide(int size) {
  const double log = std::log2(static_cast<double>(size));
  if (log - std::trunc(log) <= kPowerTolerance) return size;
  return PowerOfTwo(static_cast<int>(std::trunc(log + 1.0)));
}

struct Fitted {
  int longSide;
  int shortSide;
  int textureLong;
};

// The long side brought to a power of two of at most 1024 (rounded to the
// nearer power, shrinking only), the short side following the aspect.
Fitted FitLongSide(int longSide, int shortSide) {
  const int n =
      std::min(static_cast<int>(std::trunc(std::log2(static_cast<double>(longSide)) + 0.5)), UnderlaySize::kMaxLog2);
  const int m = PowerOfTwo(n);
  if (m >= longSide) return {longSide, shortSide, m};
  // The short side is m times short/long, whole where that is whole: m
  // divided by the aspect long/short rounds below such a side (640 x 465
  // would shrink to 512 x 371, not 372) and squeezes the plan by a row.
  const double ratio = static_cast<double>(shortSide) / longSide;
  // An extreme aspect keeps a row or column rather than none.
  return {m, std::max(1, static_cast<int>(std::trunc(m * ratio))), m};
}

// The 24-bit picture resampled to exactly width x height, nearest pixel.
// Fitting it into that size instead could leave a black, and so
// transparent, row or column where the aspect does not divide evenly.
void Resample(CBMP& picture, int width, int height) {
  if (width == picture.m_width && height == picture.m_height) return;
  CBMP scaled;
  if (!scaled.Create(width, height)) return;
  constexpr int kPixelBytes = 3;
  for (int y = 0; y < height; ++y) {
    const size_t sourceRow = static_cast<size_t>(int64_t{y} * picture.m_height / height);
    const uint8_t* source = picture.m_pBits.data() + sourceRow * static_cast<size_t>(picture.m_stride);
    uint8_t* target = scaled.m_pBits.data() + static_cast<size_t>(y) * static_cast<size_t>(scaled.m_stride);
    for (int x = 0; x < width; ++x, target += kPixelBytes) {
      const uint8_t* pixel = source + static_cast<size_t>(int64_t{x} * picture.m_width / width) * kPixelBytes;
      std::copy_n(pixel, kPixelBytes, target);
    }
  }
  picture = std::move(scaled);
}

// A picture file read by one of the bitmap's readers; null when it cannot be
// opened or read.
std::unique_ptr<CBMP> ReadPictureFile(const std::string& path, int (CBMP::*reader)(std::FILE*)) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return nullptr;
  auto picture = std::make_unique<CBMP>();
  const int read = (picture.get()->*reader)(file);
  std::fclose(file);
  return read ? std::move(picture) : nullptr;
}

}  // namespace

UnderlaySize GetUnderlaySize(int width, int height) {
  UnderlaySize size;
  if (width >= height) {
    const Fitted fitted = FitLongSide(width, height);
    size.width = fitted.longSide;
    size.height = fitted.shortSide;
    size.textureWidth = fitted.textureLong;
    size.textureHeight = TextureSide(size.height);
  } else {
    const Fitted fitted = FitLongSide(height, width);
    size.height = fitted.longSide;
    size.width = fitted.shortSide;
    size.textureHeight = fitted.textureLong;
    size.textureWidth = TextureSide(size.width);
  }
  return size;
}

std::unique_ptr<CBMP> CImageView::ReadJpeg(const std::string& path) { return ReadPictureFile(path, &CBMP::ReadJpeg); }

int CImageView::LoadPicture(const std::string& path) {
  std::unique_ptr<CBMP> picture;
  switch (GetImageType(GetFileExt(path))) {
    case kImageFormatJpg:
      picture = ReadJpeg(path);
      if (!picture) {
        orv::MessageBox(kJpegRefused, {}, orv::MB_OK);
        return 0;
      }
      break;
    case kImageFormatBmp:
      picture = ReadPictureFile(path, &CBMP::ReadBmp);
      if (!picture) {
        orv::MessageBox(kBmpRefused, {}, orv::MB_OK);
        return 0;
      }
      break;
    default:
      // Another kind of file, or a path without an extension: refused without a word.
      return 0;
  }
  const UnderlaySize size = GetUnderlaySize(picture->m_width, picture->m_height);
  Resample(*picture, size.width, size.height);
  picture->Enlarge(size.textureWidth, size.textureHeight);
  float average[3] = {};
  picture->To32Bit(average);

  m_picture.m_pixelWidth = size.textureWidth;
  m_picture.m_pixelHeight = size.textureHeight;
  m_picture.m_color = CColor(average[0], average[1], average[2]);
  m_picture.SetPicture(std::move(picture));
  RenewTexture();

  const double halfWidth = size.width / 2.0;
  const double halfHeight = size.height / 2.0;
  m_square =
      CQuad2D({-halfWidth, -halfHeight}, {halfWidth, -halfHeight}, {halfWidth, halfHeight}, {-halfWidth, halfHeight});
  const double du = static_cast<double>(size.textureWidth - size.width) / (2.0 * size.textureWidth);
  const double dv = static_cast<double>(size.textureHeight - size.height) / (2.0 * size.textureHeight);
  m_texCoords = CQuad2D({du, dv}, {1.0 - du, dv}, {1.0 - du, 1.0 - dv}, {du, 1.0 - dv});
  m_trim = m_square;
  Reset();
  return 1;
}
