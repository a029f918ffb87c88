#pragma once

#include <algorithm>

#include "core/scene/render/context/RenderContext.h"

// Divides a render context's three lights by the strongest, keeping their
// strengths relative to each other: a face turned straight to it shows its
// material's own colour and no lit face a brighter one. The modelling and
// parts views draw so; the viewer keeps the lights as they are.
inline void ScaleLightsToStrongest(CRC& rc) {
  float strongest = 0.0f;
  for (const CGlLight& light : rc.lights) strongest = std::max(strongest, light.m_intensity);
  if (strongest <= 0.0f) return;
  for (CGlLight& light : rc.lights) light.m_intensity /= strongest;
}
