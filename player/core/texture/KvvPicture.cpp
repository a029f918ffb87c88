/*
 * Turns a decoded picture into the pixels of a texture. MakePowerOfTwo works in place: it crops
 * the picture to a side ratio that is a power of two, then resamples it through ScaledCopy.
 * TakePicture copies whatever size it is given to RGBA without adjusting it, so the cropping and
 * scaling have to come first. No state is kept between calls.
 */
#include "player/core/texture/KvvPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/scene/surface/Bmp.h"
#include "player/core/scene/KvvTexture.h"

namespace kvv {

namespace {

constexpr double kMinRatio = 0.001;
constexpr int kMinSide = 2;
constexpr int kBitsPerByte = 8;
constexpr int kRgbBytes = 3;
constexpr int kBitCount32 = 32;
constexpr int kBlackKey = 24;
constexpr int kRgbaBytes = 4;
constexpr uint8_t kOpaque = 255;
constexpr float kByteScale = 255.0f;

}  // namespace

// copy must be a different object from source, since it is recreated before the source's size is
// read. An empty source leaves it all black.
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
  // A source relatively taller than the target fills its height, a wider one its width. For 100 x
  // 200 into 100 x 100, r is 2, so columns is 50 and left is 25.
  if (r >= static_cast<double>(height) / width) {
    columns = static_cast<int>(height / r);
    left = (width - columns) / 2;
  } else {
    rows = static_cast<int>(r * width);
    bottom = (height - rows) / 2;
  }
  const int bytes = source.GetBitCount() / kBitsPerByte;
  const bool swap = source.GetBitCount() == kBitCount32;
  for (int i = 0; i < rows; ++i) {
    // The 64-bit product keeps i * h from overflowing, and as i stays below rows the source row
    // stays below h.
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

void TakePicture(const CBMP& picture, bool blackKey, CTexture& texture) {
  texture.width = picture.m_width;
  texture.height = picture.m_height;
  texture.rgba.assign(static_cast<size_t>(picture.m_width) * picture.m_height * kRgbaBytes, 0);
  double sum[3] = {0.0, 0.0, 0.0};
  for (int y = 0; y < picture.m_height; ++y) {
    const uint8_t* row = picture.m_pBits.data() + static_cast<size_t>(y) * picture.m_stride;
    for (int x = 0; x < picture.m_width; ++x) {
      const uint8_t* in = row + static_cast<size_t>(x) * kRgbBytes;
      uint8_t* out = texture.rgba.data() + (static_cast<size_t>(y) * picture.m_width + x) * kRgbaBytes;
      out[0] = in[2];
      out[1] = in[1];
      out[2] = in[0];
      // 23, 23, 23 counts as black, while 24 in a single channel keeps the pixel opaque.
      const bool black = out[0] < kBlackKey && out[1] < kBlackKey && out[2] < kBlackKey;
      out[3] = blackKey && black ? 0 : kOpaque;
      // Pixels made transparent still count toward the average.
      for (int c = 0; c < 3; ++c) sum[c] += out[c];
    }
  }
  // At least 1, so that an empty picture does not divide by zero.
  const double pixels = std::max(1.0, static_cast<double>(picture.m_width) * picture.m_height);
  texture.color = CColor(static_cast<float>(sum[0] / pixels / kByteScale),
                         static_cast<float>(sum[1] / pixels / kByteScale),
                         static_cast<float>(sum[2] / pixels / kByteScale));
}

void MakePowerOfTwo(CBMP& picture) {
  if (picture.m_width <= 0 || picture.m_height <= 0) return;
  double ratio = static_cast<double>(picture.m_width) / picture.m_height;
  if (ratio < kMinRatio) return;
  // Wide pictures keep a side ratio of 2^k and tall ones of 2^-k, so that
  // both sides can become powers of two.
  const bool tall = ratio < 1.0;
  // 300 x 100 has ratio 3, which is floored to 2 and gives a target of 200 x 100. From a width of
  // 200, n is then 8, and the result is 256 x 128.
  ratio = tall ? std::exp2(-std::floor(std::log2(1.0 / ratio))) : std::exp2(std::floor(std::log2(ratio)));
  const int targetWidth = tall ? picture.m_width : static_cast<int>(picture.m_height * ratio);
  const int targetHeight = tall ? static_cast<int>(picture.m_width / ratio) : picture.m_height;
  if (targetWidth < kMinSide || targetHeight < kMinSide) return;
  if (targetWidth != picture.m_width || targetHeight != picture.m_height) picture.CropToAspect(ratio);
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
