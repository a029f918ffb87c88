/*
 * Builds one-row RGBA textures that step from a dark shade of a colour up to the full colour.
 * Build does the work, and the MakeRamp overloads feed it from a material, a texture's average
 * colour or a mesh's own colour bytes. The two Create functions fill in ramps for parts and for a
 * scene, and keep those already present, so calling them again does not rebuild a ramp after a
 * style change.
 */
#include "player/core/texture/KvvRampTexture.h"

#include <algorithm>
#include <cmath>

#include "player/core/scene/KvvParts.h"
#include "player/core/scene/KvvScene.h"

namespace kvv {

namespace {

constexpr double kQuarter = 0.25;
constexpr double kByteMax = 255.0;
constexpr uint8_t kOpaque = 255;
constexpr size_t kRgba = 4;
constexpr uint8_t kQualitySwitch1 = 0x10;
constexpr size_t kHighlightFlag = 2;

struct Rgb3 {
  double c[3];
};

}  // namespace

void CRampTexture::Build(const CColor& color, float highlight, const COpenGLInfo& style, bool doubled) {
  const bool separator = style.separator != 0;
  const int32_t size = style.rampSize > 0 ? std::min(style.rampSize, kMaxTexels) : kDefaultTexels;
  // A separator takes one texel of each band, so the row is made four times longer to keep it
  // thin.
  texels = separator ? size * kSeparatorTexels : size;
  steps = style.steps > 0 ? std::min(style.steps, texels) : kDefaultSteps;
  smooth = style.smooth;
  pixels.assign(static_cast<size_t>(texels) * kRgba, 0);
  const int32_t bands = doubled ? 2 * steps : steps;
  // With one step and no doubling, loop is 0: the top band takes the whole row and the division by
  // loop is not reached.
  const int32_t loop = doubled ? bands : bands - 1;
  // May be 0 when there are more bands than texels, as with 32 texels and 32 doubled steps. The
  // row then gets a single colour from the last fill.
  const int32_t width = texels / bands;
  const int32_t perBand = separator ? width - 1 : width;
  const Rgb3 full{{color.r, color.g, color.b}};
  size_t at = 0;
  Rgb3 last = full;
  const auto put = [&](const Rgb3& rgb, int32_t count) {
    for (int32_t k = 0; k < count && at < static_cast<size_t>(texels); ++k, ++at) {
      // A colour from a damaged file may lie outside 0..1 or be no number: held within the byte.
      for (size_t c = 0; c < 3; ++c) {
        // A comparison with NaN is false, so it gives 0. Converting a value outside the byte's
        // range would be undefined.
        const double held = rgb.c[c] > 0.0 ? std::min(rgb.c[c], 1.0) : 0.0;
        pixels[at * kRgba + c] = static_cast<uint8_t>(held * kByteMax);
      }
      pixels[at * kRgba + 3] = kOpaque;
    }
  };
  const Rgb3 sep{{style.separatorColor.r, style.separatorColor.g, style.separatorColor.b}};
  for (int32_t i = 0; i < loop && width > 0; ++i) {
    for (size_t c = 0; c < 3; ++c) {
      const double base = kQuarter * full.c[c];
      const double step = (full.c[c] - base) / loop;
      // For white with 5 steps, loop is 4 and step 0.1875, so the bands are 0.4375, 0.625, 0.8125
      // and 1. Doubled, the full colour is reached halfway and the last band is 1.75 times the
      // colour, capped at 1.
      last.c[c] = doubled ? std::min(1.0, base + 2.0 * (i + 1) * step) : base + (i + 1) * step;
    }
    put(last, perBand);
    if (separator) put(sep, 1);
  }
  if (!doubled || width <= 0) {
    for (size_t c = 0; c < 3; ++c) last.c[c] = std::min(1.0, full.c[c] + highlight);
    put(last, width);
  }
  // Fills what the rounded-down width leaves over, 2 of 32 texels for 5 bands; put stops at the
  // end of the row.
  put(last, texels);
}

std::shared_ptr<const CRampTexture> MakeRamp(const CMaterial& material, const COpenGLInfo& style, bool doubled) {
  auto ramp = std::make_shared<CRampTexture>();
  ramp->Build(material.color, material.flags[kHighlightFlag] != 0 ? material.specular : 0.0f, style, doubled);
  return ramp;
}

std::shared_ptr<const CRampTexture> MakeRamp(const CTexture& texture, const COpenGLInfo& style, bool doubled) {
  auto ramp = std::make_shared<CRampTexture>();
  ramp->Build(texture.color, 0.0f, style, doubled);
  return ramp;
}

std::shared_ptr<const CRampTexture> MakeRamp(const CMeshElm& mesh, const COpenGLInfo& style, bool doubled) {
  // A temporary material lets the mesh share the material's highlight rule.
  CMaterial own;
  own.color = CColor(static_cast<float>(mesh.color[0] / kByteMax), static_cast<float>(mesh.color[1] / kByteMax),
                     static_cast<float>(mesh.color[2] / kByteMax));
  own.flags[kHighlightFlag] = mesh.highlight ? 1 : 0;
  own.specular = mesh.specular;
  return MakeRamp(own, style, doubled);
}

bool CelShading(const CKvvScene& scene) {
  return scene.hasStyle && (scene.style.switches & kQualitySwitch1) != 0 &&
         scene.style.options[COpenGLInfo::kCelShading] != 0;
}

bool DoubledRamps(const CKvvScene& scene) { return (scene.displayFlags & CKvvScene::kFlagComputedLight) != 0; }

void CreatePartRampTextures(CParts& part, const COpenGLInfo& style, bool doubled) {
  // Empty slots are skipped, and a material shared by several parts gets its ramp at the first
  // visit.
  for (auto& material : part.materials)
    if (material && !material->ramp) material->ramp = MakeRamp(*material, style, doubled);
  for (auto& texture : part.textures)
    if (texture && !texture->ramp) texture->ramp = MakeRamp(*texture, style, doubled);
  for (auto& child : part.parts)
    if (child) CreatePartRampTextures(*child, style, doubled);
}

void CreateRampTextures(CKvvScene& scene) {
  const bool doubled = DoubledRamps(scene);
  for (auto& mesh : scene.meshes) {
    // A textured mesh gets no ramp of its own; the loop below builds one for its texture.
    if (mesh->textureIndex >= 0 || mesh->ramp) continue;
    mesh->ramp = MakeRamp(*mesh, scene.style, doubled);
  }
  for (auto& texture : scene.textures)
    if (!texture->ramp) texture->ramp = MakeRamp(*texture, scene.style, doubled);
}

}  // namespace kvv
