#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/geometry/pictures/Color.h"
#include "player/core/scene/KvvDisplayStyle.h"

namespace kvv {

class CKvvScene;
struct CParts;
struct CMaterial;
struct CMeshElm;
struct CTexture;

// A 1-D RGBA texture of colour bands for banded shading.
struct CRampTexture {
  static constexpr int32_t kDefaultTexels = 32;
  static constexpr int32_t kDefaultSteps = 5;
  static constexpr int32_t kMaxTexels = 4096;  // of a ramp size from a file
  static constexpr int32_t kSeparatorTexels = 4;

  // Bands from a quarter of the colour up to the colour, then a top band of
  // the colour raised by the highlight; in doubled mode twice the bands, held
  // at white, and no top band. Texels, steps and separator come from the style.
  void Build(const CColor& color, float highlight, const COpenGLInfo& style, bool doubled);

  int32_t texels = 0;
  int32_t steps = 0;
  uint8_t smooth = 0;
  std::vector<uint8_t> pixels;  // texels x RGBA
};

// The ramp of a material (its colour, its specular strength when highlighted) or of a texture.
std::shared_ptr<const CRampTexture> MakeRamp(const CMaterial& material, const COpenGLInfo& style, bool doubled);
std::shared_ptr<const CRampTexture> MakeRamp(const CTexture& texture, const COpenGLInfo& style, bool doubled);
// The ramp of a mesh's own material: its colour bytes and highlight.
std::shared_ptr<const CRampTexture> MakeRamp(const CMeshElm& mesh, const COpenGLInfo& style, bool doubled);

// Whether the scene's display style shades in bands: its first quality switch and cel-shading option.
bool CelShading(const CKvvScene& scene);
// Doubled bands: the scene's vertex colours carry computed lighting.
bool DoubledRamps(const CKvvScene& scene);

// Ramps for the materials and textures of a part and of its sub-parts, depth first.
void CreatePartRampTextures(CParts& part, const COpenGLInfo& style, bool doubled);
// Ramps for every texture of the scene and for the own material of every
// untextured mesh that has none yet.
void CreateRampTextures(CKvvScene& scene);

}  // namespace kvv
