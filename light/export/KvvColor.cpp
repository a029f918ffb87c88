/*
 * Turns material settings into the colour bytes of viewer files. The functions share no state, and
 * each passes its values through KvvChannel, so range and rounding are the same for all.
 */
#include "light/export/KvvColor.h"

#include <algorithm>

#include "core/scene/surface/Material.h"

namespace {

constexpr float kChannelScale = 255.0f;
constexpr uint8_t kOpaque = 255;

}  // namespace

// Truncates instead of rounding: 0.5 gives 127.5 and becomes 127.
uint8_t KvvChannel(float value) { return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * kChannelScale); }

std::array<uint8_t, 4> KvvFaceColor(const CMaterial* material, bool textured) {
  if (material == nullptr) return {kOpaque, kOpaque, kOpaque, kOpaque};
  if (textured) {
    const uint8_t alpha = material->m_transparencyOn != 0 ? KvvChannel(1.0f - material->m_transparency) : kOpaque;
    return {kOpaque, kOpaque, kOpaque, alpha};
  }
  return {KvvChannel(material->m_color.r), KvvChannel(material->m_color.g), KvvChannel(material->m_color.b),
          KvvChannel(material->m_color.a)};
}

uint8_t KvvSelfIllumination(const CMaterial* material) {
  if (material == nullptr || material->m_reflectionOn == 0) return 0;
  return KvvChannel(material->m_reflection);
}

std::array<uint8_t, 3> KvvEmissionColor(const CMaterial* material) {
  if (material == nullptr) return {0, 0, 0};
  const float e = material->m_emission;
  // The product is clamped, not its factors: emission 2 turns a channel of 0.25 into 127 and one
  // of 0.75 into 255.
  return {KvvChannel(e * material->m_color.r), KvvChannel(e * material->m_color.g),
          KvvChannel(e * material->m_color.b)};
}
