/*
 * Keeps the viewer's GL state: the current material and texture, the GL names of uploaded
 * pictures, and the background picture. SetMaterial and SetTexture skip a pointer that is already
 * current and share the diffuse colour between them, so what one sets depends on what the other
 * holds. Textures are uploaded when first needed and looked up by address afterwards. IsDrawPass
 * and GetMtlAlpha split the drawing into opaque and transparent passes. The GL calls need this
 * context to be current.
 */
#include "player/core/render/RenderContext.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/scene/render/context/PixelFormatChoice.h"
#include "player/core/scene/KvvScene.h"
#include "player/core/texture/KvvRampTexture.h"

namespace kvv {

namespace {

constexpr float kMinTransparency = 0.001f;
constexpr int kOpaqueAlpha = 255;
constexpr float kGlossScale = 45.0f;
constexpr float kGlossBase = 5.0f;
// Outlines sit this far behind the faces: 2^(depth bits x kOffsetShare).
constexpr double kOffsetShare = 0.375;
constexpr int kOffsetExponentMask = 31;
constexpr size_t kRgba = 4;

// Any non-zero on counts as 1, and the result tells whether the switch changed.
int SetSwitch(uint8_t& value, int on) {
  const uint8_t wanted = on ? 1 : 0;
  if (value == wanted) return 0;
  value = wanted;
  return 1;
}

void SetCapability(GLenum capability, bool on) {
  if (on) {
    glEnable(capability);
  } else {
    glDisable(capability);
  }
}

CColor Scaled(const CColor& c, float f) { return {c.r * f, c.g * f, c.b * f}; }

}  // namespace

bool IsTransparent(const CMaterial& mtl) {
  return mtl.flags[CMaterial::kFlagTransparent] != 0 && mtl.transparency >= kMinTransparency;
}

CKvvRC::~CKvvRC() {
  // Names can be deleted only while their context is current; if it cannot be made so, they are
  // left alone.
  if (hglrc && hglrc->MakeCurrent()) {
    DeleteTextures();
    DeleteBackImage();
  }
}

std::unique_ptr<CKvvRC> CKvvRC::CreateOffscreen(int width, int height) {
  auto rc = std::make_unique<CKvvRC>(width, height);
  if (rc->CreateContext(kPixelFormatBitmap) <= 0) return nullptr;
  return rc;
}

int CKvvRC::InitGL(int view) {
  const int result = ::CRC::InitGL(view);
  if (!MakeCurrent(1)) return 0;
  GLint bits = 0;
  glGetIntegerv(GL_DEPTH_BITS, &bits);
  // A 24-bit depth buffer gives 24 x 0.375 = 9 and an offset of 512, a 16-bit one 6 and 64. The
  // mask keeps the shift count below 32.
  polygonOffsetUnits = static_cast<float>(1 << (static_cast<int>(bits * kOffsetShare) & kOffsetExponentMask));
  return result;
}

bool CKvvRC::IsDrawPass(const CMaterial* mtl) const {
  if (mtl == nullptr) mtl = material;
  // A group alpha sends opaque materials to the transparent pass too. Without filled drawing, or
  // without a material, everything belongs to the opaque pass.
  const bool seeThrough = mtl != nullptr && (drawMode & kDrawFilled) != 0 && (groupAlpha != 0 || IsTransparent(*mtl));
  switch (passMode) {
    case kPassOpaque:
      return !seeThrough;
    case kPassTransparent:
      return seeThrough;
    default:
      return true;
  }
}

int CKvvRC::GetMtlAlpha() const {
  if (passMode != kPassTransparent) return kOpaqueAlpha;
  const bool transparent = material != nullptr && material->flags[CMaterial::kFlagTransparent] != 0;
  const float opacity = transparent ? 1.0f - material->transparency : 1.0f;
  // Material and group multiply: transparency 0.5 with groupAlpha 55 gives 0.5 x 200 = 100.
  const int base = groupAlpha != 0 ? kOpaqueAlpha - groupAlpha : kOpaqueAlpha;
  return std::clamp(static_cast<int>(opacity * static_cast<float>(base)), 0, kOpaqueAlpha);
}

void CKvvRC::ApplyMaterial(const CMaterial& mtl) {
  const GLenum faces = GL_FRONT_AND_BACK;
  glMaterialfv(faces, GL_AMBIENT, CColor::Black);
  CColor diffuse = mtl.color;
  diffuse.a = mtl.flags[CMaterial::kFlagTransparent] != 0 ? 1.0f - mtl.transparency : 1.0f;
  glMaterialfv(faces, GL_DIFFUSE, diffuse);
  if (mtl.flags[CMaterial::kFlagHighlight] != 0) {
    const CColor specular{mtl.specular, mtl.specular, mtl.specular};
    glMaterialfv(faces, GL_SPECULAR, specular);
    // Gloss 0 gives a shininess of 5 and gloss 1 gives 50.
    glMaterialf(faces, GL_SHININESS, mtl.gloss * kGlossScale + kGlossBase);
  } else {
    glMaterialfv(faces, GL_SPECULAR, CColor::Black);
    glMaterialf(faces, GL_SHININESS, 0.0f);
  }
  glMaterialfv(faces, GL_EMISSION,
               mtl.emission > 0.0f ? Scaled(mtl.color, mtl.emission * mtl.emissionScale) : CColor::Black);
}

int CKvvRC::SetMaterial(const CMaterial* mtl) {
  // Compared by address: after changing a material's values in place, pass null first or the new
  // values do not reach GL.
  if (mtl == material) return 0;
  material = mtl;
  if (mtl == nullptr) return 1;
  // Under a texture the diffuse colour belongs to SetTexture, so a plain material just clears the
  // emission; a glowing one is applied in full.
  if (texture == nullptr || mtl->emission > 0.0f) {
    ApplyMaterial(*mtl);
    currentDiffuse = mtl->color;
  } else {
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, CColor::Black);
  }
  return 1;
}

