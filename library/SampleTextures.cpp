#include "library/SampleTextures.h"

#include <algorithm>

#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Texture.h"
#include "library/LibraryFolders.h"

namespace {

// The painted pictures' side in pixels, a power of two as GL textures want.
constexpr int kPictureSize = 256;
// Each pattern is painted from its own seed: this one plus its number.
constexpr uint32_t kFirstSeed = 20200401;

constexpr size_t kPixelBytes = 3;

// The list's picture of a painted (24-bit, square) pattern: the list's
// picture is wider than the pattern, so the widest piece of the pattern with
// the picture's shape is sampled to fill it, where the whole pattern scaled
// into it would leave black margins at its sides.
std::unique_ptr<CBMP> PatternPreview(const CBMP& pattern, int w, int h) {
  auto preview = std::make_unique<CBMP>();
  if (!preview->Create(w, h) || pattern.m_width < 1 || pattern.m_height < 1) return nullptr;
  const int pieceWidth = std::min(pattern.m_width, pattern.m_height * w / h);
  const int pieceHeight = std::min(pattern.m_height, pattern.m_width * h / w);
  const int left = (pattern.m_width - pieceWidth) / 2;
  const int bottom = (pattern.m_height - pieceHeight) / 2;
  for (int y = 0; y < h; ++y) {
    const uint8_t* source = pattern.m_pBits.data() +
                            static_cast<size_t>(bottom + y * pieceHeight / h) * pattern.m_stride;
    uint8_t* target = preview->m_pBits.data() + static_cast<size_t>(y) * preview->m_stride;
    for (int x = 0; x < w; ++x) {
      std::copy_n(source + static_cast<size_t>(left + x * pieceWidth / w) * kPixelBytes, kPixelBytes,
                  target + static_cast<size_t>(x) * kPixelBytes);
    }
  }
  return preview;
}

}  // namespace

const std::vector<SampleTexture>& SampleTextures() {
  // clang-format off
  static const std::vector<SampleTexture> textures = {
      {"床", "フローリング", Pattern::planks, 1200, 600},
      {"床", "寄木", Pattern::parquet, 900, 900},
      {"床", "畳", Pattern::tatami, 900, 900},
      {"床", "カーペット", Pattern::carpet, 500, 500},
      {"壁", "織物クロス", Pattern::cloth, 300, 300},
      {"壁", "ストライプ壁紙", Pattern::stripes, 480, 480},
      {"壁", "菱柄壁紙", Pattern::lattice, 360, 360},
      {"壁", "レンガ", Pattern::bricks, 880, 520},
      {"石・タイル", "白タイル", Pattern::tiles, 400, 400},
      {"石・タイル", "市松タイル", Pattern::checker, 600, 600},
      {"石・タイル", "乱形石", Pattern::flagstones, 1600, 1600},
      {"石・タイル", "大理石", Pattern::marble, 1200, 1200},
  };
  // clang-format on
  return textures;
}

std::unique_ptr<CTexture> MakeSampleTexture(const SampleTexture& sample) {
  std::unique_ptr<CBMP> picture =
      PaintPattern(sample.pattern, kPictureSize, kFirstSeed + static_cast<uint32_t>(sample.pattern));
  if (!picture) return nullptr;
  auto texture = std::make_unique<CTexture>();
  texture->SetName(sample.name);
  texture->m_pixelWidth = picture->m_width;
  texture->m_pixelHeight = picture->m_height;
  texture->m_width = sample.width;
  texture->m_height = sample.height;
  texture->SetPreview(PatternPreview(*picture, kItemPictureWidth, kItemPictureHeight));
  texture->SetPictureWithColor(std::move(picture));
  return texture;
}
