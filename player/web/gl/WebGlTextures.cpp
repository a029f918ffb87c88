// Textures: their names, parameters and pictures, with what the shader pair
// needs to know of each (WebGL has no GL_CLAMP and takes red first).
#include <GL/gl.h>

#include <utility>
#include <vector>

#include "player/web/gl/WebGlCalls.h"
#include "player/web/gl/WebGlState.h"

using namespace webgl;

extern "C" {

void glGenTextures(GLsizei n, GLuint* names) {
  emscripten_glGenTextures(n, names);
  // Assigning a default record also resets whatever was kept under a name that is handed out
  // again.
  for (GLsizei i = 0; i < n; ++i) S().textures[names[i]] = {};
}
void glDeleteTextures(GLsizei n, const GLuint* names) {
  emscripten_glDeleteTextures(n, names);
  for (GLsizei i = 0; i < n; ++i) {
    S().textures.erase(names[i]);
    // GL falls back to texture 0 when the bound texture is deleted, so the kept binding follows.
    if (S().boundTexture == names[i]) S().boundTexture = 0;
  }
}
void glBindTexture(GLenum target, GLuint name) {
  if (target != GL_TEXTURE_2D) return;
  emscripten_glActiveTexture(kTexture0);
  emscripten_glBindTexture(target, name);
  S().boundTexture = name;
}
void glTexParameteri(GLenum target, GLenum name, GLint value) {
  if (target != GL_TEXTURE_2D) return;
  TextureInfo& info = S().textures[S().boundTexture];
  // This must read the value before GL_CLAMP is replaced below: GL_CLAMP on T gives borderAxes[1]
  // = 1, and a later GL_REPEAT sets it back to 0.
  if (name == GL_TEXTURE_WRAP_S || name == GL_TEXTURE_WRAP_T)
    info.borderAxes[name == GL_TEXTURE_WRAP_S ? 0 : 1] = value == GL_CLAMP ? 1.0f : 0.0f;
  if (value == GL_CLAMP) value = kClampToEdge;
  if (name == GL_TEXTURE_MIN_FILTER) info.minFilter = value;
  if (name == GL_TEXTURE_MAG_FILTER) info.magFilter = value;
  emscripten_glTexParameteri(target, name, value);
}
// The caller's internal format is ignored: the pixel format, after any reordering, is passed for
// both.
void glTexImage2D(GLenum target, GLint level, GLint, GLsizei width, GLsizei height, GLint border, GLenum format,
                  GLenum type, const GLvoid* pixels) {
  if (target != GL_TEXTURE_2D) return;
  // Declared outside the branch because pixels may point into it until the upload call returns.
  std::vector<uint8_t> rgb;
  if (format == GL_BGR || format == GL_BGRA) {
    // WebGL takes red first.
    const size_t channels = format == GL_BGR ? 3 : 4;
    const auto* p = static_cast<const uint8_t*>(pixels);
    rgb.assign(p, p + static_cast<size_t>(width) * static_cast<size_t>(height) * channels);
    // Swaps the first and third byte of each pixel, so 10, 20, 30 becomes 30, 20, 10; a fourth
    // byte stays put.
    for (size_t i = 0; i + 2 < rgb.size(); i += channels) std::swap(rgb[i], rgb[i + 2]);
    format = format == GL_BGR ? GL_RGB : GL_RGBA;
    pixels = rgb.data();
  }
  emscripten_glTexImage2D(target, level, static_cast<GLint>(format), width, height, border, format, type, pixels);
  TextureInfo& info = S().textures[S().boundTexture];
  info.image = true;
  info.mipmaps = false;
  // Only the base level sets the size: a 32 x 32 level 1 leaves 64 x 64 standing.
  if (level == 0) info.size = {static_cast<float>(width), static_cast<float>(height)};
}
// The alignments are also kept in the state, where glPushClientAttrib reads them;
// glPopClientAttrib restores them through this function. Other names are dropped.
void glPixelStorei(GLenum name, GLint value) {
  if (name == GL_PACK_ALIGNMENT) S().packAlignment = value;
  if (name == GL_UNPACK_ALIGNMENT) S().unpackAlignment = value;
  if (name == GL_PACK_ALIGNMENT || name == GL_UNPACK_ALIGNMENT) emscripten_glPixelStorei(name, value);
}

}  // extern "C"