int CKvvRC::SetTexture(CTexture* txt) {
  if (txt == texture) return 0;
  // A texture whose element is gone draws as none, so that the material that
  // follows is applied in full and the surface shows its material.
  texture = txt != nullptr && txt->Alive() ? txt : nullptr;
  const bool binding = (drawMode & kDrawFilled) != 0 && texturing != 0;
  if (texture == nullptr) {
    if (binding) glBindTexture(GL_TEXTURE_2D, 0);
    // The texture had replaced the material's values, and SetMaterial would skip the unchanged
    // pointer, so they are applied again here.
    if (material != nullptr) {
      ApplyMaterial(*material);
      currentDiffuse = material->color;
    }
    textureBound = 0;
    return 1;
  }
  const GLenum faces = GL_FRONT_AND_BACK;
  glMaterialfv(faces, GL_AMBIENT, CColor::Black);
  glMaterialfv(faces, GL_SPECULAR, CColor::Black);
  const bool glowing = material != nullptr && material->emission > 0.0f;
  glMaterialfv(faces, GL_EMISSION,
               glowing ? Scaled(material->color, material->emission * material->emissionScale) : CColor::Black);
  if (binding) {
    // The picture is multiplied by the lit colour, so white leaves its own colours unchanged.
    glMaterialfv(faces, GL_DIFFUSE, CColor::White);
    boundTexture = TextureName(*txt);
    glBindTexture(GL_TEXTURE_2D, boundTexture);
    textureBound = 1;
    currentDiffuse = CColor::White;
  } else {
    // With no picture bound, the texture's single colour stands for it.
    glMaterialfv(faces, GL_DIFFUSE, txt->color);
    currentDiffuse = txt->color;
  }
  return 1;
}

