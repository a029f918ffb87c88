// Framebuffer objects and blits come with OpenGL 3.0, which the drivers'
// compatibility contexts give beside the fixed-function pipeline.
#define GL_GLEXT_PROTOTYPES
#include "views/control/KeptLayers.h"

#include <GL/gl.h>
#include <GL/glext.h>

namespace {

// The picture beneath keeps its stencil too: cleared, it clears the box it
// is put back in, and packed depth and stencil copy together faster than
// depth alone.
constexpr GLbitfield kBeneathBuffers = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;

// The surface's framebuffer (0, or the window back end's own object) and
// colour buffer, as bound when a copy begins; bound again when it ends.
class SurfaceBinding {
 public:
  // Records what is bound when a copy begins. The scissor switch is only noted here, not turned
  // off, so this object has to exist before the copy disables scissoring.
  SurfaceBinding() {
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &m_draw);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &m_read);
    glGetIntegerv(GL_DRAW_BUFFER, &m_drawBuffer);
    m_scissor = glIsEnabled(GL_SCISSOR_TEST);
  }
  // The draw buffer is not set again, since a copy only reads it. Scissoring needs no call when it
  // was off to begin with.
  ~SurfaceBinding() {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(m_draw));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(m_read));
    if (m_scissor) glEnable(GL_SCISSOR_TEST);
  }
  SurfaceBinding(const SurfaceBinding&) = delete;
  SurfaceBinding& operator=(const SurfaceBinding&) = delete;

  GLuint Surface() const { return static_cast<GLuint>(m_draw); }
  GLenum DrawBuffer() const { return static_cast<GLenum>(m_drawBuffer); }

 private:
  GLint m_draw = 0;
  GLint m_read = 0;
  GLint m_drawBuffer = 0;
  GLboolean m_scissor = GL_FALSE;
};

// glGetError hands back one recorded error at a time, hence the loop. Errors left by earlier
// drawing would otherwise count as a failure of the step that follows.
void ClearGlErrors() {
  while (glGetError() != GL_NO_ERROR) {
  }
}

}  // namespace

// Zeroes the names without deleting the objects, which go with their context. Clearing m_refused
// lets the next context be tried afresh.
void CKeptLayers::Forget() {
  m_kept = false;
  m_beneath = m_beneathColor = m_beneathDepth = m_onWhite = m_onWhiteColor = 0;
  m_width = m_height = 0;
  m_refused = false;
}

bool CKeptLayers::Prepare(int width, int height) {
  if (m_refused || width <= 0 || height <= 0) return false;
  // Same size, same storage: the contents of both layers survive this call. With another size the
  // storage below is defined anew and what the layers held is lost.
  if (m_beneath != 0 && width == m_width && height == m_height) return true;
  ClearGlErrors();
  GLint bound = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  GLint texture = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
  // The names are generated once for a context; a resize gives the same names new storage.
  if (m_beneath == 0) {
    glGenFramebuffers(1, &m_beneath);
    glGenRenderbuffers(1, &m_beneathColor);
    glGenRenderbuffers(1, &m_beneathDepth);
    glGenFramebuffers(1, &m_onWhite);
    glGenTextures(1, &m_onWhiteColor);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, m_beneathColor);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  // The surfaces of both window back ends have packed depth and stencil.
  glBindRenderbuffer(GL_RENDERBUFFER, m_beneathDepth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, m_beneath);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_beneathColor);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_beneathDepth);
  // Kept in a variable because the second framebuffer is checked later, and both must be complete.
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindTexture(GL_TEXTURE_2D, m_onWhiteColor);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // Texel for pixel: the copy samples each texel at its own pixel's centre.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
  glBindFramebuffer(GL_FRAMEBUFFER, m_onWhite);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_onWhiteColor, 0);
  complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
  // The error check also catches storage that could not be allocated. The size is recorded even
  // then, but m_refused is tested first on the next call.
  m_refused = !complete || glGetError() != GL_NO_ERROR;
  m_width = width;
  m_height = height;
  return !m_refused;
}

