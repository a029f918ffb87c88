/*
 * Reshapes 24-bit pictures in memory. Cropping and scaling fill a fresh pixel buffer, which
 * Replace then installs together with the size, the stride and the header fields, so that these
 * stay in agreement. Blurring keeps the buffer and its size and overwrites the colour bytes from a
 * copy of them. Texture fitting crops first and scales what the crop left, so its second half
 * reads the members anew.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/geometry/pictures/Dib.h"
#include "core/scene/surface/Bmp.h"

// Resizing, cropping, fitting and blurring of 24-bit pictures, for picture
// output and textures.

namespace {

constexpr int kRgbBytes = 3;
constexpr double kMinTextureAspect = 0.001;
constexpr int kMinTextureSide = 2;

// The loops below count three bytes per pixel, so 32-bit pictures are turned away here. The size
// test also keeps the divisions by width and height off zero.
bool IsEditable(const CBMP& picture) {
  return picture.HasPixels() && picture.GetBitCount() == CBMP::kBitCount24 && picture.m_width > 0 &&
         picture.m_height > 0;
}

// Takes new pixels of a 24-bit w x h picture and keeps the headers in step.
void Replace(CBMP& picture, int w, int h, int stride, std::vector<uint8_t> bits) {
  // The info header must exist already, as it is written through without a test, and `bits` must
  // hold stride x h bytes, bottom row first.
  picture.m_pBits = std::move(bits);
  picture.m_width = w;
  picture.m_height = h;
  picture.m_stride = stride;
  picture.m_pInfoHeader->biWidth = w;
  picture.m_pInfoHeader->biHeight = h;
  picture.m_pInfoHeader->biBitCount = CBMP::kBitCount24;
}

int Stride24(int w) { return DibLineBytes(CBMP::kBitCount24, w); }

}  // namespace

CBMP::CBMP(int w, int h, const uint8_t* rgbRows) {
  if (!Create(w, h)) return;
  // Copies whole rows with their padding, so rgbRows must supply stride x h bytes: for w = 3 and a
  // stride of 12, twelve bytes a row, nine of them pixels.
  std::copy_n(rgbRows, m_pBits.size(), m_pBits.begin());
  for (int y = 0; y < h; ++y) {
    uint8_t* pixel = m_pBits.data() + static_cast<size_t>(y) * m_stride;
    for (int x = 0; x < w; ++x, pixel += kRgbBytes) std::swap(pixel[0], pixel[2]);
  }
}

int CBMP::Resize(int w, int h) {
  if (w < 1 || h < 1 || !HasPixels()) return 0;
  // A 32-bit picture of the right size still goes through the scaling below, since the result has
  // to be 24-bit.
  if (w == m_width && h == m_height && GetBitCount() == kBitCount24) return 1;
  CBMP scaled(*this, w, h);
  if (!scaled.HasPixels()) return 0;
  Replace(*this, w, h, scaled.m_stride, std::move(scaled.m_pBits));
  return 1;
}

void CBMP::CropToAspect(double aspect) {
  // Written as a negation so that an aspect that is not a number is refused too.
  if (!IsEditable(*this) || !(aspect > 0.0)) return;
  int width = m_width;
  int height = m_height;
  // A picture that is too wide loses columns, any other loses rows. With aspect 1, 300 x 200
  // becomes 200 x 200 from column 50 on, and 200 x 300 becomes 200 x 200 from row 50 on.
  if (static_cast<double>(m_width) / m_height > aspect)
    width = static_cast<int>(m_height * aspect);
  else
    height = static_cast<int>(m_width / aspect);
  // An extreme aspect can truncate a side to 0, as 200 x 0.001 does; the picture then stays whole.
  if (width < 1 || height < 1 || (width == m_width && height == m_height)) return;
  const int left = (m_width - width) / 2;
  const int bottom = (m_height - height) / 2;
  const int stride = Stride24(width);
  std::vector<uint8_t> bits(static_cast<size_t>(stride) * height, 0);
  for (int y = 0; y < height; ++y) {
    const uint8_t* source = m_pBits.data() + static_cast<size_t>(y + bottom) * m_stride + size_t{3} * left;
    std::copy_n(source, size_t{3} * width, bits.data() + static_cast<size_t>(y) * stride);
  }
  Replace(*this, width, height, stride, std::move(bits));
}

void CBMP::FitTexture() {
  if (!IsEditable(*this)) return;
  const double d = static_cast<double>(m_width) / m_height;
  if (d < kMinTextureAspect) return;
  // m: the whole ratio of width to height (or its reciprocal) to crop to.
  double m;
  int width = m_width;
  int height = m_height;
  // 300 x 130 has d = 2.31, so m = 2 and the width becomes 260. Tall pictures go through the
  // reciprocal: 100 x 250 gives 1 / d = 2.5, m = 0.5 and a height of 200.
  if (d >= 1.0) {
    m = std::trunc(d);
    width = static_cast<int>(m_height * m);
  } else {
    m = 1.0 / std::trunc(1.0 / d);
    height = static_cast<int>(m_width / m);
  }
  if (width < kMinTextureSide || height < kMinTextureSide) return;
  if (width != m_width || height != m_height) CropToAspect(m);

  int targetWidth;
  int targetHeight;
  if (m >= 1.0) {
    // m_width is the cropped width by now. The exponent is what gets rounded: 260 gives 8.02 and
    // so a target of 256 x 128 for m = 2, while 181 goes down to 128 and 182 up to 256.
    const int e = static_cast<int>(std::lround(std::log2(m_width)));
    if (e < 1) return;
    targetWidth = 1 << e;
    targetHeight = static_cast<int>(targetWidth / m);
  } else {
    const int e = static_cast<int>(std::lround(std::log2(m_height)));
    if (e < 1) return;
    targetHeight = 1 << e;
    targetWidth = static_cast<int>(targetHeight * m);
  }
  if (targetWidth == m_width && targetHeight == m_height) return;
  if (targetWidth < 1 || targetHeight < 1 || !IsDibSizeAllowed(kBitCount24, targetWidth, targetHeight)) return;

  // Scaled by the nearest pixel into a black canvas, filling its width or
  // its height and centred along the other.
  const int stride = Stride24(targetWidth);
  std::vector<uint8_t> bits(static_cast<size_t>(stride) * targetHeight, 0);
  const double ratio = static_cast<double>(m_height) / m_width;
  int columns = targetWidth;
  int rows = targetHeight;
  if (ratio < static_cast<double>(targetHeight) / targetWidth)
    rows = std::max(1, static_cast<int>(targetWidth * ratio));
  else
    columns = std::max(1, static_cast<int>(targetHeight / ratio));
  rows = std::min(rows, targetHeight);
  columns = std::min(columns, targetWidth);
  const int top = (targetHeight - rows) / 2;
  const int left = (targetWidth - columns) / 2;
  for (int row = 0; row < rows; ++row) {
    // The 64-bit product cannot overflow for large sides, and as row stays below rows, the source
    // row stays below m_height.
    const uint8_t* source = m_pBits.data() + static_cast<size_t>(int64_t{row} * m_height / rows) * m_stride;
    uint8_t* target = bits.data() + static_cast<size_t>(row + top) * stride + size_t{3} * left;
    for (int column = 0; column < columns; ++column, target += kRgbBytes) {
      std::copy_n(source + size_t{3} * static_cast<size_t>(int64_t{column} * m_width / columns), kRgbBytes, target);
    }
  }
  Replace(*this, targetWidth, targetHeight, stride, std::move(bits));
}

void CBMP::Blur(int radius) {
  if (!IsEditable(*this) || radius <= 0) return;
  // Window sums slide along rows and down columns, so the time does not grow
  // with the radius; the source is a copy, as the pixels are overwritten.
  const int64_t r = radius;
  const int w = m_width;
  const int h = m_height;
  const std::vector<uint8_t> source = m_pBits;
  std::vector<uint64_t> prefix((static_cast<size_t>(w) + 1) * kRgbBytes);
  std::vector<uint64_t> rowSums(static_cast<size_t>(w) * kRgbBytes);
  std::vector<uint64_t> columnSums(static_cast<size_t>(w) * kRgbBytes, 0);
  // Half-open range of the window, cut at the picture's edges: with radius 1 and size 4, x = 0
  // gives 0 to 2 and x = 3 gives 2 to 4. The 64-bit r keeps x + r + 1 from overflowing for a huge
  // radius.
  const auto window = [&](int64_t x, int64_t size) {
    return std::pair{std::max<int64_t>(0, x - r), std::min<int64_t>(size, x + r + 1)};
  };
  // Adds (sign 1) or takes away (sign -1) the window sums of row y.
  const auto addRow = [&](int y, int sign) {
    const uint8_t* row = source.data() + static_cast<size_t>(y) * m_stride;
    // Entry k of prefix holds the channel sums of the first k pixels, entry 0 staying zero, so
    // that any window sum is a single subtraction.
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < kRgbBytes; ++c)
        prefix[(x + 1) * kRgbBytes + c] = prefix[x * kRgbBytes + c] + row[x * kRgbBytes + c];
    for (int x = 0; x < w; ++x) {
      const auto [x0, x1] = window(x, w);
      for (int c = 0; c < kRgbBytes; ++c) {
        const uint64_t sum = prefix[x1 * kRgbBytes + c] - prefix[x0 * kRgbBytes + c];
        columnSums[x * kRgbBytes + c] = sign > 0 ? columnSums[x * kRgbBytes + c] + sum
                                                 : columnSums[x * kRgbBytes + c] - sum;
      }
    }
  };
  // Fills columnSums with rows 0 to r, the window of the first row, before any mean is taken.
  for (int y = 0; y < h && y <= r; ++y) addRow(y, 1);
  for (int y = 0; y < h; ++y) {
    const auto [y0, y1] = window(y, h);
    uint8_t* row = m_pBits.data() + static_cast<size_t>(y) * m_stride;
    for (int x = 0; x < w; ++x) {
      const auto [x0, x1] = window(x, w);
      // The divisor shrinks with the window: with radius 1 a corner averages 4 pixels, not 9, so
      // the borders do not darken.
      const uint64_t count = static_cast<uint64_t>((y1 - y0) * (x1 - x0));
      for (int c = 0; c < kRgbBytes; ++c)
        row[x * kRgbBytes + c] = static_cast<uint8_t>(columnSums[x * kRgbBytes + c] / count);
    }
    // Moves the window up for the next row. The source copy does not change, so this takes away
    // just what the same row once added and the unsigned sums cannot fall below zero.
    if (y - r >= 0) addRow(static_cast<int>(y - r), -1);
    if (y + r + 1 < h) addRow(static_cast<int>(y + r + 1), 1);
  }
}