unsigned int CKvvRC::TextureName(const CTexture& txt) {
  const auto found = m_names.find(&txt);
  if (found != m_names.end()) return found->second;
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  // Only a cut-out or translucent picture may stop at its edges; every other one repeats.
  const GLint wrap = txt.alpha && !txt.repeat ? GL_CLAMP : GL_REPEAT;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  // Acts on the bound texture, so it has to follow the bind above.
  ApplyFilters(txt);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  // GL reads width x height x 4 bytes, so a shorter buffer is not handed over; the name is still
  // kept, without an image.
  if (txt.width > 0 && txt.height > 0 &&
      txt.rgba.size() >= static_cast<size_t>(txt.width) * static_cast<size_t>(txt.height) * kRgba) {
    // The rows come bottom first, as GL takes them: the first is t = 0.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, txt.width, txt.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, txt.rgba.data());
  }
  m_names.emplace(&txt, name);
  return name;
}

void CKvvRC::ApplyFilters(const CTexture& txt) const {
  // While the view moves every picture but an environment one is sampled nearest, as fast as it goes.
  const bool fast = filter == 0 && !txt.sphereMap;
  const GLint mag = txt.smooth && !fast ? GL_LINEAR : GL_NEAREST;
  // Filters belong to the texture object, so a change of quality or filter shows on a picture when
  // this runs again with it bound.
  const GLint min = quality != 0 && !fast ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
}

void CKvvRC::DeleteTexture(const CTexture& txt) {
  const auto found = m_names.find(&txt);
  if (found == m_names.end()) return;
  glDeleteTextures(1, &found->second);
  if (boundTexture == found->second) boundTexture = 0;
  if (backImage == &txt) {
    backImage = nullptr;
    backTexture = 0;
  }
  if (texture == &txt) texture = nullptr;
  // Erased last, because the lines above still read the name through found.
  m_names.erase(found);
}

unsigned int CKvvRC::RampName(const std::shared_ptr<const CRampTexture>& ramp) {
  // A ramp not seen before gets an entry with name 0 here.
  auto& [known, name] = m_ramps[ramp.get()];
  // The weak pointer tells a living ramp from a new one at a freed address; in the latter case the
  // name is reused and the pixels are uploaded again.
  if (name != 0 && known.lock() == ramp) return name;
  if (name == 0) glGenTextures(1, &name);
  known = ramp;
  glBindTexture(GL_TEXTURE_2D, name);
  const GLint filter = ramp->smooth != 0 ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  if (ramp->texels > 0 && ramp->pixels.size() >= static_cast<size_t>(ramp->texels) * kRgba) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, ramp->texels, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, ramp->pixels.data());
  }
  return name;
}

void CKvvRC::DeleteRamps() {
  for (const auto& [ramp, entry] : m_ramps) glDeleteTextures(1, &entry.second);
  m_ramps.clear();
}

void CKvvRC::DeleteTextures() {
  for (const auto& [txt, name] : m_names) glDeleteTextures(1, &name);
  m_names.clear();
  DeleteRamps();
  texture = nullptr;
  boundTexture = 0;
}

int CKvvRC::SetStencilMode(int mode) {
  const int taken = SetPass(mode);
  // The background sits behind the reflections: neither clipped nor limited to the mirrors.
  if (taken != 0 && mode == kStencilReflect && backImage != nullptr) {
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CLIP_PLANE0);
    DrawBackImage();
    glEnable(GL_CLIP_PLANE0);
    glEnable(GL_STENCIL_TEST);
  }
  return taken;
}

int CKvvRC::SetReflect(int on) { return SetSwitch(group, on); }
int CKvvRC::SetQuality(int on) { return SetSwitch(quality, on); }
int CKvvRC::SetQuality2(int on) { return SetSwitch(quality2, on); }

int CKvvRC::SetBackImage(CTexture* picture) {
  if (picture == nullptr) return 0;
  // The cached name is the last picture's: another picture takes its own.
  if (picture != backImage) backTexture = 0;
  backImage = picture;
  glEnable(GL_TEXTURE_2D);
  if (backTexture == 0) backTexture = TextureName(*picture);
  glFlush();
  return 1;
}

