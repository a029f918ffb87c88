#include "edit/import/sga/SgaTextures.h"

#include <cstdio>

#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Texture.h"
#include "edit/import/ImportFile.h"
#include "platform/io/Path.h"

namespace {

constexpr size_t kExtensionLength = 4;  // ".jpg"
constexpr int kRgbaBytes = 4;
constexpr int kAlphaByte = 3;
constexpr uint8_t kTransparent = 0;

// Dark texels of a 32-bit picture lose their alpha.
void ClearDarkTexels(CBMP& picture) {
  for (int row = 0; row < picture.m_height; ++row) {
    uint8_t* texel = picture.m_pBits.data() + static_cast<size_t>(row) * static_cast<size_t>(picture.m_stride);
    for (int x = 0; x < picture.m_width; ++x, texel += kRgbaBytes) {
      if (texel[0] < kDarkTexelLimit && texel[1] < kDarkTexelLimit && texel[2] < kDarkTexelLimit) {
        texel[kAlphaByte] = kTransparent;
      }
    }
  }
}

}  // namespace

std::string NumberedTexturePath(const std::string& base, int n) {
  char number[16];
  std::snprintf(number, sizeof number, "-%03d.jpg", n);
  return base + number;
}

std::unique_ptr<CTexture> ReadNumberedTexture(const std::string& path) {
  if (OpenImportFile(path) == nullptr) return nullptr;
  auto texture = std::make_unique<CTexture>();
  texture->SetName(path.size() > kExtensionLength ? path.substr(0, path.size() - kExtensionLength) : path);
  // Nothing tiles, turns or filters: the picture is laid once as it is.
  texture->m_sizeOn = 0;
  texture->m_angle = 0.0;
  texture->m_repeatOn = 0;
  texture->m_filterOn = 0;
  // A picture that does not decode leaves its texture without one: the
  // texture keeps its number, so the faces that name the later pictures
  // still find theirs.
  auto picture = std::make_unique<CBMP>();
  const std::string found = orv::FindFileNoCase(orv::NativePath(path)).string();
  if (!picture->Read(found) || picture->GetBitCount() != CBMP::kBitCount24) return texture;
  picture->To32Bit(nullptr);
  ClearDarkTexels(*picture);
  texture->m_pixelWidth = picture->m_width;
  texture->m_pixelHeight = picture->m_height;
  texture->SetPicture(std::move(picture));
  return texture;
}
