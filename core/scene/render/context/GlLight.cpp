#include "core/scene/render/context/GlLight.h"

#include <GL/gl.h>

#include <array>

namespace {

constexpr GLfloat kSpotCutoffOff = 180.0f;  // GL's "not a spot"
constexpr GLfloat kLocalViewer = 1.0f;
constexpr std::array<GLfloat, 4> kParkedLight = {0.0f, 0.0f, 0.0f, 1.0f};
constexpr GLfloat kOpaque = 1.0f;
constexpr GLfloat kDirectionW = 0.0f;  // a position at infinity

std::array<GLfloat, 4> ScaledColor(const CColor& color, float intensity) {
  return {color.r * intensity, color.g * intensity, color.b * intensity, kOpaque};
}

}  // namespace

void CGlLight::SetLightNo(int n) { m_glLight = n >= 0 && n < kGlLightCount ? GL_LIGHT0 + n : kNoGlLight; }

void CGlLight::SetDirectionalLight(int n, float intensity, const CVector3F& direction, const CColor& color) {
  m_lightType = kLightDirectional;
  m_color = color;
  m_intensity = intensity;
  m_direction = direction;
  SetLightNo(n);
}

bool CGlLight::HasGlLight() const { return m_glLight >= GL_LIGHT0 && m_glLight < GL_LIGHT0 + kGlLightCount; }

int CGlLight::Apply() const {
  glLightModelf(GL_LIGHT_MODEL_LOCAL_VIEWER, kLocalViewer);
  const GLenum light = static_cast<GLenum>(m_glLight);
  if (m_lightType == kLightAmbient) {
    const auto ambient = ScaledColor(m_color, m_intensity);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient.data());
    // Without a GL light number there is no light to park: GL refuses the enum.
    if (!HasGlLight()) return 1;
    for (GLenum name : {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_POSITION}) glLightfv(light, name, kParkedLight.data());
    glEnable(light);
    return 1;
  }
  if (m_lightType == kLightDirectional) {
    // Without a GL light number there is no light to set: GL refuses the enum.
    if (!HasGlLight()) return 0;
    const auto color = ScaledColor(m_color, m_intensity);
    const std::array<GLfloat, 4> position = {m_direction.x, m_direction.y, m_direction.z, kDirectionW};
    glLightfv(light, GL_DIFFUSE, color.data());
    glLightfv(light, GL_SPECULAR, color.data());
    glLightfv(light, GL_POSITION, position.data());
    glLightf(light, GL_SPOT_CUTOFF, kSpotCutoffOff);
    glEnable(light);
    return 0;
  }
  return 1;
}
