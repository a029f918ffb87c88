/*
 * Scales a colour or a light value by a material's factor, or leaves it unchanged when the switch
 * is off. Results are not clamped, so a factor above 1 can push a component past 1.
 */
#include "light/scene/MaterialFactor.h"

#include "core/scene/surface/Material.h"

CColor GetFactorColor(const CMaterial& material, const CColor& color) {
  if (material.m_factorOn == 0) return color;
  CColor scaled = color;
  scaled.r *= material.m_factor;
  scaled.g *= material.m_factor;
  scaled.b *= material.m_factor;
  return scaled;
}

void ApplyFactor(const CMaterial& material, CVector3F& light) {
  if (material.m_factorOn == 0) return;
  light.x *= material.m_factor;
  light.y *= material.m_factor;
  light.z *= material.m_factor;
}
