/*
 * Picks the colour a surface reflects with, returning zeros before any colour is read when the
 * material is null or its m_emission is above 0.
 */
#include "light/solver/records/Reflectance.h"

#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "light/scene/MaterialFactor.h"

std::array<float, 3> SurfaceReflectance(const CMaterial* material, const CTexture* texture) {
  if (material == nullptr || material->m_emission > 0.0f) return {};
  const CColor colour = GetFactorColor(*material, texture != nullptr ? texture->m_color : material->m_color);
  return {colour.r, colour.g, colour.b};
}
