// The binding of materials and textures to a render context's GL state: the
// members of CRC and CTextureCache that read a material or a texture. They
// sit beside the surfaces so that the render context needs no surface header.
#include <GL/gl.h>

#include <algorithm>

#include "core/scene/render/context/RenderContext.h"
#include "core/scene/render/context/TextureCache.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"

namespace {

// Below this a material's transparency switch shows no effect.
constexpr float kMinTransparency = 0.001f;
constexpr int kOpaqueAlpha = 255;

bool IsTransparent(const CMaterial& material) {
  return material.m_transparencyOn && material.m_transparency >= kMinTransparency;
}

// The GL emission of a material: its colour times its emission, black when
// it does not glow.
CColor Emission(const CMaterial* material) {
  if (material == nullptr || material->m_emission <= 0.0f) {
    return CColor::Black;
  }
  const float e = material->m_emission * material->m_emissionScale;
  return {material->m_color.r * e, material->m_color.g * e, material->m_color.b * e};
}

}  // namespace

bool CRC::IsDrawPass(const CMaterial* material) const {
  if (material == nullptr) {
    material = currentMaterial;
  }
  const bool transparent = material != nullptr && (drawMode & kDrawFilled) && IsTransparent(*material);
  switch (passMode) {
    case kPassOpaque:
      return !transparent;
    case kPassTransparent:
      return transparent;
    default:
      return true;
  }
}

int CRC::GetMtlAlpha() const {
  if (passMode != kPassTransparent || currentMaterial == nullptr || !currentMaterial->m_transparencyOn) {
    return kOpaqueAlpha;
  }
  const int alpha = static_cast<int>((1.0f - currentMaterial->m_transparency) * kOpaqueAlpha);
  // A damaged material's transparency outside 0..1 must not leave the byte range.
  return std::clamp(alpha, 0, kOpaqueAlpha);
}

bool CRC::HasLiveTexture() const { return currentTexture != nullptr && currentTexture->IsAlive(); }

int CRC::SetMaterial(CMaterial* material) {
  if (material == currentMaterial) {
    return 0;
  }
  currentMaterial = material;
  if (material == nullptr) {
    return 1;
  }
  // Under a texture the diffuse colour stays white (or the texture's colour);
  // only a glowing material brings its own.
  if (!HasLiveTexture() || material->m_emission > 0.0f) {
    ApplyMaterial(material);
  } else {
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, CColor::Black);
    appliedMaterial = nullptr;
  }
  return 1;
}

void CRC::ApplyMaterial(CMaterial* material) {
  if (inPass && material == appliedMaterial) {
    return;
  }
  material->Apply();
  appliedMaterial = inPass ? material : nullptr;
}

int CRC::SetTexture(CTexture* texture) {
  if (texture == currentTexture) {
    return 0;
  }
  const bool bind = (drawMode & kDrawFilled) && texturing;
  currentTexture = texture;
  if (texture == nullptr || !texture->IsAlive()) {
    if (bind) {
      glBindTexture(GL_TEXTURE_2D, 0);
    }
    if (currentMaterial != nullptr) {
      ApplyMaterial(currentMaterial);
    }
    textureBound = 0;
    return 1;
  }
  appliedMaterial = nullptr;
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, CColor::Black);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, CColor::Black);
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, Emission(currentMaterial));
  if (bind) {
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, CColor::White);
    glBindTexture(GL_TEXTURE_2D, texture->GetGLName());
    textureBound = 1;
    boundTexture = texture->GetGLName();
  } else {
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, texture->m_color);
  }
  return 1;
}

int CRC::ShareTexture(CTexture* texture) {
  if (texture == nullptr) {
    return 0;
  }
  if (sharedTexture != 0) {
    texture->SetGLName(sharedTexture);
    return 0;
  }
  if (!MakeCurrent(1)) {
    return 0;
  }
  texture->CreateGL(camera.m_perspective);
  sharedTexture = texture->GetGLName();
  return 1;
}

unsigned CTextureCache::Acquire(const CTexture& texture, int smooth) {
  if (!texture.IsAlive()) return 0;
  Entry& entry = m_entries[texture.GetSerial()];
  const CBMP* picture = texture.GetPicture();
  const void* pixels = picture != nullptr ? picture->m_pBits.data() : nullptr;
  const TextureGlParameters parameters = texture.GetGlParameters(smooth);
  if (entry.name == 0 || entry.revision != texture.GetRevision() || entry.pixels != pixels ||
      entry.parameters != parameters) {
    if (entry.name == 0) glGenTextures(1, &entry.name);
    texture.Upload(entry.name, parameters);
    ++m_uploads;
    entry.revision = texture.GetRevision();
    entry.pixels = pixels;
    entry.parameters = parameters;
  }
  entry.used = true;
  return entry.name;
}

void CTextureCache::Release(const CTexture& texture) {
  const auto it = m_entries.find(texture.GetSerial());
  if (it == m_entries.end()) return;
  glDeleteTextures(1, &it->second.name);
  m_entries.erase(it);
}
