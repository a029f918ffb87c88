#include "library/SampleTextures.h"

#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Texture.h"
#include "library/LibraryFolders.h"

namespace {

// The painted pictures' side in pixels, a power of two as GL textures want.
constexpr int kPictureSize = 256;
// Each pattern is painted from its own seed: this one plus its number.
constexpr uint32_t kFirstSeed = 20200401;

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
  texture->SetPictureWithColor(std::move(picture));
  texture->MakeImage(kItemPictureWidth, kItemPictureHeight);
  return texture;
}