int CKvvRC::DeleteBackImage() {
  if (backTexture == 0) return 0;
  // The name belongs to the texture table, which deletes it with the others.
  backTexture = 0;
  return 1;
}

int CKvvRC::DrawBackImage() {
  if (backImage == nullptr) return 0;
  // EnableSolid and EnableTexture report a change, and only what was changed is switched back at
  // the end.
  const int solidChanged = EnableSolid(1);
  const int textureChanged = EnableTexture(1);
  SetBlendMode(kPassNone);
  const GLboolean wasTexturing = glIsEnabled(GL_TEXTURE_2D);
  glEnable(GL_TEXTURE_2D);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  const int mode = SetDrawMode(kDrawFilled);
  // Midway between near and far, so neither plane clips the picture. The half sizes are taken at
  // the near plane, so in perspective they grow with depth: near 1 and far 9 give depth 5 and
  // scale 5.
  const double depth = (camera.m_near + camera.m_far) / 2.0;
  const double scale = camera.m_perspective ? depth / camera.m_near : 1.0;
  const double viewW = 2.0 * camera.m_halfWidth * scale;
  const double viewH = 2.0 * camera.m_halfHeight * scale;
  const double r = backImage->width > 0 ? static_cast<double>(backImage->height) / backImage->width : 1.0;
  double w = viewW;
  double h = r * viewW;
  // The picture covers the view and the excess is cut off. A 4 x 3 view with a 200 x 100 picture
  // has 0.75 > 0.5, so the height fits at 3 and the width becomes 6.
  if (viewH / viewW > r) {
    w = viewH / r;
    h = viewH;
  }
  glBindTexture(GL_TEXTURE_2D, backTexture != 0 ? backTexture : TextureName(*backImage));
  glColor3f(1.0f, 1.0f, 1.0f);
  const auto x = static_cast<GLfloat>(w / 2.0);
  const auto y = static_cast<GLfloat>(h / 2.0);
  const auto z = static_cast<GLfloat>(-depth);
  const std::array<GLfloat, 12> corners = {-x, -y, z, x, -y, z, x, y, z, -x, y, z};
  const std::array<GLfloat, 8> coords = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f};
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, corners.data());
  glTexCoordPointer(2, GL_FLOAT, 0, coords.data());
  glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  SetDrawMode(mode);
  glPopMatrix();
  glBindTexture(GL_TEXTURE_2D, 0);
  // Forgetting the texture makes the next SetTexture bind again, even for the one that was current
  // before.
  texture = nullptr;
  SetCapability(GL_TEXTURE_2D, wasTexturing != GL_FALSE);
  if (solidChanged) EnableSolid(0);
  if (textureChanged) EnableTexture(0);
  glFlush();
  // Without the keep bit the picture serves one draw and has to be set again for the next frame.
  if ((optionBits & kOptionKeepBackImage) == 0) {
    backImage = nullptr;
    backTexture = 0;
  }
  return 1;
}

bool CKvvRC::CanComposite(const CKvvScene& scene) const {
  const bool banded = quality != 0 && style->options[COpenGLInfo::kCelShading] != 0;
  return (optionBits & CKvvScene::kFlagComputedLight) != 0 && scene.version >= CKvvScene::kVersionHead && !banded;
}

void CKvvRC::UpdateDrawGlobals() {
  const COpenGLInfo& d = *style;
  const bool q = quality != 0;
  globals.cel = solid != 0 && d.options[COpenGLInfo::kCelShading] != 0 && q;
  globals.outlines = q && d.options[COpenGLInfo::kOutline] != 0;
  globals.edges = q && d.options[COpenGLInfo::kEdges] != 0;
  // Depends on cel, which has to be worked out first; without solid display both are off.
  globals.flatFill = globals.cel && d.options[COpenGLInfo::kFlatFill] != 0;
  globals.effects = q && (globals.cel || globals.outlines || globals.edges);
  globals.environment = 0;
}

}  // namespace kvv