bool CKeptLayers::Blit(unsigned layer, bool toLayer, const std::array<int, 4>& box, unsigned buffers) const {
  // Built before scissoring is disabled, so that the destructor knows the old state. A blit obeys
  // the scissor box, which would otherwise cut the copy.
  const SurfaceBinding surface;
  glDisable(GL_SCISSOR_TEST);
  ClearGlErrors();
  // The surface is the framebuffer bound for drawing, in either direction; the one bound for
  // reading may differ.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, toLayer ? surface.Surface() : layer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, toLayer ? layer : surface.Surface());
  // The surface is read from the colour buffer its frames are drawn to.
  GLint readBuffer = 0;
  if (toLayer) {
    // The read buffer belongs to the framebuffer bound for reading, so it is saved and put back
    // while the surface is still bound there.
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    glReadBuffer(surface.DrawBuffer());
  }
  const auto [x, y, width, height] = box;
  // Takes corners, not sizes: a box of {10, 20, 30, 40} runs from (10, 20) to (40, 60). Both
  // rectangles are equal, so nothing is scaled, and GL_NEAREST is the only filter allowed with
  // depth or stencil.
  glBlitFramebuffer(x, y, x + width, y + height, x, y, x + width, y + height, buffers, GL_NEAREST);
  if (toLayer) glReadBuffer(static_cast<GLenum>(readBuffer));
  return glGetError() == GL_NO_ERROR;
}

bool CKeptLayers::SaveOnWhite() {
  std::array<int, 4> viewport{};
  glGetIntegerv(GL_VIEWPORT, viewport.data());
  // An empty viewport fails here without setting m_refused, so a later call may still succeed. A
  // failed copy does set it, and ends all tries until Forget.
  if (!Prepare(viewport[2], viewport[3])) return false;
  m_refused = !Blit(m_onWhite, true, {0, 0, viewport[2], viewport[3]}, GL_COLOR_BUFFER_BIT);
  return !m_refused;
}

bool CKeptLayers::SaveBeneath() {
  std::array<int, 4> viewport{};
  glGetIntegerv(GL_VIEWPORT, viewport.data());
  if (!Prepare(viewport[2], viewport[3])) return false;
  m_refused = !Blit(m_beneath, true, {0, 0, viewport[2], viewport[3]}, kBeneathBuffers);
  return !m_refused;
}

// Does not look at m_kept: the caller learns from Holds whether the layer is still true. A failed
// blit makes later calls return false at once.
bool CKeptLayers::PutBeneathBack(const std::array<int, 4>& box) {
  if (m_refused || m_beneath == 0) return false;
  m_refused = !Blit(m_beneath, false, box, kBeneathBuffers);
  return !m_refused;
}

void CKeptLayers::CopyOnWhiteWhereMarked(const std::array<int, 4>& box) const {
  if (m_onWhiteColor == 0 || m_width <= 0 || m_height <= 0) return;
  // Every switch this touches goes back as it was: what draws next finds
  // the state a whole frame leaves.
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  // The attribute stack does not hold the matrices themselves, so both are pushed on their own
  // stacks.
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // One unit is one pixel with the origin at the lower left, so the box's window coordinates serve
  // as vertices unchanged.
  glOrtho(0.0, m_width, 0.0, m_height, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  // Each of these could change the copied colour or discard fragments. With the depth test off,
  // depth is not written either.
  for (GLenum off : {GL_LIGHTING, GL_DEPTH_TEST, GL_BLEND, GL_CULL_FACE, GL_DITHER, GL_FOG, GL_ALPHA_TEST,
                     GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_COLOR_LOGIC_OP, GL_POLYGON_OFFSET_FILL}) {
    glDisable(off);
  }
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glEnable(GL_STENCIL_TEST);
  // Equality, not a bit test: a pixel whose stencil is 3 is left out.
  glStencilFunc(GL_EQUAL, 1, 0xFF);
  // The marks stay as they are after the copy.
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, m_onWhiteColor);
  // The texel replaces the current colour instead of being multiplied by it.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  const auto [x, y, width, height] = box;
  const double left = x;
  const double right = x + width;
  const double bottom = y;
  const double top = y + height;
  glBegin(GL_QUADS);
  // In a layer 800 wide, a box from 200 to 300 spans 0.25 to 0.375, so pixel 200 samples at 200.5
  // / 800, the centre of texel 200.
  glTexCoord2d(left / m_width, bottom / m_height);
  glVertex2d(left, bottom);
  glTexCoord2d(right / m_width, bottom / m_height);
  glVertex2d(right, bottom);
  glTexCoord2d(right / m_width, top / m_height);
  glVertex2d(right, top);
  glTexCoord2d(left / m_width, top / m_height);
  glVertex2d(left, top);
  glEnd();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  // Comes last, as it also brings back the matrix mode that the lines above switch.
  glPopAttrib();
}
