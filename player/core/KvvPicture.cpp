/*
 * Resamples bitmaps by picking single source pixels without blending, and brings a picture to
 * sides that are powers of two. MakePowerOfTwo first crops to a side ratio that is itself a power
 * of two, then has ScaledCopy write the picture at the new size and takes over that copy.
 */
#include "player/core/KvvPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/scene/surface/Bmp.h"

namespace kvv {

namespace {

constexpr double kMinRatio = 0.001;
constexpr int kMinSide = 2;
constexpr int kBitsPerByte = 8;
constexpr int kRgbBytes = 3;
constexpr int kBitCount32 = 32;

}  // namespace

void ScaledCopy(const CBMP& source, int width, int height, CBMP& copy) {
  copy.Create(width, height);
  std::fill(copy.m_pBits.begin(), copy.m_pBits.end(), uint8_t{0});
  const int w = source.m_width;
  const int h = source.m_height;
  if (w <= 0 || h <= 0) return;
  const double r = static_cast<double>(h) / w;
  int columns = width;
  int rows = height;
  int left = 0;
  int bottom = 0;
  // The whole source is fitted in and centred between zeroed bars: 200 x 100 into 100 x 100 has r
  // = 0.5, below 1, so rows = 50 and bottom = 25.
  if (r >= static_cast<double>(height) / width) {
    columns = static_cast<int>(height / r);
    left = (width - columns) / 2;
  } else {
    rows = static_cast<int>(r * width);
    bottom = (height - rows) / 2;
  }
  const int bytes = source.GetBitCount() / kBitsPerByte;
  // A 32-bit source has its first and third bytes exchanged on the way, and its fourth is dropped.
  const bool swap = source.GetBitCount() == kBitCount32;
  // The 64-bit products keep i * h and j * w from overflowing int. When rows or columns is 0 its
  // loop does not run, so neither is divided by as 0.
  for (int i = 0; i < rows; ++i) {
    const uint8_t* in = source.m_pBits.data() +
                        static_cast<size_t>(static_cast<int64_t>(i) * h / rows) * source.m_stride;
    uint8_t* out = copy.m_pBits.data() + static_cast<size_t>(bottom + i) * copy.m_stride;
    for (int j = 0; j < columns; ++j) {
      const uint8_t* p = in + static_cast<size_t>(static_cast<int64_t>(j) * w / columns) * bytes;
      uint8_t* q = out + static_cast<size_t>(left + j) * kRgbBytes;
      q[0] = swap ? p[2] : p[0];
      q[1] = p[1];
      q[2] = swap ? p[0] : p[2];
    }
  }
}

void MakePowerOfTwo(CBMP& picture) {
  if (picture.m_width <= 0 || picture.m_height <= 0) return;
  double ratio = static_cast<double>(picture.m_width) / picture.m_height;
  if (ratio < kMinRatio) return;
  // Wide pictures keep a side ratio of 2^k and tall ones of 2^-k, so that
  // both sides can become powers of two.
  const bool tall = ratio < 1.0;
  ratio = tall ? std::exp2(-std::floor(std::log2(1.0 / ratio))) : std::exp2(std::floor(std::log2(ratio)));
  const int targetWidth = tall ? picture.m_width : static_cast<int>(picture.m_height * ratio);
  const int targetHeight = tall ? static_cast<int>(picture.m_width / ratio) : picture.m_height;
  // Tested before the crop, so that a picture too small for it stays whole.
  if (targetWidth < kMinSide || targetHeight < kMinSide) return;
  if (targetWidth != picture.m_width || targetHeight != picture.m_height) picture.CropToAspect(ratio);
  // The longer side is rounded by its exponent, not its length; the other side follows from the
  // ratio.
  const int n = static_cast<int>(std::log2(tall ? picture.m_height : picture.m_width) + 0.5);
  if (n < 1) return;
  const int width = tall ? static_cast<int>((1 << n) * ratio) : 1 << n;
  const int height = tall ? 1 << n : static_cast<int>((1 << n) / ratio);
  if (width == picture.m_width && height == picture.m_height) return;
  CBMP copy;
  ScaledCopy(picture, width, height, copy);
  picture = std::move(copy);
}

}  // namespace kvv
