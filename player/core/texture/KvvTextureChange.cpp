/*
 * Replaces, masks or transforms a scene's textures while it runs. Each operation finds its texture
 * through At and checks its input before writing, so a refused call changes nothing. ChangeTexture
 * and ChangeAlpha write into the scene's texture, while TransformTexture only reads it and fills
 * the caller's buffer.
 */
#include "player/core/texture/KvvTextureChange.h"

#include <algorithm>
#include <cmath>

#include "core/scene/surface/Bmp.h"
#include "player/core/texture/KvvPicture.h"

namespace kvv {

namespace {

constexpr size_t kRgbaBytes = 4;
constexpr size_t kAlpha = 3;
constexpr int kBitsPerByte = 8;

// The texture of a 1-based index, or null.
CTexture* At(const CKvvScene& scene, int index) {
  // Indices start at 1, so 0 and negative values are refused before the cast to an unsigned type.
  if (index < 1 || static_cast<size_t>(index) > scene.textures.size()) return nullptr;
  return scene.textures[static_cast<size_t>(index - 1)].get();
}

// A transformed position, truncated toward zero and wrapped into 0 .. n - 1;
// one that is no number, as a page's transform may give, is 0.
int32_t WrapPosition(double position, int32_t n) {
  if (!std::isfinite(position)) return 0;
  // fmod comes before the cast because a distant position may not fit 32 bits. With n = 4, -1.5
  // becomes -1 and then 3.
  return WrapIndex(static_cast<int32_t>(std::fmod(std::trunc(position), n)), n);
}

}  // namespace

int32_t WrapIndex(int32_t a, int32_t n) {
  if (a >= 0) return a < n ? a : a % n;
  // Widened first, since the lowest 32-bit value has no positive counterpart. n must be above 0.
  // With n = 4, -1 gives 3, -9 gives 3, and -4 gives 4, which the last remainder turns into 0.
  const int64_t magnitude = -static_cast<int64_t>(a);
  return static_cast<int32_t>(magnitude >= n ? n - magnitude % n : n - magnitude) % n;
}

int ChangeTexture(CKvvScene& scene, int index, CBMP& picture) {
  CTexture* texture = At(scene, index);
  if (texture == nullptr || !picture.HasPixels()) return 0;
  // This alters the caller's picture too, and must precede TakePicture, which adopts the size it
  // finds.
  MakePowerOfTwo(picture);
  TakePicture(picture, true, *texture);
  return 1;
}

int ChangeAlpha(CKvvScene& scene, int index, const CBMP& picture) {
  CTexture* texture = At(scene, index);
  if (texture == nullptr || !picture.HasPixels() || texture->width <= 0 || texture->height <= 0) return 0;
  const size_t bytes = static_cast<size_t>(std::max(1, picture.GetBitCount() / kBitsPerByte));
  for (int y = 0; y < texture->height; ++y) {
    const auto row = static_cast<size_t>(static_cast<int64_t>(y) * picture.m_height / texture->height);
    for (int x = 0; x < texture->width; ++x) {
      // Nearest-pixel stretch: a picture 2 wide over a texture 4 wide gives columns 0, 0, 1, 1.
      const auto column = static_cast<size_t>(static_cast<int64_t>(x) * picture.m_width / texture->width);
      texture
          ->rgba[(static_cast<size_t>(y) * static_cast<size_t>(texture->width) + static_cast<size_t>(x)) * kRgbaBytes +
                 kAlpha] = picture.m_pBits[row * static_cast<size_t>(picture.m_stride) + column * bytes];
    }
  }
  return 1;
}

int TransformTexture(const CKvvScene& scene, int index, const CMatrix2D& transform, std::vector<uint8_t>& rgba) {
  const CTexture* texture = At(scene, index);
  if (texture == nullptr || texture->width <= 0 || texture->height <= 0) return 0;
  const int w = texture->width;
  const int h = texture->height;
  const double hx = w / 2.0;
  const double hy = h / 2.0;
  const double s = std::min(w, h) / 2.0;
  // rgba must not be the texture's own buffer, which would be cleared here before it is read.
  rgba.assign(texture->rgba.size(), 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Each output pixel looks up its source, so a transform that doubles coordinates shows the
      // picture at half size, repeated. One divisor for both axes keeps a rotation from skewing
      // pictures that are not square.
      const CVector2D moved = CVector2D((x - hx) / s, (y - hy) / s) * transform;
      const int32_t sx = WrapPosition(moved.x * s + hx, w);
      const int32_t sy = WrapPosition(moved.y * s + hy, h);
      const auto from = (static_cast<size_t>(sy) * static_cast<size_t>(w) + static_cast<size_t>(sx)) * kRgbaBytes;
      const auto to = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * kRgbaBytes;
      std::copy_n(texture->rgba.begin() + static_cast<std::ptrdiff_t>(from), kRgbaBytes,
                  rgba.begin() + static_cast<std::ptrdiff_t>(to));
    }
  }
  return 1;
}

}  // namespace kvv
