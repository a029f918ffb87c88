// The layer's state and the switches: what WebGL switches itself is passed on
// only when it changes, the rest is kept for the shader pair; the attribute
// stacks; the calls WebGL answers as they are.
#include <GL/gl.h>
#include <emscripten/html5.h>

#include <unordered_map>

#include "player/web/gl/WebGlCalls.h"
#include "player/web/gl/WebGlState.h"

namespace webgl {

State& S() {
  static State state;
  return state;
}

bool On(GLenum capability) {
  const auto found = S().enabled.find(capability);
  return found != S().enabled.end() && found->second;
}

// The context's state as this layer knows it; forgotten for another context.
ContextState& Gl() {
  State& s = S();
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE current = emscripten_webgl_get_current_context();
  if (s.glContext != current) {
    s.glContext = current;
    s.gl = {};
  }
  return s.gl;
}

void SetVec4(Vec4& target, const GLfloat* v) { std::copy_n(v, 4, target.begin()); }

void SetCapability(GLenum capability, bool on) {
  S().enabled[capability] = on;
  switch (capability) {
    case GL_BLEND:
    case GL_CULL_FACE:
    case GL_DEPTH_TEST:
    case GL_DITHER:
    case GL_POLYGON_OFFSET_FILL:
    case GL_SCISSOR_TEST:
    case GL_STENCIL_TEST: {
      // Switched in WebGL only when it changes there.
      ContextState& gl = Gl();
      const auto known = gl.enabled.find(capability);
      if (known != gl.enabled.end() && known->second == on) break;
      gl.enabled[capability] = on;
      if (on) {
        emscripten_glEnable(capability);
      } else {
        emscripten_glDisable(capability);
      }
      break;
    }
    default:
      break;  // kept here: the shader pair does what they switch
  }
}

}  // namespace webgl

using namespace webgl;

extern "C" {

void glEnable(GLenum capability) { SetCapability(capability, true); }
void glDisable(GLenum capability) { SetCapability(capability, false); }
GLboolean glIsEnabled(GLenum capability) {
  if (S().enabled.count(capability) == 0) return capability == GL_DITHER ? GL_TRUE : GL_FALSE;
  return On(capability) ? GL_TRUE : GL_FALSE;
}

void glPushAttrib(GLbitfield) { S().attributeStack.push_back({S().enabled, S().color, S().lineWidth}); }
void glPopAttrib() {
  State& s = S();
  if (s.attributeStack.empty()) return;
  const SavedAttributes saved = s.attributeStack.back();
  s.attributeStack.pop_back();
  for (const auto& [capability, on] : s.enabled) {
    if (saved.enabled.count(capability) == 0 && on) SetCapability(capability, false);
  }
  for (const auto& [capability, on] : saved.enabled) SetCapability(capability, on);
  s.color = saved.color;
  glLineWidth(saved.lineWidth);
}
void glPushClientAttrib(GLbitfield) { S().clientStack.push_back({S().arrays, S().packAlignment, S().unpackAlignment}); }
void glPopClientAttrib() {
  State& s = S();
  if (s.clientStack.empty()) return;
  const SavedClient saved = s.clientStack.back();
  s.clientStack.pop_back();
  s.arrays = saved.arrays;
  glPixelStorei(GL_PACK_ALIGNMENT, saved.packAlignment);
  glPixelStorei(GL_UNPACK_ALIGNMENT, saved.unpackAlignment);
}

// The browser shows one buffer and composites it itself; XOR drawing has no
// counterpart in WebGL and draws plainly.
void glDrawBuffer(GLenum) {}
void glLogicOp(GLenum) {}

void glClear(GLbitfield mask) { emscripten_glClear(mask); }
void glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) { emscripten_glClearColor(r, g, b, a); }
void glClearDepth(GLclampd depth) { emscripten_glClearDepthf(static_cast<GLfloat>(depth)); }
void glClearStencil(GLint s) { emscripten_glClearStencil(s); }
void glDepthFunc(GLenum f) { emscripten_glDepthFunc(f); }
void glDepthRange(GLclampd n, GLclampd f) {
  emscripten_glDepthRangef(static_cast<GLfloat>(n), static_cast<GLfloat>(f));
}
void glViewport(GLint x, GLint y, GLsizei w, GLsizei h) { emscripten_glViewport(x, y, w, h); }
void glScissor(GLint x, GLint y, GLsizei w, GLsizei h) { emscripten_glScissor(x, y, w, h); }
void glCullFace(GLenum face) { emscripten_glCullFace(face); }
void glBlendFunc(GLenum s, GLenum d) { emscripten_glBlendFunc(s, d); }
void glPolygonOffset(GLfloat factor, GLfloat units) { emscripten_glPolygonOffset(factor, units); }
void glStencilFunc(GLenum f, GLint ref, GLuint mask) { emscripten_glStencilFunc(f, ref, mask); }
void glStencilOp(GLenum fail, GLenum zfail, GLenum zpass) { emscripten_glStencilOp(fail, zfail, zpass); }
void glLineWidth(GLfloat width) {
  S().lineWidth = width;
  emscripten_glLineWidth(width);
}
// The browser hands the frame's work on at the end of the script's task, and
// reading pixels or glFinish waits for it: a flush in the middle of a frame
// would only split the frame's work into more submissions.
void glFlush() {}
void glFinish() { emscripten_glFinish(); }
GLenum glGetError() { return emscripten_glGetError(); }

}  // extern "C"
