#pragma once

#include <cstdint>

#include "core/geometry/pictures/Color.h"
#include "core/geometry/primitives/Vector.h"

// The OpenGL side of a light: its type, colour, intensity and direction and
// which of GL's lights it sets up. The render context's fixed lights are
// such lights; a lamp is one with its place, distribution and record besides.
class CGlLight {
 public:
  // Light types.
  static constexpr uint8_t kLightNone = 0;
  static constexpr uint8_t kLightAmbient = 1;
  static constexpr uint8_t kLightDirectional = 2;
  static constexpr uint8_t kLightPoint = 3;
  static constexpr uint8_t kLightLine = 4;
  // The GL lights a light can take: GL_LIGHT0 + 0 .. 7.
  static constexpr int kGlLightCount = 8;
  static constexpr int kNoGlLight = -1;
  static constexpr float kDefaultIntensity = 1.0f;

  // GL_LIGHT0 + n for n from 0 to 7, otherwise no GL light.
  void SetLightNo(int n);
  // Makes this a directional light of the given colour on GL light n,
  // shining from `direction` (the vector towards the light), as the render
  // context's fixed lights are.
  void SetDirectionalLight(int n, float intensity, const CVector3F& direction, const CColor& color = CColor::White);
  bool HasGlLight() const;

  // Sets up the OpenGL light in the current context: an ambient light sets
  // the model's ambient colour and parks its GL light, a directional light
  // shines from its direction; the other types set nothing but the local
  // viewer. A light without a GL light touches only the light model. 0 after
  // setting up a directional light, else 1.
  int Apply() const;

  uint8_t m_lightType = kLightNone;
  CColor m_color = CColor::White;         // red, green and blue are stored
  float m_intensity = kDefaultIntensity;  // candela
  int m_glLight = kNoGlLight;             // GL_LIGHT0 + n, or kNoGlLight
  // A directional light's direction: towards the light for the view's GL
  // lights, the way the light travels for the sun that the lighting computes.
  CVector3F m_direction;
};
