// Pixels: the raster position, reading the frame back in the formats asked
// for, and pixels drawn as a textured rectangle.
#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "player/web/gl/WebGlCalls.h"
#include "player/web/gl/WebGlState.h"

namespace webgl {

namespace {

// The window position of a point, as the raster position takes it.
std::array<double, 2> ToWindow(double x, double y, double z) {
  State& s = S();
  // Goes from object to clip coordinates in the order of a vertex: modelview first, then
  // projection.
  const auto clip = Transform(s.projection.back(), Transform(s.modelView.back(), {x, y, z, 1.0}));
  std::array<GLint, 4> viewport{};
  emscripten_glGetIntegerv(GL_VIEWPORT, viewport.data());
  // A w of 0 is replaced by 1 to avoid dividing by zero.
  const double w = clip[3] != 0.0 ? clip[3] : 1.0;
  // Maps -1 .. 1 onto the viewport. In a viewport of 800 x 600 at 0, 0, a point at the centre of
  // the view gives 400, 300.
  return {viewport[0] + (clip[0] / w + 1.0) * viewport[2] / 2.0, viewport[1] + (clip[1] / w + 1.0) * viewport[3] / 2.0};
}

// Converts rows of RGBA pixels read from WebGL into the format asked for, rows
// `alignment` bytes aligned.
void PackPixels(const std::vector<uint8_t>& rgba, GLsizei width, GLsizei height, GLenum format, GLint alignment,
                uint8_t* out) {
  const size_t channels = format == GL_RGBA ? 4 : 3;
  const size_t row = static_cast<size_t>(width) * channels;
  const size_t align = static_cast<size_t>(std::max(alignment, 1));
  // Rounds the row up to a multiple of the alignment. Five RGB pixels take 15 bytes; with an
  // alignment of 4, (15 + 3) / 4 * 4 gives 16, so the next row starts one byte further on.
  const size_t padded = (row + align - 1) / align * align;
  for (GLsizei y = 0; y < height; ++y) {
    for (GLsizei x = 0; x < width; ++x) {
      // The source rows are packed without gaps at four bytes a pixel, while the output rows are
      // `padded` bytes apart. Row order is kept.
      const uint8_t* p = rgba.data() +
                         (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
      uint8_t* q = out + static_cast<size_t>(y) * padded + static_cast<size_t>(x) * channels;
      const bool bgr = format == GL_BGR || format == GL_BGRA;
      q[0] = bgr ? p[2] : p[0];
      q[1] = p[1];
      q[2] = bgr ? p[0] : p[2];
      if (channels == 4) q[3] = p[3];
    }
  }
}

}  // namespace

}  // namespace webgl

using namespace webgl;

extern "C" {

void glPixelTransferf(GLenum, GLfloat) {}
void glPixelTransferi(GLenum, GLint) {}
// Kept until glDrawPixels uses it to scale its rectangle.
void glPixelZoom(GLfloat x, GLfloat y) { S().pixelZoom = {x, y}; }
// The position is converted with the matrices and viewport of this moment; changing them later
// does not move it.
void glRasterPos2i(GLint x, GLint y) { S().rasterPosition = ToWindow(x, y, 0.0); }
void glRasterPos2f(GLfloat x, GLfloat y) { S().rasterPosition = ToWindow(x, y, 0.0); }
// Bitmaps draw nothing in the viewer; they only move the raster position.
void glBitmap(GLsizei, GLsizei, GLfloat, GLfloat, GLfloat moveX, GLfloat moveY, const GLubyte*) {
  S().rasterPosition[0] += moveX;
  S().rasterPosition[1] += moveY;
}

// WebGL reads RGBA bytes only: other formats and floats are converted here.
void glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, GLvoid* out) {
  // Empty rectangles and types other than bytes and floats return before anything is allocated or
  // written.
  if (width <= 0 || height <= 0 || (type != GL_UNSIGNED_BYTE && type != GL_FLOAT)) return;
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  // With alignment 1 the rows arrive without padding, as the size of rgba assumes. At alignment 8,
  // three pixels of 12 bytes would take 16 and overrun it. The caller's alignment goes back right
  // after the read.
  emscripten_glPixelStorei(GL_PACK_ALIGNMENT, 1);
  emscripten_glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  emscripten_glPixelStorei(GL_PACK_ALIGNMENT, S().packAlignment);
  // A float RGBA pixel takes 16 bytes, so its rows meet every alignment GL allows and need no
  // padding.
  if (type == GL_FLOAT && format == GL_RGBA) {
    std::transform(rgba.begin(), rgba.end(), static_cast<float*>(out), [](uint8_t v) { return v * kByteScale; });
    return;
  }
  if (type == GL_UNSIGNED_BYTE) PackPixels(rgba, width, height, format, S().packAlignment, static_cast<uint8_t*>(out));
}

// The pixels drawn as a textured rectangle at the raster position, unlit.
void glDrawPixels(GLsizei width, GLsizei height, GLenum format, GLenum type, const GLvoid* pixels) {
  if (width <= 0 || height <= 0 || type != GL_UNSIGNED_BYTE) return;
  State& s = S();
  GLuint name = 0;
  // The bound texture, environment mode and switches are copied here because the draw changes them
  // all; they are put back after it.
  const GLuint bound = s.boundTexture;
  const GLenum env = s.envMode;
  const auto enabled = s.enabled;
  glGenTextures(1, &name);
  // The layer's own calls are used here because the draw consults the recorded texture state:
  // Texturing looks at s.boundTexture and that texture's entry.
  glBindTexture(GL_TEXTURE_2D, name);
  // Nearest filtering needs no mipmaps, so Texturing does not build them for this short-lived
  // texture.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, kClampToEdge);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, kClampToEdge);
  glTexImage2D(GL_TEXTURE_2D, 0, 0, width, height, 0, format, type, pixels);
  std::array<GLint, 4> viewport{};
  emscripten_glGetIntegerv(GL_VIEWPORT, viewport.data());
  const double x0 = s.rasterPosition[0];
  const double y0 = s.rasterPosition[1];
  // With the raster position at x = 10, a width of 100 and a zoom of 2, the rectangle ends at 210.
  // A negative zoom extends it the other way and so mirrors the image.
  const double x1 = x0 + width * s.pixelZoom[0];
  const double y1 = y0 + height * s.pixelZoom[1];
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // One unit equals one pixel of the viewport, so the window coordinates of the raster position
  // serve directly as vertices.
  glOrtho(viewport[0], viewport[0] + viewport[2], viewport[1], viewport[1] + viewport[3], -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  // Culling is off because a zoom with one negative factor reverses the winding. Switching off
  // generation for S alone is enough, as CurrentVariant needs both S and T for sphere mapping.
  for (GLenum off : {GL_LIGHTING, GL_DEPTH_TEST, GL_CULL_FACE, GL_TEXTURE_GEN_S, GL_CLIP_PLANE0})
    SetCapability(off, false);
  SetCapability(GL_TEXTURE_2D, true);
  // Replace takes the colour from the texture alone, so the current colour does not tint the
  // pixels.
  s.envMode = GL_REPLACE;
  const std::array<float, 8> corners = {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1),
                                        static_cast<float>(y0), static_cast<float>(x1), static_cast<float>(y1),
                                        static_cast<float>(x0), static_cast<float>(y1)};
  const std::array<float, 8> coords = {0, 0, 1, 0, 1, 1, 0, 1};
  const std::array<ClientArray, kAttributes> saved = s.arrays;
  // Clears the caller's arrays first, so that none of them is read for these four corners. The new
  // ones point at local arrays and must be replaced before the function returns.
  s.arrays = {};
  s.arrays[kPosition] = {true, 2, GL_FLOAT, 0, corners.data()};
  s.arrays[kTexCoord] = {true, 2, GL_FLOAT, 0, coords.data()};
  Draw(GL_TRIANGLE_FAN, Sequence(0, 4));
  s.arrays = saved;
  for (const auto& [capability, on] : enabled) SetCapability(capability, on);
  s.envMode = env;
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  // Deleting a bound texture leaves none bound, so the earlier one is bound again afterwards.
  glDeleteTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, bound);
}

}  // extern "C"
