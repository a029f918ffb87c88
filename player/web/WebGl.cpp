// The GL 1.x calls the viewer's renderer makes, answered over WebGL 2: the
// fixed-function state (matrices, lights, materials, texture environment,
// texture generation, a clip plane, client arrays, immediate mode) is kept
// here and drawn by one shader pair that does what the fixed pipeline does
// per vertex. WebGL's own calls are reached by their emscripten_ names.
#include <GL/gl.h>
#include <GL/glu.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <numbers>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "player/core/render/KeptArrays.h"

extern "C" {
// The emscripten_ names are needed because this file itself defines glEnable, glClear and the
// rest: a plain gl call from here would come back into this layer instead of reaching WebGL. The
// signatures are written by hand and must match Emscripten's library, since WebAssembly checks
// function types.
void emscripten_glEnable(GLenum);
void emscripten_glDisable(GLenum);
void emscripten_glClear(GLbitfield);
void emscripten_glClearColor(GLfloat, GLfloat, GLfloat, GLfloat);
void emscripten_glClearDepthf(GLfloat);
void emscripten_glClearStencil(GLint);
void emscripten_glDepthFunc(GLenum);
void emscripten_glDepthRangef(GLfloat, GLfloat);
void emscripten_glViewport(GLint, GLint, GLsizei, GLsizei);
void emscripten_glScissor(GLint, GLint, GLsizei, GLsizei);
void emscripten_glCullFace(GLenum);
void emscripten_glBlendFunc(GLenum, GLenum);
void emscripten_glPolygonOffset(GLfloat, GLfloat);
void emscripten_glStencilFunc(GLenum, GLint, GLuint);
void emscripten_glStencilOp(GLenum, GLenum, GLenum);
void emscripten_glLineWidth(GLfloat);
void emscripten_glFinish();
GLenum emscripten_glGetError();
void emscripten_glGetIntegerv(GLenum, GLint*);
void emscripten_glGetFloatv(GLenum, GLfloat*);
void emscripten_glGenTextures(GLsizei, GLuint*);
void emscripten_glDeleteTextures(GLsizei, const GLuint*);
void emscripten_glBindTexture(GLenum, GLuint);
void emscripten_glTexParameteri(GLenum, GLenum, GLint);
void emscripten_glTexImage2D(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*);
void emscripten_glGenerateMipmap(GLenum);
void emscripten_glPixelStorei(GLenum, GLint);
void emscripten_glReadPixels(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*);
void emscripten_glColorMask(GLboolean, GLboolean, GLboolean, GLboolean);
GLuint emscripten_glCreateShader(GLenum);
void emscripten_glShaderSource(GLuint, GLsizei, const char* const*, const GLint*);
void emscripten_glCompileShader(GLuint);
void emscripten_glGetShaderiv(GLuint, GLenum, GLint*);
void emscripten_glGetShaderInfoLog(GLuint, GLsizei, GLsizei*, char*);
GLuint emscripten_glCreateProgram();
void emscripten_glAttachShader(GLuint, GLuint);
void emscripten_glBindAttribLocation(GLuint, GLuint, const char*);
void emscripten_glLinkProgram(GLuint);
void emscripten_glUseProgram(GLuint);
GLint emscripten_glGetUniformLocation(GLuint, const char*);
void emscripten_glUniform1i(GLint, GLint);
void emscripten_glUniform1f(GLint, GLfloat);
void emscripten_glUniform2fv(GLint, GLsizei, const GLfloat*);
void emscripten_glUniform4fv(GLint, GLsizei, const GLfloat*);
void emscripten_glUniform1iv(GLint, GLsizei, const GLint*);
void emscripten_glUniformMatrix3fv(GLint, GLsizei, GLboolean, const GLfloat*);
void emscripten_glUniformMatrix4fv(GLint, GLsizei, GLboolean, const GLfloat*);
void emscripten_glGenBuffers(GLsizei, GLuint*);
void emscripten_glDeleteBuffers(GLsizei, const GLuint*);
void emscripten_glBindBuffer(GLenum, GLuint);
void emscripten_glBufferData(GLenum, GLsizeiptr, const void*, GLenum);
void emscripten_glVertexAttribPointer(GLuint, GLint, GLenum, GLboolean, GLsizei, const void*);
void emscripten_glEnableVertexAttribArray(GLuint);
void emscripten_glDisableVertexAttribArray(GLuint);
void emscripten_glVertexAttrib4f(GLuint, GLfloat, GLfloat, GLfloat, GLfloat);
void emscripten_glDrawElements(GLenum, GLsizei, GLenum, const void*);
void emscripten_glActiveTexture(GLenum);
void emscripten_glGenVertexArrays(GLsizei, GLuint*);
void emscripten_glDeleteVertexArrays(GLsizei, const GLuint*);
void emscripten_glBindVertexArray(GLuint);
}

namespace {

constexpr GLenum kArrayBuffer = 0x8892;
constexpr GLenum kElementArrayBuffer = 0x8893;
constexpr GLenum kStreamDraw = 0x88E0;
constexpr GLenum kStaticDraw = 0x88E4;
constexpr GLenum kVertexShader = 0x8B31;
constexpr GLenum kFragmentShader = 0x8B30;
constexpr GLenum kCompileStatus = 0x8B81;
constexpr GLenum kClampToEdge = 0x812F;
constexpr GLenum kTexture0 = 0x84C0;
// Must agree with the [8] of the light arrays in the vertex shader, and must fit the four low bits
// that Variant gives the light count.
constexpr int kLights = 8;
constexpr int kDepthBits = 24;
constexpr int kStencilBits = 8;
constexpr int kClipPlanes = 1;
constexpr float kByteScale = 1.0f / 255.0f;
constexpr size_t kRgba = 4;
constexpr size_t kShaderLog = 1024;

using Matrix = std::array<double, 16>;  // column-major, as GL keeps it
using Vec4 = std::array<float, 4>;

constexpr Matrix kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The product a * b: a vector goes through b first, then through a. The element at row r, column c
// lies at c * 4 + r, so a translation sits at 12, 13 and 14.
Matrix Multiply(const Matrix& a, const Matrix& b) {
  Matrix r{};
  for (int c = 0; c < 4; ++c) {
    for (int row = 0; row < 4; ++row) {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[c * 4 + k];
      r[c * 4 + row] = sum;
    }
  }
  return r;
}

// Takes v as a column vector. With 1 as its fourth number it is a point and a translation moves
// it; with 0 it is a direction and a translation leaves it as it is.
std::array<double, 4> Transform(const Matrix& m, const std::array<double, 4>& v) {
  std::array<double, 4> r{};
  for (int row = 0; row < 4; ++row) {
    for (int k = 0; k < 4; ++k) r[row] += m[k * 4 + row] * v[k];
  }
  return r;
}

// The inverse of a 4 x 4 matrix by cofactors; the identity for a singular one.
Matrix Inverse(const Matrix& m) {
  // Filled first with the adjugate, the transposed cofactors; dividing every entry by the
  // determinant at the end turns it into the inverse.
  Matrix inv{};
  inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
           m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
  inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
           m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
  inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
           m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
  inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
            m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
  inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
           m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
  inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
           m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
  inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
           m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
  inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
            m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
  inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] + m[13] * m[2] * m[7] -
           m[13] * m[3] * m[6];
  inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
           m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
  inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
            m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
  inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
            m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
  inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] - m[9] * m[2] * m[7] +
           m[9] * m[3] * m[6];
  inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] + m[8] * m[2] * m[7] -
           m[8] * m[3] * m[6];
  inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] - m[8] * m[1] * m[7] +
            m[8] * m[3] * m[5];
  inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] -
            m[8] * m[2] * m[5];
  // The determinant is row 0 of the adjugate times column 0 of m, so it needs no cofactors beyond
  // those already found. Only an exact zero counts as singular; a tiny determinant is still
  // divided by.
  const double det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
  if (det == 0.0) return kIdentity;
  for (double& v : inv) v /= det;
  return inv;
}

// The vertex shader lights each vertex as the fixed pipeline does: emission,
// the scene ambient and, per light, ambient, diffuse (N.L) and specular
// (Blinn, local viewer) terms, with the material's diffuse alpha. It is built
// for each set of switches it meets (the Variant bits below): software
// renderers run every instruction for every vertex, so the lights' loop runs
// over the lights that are on, packed first, and what is off is left out.
constexpr const char* kVertexSource = R"(
precision highp float;
attribute vec4 aPosition;
attribute vec3 aNormal;
attribute vec4 aColor;
attribute vec2 aTexCoord;
uniform mat4 uModelView;
uniform mat4 uModelViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uClipPlane;
uniform vec4 uLightPosition[8];
uniform vec4 uLightAmbient[8];
uniform vec4 uLightDiffuse[8];
uniform vec4 uLightSpecular[8];
uniform vec4 uModelAmbient;
uniform vec4 uAmbient;
uniform vec4 uDiffuse;
uniform vec4 uSpecular;
uniform vec4 uEmission;
uniform float uShininess;
varying vec4 vColor;
#if TEXTURING
varying vec2 vTexCoord;
#endif
#if CLIPPING
varying float vClip;
#endif
void main() {
#if LIGHTING || SPHERE_MAP || CLIPPING
  vec4 eye = uModelView * aPosition;
#endif
#if LIGHTING || SPHERE_MAP
  vec3 n = uNormalMatrix * aNormal;
#endif
#if CLIPPING
  vClip = dot(eye, uClipPlane);
#endif
#if LIGHTING
  vec4 c = uEmission + uModelAmbient * uAmbient;
  vec3 v = normalize(-eye.xyz);
  for (int i = 0; i < LIGHTS; ++i) {
    // Directional lights come normalized.
    vec3 l = uLightPosition[i].w == 0.0 ? uLightPosition[i].xyz : normalize(uLightPosition[i].xyz - eye.xyz);
    float d = max(dot(n, l), 0.0);
    c += uLightAmbient[i] * uAmbient + d * uLightDiffuse[i] * uDiffuse;
#if SPECULAR
    if (d > 0.0) {
      float s = max(dot(n, normalize(l + v)), 0.0);
      c += (uShininess == 0.0 ? 1.0 : pow(s, uShininess)) * uLightSpecular[i] * uSpecular;
    }
#endif
  }
  vColor = vec4(clamp(c.rgb, 0.0, 1.0), clamp(uDiffuse.a, 0.0, 1.0));
#else
  vColor = aColor;
#endif
#if SPHERE_MAP
  vec3 u = normalize(eye.xyz);
  vec3 r = u - 2.0 * n * dot(n, u);
  float m = 2.0 * sqrt(r.x * r.x + r.y * r.y + (r.z + 1.0) * (r.z + 1.0));
  vTexCoord = m > 0.0 ? vec2(r.x / m + 0.5, r.y / m + 0.5) : vec2(0.5);
#elif TEXTURING
  vTexCoord = aTexCoord;
#endif
  gl_Position = uModelViewProjection * aPosition;
}
)";

// Texture environments: 0 modulate, 1 replace, 2 decal, 3 add.
constexpr const char* kFragmentSource = R"(
precision highp float;
varying vec4 vColor;
#if TEXTURING
varying vec2 vTexCoord;
uniform sampler2D uSampler;
#endif
#if BORDER
uniform vec2 uTexSize;
uniform vec2 uBorderAxes;
#endif
#if CLIPPING
varying float vClip;
#endif
void main() {
#if CLIPPING
  if (vClip < 0.0) discard;
#endif
  vec4 c = vColor;
#if TEXTURING
  vec4 t = texture2D(uSampler, vTexCoord);
#if BORDER
  // Within half a texel of a clamped edge the filter takes in the black,
  // transparent border: the edge texel's weight there.
  vec2 st = clamp(vTexCoord, 0.0, 1.0) * uTexSize;
  vec2 w = mix(vec2(1.0), clamp(min(st, uTexSize - st) + 0.5, 0.0, 1.0), uBorderAxes);
  t *= w.x * w.y;
#endif
#if ENV_MODE == 0
  c *= t;
#elif ENV_MODE == 1
  c = t;
#elif ENV_MODE == 2
  c = vec4(mix(c.rgb, t.rgb, t.a), c.a);
#else
  c = vec4(c.rgb + t.rgb, c.a * t.a);
#endif
#endif
  gl_FragColor = c;
}
)";

// The switches a shader pair is built for: the number of lights on (0 for
// unlit drawing), then one bit each.
enum Variant : uint32_t {
  // Two lights on, no specular and a decal texture give 0x10 + 2 + 0x100 + (2 << 10) = 0x912. The
  // environment takes the bits from kEnvShift upwards, and Build reads it by a plain shift, so a
  // new switch may not be placed above it without a mask there.
  kLightCountBits = 0xF,
  kLightingBit = 0x10,
  kSpecularBit = 0x20,
  kSphereMapBit = 0x40,
  kClippingBit = 0x80,
  kTexturingBit = 0x100,
  kBorderBit = 0x200,
  kEnvShift = 10,
};

// The values are the attribute locations that Build binds and the indices of every per-attribute
// array here. kAttributes is their count, and also the slot of the index buffer in State::buffers.
enum Attribute : GLuint { kPosition, kNormal, kColor, kTexCoord, kAttributes };

// One gl*Pointer call as it was given. The memory stays the caller's and is read only when
// something is drawn, so it must still be there then. A stride of 0 means that the elements lie
// back to back.
struct ClientArray {
  bool on = false;
  GLint size = 4;
  GLenum type = GL_FLOAT;
  GLsizei stride = 0;
  const void* data = nullptr;
};

struct Light {
  bool on = false;
  Vec4 ambient{0, 0, 0, 1};
  Vec4 diffuse{0, 0, 0, 1};
  Vec4 specular{0, 0, 0, 1};
  Vec4 position{0, 0, 1, 0};  // in eye coordinates
};

struct Material {
  Vec4 ambient{0.2f, 0.2f, 0.2f, 1};
  Vec4 diffuse{0.8f, 0.8f, 0.8f, 1};
  Vec4 specular{0, 0, 0, 1};
  Vec4 emission{0, 0, 0, 1};
  float shininess = 0.0f;
};

// What the layer keeps of a texture. WebGL has no GL_CLAMP: its axes clamp
// to the edge, and the shader blends in the border where GL 1.x filters it in.
struct TextureInfo {
  bool image = false;
  bool mipmaps = false;
  // The GL default, which needs mipmaps: a texture whose filter was never set gets them generated
  // by Texturing before its first draw.
  GLint minFilter = GL_NEAREST_MIPMAP_LINEAR;
  GLint magFilter = GL_LINEAR;
  std::array<float, 2> size{0, 0};
  std::array<float, 2> borderAxes{0, 0};  // 1 where the axis wraps by GL_CLAMP
};

// What glPushAttrib keeps: the switches, the colour and the line width.
struct SavedAttributes {
  // Holds only the capabilities that were switched at least once before the push; glPopAttrib
  // treats those missing here as off.
  std::unordered_map<GLenum, bool> enabled;
  Vec4 color;
  float lineWidth;
};

struct SavedClient {
  std::array<ClientArray, kAttributes> arrays;
  GLint packAlignment;
  GLint unpackAlignment;
};

// Build fills this struct by position, so the members must stay in the order of its list of names.
// A uniform that a variant leaves out has location -1, which GL ignores when it is set.
struct Uniforms {
  GLint modelView, modelViewProjection, normalMatrix, clipPlane, lightPosition, lightAmbient, lightDiffuse,
      lightSpecular, modelAmbient, ambient, diffuse, specular, emission, shininess, sampler, texSize, borderAxes;
};

// One vertex of glBegin .. glEnd with the normal, colour and texture coordinate current at that
// moment. glEnd hands these out as four interleaved arrays with the struct's size as stride.
struct Vertex {
  std::array<float, 3> position;
  std::array<float, 3> normal;
  Vec4 color;
  std::array<float, 2> texCoord;
};

// One build of the shader pair, with the values its uniforms were last given:
// unchanged ones are not sent again.
struct Program {
  GLuint name = 0;
  Uniforms uniforms{};
  // The raw bytes last sent, by location. They are kept per program because uniform values belong
  // to the program in GL: switching to another variant and back leaves them as they were.
  std::unordered_map<GLint, std::vector<uint8_t>> values;
};

// Vertices of a client array as they are uploaded: where, how many bytes, and their layout.
struct Packed {
  // Points either into the client's own memory or into the scratch vector given to Pack. In the
  // second case it holds only until the next Pack with that scratch, so it has to be uploaded
  // before then.
  const void* data;
  size_t bytes;
  GLenum type;
  GLint size;
  size_t stride;
};

// A kept client array's buffer: vertices 0 .. vertices - 1 as they were given and packed.
struct KeptArray {
  GLuint buffer = 0;
  size_t vertices = 0;
  GLenum type = 0;
  GLint size = 0;
  GLsizei stride = 0;
  // Only the type, size and stride are read after the upload: the data pointer may name the
  // scratch vector, which other arrays have overwritten since.
  Packed packed{};
};

// A kept index array's buffer: `count` indices of `type`; and the least and
// greatest of its first `rangeCount` indices, found once.
struct KeptIndices {
  GLuint buffer = 0;
  size_t count = 0;
  GLenum type = 0;
  // Tracked apart from `count`, as the range is found in glDrawElements before any buffer is
  // filled. A draw with another number of indices has the range searched again.
  size_t rangeCount = 0;
  uint32_t low = 0;
  uint32_t high = 0;
};

// How one attribute reads a kept buffer (buffer 0: the attribute is off).
struct KeptSource {
  GLuint buffer = 0;
  GLenum type = 0;
  GLint size = 0;
  size_t stride = 0;
  // An order over all four fields, as the map of KeptDraw needs: two sources that differ only in
  // stride must be two keys, or one would be drawn with the other's layout.
  bool operator<(const KeptSource& o) const {
    return std::tie(buffer, type, size, stride) < std::tie(o.buffer, o.type, o.size, o.stride);
  }
};

// The buffers a draw of kept arrays reads: one vertex array object each, so
// that drawing a kept mesh again binds one object instead of every attribute.
struct KeptDraw {
  std::array<KeptSource, kAttributes> arrays{};
  GLuint indices = 0;
  bool operator<(const KeptDraw& o) const { return std::tie(arrays, indices) < std::tie(o.arrays, o.indices); }
  // ForgetArray asks this to find the vertex array objects that must go together with a buffer.
  bool Reads(GLuint buffer) const {
    return indices == buffer ||
           std::any_of(arrays.begin(), arrays.end(), [&](const KeptSource& a) { return a.buffer == buffer; });
  }
};

// What the WebGL context holds now, as far as this layer set it, so that
// calls that would change nothing are not made: each one crosses from
// WebAssembly into the browser. What is not known yet is always set.
struct ContextState {
  // No name that a bind here asks for equals it, so the first BindVertexArray in a context is
  // sent, even for object 0.
  static constexpr GLuint kUnknown = UINT32_MAX;
  std::unordered_map<GLenum, bool> enabled;
  GLuint vertexArray = kUnknown;
  // The list has one -1 for each attribute. An attribute added to the enum needs another here, as
  // it would otherwise start at 0, known to be off.
  std::array<int, kAttributes> arrayOn{-1, -1, -1, -1};  // of vertex array object 0: 1 on, 0 off, -1 unknown
  std::array<Vec4, kAttributes> value{};                 // the current values of attributes without arrays
  std::array<bool, kAttributes> valueKnown{};
};

struct State {
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
  std::unordered_map<uint32_t, Program> programs;  // by Variant
  // Points into `programs`. An unordered_map keeps its elements in place when it grows, so
  // building another variant does not move this one; only clearing the map in Prepare ends it, and
  // there the pointer is reset too.
  Program* program = nullptr;                      // the one drawing
  std::array<GLuint, kAttributes + 1> buffers{};   // the attributes, then the indices
  GLenum matrixMode = GL_MODELVIEW;
  // Each of the three stacks starts with one matrix and glPopMatrix leaves the last one, so back()
  // has something to return.
  std::vector<Matrix> modelView{kIdentity};
  std::vector<Matrix> projection{kIdentity};
  std::vector<Matrix> texture{kIdentity};
  // What the caller switched, whether WebGL knows the capability or not. ContextState::enabled
  // holds the other side, what was really sent to the current context.
  std::unordered_map<GLenum, bool> enabled;
  Vec4 color{1, 1, 1, 1};
  std::array<float, 3> normal{0, 0, 1};
  std::array<float, 2> texCoord{0, 0};
  Material material;
  Vec4 modelAmbient{0.2f, 0.2f, 0.2f, 1};
  std::array<Light, kLights> lights;
  std::array<ClientArray, kAttributes> arrays;
  GLenum envMode = GL_MODULATE;
  GLenum polygonMode = GL_FILL;
  std::array<float, 4> clipPlane{0, 0, 0, 0};
  GLuint boundTexture = 0;
  std::unordered_map<GLuint, TextureInfo> textures;
  GLint packAlignment = 4;
  GLint unpackAlignment = 4;
  float lineWidth = 1.0f;
  std::array<double, 2> rasterPosition{0, 0};  // window coordinates
  std::array<float, 2> pixelZoom{1, 1};
  GLenum begun = 0;  // the primitive of glBegin, 0 outside
  std::vector<Vertex> immediate;
  std::vector<SavedAttributes> attributeStack;
  std::vector<SavedClient> clientStack;
  // Arrays the renderer keeps unchanged (start, bytes) and the buffers holding them.
  std::unordered_map<const void*, size_t> keptRanges;
  // The key has the attribute as well as the address: the same memory given as two attributes may
  // be packed differently, so each gets its own buffer.
  std::map<std::pair<const void*, GLuint>, KeptArray> keptArrays;
  std::unordered_map<const void*, KeptIndices> keptIndices;
  std::map<KeptDraw, GLuint> keptDraws;  // their vertex array objects
  ContextState gl;
  // Separate from `context`: glEnable reaches Gl before anything is drawn, while Prepare runs only
  // on a draw. Each of the two notices a changed context for itself, whichever comes first.
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE glContext = 0;  // the context gl describes
  std::vector<uint8_t> scratch;
  std::vector<uint16_t> shortIndices;
};

// Built on the first call, so a gl call made while other static objects are being constructed
// already finds the state with its defaults.
State& S() {
  static State state;
  return state;
}

// Every mode other than projection and texture means the modelview stack, which is also the mode
// at the start.
std::vector<Matrix>& Stack() {
  State& s = S();
  if (s.matrixMode == GL_PROJECTION) return s.projection;
  if (s.matrixMode == GL_TEXTURE) return s.texture;
  return s.modelView;
}

Matrix& Top() { return Stack().back(); }

// The matrix a query names, kept here: WebGL knows no fixed-function matrices.
const Matrix* QueriedMatrix(GLenum name) {
  if (name == GL_MODELVIEW_MATRIX) return &S().modelView.back();
  if (name == GL_PROJECTION_MATRIX) return &S().projection.back();
  return nullptr;
}

// The new matrix goes on the right, as GL does it: of several calls, the one made last acts on the
// vertices first.
void MultiplyTop(const Matrix& m) { Top() = Multiply(Top(), m); }

GLuint Compile(GLenum kind, const std::string& defines, const char* source) {
  const GLuint shader = emscripten_glCreateShader(kind);
  // The defines are the first string and the source the second; GL joins them. The sources carry
  // no #version line, which would have to stand before the defines.
  const std::array<const char*, 2> parts = {defines.c_str(), source};
  emscripten_glShaderSource(shader, static_cast<GLsizei>(parts.size()), parts.data(), nullptr);
  emscripten_glCompileShader(shader);
  GLint ok = 0;
  emscripten_glGetShaderiv(shader, kCompileStatus, &ok);
  // A failed compile is reported on stderr and the shader's name is returned all the same, so the
  // message is the only sign of it here. A log longer than kShaderLog is cut.
  if (!ok) {
    std::array<char, kShaderLog> log{};
    emscripten_glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    std::fprintf(stderr, "shader: %s\n", log.data());
  }
  return shader;
}

Program Build(uint32_t variant) {
  const auto bit = [&](uint32_t b) { return (variant & b) != 0 ? 1 : 0; };
  // Every switch is defined as a number, 0 included, because the shaders test them with #if and
  // use LIGHTS as the bound of a loop, which has to be a constant expression there.
  const std::string defines =
      "#define LIGHTS " + std::to_string(variant & kLightCountBits) + "\n#define LIGHTING " +
      std::to_string(bit(kLightingBit)) + "\n#define SPECULAR " + std::to_string(bit(kSpecularBit)) +
      "\n#define SPHERE_MAP " + std::to_string(bit(kSphereMapBit)) + "\n#define CLIPPING " +
      std::to_string(bit(kClippingBit)) + "\n#define TEXTURING " + std::to_string(bit(kTexturingBit)) +
      "\n#define BORDER " + std::to_string(bit(kBorderBit)) + "\n#define ENV_MODE " +
      std::to_string(variant >> kEnvShift) + "\n";
  Program p;
  p.name = emscripten_glCreateProgram();
  emscripten_glAttachShader(p.name, Compile(kVertexShader, defines, kVertexSource));
  emscripten_glAttachShader(p.name, Compile(kFragmentShader, defines, kFragmentSource));
  // Locations take effect only when the program is linked, so they are bound before that. Fixing
  // them lets one vertex array object serve every variant: drawing the same kept mesh lit and then
  // unlit changes the program but not the attribute layout.
  emscripten_glBindAttribLocation(p.name, kPosition, "aPosition");
  emscripten_glBindAttribLocation(p.name, kNormal, "aNormal");
  emscripten_glBindAttribLocation(p.name, kColor, "aColor");
  emscripten_glBindAttribLocation(p.name, kTexCoord, "aTexCoord");
  emscripten_glLinkProgram(p.name);
  const auto at = [&](const char* name) { return emscripten_glGetUniformLocation(p.name, name); };
  p.uniforms = {at("uModelView"),     at("uModelViewProjection"),
                at("uNormalMatrix"),  at("uClipPlane"),
                at("uLightPosition"), at("uLightAmbient"),
                at("uLightDiffuse"),  at("uLightSpecular"),
                at("uModelAmbient"),  at("uAmbient"),
                at("uDiffuse"),       at("uSpecular"),
                at("uEmission"),      at("uShininess"),
                at("uSampler"),       at("uTexSize"),
                at("uBorderAxes")};
  // A uniform is set on the program in use. The sampler reads unit 0, the unit that glBindTexture
  // makes active. DrawIndexed puts the new program in use once more, as s.program does not point
  // to it yet.
  emscripten_glUseProgram(p.name);
  emscripten_glUniform1i(p.uniforms.sampler, 0);
  return p;
}

// Forgets the programs and buffers of another context; makes the shared
// buffers in the current one the first time it draws.
void Prepare() {
  State& s = S();
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE current = emscripten_webgl_get_current_context();
  // The second test catches the very first draw, when both contexts may compare equal but no
  // buffer was made. The old names are dropped and not deleted, since in the new context they
  // would name other objects or none.
  if (s.context == current && s.buffers[0] != 0) return;
  s.context = current;
  s.programs.clear();
  s.program = nullptr;
  s.keptArrays.clear();
  s.keptIndices.clear();
  s.keptDraws.clear();
  emscripten_glGenBuffers(static_cast<GLsizei>(s.buffers.size()), s.buffers.data());
}

bool On(GLenum capability) {
  const auto found = S().enabled.find(capability);
  return found != S().enabled.end() && found->second;
}

// Matrices are kept and multiplied as doubles and rounded once here, so that errors do not add up
// over a long chain of calls.
std::array<float, 16> ToFloat(const Matrix& m) {
  std::array<float, 16> f{};
  std::transform(m.begin(), m.end(), f.begin(), [](double v) { return static_cast<float>(v); });
  return f;
}

// The numbers are those that ENV_MODE is compared with in the fragment shader. Any mode not
// listed, GL_MODULATE among them, draws as modulate.
int EnvIndex(GLenum mode) {
  switch (mode) {
    case GL_REPLACE:
      return 1;
    case GL_DECAL:
      return 2;
    case GL_ADD:
      return 3;
    default:
      return 0;
  }
}

// Whether the bound texture samples: GL 1.x draws untextured where no
// complete texture is bound, WebGL would draw black.
bool Texturing() {
  State& s = S();
  // The state is consulted, not WebGL: name 0 means that no texture is bound, even though
  // glTexParameteri may have left an entry for it in the map.
  if (!On(GL_TEXTURE_2D) || s.boundTexture == 0) return false;
  TextureInfo& info = s.textures[s.boundTexture];
  if (!info.image) return false;
  // Mipmaps are made only when a filter needs them, at the first draw after an upload. The call
  // works on the texture bound in WebGL, which glBindTexture keeps equal to boundTexture.
  if (info.minFilter != GL_NEAREST && info.minFilter != GL_LINEAR && !info.mipmaps) {
    emscripten_glGenerateMipmap(GL_TEXTURE_2D);
    info.mipmaps = true;
  }
  return true;
}

// Whether the uniform's value differs from the one it was last given, which it then becomes.
bool Changed(GLint location, const void* value, size_t bytes) {
  // A location seen for the first time gets an empty entry, whose size differs from any real
  // value, so the first value is sent. s.program must already be the program in use, as
  // DrawIndexed sees to before SetUniforms.
  std::vector<uint8_t>& last = S().program->values[location];
  const auto* p = static_cast<const uint8_t*>(value);
  if (last.size() == bytes && std::equal(last.begin(), last.end(), p)) return false;
  last.assign(p, p + bytes);
  return true;
}

void SetFloat(GLint location, GLfloat value) {
  if (Changed(location, &value, sizeof value)) emscripten_glUniform1f(location, value);
}

// The whole array counts as one value, kept under the location of its first element: a change in
// one light sends the array of all lights again.
void SetVec4s(GLint location, GLsizei count, const GLfloat* values) {
  if (Changed(location, values, sizeof(GLfloat) * 4 * static_cast<size_t>(count)))
    emscripten_glUniform4fv(location, count, values);
}

void SetMatrix4(GLint location, const std::array<float, 16>& m) {
  if (Changed(location, m.data(), sizeof m)) emscripten_glUniformMatrix4fv(location, 1, GL_FALSE, m.data());
}

// The switches of the shader pair that draws with the current state.
uint32_t CurrentVariant() {
  State& s = S();
  uint32_t variant = 0;
  if (On(GL_LIGHTING)) {
    variant |= kLightingBit;
    // The count is added into the low four bits, which are still zero here; with at most kLights
    // lights it cannot carry into the switches above. Lighting with no light on is a variant of
    // its own that shows only emission and scene ambient.
    for (GLenum i = 0; i < kLights; ++i) variant += On(GL_LIGHT0 + i) ? 1 : 0;
    const Vec4& specular = s.material.specular;
    // A material with black specular adds nothing in the specular term, so the shader is built
    // without it and saves a normalize and a pow per light and vertex. The alpha does not count,
    // as the shader takes the vertex alpha from the diffuse colour.
    if (specular[0] != 0.0f || specular[1] != 0.0f || specular[2] != 0.0f) variant |= kSpecularBit;
  }
  if (On(GL_TEXTURE_GEN_S) && On(GL_TEXTURE_GEN_T)) variant |= kSphereMapBit;
  if (On(GL_CLIP_PLANE0)) variant |= kClippingBit;
  if (Texturing()) {
    // The environment is put in only while a texture is drawn. Otherwise changing it would ask for
    // another program that draws the same.
    variant |= kTexturingBit | static_cast<uint32_t>(EnvIndex(s.envMode)) << kEnvShift;
    const TextureInfo& info = s.textures[s.boundTexture];
    // A nearest filter takes a single texel and mixes in no border, so only linear magnification
    // needs the extra shader code.
    if (info.magFilter == GL_LINEAR && (info.borderAxes[0] != 0.0f || info.borderAxes[1] != 0.0f))
      variant |= kBorderBit;
  }
  return variant;
}

void SetUniforms(uint32_t variant) {
  State& s = S();
  const Uniforms& u = s.program->uniforms;
  const Matrix& mv = s.modelView.back();
  // Multiplied here in double and sent as one matrix, so the shader makes a single product for the
  // position. The modelview follows on its own only when something is computed in eye coordinates.
  SetMatrix4(u.modelViewProjection, ToFloat(Multiply(s.projection.back(), mv)));
  if ((variant & (kLightingBit | kSphereMapBit | kClippingBit)) != 0) SetMatrix4(u.modelView, ToFloat(mv));
  if ((variant & (kLightingBit | kSphereMapBit)) != 0) {
    // Normals go through the inverse transpose of the modelview's upper 3 x 3.
    const Matrix inv = Inverse(mv);
    // Reading inv[r * 4 + c] into column c, row r transposes while it copies. For a modelview that
    // doubles x, the entry for x becomes 0.5: normals on a stretched surface lean the other way
    // from its points.
    std::array<float, 9> normalMatrix{};
    for (int c = 0; c < 3; ++c) {
      for (int r = 0; r < 3; ++r) normalMatrix[c * 3 + r] = static_cast<float>(inv[r * 4 + c]);
    }
    if (Changed(u.normalMatrix, normalMatrix.data(), sizeof normalMatrix))
      emscripten_glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, normalMatrix.data());
  }
  if ((variant & kClippingBit) != 0) SetVec4s(u.clipPlane, 1, s.clipPlane.data());
  // Example for the shader's border weight: on an axis of 64 texels, coordinate 0 gives st = 0 and
  // a weight of 0.5, so half of the border is mixed in; from half a texel inwards the weight is 1.
  // An axis without GL_CLAMP has 0 in borderAxes and keeps the weight 1.
  if ((variant & kBorderBit) != 0) {
    const TextureInfo& info = s.textures[s.boundTexture];
    if (Changed(u.texSize, info.size.data(), sizeof info.size)) emscripten_glUniform2fv(u.texSize, 1, info.size.data());
    if (Changed(u.borderAxes, info.borderAxes.data(), sizeof info.borderAxes))
      emscripten_glUniform2fv(u.borderAxes, 1, info.borderAxes.data());
  }
  if ((variant & kLightingBit) == 0) return;
  // The lights that are on, packed first; directions normalized.
  std::array<Vec4, kLights> position{}, ambient{}, diffuse{}, specular{};
  // Counts the lights that are on and is the next free place in the packed arrays. With lights 0
  // and 5 on, light 5 lands at index 1. It ends equal to LIGHTS in the program, since both come
  // from the same switches.
  size_t n = 0;
  for (size_t i = 0; i < kLights; ++i) {
    if (!On(GL_LIGHT0 + static_cast<GLenum>(i))) continue;
    const Light& l = s.lights[i];
    position[n] = l.position;
    if (l.position[3] == 0.0f) {
      // Done once per draw here instead of once per vertex in the shader, which takes such a
      // vector as it comes: (0, 3, 4, 0) becomes (0, 0.6, 0.8, 0). A vector of length 0 is left
      // alone, as dividing would give NaN.
      const float length = std::hypot(l.position[0], l.position[1], l.position[2]);
      if (length > 0.0f) {
        for (size_t c = 0; c < 3; ++c) position[n][c] /= length;
      }
    }
    ambient[n] = l.ambient;
    diffuse[n] = l.diffuse;
    specular[n] = l.specular;
    ++n;
  }
  // With no light on, the shader has no use for the light arrays and there is nothing to send.
  if (n > 0) {
    const auto count = static_cast<GLsizei>(n);
    SetVec4s(u.lightPosition, count, position[0].data());
    SetVec4s(u.lightAmbient, count, ambient[0].data());
    SetVec4s(u.lightDiffuse, count, diffuse[0].data());
    SetVec4s(u.lightSpecular, count, specular[0].data());
  }
  SetVec4s(u.modelAmbient, 1, s.modelAmbient.data());
  SetVec4s(u.ambient, 1, s.material.ambient.data());
  SetVec4s(u.diffuse, 1, s.material.diffuse.data());
  if ((variant & kSpecularBit) != 0) {
    SetVec4s(u.specular, 1, s.material.specular.data());
    SetFloat(u.shininess, s.material.shininess);
  }
  SetVec4s(u.emission, 1, s.material.emission.data());
}

size_t TypeBytes(GLenum type) {
  switch (type) {
    case GL_UNSIGNED_BYTE:
    case GL_BYTE:
      return 1;
    case GL_SHORT:
    case GL_UNSIGNED_SHORT:
      return 2;
    case GL_DOUBLE:
      return sizeof(double);
    default:
      return sizeof(float);
  }
}

// Vertices first .. last of one client array as WebGL takes them best:
// doubles become floats and three-byte colours gain an opaque alpha, so that
// every attribute is 4-byte aligned and needs no conversion behind WebGL.
Packed Pack(const ClientArray& a, uint32_t first, uint32_t last, std::vector<uint8_t>& scratch) {
  // The size of one vertex's values, without the gap to the next vertex. It serves as the stride
  // when the caller gave 0.
  const size_t element = TypeBytes(a.type) * static_cast<size_t>(a.size);
  const size_t stride = a.stride != 0 ? static_cast<size_t>(a.stride) : element;
  const auto* base = static_cast<const uint8_t*>(a.data) + stride * first;
  // Both ends are included: first 100 and last 102 are three vertices. last must not be below
  // first, or the unsigned difference wraps round.
  const size_t count = last - first + 1;
  const auto size = static_cast<size_t>(a.size);
  // The result lies tightly packed in scratch: positions of three doubles, 24 bytes each, become
  // 12 bytes each, whatever stride the client used.
  if (a.type == GL_DOUBLE) {
    scratch.resize(count * size * sizeof(float));
    auto* out = reinterpret_cast<float*>(scratch.data());
    for (size_t i = 0; i < count; ++i) {
      const auto* v = reinterpret_cast<const double*>(base + i * stride);
      for (size_t c = 0; c < size; ++c) out[i * size + c] = static_cast<float>(v[c]);
    }
    return {scratch.data(), scratch.size(), GL_FLOAT, a.size, size * sizeof(float)};
  }
  // Red, green and blue are followed by 255, which reads as alpha 1 once normalized. Each vertex
  // then takes four bytes, the alignment GPUs prefer.
  if (TypeBytes(a.type) == 1 && size == 3) {
    scratch.resize(count * kRgba);
    for (size_t i = 0; i < count; ++i) {
      std::copy_n(base + i * stride, size, scratch.data() + i * kRgba);
      scratch[i * kRgba + size] = UINT8_MAX;
    }
    return {scratch.data(), scratch.size(), a.type, static_cast<GLint>(kRgba), kRgba};
  }
  // Passed on without a copy. The length ends with the last vertex's own values and not with its
  // stride: three vertices of three floats at a stride of 48 make 2 * 48 + 12 = 108 bytes, so
  // nothing behind an interleaved array is read.
  return {base, stride * (count - 1) + element, a.type, a.size, stride};
}

// Whether the `bytes` bytes at `data` lie in an array the renderer keeps unchanged.
bool IsKept(const void* data, size_t bytes) {
  // Only the exact start of a kept array is found. A pointer into its middle counts as not kept,
  // and such a draw goes through the stream buffers.
  const auto found = S().keptRanges.find(data);
  return found != S().keptRanges.end() && bytes <= found->second;
}

// The context's state as this layer knows it; forgotten for another context.
ContextState& Gl() {
  State& s = S();
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE current = emscripten_webgl_get_current_context();
  if (s.glContext != current) {
    s.glContext = current;
    // Everything becomes unknown again, so that the next call of each kind is sent to the new
    // context even if the old one already had that value.
    s.gl = {};
  }
  return s.gl;
}

void BindVertexArray(GLuint name) {
  // Reads s.gl directly, so Gl must have run for the current context before; DrawIndexed and
  // ForgetArray do that.
  ContextState& gl = S().gl;
  if (gl.vertexArray == name) return;
  emscripten_glBindVertexArray(name);
  gl.vertexArray = name;
}

// Switches vertex array object 0's array of the attribute on or off.
void SetArrayOn(Attribute attribute, bool on) {
  // Vertex array object 0 must be bound, because the on and off of attributes belongs to the bound
  // object. DrawKept switches its own objects with plain calls for that reason and does not touch
  // this record.
  ContextState& gl = S().gl;
  if (gl.arrayOn[attribute] == (on ? 1 : 0)) return;
  if (on) {
    emscripten_glEnableVertexAttribArray(attribute);
  } else {
    emscripten_glDisableVertexAttribArray(attribute);
  }
  gl.arrayOn[attribute] = on ? 1 : 0;
}

// Whether the attribute is drawn from its client array.
bool Wanted(Attribute attribute) {
  const ClientArray& a = S().arrays[attribute];
  // The shader reads the vertex colour only when unlit, so with lighting on the colour array is
  // neither uploaded nor read, even if the caller left it switched on.
  return a.on && a.data != nullptr && (attribute == kPosition || !(attribute == kColor && On(GL_LIGHTING)));
}

// Gives an attribute without an array its current value: the normal, colour
// or texture coordinate last given.
void SetCurrentValue(Attribute attribute) {
  State& s = S();
  Vec4 v{};
  if (attribute == kNormal) v = {s.normal[0], s.normal[1], s.normal[2], 1.0f};
  if (attribute == kColor) v = s.color;
  if (attribute == kTexCoord) v = {s.texCoord[0], s.texCoord[1], 0.0f, 1.0f};
  // The position has no current value in this layer: nothing is drawn without a vertex array, see
  // CanDraw.
  if (attribute == kPosition) return;
  // These values belong to the context and not to a vertex array object, so one record holds for
  // kept and streamed draws alike, and it does not matter which object is bound here.
  if (s.gl.valueKnown[attribute] && s.gl.value[attribute] == v) return;
  emscripten_glVertexAttrib4f(attribute, v[0], v[1], v[2], v[3]);
  s.gl.value[attribute] = v;
  s.gl.valueKnown[attribute] = true;
}

size_t ElementBytes(const ClientArray& a) { return TypeBytes(a.type) * static_cast<size_t>(a.size); }
size_t StrideBytes(const ClientArray& a) { return a.stride != 0 ? static_cast<size_t>(a.stride) : ElementBytes(a); }

// Whether vertices 0 .. last of the client array lie in an array the renderer keeps.
bool ArrayKept(const ClientArray& a, uint32_t last) { return IsKept(a.data, StrideBytes(a) * last + ElementBytes(a)); }

// A kept array's buffer holding vertices 0 .. last, uploaded once.
const KeptArray& UploadKept(Attribute attribute, const ClientArray& a, uint32_t last) {
  State& s = S();
  KeptArray& kept = s.keptArrays[{a.data, attribute}];
  if (kept.buffer == 0) emscripten_glGenBuffers(1, &kept.buffer);
  // Uploaded again when a draw reaches past the vertices held or when the layout changed. A buffer
  // filled up to vertex 99 has 100 vertices and serves any draw whose last vertex is 99 or less.
  // The buffer keeps its name, so the vertex array objects that read it stay usable.
  if (kept.vertices <= last || kept.type != a.type || kept.size != a.size || kept.stride != a.stride) {
    const Packed p = Pack(a, 0, last, s.scratch);
    emscripten_glBindBuffer(kArrayBuffer, kept.buffer);
    emscripten_glBufferData(kArrayBuffer, static_cast<GLsizeiptr>(p.bytes), p.data, kStaticDraw);
    kept = {kept.buffer, static_cast<size_t>(last) + 1, a.type, a.size, a.stride, p};
  }
  return kept;
}

// Uploads vertices first .. last of one client array to the attribute's
// stream buffer and points vertex array object 0 at it; sets the attribute's
// current value when the array is off.
void BindAttribute(Attribute attribute, uint32_t first, uint32_t last) {
  State& s = S();
  if (!Wanted(attribute)) {
    // Without this the attribute would go on reading the stream buffer of an earlier draw, which
    // may be too short for this one.
    SetArrayOn(attribute, false);
    SetCurrentValue(attribute);
    return;
  }
  // The scratch is shared by all attributes, so the upload must follow at once, before the next
  // attribute is packed.
  const Packed p = Pack(s.arrays[attribute], first, last, s.scratch);
  emscripten_glBindBuffer(kArrayBuffer, s.buffers[attribute]);
  emscripten_glBufferData(kArrayBuffer, static_cast<GLsizeiptr>(p.bytes), p.data, kStreamDraw);
  // Whole numbers are scaled to 0 .. 1, as GL 1.x does for colours: byte 255 reads as 1.0. Floats
  // pass as they are.
  const GLboolean normalized = p.type == GL_FLOAT ? GL_FALSE : GL_TRUE;
  // Offset 0 is vertex `first`, so the indices of the draw must count from there; Draw has
  // subtracted it from them. The call also stores the buffer bound just above, so it must come
  // after the bind.
  emscripten_glVertexAttribPointer(attribute, p.size, p.type, normalized, static_cast<GLsizei>(p.stride), nullptr);
  SetArrayOn(attribute, true);
}

// Indices of one primitive as WebGL draws it: polygons as fans, quads as
// triangle pairs, and, in line polygon mode, filled primitives as their edges.
GLenum Translate(GLenum mode, std::vector<uint32_t>& indices) {
  const bool lines = S().polygonMode == GL_LINE;
  // Takes the rewritten indices. It is emptied after the quads so that the edges can be collected
  // in it as well.
  std::vector<uint32_t> out;
  switch (mode) {
    case GL_POLYGON:
      // A polygon's corners are in order already, so no index changes: a fan from the first corner
      // fills it, a closed loop outlines it.
      return lines ? GL_LINE_LOOP : GL_TRIANGLE_FAN;
    case GL_QUAD_STRIP:
      // A quad strip lists its vertices in the order of a triangle strip, two for each rung, so
      // only the mode changes.
      mode = GL_TRIANGLE_STRIP;
      break;
    case GL_QUADS:
      // Each quad is cut along its first diagonal: 0, 1, 2, 3 becomes 0, 1, 2 and 0, 2, 3. Corners
      // left over after the last full quad are dropped, as GL does.
      for (size_t i = 0; i + 3 < indices.size(); i += 4) {
        out.insert(out.end(), {indices[i], indices[i + 1], indices[i + 2], indices[i], indices[i + 2], indices[i + 3]});
      }
      indices.swap(out);
      out.clear();
      mode = GL_TRIANGLES;
      break;
    default:
      break;
  }
  if (!lines) return mode;
  // Triangles of every filled kind, then their edges.
  std::vector<std::array<uint32_t, 3>> triangles;
  // i is the last corner of a possible triangle. Separate triangles end at every third index,
  // while in fans and strips each index from the third on completes one. Every other strip
  // triangle has its winding reversed, which does not matter for edges.
  for (size_t i = 2; i < indices.size(); ++i) {
    if (mode == GL_TRIANGLES && i % 3 == 2) triangles.push_back({indices[i - 2], indices[i - 1], indices[i]});
    if (mode == GL_TRIANGLE_FAN) triangles.push_back({indices[0], indices[i - 1], indices[i]});
    if (mode == GL_TRIANGLE_STRIP) triangles.push_back({indices[i - 2], indices[i - 1], indices[i]});
  }
  // Points and lines have no edges to show and keep their mode and indices.
  if (mode != GL_TRIANGLES && mode != GL_TRIANGLE_FAN && mode != GL_TRIANGLE_STRIP) return mode;
  // Three edges per triangle, each as a pair of indices: triangle 0, 1, 2 gives 0-1, 1-2, 2-0. An
  // edge shared by two triangles is drawn twice.
  for (const auto& t : triangles) out.insert(out.end(), {t[0], t[1], t[1], t[2], t[2], t[0]});
  indices.swap(out);
  return GL_LINES;
}

// Uploads `count` indices below `limit` to the element buffer bound now, as
// 16-bit indices where they fit; their type.
GLenum UploadIndices(const uint32_t* indices, size_t count, uint32_t limit, GLenum usage) {
  State& s = S();
  // The choice hangs on the highest index alone, not on how many there are: a mesh reaching vertex
  // 1000 takes two bytes per index, one reaching vertex 70000 takes four.
  const GLenum type = limit <= UINT16_MAX ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
  if (type == GL_UNSIGNED_INT) {
    emscripten_glBufferData(kElementArrayBuffer, static_cast<GLsizeiptr>(count * sizeof(uint32_t)), indices, usage);
    return type;
  }
  // Narrowed into a vector that is kept between draws, so that its memory is used again.
  s.shortIndices.assign(indices, indices + count);
  emscripten_glBufferData(kElementArrayBuffer, static_cast<GLsizeiptr>(count * sizeof(uint16_t)), s.shortIndices.data(),
                          usage);
  return type;
}

// Draws kept index and vertex arrays through the vertex array object of their
// buffers, made the first time; the arrays and indices are uploaded once.
void DrawKept(GLenum mode, const uint32_t* indices, size_t count, uint32_t last) {
  State& s = S();
  KeptDraw key;
  for (GLuint i = 0; i < kAttributes; ++i) {
    const auto attribute = static_cast<Attribute>(i);
    if (!Wanted(attribute)) {
      SetCurrentValue(attribute);
      continue;
    }
    // Each wanted array is brought to its buffer before the key is made, because the key is built
    // from the buffer's name and the layout after packing, not from the client's layout.
    const KeptArray& kept = UploadKept(attribute, s.arrays[attribute], last);
    key.arrays[i] = {kept.buffer, kept.packed.type, kept.packed.size, kept.packed.stride};
  }
  KeptIndices& k = s.keptIndices[indices];
  // The buffer's name is needed for the key already; its content follows below, once a vertex
  // array object that reads it is bound.
  if (k.buffer == 0) emscripten_glGenBuffers(1, &k.buffer);
  key.indices = k.buffer;
  // A new key is inserted with name 0, which is filled in right away. The key has only the arrays
  // that are drawn, so one mesh drawn with and without its colours has two objects.
  const auto [found, made] = s.keptDraws.try_emplace(key, 0);
  if (made) {
    emscripten_glGenVertexArrays(1, &found->second);
    BindVertexArray(found->second);
    for (GLuint i = 0; i < kAttributes; ++i) {
      const KeptSource& a = key.arrays[i];
      if (a.buffer == 0) continue;
      // The attribute pointer takes the buffer bound at this moment, so each attribute binds its
      // own first. Attributes with buffer 0 stay off in the new object and draw with the current
      // value set above.
      emscripten_glBindBuffer(kArrayBuffer, a.buffer);
      const GLboolean normalized = a.type == GL_FLOAT ? GL_FALSE : GL_TRUE;
      emscripten_glVertexAttribPointer(i, a.size, a.type, normalized, static_cast<GLsizei>(a.stride), nullptr);
      emscripten_glEnableVertexAttribArray(i);
    }
    // The element buffer binding is part of the vertex array object, so it is made once while the
    // object is new and comes back with each later bind.
    emscripten_glBindBuffer(kElementArrayBuffer, k.buffer);
  } else {
    BindVertexArray(found->second);
  }
  // Must choose as UploadIndices does, from the same `last`: its result is not read here, and the
  // draw would otherwise read the buffer with the wrong index size.
  const GLenum type = last <= UINT16_MAX ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
  // The upload goes to the element buffer of the object bound above, which is k.buffer in both
  // branches. An entry that only had its range found has count 0 and is filled here.
  if (k.count != count || k.type != type) {
    UploadIndices(indices, count, last, kStaticDraw);
    k.count = count;
    k.type = type;
  }
  emscripten_glDrawElements(mode, static_cast<GLsizei>(count), type, nullptr);
}

// Draws `count` indices, all within first .. last, that WebGL draws as they are.
void DrawIndexed(GLenum mode, const uint32_t* indices, size_t count, uint32_t first, uint32_t last) {
  State& s = S();
  Prepare();
  // Called for its effect: it drops what is known of another context, before the functions below
  // read s.gl directly.
  Gl();
  // May generate the bound texture's mipmaps on the way, so it has to run before the draw call.
  const uint32_t variant = CurrentVariant();
  auto found = s.programs.find(variant);
  // Each combination of switches is compiled at the first draw that needs it and kept for the life
  // of the context, so a new combination costs a compile and link once.
  if (found == s.programs.end()) found = s.programs.emplace(variant, Build(variant)).first;
  if (&found->second != s.program) {
    s.program = &found->second;
    emscripten_glUseProgram(s.program->name);
  }
  SetUniforms(variant);
  // The renderer's meshes: every array and the indices kept, from vertex 0.
  bool kept = first == 0 && IsKept(indices, count * sizeof(uint32_t));
  // One wanted array that is not kept sends the whole draw through the stream buffers. The kept
  // buffers begin at vertex 0, which is why `first` must be 0 as well.
  for (GLuint a = 0; a < kAttributes && kept; ++a) {
    const auto attribute = static_cast<Attribute>(a);
    kept = !Wanted(attribute) || ArrayKept(s.arrays[attribute], last);
  }
  if (kept) {
    DrawKept(mode, indices, count, last);
    return;
  }
  // The stream path works in object 0. Without this bind it would change the attributes and index
  // buffer of the kept mesh drawn last.
  BindVertexArray(0);
  for (GLuint a = 0; a < kAttributes; ++a) BindAttribute(static_cast<Attribute>(a), first, last);
  emscripten_glBindBuffer(kElementArrayBuffer, s.buffers[kAttributes]);
  // The highest index after subtracting `first` decides the size, so vertices 100000 .. 100200
  // still travel with 16-bit indices.
  const GLenum type = UploadIndices(indices, count, last - first, kStreamDraw);
  emscripten_glDrawElements(mode, static_cast<GLsizei>(count), type, nullptr);
}

bool CanDraw() {
  const ClientArray& position = S().arrays[kPosition];
  return position.on && position.data != nullptr;
}

// Takes the indices by value because it rewrites them: once to count from the first vertex used,
// and again when the primitive is one that WebGL lacks.
void Draw(GLenum mode, std::vector<uint32_t> indices) {
  if (indices.empty() || !CanDraw()) return;
  const auto [low, high] = std::minmax_element(indices.begin(), indices.end());
  // Read out before the loop, since low and high point into the vector that it changes.
  const uint32_t first = *low;
  const uint32_t last = *high;
  // Indices 100, 101, 102 become 0, 1, 2, and only those three vertices are uploaded.
  for (uint32_t& i : indices) i -= first;
  mode = Translate(mode, indices);
  DrawIndexed(mode, indices.data(), indices.size(), first, last);
}

// Whether WebGL draws the primitive's indices as they are.
bool Native(GLenum mode) {
  // In line mode filled primitives have to be turned into edges, so every mode then takes the path
  // through Draw and Translate.
  return S().polygonMode != GL_LINE &&
         (mode == GL_TRIANGLES || mode == GL_TRIANGLE_STRIP || mode == GL_TRIANGLE_FAN || mode == GL_LINES ||
          mode == GL_LINE_STRIP || mode == GL_LINE_LOOP || mode == GL_POINTS);
}

std::vector<uint32_t> Sequence(GLint first, GLsizei count) {
  // A negative count gives an empty list, on which Draw returns without drawing.
  std::vector<uint32_t> indices(static_cast<size_t>(std::max(count, 0)));
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint32_t>(first) + static_cast<uint32_t>(i);
  return indices;
}

std::vector<uint32_t> ReadIndices(GLsizei count, GLenum type, const void* data) {
  // The indices are widened to 32 bits so that Draw and Translate handle one type. A type other
  // than the three below leaves them at 0.
  std::vector<uint32_t> indices(static_cast<size_t>(std::max(count, 0)));
  for (size_t i = 0; i < indices.size(); ++i) {
    if (type == GL_UNSIGNED_BYTE) indices[i] = static_cast<const uint8_t*>(data)[i];
    if (type == GL_UNSIGNED_SHORT) indices[i] = static_cast<const uint16_t*>(data)[i];
    if (type == GL_UNSIGNED_INT) indices[i] = static_cast<const uint32_t*>(data)[i];
  }
  return indices;
}

// The window position of a point, as the raster position takes it.
std::array<double, 2> ToWindow(double x, double y, double z) {
  State& s = S();
  const auto clip = Transform(s.projection.back(), Transform(s.modelView.back(), {x, y, z, 1.0}));
  std::array<GLint, 4> viewport{};
  emscripten_glGetIntegerv(GL_VIEWPORT, viewport.data());
  // A w of 0 is replaced by 1 to avoid the division by zero. For a viewport of 800 x 600 at the
  // origin, the clip position (0, 0.5) with w = 1 gives the window position (400, 450).
  const double w = clip[3] != 0.0 ? clip[3] : 1.0;
  return {viewport[0] + (clip[0] / w + 1.0) * viewport[2] / 2.0, viewport[1] + (clip[1] / w + 1.0) * viewport[3] / 2.0};
}

void SetVec4(Vec4& target, const GLfloat* v) { std::copy_n(v, 4, target.begin()); }

void SetCapability(GLenum capability, bool on) {
  // Recorded for every capability, as this is what On, glIsEnabled and the saved attributes read.
  // Those not listed below must not be passed on: WebGL has no such capabilities and would raise
  // an error.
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

// Converts rows of RGBA pixels read from WebGL into the format asked for, rows
// `alignment` bytes aligned.
void PackPixels(const std::vector<uint8_t>& rgba, GLsizei width, GLsizei height, GLenum format, GLint alignment,
                uint8_t* out) {
  const size_t channels = format == GL_RGBA ? 4 : 3;
  const size_t row = static_cast<size_t>(width) * channels;
  const size_t align = static_cast<size_t>(std::max(alignment, 1));
  // Rounds the row up to the alignment: five GL_RGB pixels take 15 bytes and at alignment 4 start
  // a new row every 16. The bytes between are not written.
  const size_t padded = (row + align - 1) / align * align;
  for (GLsizei y = 0; y < height; ++y) {
    for (GLsizei x = 0; x < width; ++x) {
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

void Immediate(float x, float y, float z) {
  State& s = S();
  // Copies the current normal, colour and texture coordinate, so they have to be set before the
  // vertex they belong to and stay in force for the next ones.
  s.immediate.push_back({{x, y, z}, s.normal, s.color, s.texCoord});
}

}  // namespace

namespace kvv {

// From here until ForgetArray the bytes must neither change nor be freed: draws use the uploaded
// copy and do not look at the memory again. Were the address used anew without ForgetArray, the
// old vertices would be drawn.
void KeepArray(const void* data, size_t bytes) { S().keptRanges[data] = bytes; }

// The array's buffers go with it; another context's died with that context.
void ForgetArray(const void* data) {
  State& s = S();
  if (s.keptRanges.erase(data) == 0) return;
  // Names may be deleted only in the context that made them. In another one the same numbers can
  // belong to other objects, so there just the records go.
  const bool current = s.context == emscripten_webgl_get_current_context();
  std::vector<GLuint> buffers;
  // The map is ordered by address and then by attribute, so all entries of this address stand
  // together, beginning at attribute 0.
  for (auto at = s.keptArrays.lower_bound({data, 0}); at != s.keptArrays.end() && at->first.first == data;) {
    buffers.push_back(at->second.buffer);
    at = s.keptArrays.erase(at);
  }
  const auto indices = s.keptIndices.find(data);
  if (indices != s.keptIndices.end()) {
    buffers.push_back(indices->second.buffer);
    s.keptIndices.erase(indices);
  }
  // The vertex array objects reading them go too: a later buffer may get their names.
  for (auto at = s.keptDraws.begin(); at != s.keptDraws.end();) {
    if (std::none_of(buffers.begin(), buffers.end(), [&](GLuint b) { return at->first.Reads(b); })) {
      ++at;
      continue;
    }
    if (current) {
      // Deleting the bound object makes WebGL fall back to object 0 by itself. Binding 0 first
      // keeps the record in step with that; otherwise a new object given the same name would be
      // taken for bound already.
      if (Gl().vertexArray == at->second) BindVertexArray(0);
      emscripten_glDeleteVertexArrays(1, &at->second);
    }
    at = s.keptDraws.erase(at);
  }
  if (current && !buffers.empty()) emscripten_glDeleteBuffers(static_cast<GLsizei>(buffers.size()), buffers.data());
}

}  // namespace kvv

extern "C" {

void glEnable(GLenum capability) { SetCapability(capability, true); }
void glDisable(GLenum capability) { SetCapability(capability, false); }
GLboolean glIsEnabled(GLenum capability) {
  // Dithering is the one capability here that GL starts with switched on; the others count as off
  // until they are set.
  if (S().enabled.count(capability) == 0) return capability == GL_DITHER ? GL_TRUE : GL_FALSE;
  return On(capability) ? GL_TRUE : GL_FALSE;
}
void glEnableClientState(GLenum array) {
  auto& a = S().arrays;
  if (array == GL_VERTEX_ARRAY) a[kPosition].on = true;
  if (array == GL_NORMAL_ARRAY) a[kNormal].on = true;
  if (array == GL_COLOR_ARRAY) a[kColor].on = true;
  if (array == GL_TEXTURE_COORD_ARRAY) a[kTexCoord].on = true;
}
void glDisableClientState(GLenum array) {
  auto& a = S().arrays;
  if (array == GL_VERTEX_ARRAY) a[kPosition].on = false;
  if (array == GL_NORMAL_ARRAY) a[kNormal].on = false;
  if (array == GL_COLOR_ARRAY) a[kColor].on = false;
  if (array == GL_TEXTURE_COORD_ARRAY) a[kTexCoord].on = false;
}
void glVertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* data) {
  // The switch is carried over, since it belongs to glEnableClientState: setting a pointer neither
  // turns the array on nor off. The three functions below do the same, and a normal has three
  // numbers by definition.
  S().arrays[kPosition] = {S().arrays[kPosition].on, size, type, stride, data};
}
void glNormalPointer(GLenum type, GLsizei stride, const GLvoid* data) {
  S().arrays[kNormal] = {S().arrays[kNormal].on, 3, type, stride, data};
}
void glColorPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* data) {
  S().arrays[kColor] = {S().arrays[kColor].on, size, type, stride, data};
}
void glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* data) {
  S().arrays[kTexCoord] = {S().arrays[kTexCoord].on, size, type, stride, data};
}
void glDrawElements(GLenum mode, GLsizei count, GLenum type, const GLvoid* indices) {
  // The renderer's meshes: 32-bit indices from vertex 0, drawn without a copy.
  if (type == GL_UNSIGNED_INT && count > 0 && Native(mode) && CanDraw()) {
    const auto* data = static_cast<const uint32_t*>(indices);
    const auto n = static_cast<size_t>(count);
    uint32_t low = 0;
    uint32_t high = 0;
    if (IsKept(data, n * sizeof(uint32_t))) {
      // Kept indices do not change: their range is found once.
      KeptIndices& k = S().keptIndices[data];
      // The range is searched again only when another number of indices is drawn. The fields about
      // the buffer are carried over, as they describe an upload that still holds.
      if (k.rangeCount != n) {
        const auto [l, h] = std::minmax_element(data, data + n);
        k = {k.buffer, k.count, k.type, n, *l, *h};
      }
      // Copied out of the entry, because DrawIndexed may clear the map in Prepare when the context
      // has changed.
      low = k.low;
      high = k.high;
    } else {
      const auto [l, h] = std::minmax_element(data, data + n);
      low = *l;
      high = *h;
    }
    // These indices go out unchanged, which works only when the upload starts at vertex 0. A mesh
    // whose lowest index is higher is copied and shifted by Draw, at the cost of reading all
    // indices again.
    if (low == 0) {
      DrawIndexed(mode, data, n, 0, high);
      return;
    }
  }
  Draw(mode, ReadIndices(count, type, indices));
}
void glDrawRangeElements(GLenum mode, GLuint, GLuint, GLsizei count, GLenum type, const GLvoid* indices) {
  // The range given by the caller is not used; Draw finds the real one from the indices.
  Draw(mode, ReadIndices(count, type, indices));
}
void glDrawArrays(GLenum mode, GLint first, GLsizei count) { Draw(mode, Sequence(first, count)); }

void glBegin(GLenum mode) {
  S().begun = mode;
  S().immediate.clear();
}
// The vertices of glBegin .. glEnd are drawn as client arrays of their own.
void glEnd() {
  State& s = S();
  const GLenum mode = s.begun;
  s.begun = 0;
  if (s.immediate.empty()) return;
  // The caller's arrays are put aside during the draw and come back after it, as glBegin .. glEnd
  // must not disturb them.
  const std::array<ClientArray, kAttributes> saved = s.arrays;
  const GLsizei stride = sizeof(Vertex);
  // The pointers taken from it stay good through Draw, which adds nothing to s.immediate; the
  // vector is cleared only afterwards.
  const Vertex& v = s.immediate.front();
  s.arrays[kPosition] = {true, 3, GL_FLOAT, stride, v.position.data()};
  s.arrays[kNormal] = {true, 3, GL_FLOAT, stride, v.normal.data()};
  s.arrays[kColor] = {true, 4, GL_FLOAT, stride, v.color.data()};
  s.arrays[kTexCoord] = {true, 2, GL_FLOAT, stride, v.texCoord.data()};
  Draw(mode, Sequence(0, static_cast<GLsizei>(s.immediate.size())));
  s.arrays = saved;
  s.immediate.clear();
}
void glVertex2i(GLint x, GLint y) { Immediate(static_cast<float>(x), static_cast<float>(y), 0.0f); }
void glVertex2dv(const GLdouble* v) { Immediate(static_cast<float>(v[0]), static_cast<float>(v[1]), 0.0f); }
void glVertex3d(GLdouble x, GLdouble y, GLdouble z) {
  Immediate(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}
void glVertex3dv(const GLdouble* v) { glVertex3d(v[0], v[1], v[2]); }
void glVertex3fv(const GLfloat* v) { Immediate(v[0], v[1], v[2]); }
// An array element inside glBegin .. glEnd: its position from the vertex array.
void glArrayElement(GLint i) {
  const ClientArray& a = S().arrays[kPosition];
  if (!a.on || a.data == nullptr) return;
  const size_t stride = a.stride != 0 ? static_cast<size_t>(a.stride) : TypeBytes(a.type) * static_cast<size_t>(a.size);
  // The address of vertex i by the array's stride. The normal, colour and texture coordinate are
  // not taken from their arrays: the vertex gets the current ones.
  const auto* p = static_cast<const uint8_t*>(a.data) + stride * static_cast<size_t>(i);
  if (a.type == GL_DOUBLE) {
    const auto* d = reinterpret_cast<const double*>(p);
    glVertex3d(d[0], d[1], a.size > 2 ? d[2] : 0.0);
  } else {
    const auto* f = reinterpret_cast<const float*>(p);
    Immediate(f[0], f[1], a.size > 2 ? f[2] : 0.0f);
  }
}
void glNormal3d(GLdouble x, GLdouble y, GLdouble z) {
  S().normal = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}
void glNormal3dv(const GLdouble* v) { glNormal3d(v[0], v[1], v[2]); }
void glNormal3fv(const GLfloat* v) { S().normal = {v[0], v[1], v[2]}; }
void glTexCoord2fv(const GLfloat* v) { S().texCoord = {v[0], v[1]}; }
void glColor3f(GLfloat r, GLfloat g, GLfloat b) { S().color = {r, g, b, 1.0f}; }
void glColor3fv(const GLfloat* v) { glColor3f(v[0], v[1], v[2]); }
void glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { S().color = {r, g, b, a}; }
void glColor4fv(const GLfloat* v) { glColor4f(v[0], v[1], v[2], v[3]); }
// Bytes become 0 .. 1: 255 gives 1.0 and 51 gives 0.2.
void glColor3ub(GLubyte r, GLubyte g, GLubyte b) { glColor3f(r * kByteScale, g * kByteScale, b * kByteScale); }
void glColor4ub(GLubyte r, GLubyte g, GLubyte b, GLubyte a) {
  glColor4f(r * kByteScale, g * kByteScale, b * kByteScale, a * kByteScale);
}

void glMatrixMode(GLenum mode) { S().matrixMode = mode; }
void glLoadIdentity() { Top() = kIdentity; }
void glLoadMatrixd(const GLdouble* m) { std::copy_n(m, 16, Top().begin()); }
void glMultMatrixd(const GLdouble* m) {
  Matrix matrix{};
  std::copy_n(m, 16, matrix.begin());
  MultiplyTop(matrix);
}
void glPushMatrix() { Stack().push_back(Top()); }
void glPopMatrix() {
  // The last matrix stays, so one pop too many changes nothing and Top remains valid.
  if (Stack().size() > 1) Stack().pop_back();
}
void glOrtho(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
  // Written column by column, so the last row of numbers in the text is the translation. With l =
  // 0 and r = 800, x = 400 becomes 2 / 800 * 400 - 1 = 0, the middle. Equal bounds on an axis
  // would divide by zero.
  MultiplyTop({2 / (r - l), 0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, -2 / (f - n), 0, -(r + l) / (r - l),
               -(t + b) / (t - b), -(f + n) / (f - n), 1});
}
void glFrustum(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
  // The -1 at index 11 puts the negated eye z into w, so the division by w makes distant things
  // smaller. n and f are distances in front of the eye and must be positive and different.
  MultiplyTop({2 * n / (r - l), 0, 0, 0, 0, 2 * n / (t - b), 0, 0, (r + l) / (r - l), (t + b) / (t - b),
               -(f + n) / (f - n), -1, 0, 0, -2 * f * n / (f - n), 0});
}
void gluOrtho2D(GLdouble l, GLdouble r, GLdouble b, GLdouble t) { glOrtho(l, r, b, t, -1.0, 1.0); }
void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble n, GLdouble f) {
  // Half the angle in radians: fovy * pi / 180 / 2. A fovy of 90 with n = 1 gives tan(45 degrees)
  // = 1, so the view spans -1 .. 1 at the near plane.
  const double top = n * std::tan(fovy * std::numbers::pi / 360.0);
  glFrustum(-top * aspect, top * aspect, -top, top, n, f);
}
void gluLookAt(GLdouble ex, GLdouble ey, GLdouble ez, GLdouble cx, GLdouble cy, GLdouble cz, GLdouble ux, GLdouble uy,
               GLdouble uz) {
  std::array<double, 3> f{cx - ex, cy - ey, cz - ez};
  const auto normalize = [](std::array<double, 3>& v) {
    const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (l > 0.0) {
      for (double& c : v) c /= l;
    }
  };
  const auto cross = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return std::array<double, 3>{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  };
  normalize(f);
  // The side vector is normalized because up need not stand at a right angle to the view. The up
  // vector computed from it needs no normalizing, being the product of two unit vectors at right
  // angles.
  std::array<double, 3> side = cross(f, {ux, uy, uz});
  normalize(side);
  const std::array<double, 3> up = cross(side, f);
  // The rows are side, up and the reversed view direction. The move by the eye is multiplied in
  // second and so acts first: from the eye (0, 0, 5) towards the origin, the origin lands at z =
  // -5, in front of the camera.
  MultiplyTop({side[0], up[0], -f[0], 0, side[1], up[1], -f[1], 0, side[2], up[2], -f[2], 0, 0, 0, 0, 1});
  MultiplyTop({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -ex, -ey, -ez, 1});
}
void glGetDoublev(GLenum name, GLdouble* out) {
  // Only the modelview and projection matrices are answered; for any other name `out` is left as
  // it was.
  if (const Matrix* m = QueriedMatrix(name)) std::copy_n(m->begin(), 16, out);
}
void glGetFloatv(GLenum name, GLfloat* out) {
  if (const Matrix* m = QueriedMatrix(name)) {
    std::transform(m->begin(), m->end(), out, [](double v) { return static_cast<GLfloat>(v); });
    return;
  }
  emscripten_glGetFloatv(name, out);
}
void glGetIntegerv(GLenum name, GLint* out) {
  switch (name) {
    // These answers are constants of this layer and are not asked of the context. The single clip
    // plane is what the shader pair can draw.
    case GL_DEPTH_BITS:
      *out = kDepthBits;
      break;
    case GL_STENCIL_BITS:
      *out = kStencilBits;
      break;
    case GL_MAX_CLIP_PLANES:
      *out = kClipPlanes;
      break;
    case GL_MATRIX_MODE:
      *out = static_cast<GLint>(S().matrixMode);
      break;
    default:
      emscripten_glGetIntegerv(name, out);
  }
}

void glMaterialfv(GLenum, GLenum name, const GLfloat* v) {
  Material& m = S().material;
  // The face is not looked at: one material serves both sides. GL_AMBIENT_AND_DIFFUSE sets both
  // colours from the same four numbers.
  if (name == GL_AMBIENT || name == GL_AMBIENT_AND_DIFFUSE) SetVec4(m.ambient, v);
  if (name == GL_DIFFUSE || name == GL_AMBIENT_AND_DIFFUSE) SetVec4(m.diffuse, v);
  if (name == GL_SPECULAR) SetVec4(m.specular, v);
  if (name == GL_EMISSION) SetVec4(m.emission, v);
  if (name == GL_SHININESS) m.shininess = v[0];
}
// Only for names that take one number, such as GL_SHININESS: the colour names would read four
// floats from the address of one.
void glMaterialf(GLenum face, GLenum name, GLfloat value) { glMaterialfv(face, name, &value); }
// A light's position and direction are kept in eye coordinates, as the modelview stands now.
void glLightfv(GLenum light, GLenum name, const GLfloat* v) {
  // Unsigned, so an enum below GL_LIGHT0 wraps to a huge number and is refused by the same test as
  // one above the last light.
  const GLenum index = light - GL_LIGHT0;
  if (index >= kLights) return;
  Light& l = S().lights[index];
  if (name == GL_AMBIENT) SetVec4(l.ambient, v);
  if (name == GL_DIFFUSE) SetVec4(l.diffuse, v);
  if (name == GL_SPECULAR) SetVec4(l.specular, v);
  if (name == GL_POSITION) {
    // Later changes of the modelview do not move the light; to make it follow, the caller sets the
    // position again. A direction has w = 0, so it is turned by the matrix but not moved.
    const auto p = Transform(S().modelView.back(), {v[0], v[1], v[2], v[3]});
    l.position = {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2]),
                  static_cast<float>(p[3])};
  }
}
void glLightf(GLenum, GLenum, GLfloat) {}  // spot lights are not drawn
void glLightModelfv(GLenum name, const GLfloat* v) {
  if (name == GL_LIGHT_MODEL_AMBIENT) SetVec4(S().modelAmbient, v);
}
void glLightModelf(GLenum, GLfloat) {}  // the viewer is always local
void glLightModeli(GLenum, GLint) {}
void glShadeModel(GLenum) {}
void glHint(GLenum, GLenum) {}
// The plane is kept in eye coordinates, as the modelview stands now.
void glClipPlane(GLenum plane, const GLdouble* equation) {
  if (plane != GL_CLIP_PLANE0) return;
  const Matrix inv = Inverse(S().modelView.back());
  // A plane is a row vector and goes through the inverse from the left. With a modelview that
  // moves by -10 in z, the plane (0, 0, 1, 0) becomes (0, 0, 1, 10): points with eye z of -10 or
  // more are kept.
  for (int c = 0; c < 4; ++c) {
    double sum = 0.0;
    for (int k = 0; k < 4; ++k) sum += equation[k] * inv[c * 4 + k];
    S().clipPlane[static_cast<size_t>(c)] = static_cast<float>(sum);
  }
}
void glTexGeni(GLenum, GLenum, GLint) {}  // sphere maps are the only generation used
void glTexEnvi(GLenum, GLenum name, GLint mode) {
  if (name == GL_TEXTURE_ENV_MODE) S().envMode = static_cast<GLenum>(mode);
}
void glPolygonMode(GLenum, GLenum mode) { S().polygonMode = mode; }

void glGenTextures(GLsizei n, GLuint* names) {
  emscripten_glGenTextures(n, names);
  // Starts the record with GL's defaults, and so clears what an earlier texture of the same name
  // may have left.
  for (GLsizei i = 0; i < n; ++i) S().textures[names[i]] = {};
}
void glDeleteTextures(GLsizei n, const GLuint* names) {
  emscripten_glDeleteTextures(n, names);
  for (GLsizei i = 0; i < n; ++i) {
    S().textures.erase(names[i]);
    // GL unbinds a deleted texture; the record follows, so that Texturing does not look up a name
    // that is gone.
    if (S().boundTexture == names[i]) S().boundTexture = 0;
  }
}
void glBindTexture(GLenum target, GLuint name) {
  if (target != GL_TEXTURE_2D) return;
  // The shaders sample unit 0 only, so each bind goes there.
  emscripten_glActiveTexture(kTexture0);
  emscripten_glBindTexture(target, name);
  S().boundTexture = name;
}
void glTexParameteri(GLenum target, GLenum name, GLint value) {
  if (target != GL_TEXTURE_2D) return;
  TextureInfo& info = S().textures[S().boundTexture];
  if (name == GL_TEXTURE_WRAP_S || name == GL_TEXTURE_WRAP_T)
    info.borderAxes[name == GL_TEXTURE_WRAP_S ? 0 : 1] = value == GL_CLAMP ? 1.0f : 0.0f;
  // Translated for WebGL after the axis was noted above, since the difference between the two
  // clamps is lost from here on.
  if (value == GL_CLAMP) value = kClampToEdge;
  if (name == GL_TEXTURE_MIN_FILTER) info.minFilter = value;
  if (name == GL_TEXTURE_MAG_FILTER) info.magFilter = value;
  emscripten_glTexParameteri(target, name, value);
}
void glTexImage2D(GLenum target, GLint level, GLint, GLsizei width, GLsizei height, GLint border, GLenum format,
                  GLenum type, const GLvoid* pixels) {
  if (target != GL_TEXTURE_2D) return;
  std::vector<uint8_t> rgb;
  if (format == GL_BGR || format == GL_BGRA) {
    // WebGL takes red first.
    const size_t channels = format == GL_BGR ? 3 : 4;
    const auto* p = static_cast<const uint8_t*>(pixels);
    rgb.assign(p, p + static_cast<size_t>(width) * static_cast<size_t>(height) * channels);
    // Bytes 10, 20, 30 become 30, 20, 10; with four channels the alpha stays in its place.
    for (size_t i = 0; i + 2 < rgb.size(); i += channels) std::swap(rgb[i], rgb[i + 2]);
    format = format == GL_BGR ? GL_RGB : GL_RGBA;
    pixels = rgb.data();
  }
  // The internal format the caller asked for is not used. WebGL wants an unsized internal format
  // to equal the format of the data, so the format goes in both places.
  emscripten_glTexImage2D(target, level, static_cast<GLint>(format), width, height, border, format, type, pixels);
  TextureInfo& info = S().textures[S().boundTexture];
  info.image = true;
  // New pixels make the old mipmaps stale; Texturing generates them again before the next draw
  // that needs them.
  info.mipmaps = false;
  if (level == 0) info.size = {static_cast<float>(width), static_cast<float>(height)};
}
void glPixelStorei(GLenum name, GLint value) {
  if (name == GL_PACK_ALIGNMENT) S().packAlignment = value;
  if (name == GL_UNPACK_ALIGNMENT) S().unpackAlignment = value;
  // Other names have no meaning in WebGL and are dropped. The two alignments are also recorded,
  // for glPopClientAttrib and for packing in glReadPixels.
  if (name == GL_PACK_ALIGNMENT || name == GL_UNPACK_ALIGNMENT) emscripten_glPixelStorei(name, value);
}
void glPixelTransferf(GLenum, GLfloat) {}
void glPixelTransferi(GLenum, GLint) {}
void glPixelZoom(GLfloat x, GLfloat y) { S().pixelZoom = {x, y}; }
// Projected at once with the current matrices and viewport; changing them later does not move the
// raster position.
void glRasterPos2i(GLint x, GLint y) { S().rasterPosition = ToWindow(x, y, 0.0); }
void glRasterPos2f(GLfloat x, GLfloat y) { S().rasterPosition = ToWindow(x, y, 0.0); }
// Bitmaps draw nothing in the viewer; they only move the raster position.
void glBitmap(GLsizei, GLsizei, GLfloat, GLfloat, GLfloat moveX, GLfloat moveY, const GLubyte*) {
  S().rasterPosition[0] += moveX;
  S().rasterPosition[1] += moveY;
}

// WebGL reads RGBA bytes only: other formats and floats are converted here.
void glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, GLvoid* out) {
  if (width <= 0 || height <= 0 || (type != GL_UNSIGNED_BYTE && type != GL_FLOAT)) return;
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  // The rows must come back to back into the vector, which has room for just that. At an alignment
  // of 8, a row of three pixels, 12 bytes, would be padded to 16. The caller's alignment is put
  // back afterwards and applied by PackPixels.
  emscripten_glPixelStorei(GL_PACK_ALIGNMENT, 1);
  emscripten_glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  emscripten_glPixelStorei(GL_PACK_ALIGNMENT, S().packAlignment);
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
  // Texture, environment, switches, matrices and arrays are set aside here and below, because the
  // pixels are drawn through the same state that the caller's own draws use.
  const GLuint bound = s.boundTexture;
  const GLenum env = s.envMode;
  const auto enabled = s.enabled;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  // Nearest filters show each pixel unblended and, unlike the default filter, need no mipmaps for
  // this short-lived texture.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, kClampToEdge);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, kClampToEdge);
  glTexImage2D(GL_TEXTURE_2D, 0, 0, width, height, 0, format, type, pixels);
  std::array<GLint, 4> viewport{};
  emscripten_glGetIntegerv(GL_VIEWPORT, viewport.data());
  const double x0 = s.rasterPosition[0];
  const double y0 = s.rasterPosition[1];
  // The zoom is the size of one pixel in window units. A negative one puts x1 left of x0 and
  // mirrors the picture, which reverses the winding; face culling is switched off below, so it is
  // still drawn.
  const double x1 = x0 + width * s.pixelZoom[0];
  const double y1 = y0 + height * s.pixelZoom[1];
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // Maps window coordinates onto the viewport one to one, so the corners can be given as the
  // raster position has them. The modelview is the identity meanwhile.
  glOrtho(viewport[0], viewport[0] + viewport[2], viewport[1], viewport[1] + viewport[3], -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  // Switching off the S generation is enough to stop sphere mapping, as CurrentVariant asks for S
  // and T together.
  for (GLenum off : {GL_LIGHTING, GL_DEPTH_TEST, GL_CULL_FACE, GL_TEXTURE_GEN_S, GL_CLIP_PLANE0})
    SetCapability(off, false);
  SetCapability(GL_TEXTURE_2D, true);
  s.envMode = GL_REPLACE;
  const std::array<float, 8> corners = {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1),
                                        static_cast<float>(y0), static_cast<float>(x1), static_cast<float>(y1),
                                        static_cast<float>(x0), static_cast<float>(y1)};
  // The first row of pixels lies at t = 0 and is drawn at y0, the lower edge, as GL draws pixels
  // from the bottom up.
  const std::array<float, 8> coords = {0, 0, 1, 0, 1, 1, 0, 1};
  const std::array<ClientArray, kAttributes> saved = s.arrays;
  // All other arrays are off for this draw, or the caller's normals and colours would be read for
  // four vertices that are not theirs.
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
  // The texture is deleted only after the draw. That sets boundTexture to 0, so the caller's
  // texture is bound again last.
  glDeleteTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, bound);
}

// The mask is not looked at: each push saves all switches, the colour and the line width, and each
// pop brings back all of them.
void glPushAttrib(GLbitfield) { S().attributeStack.push_back({S().enabled, S().color, S().lineWidth}); }
void glPopAttrib() {
  State& s = S();
  if (s.attributeStack.empty()) return;
  const SavedAttributes saved = s.attributeStack.back();
  s.attributeStack.pop_back();
  // Capabilities first switched after the push are missing from the saved map and have to be
  // turned off by hand. SetCapability writes only to a key already there, so the map does not
  // change shape under the loop.
  for (const auto& [capability, on] : s.enabled) {
    if (saved.enabled.count(capability) == 0 && on) SetCapability(capability, false);
  }
  for (const auto& [capability, on] : saved.enabled) SetCapability(capability, on);
  s.color = saved.color;
  // Goes through glLineWidth so that WebGL gets the old width back as well as the record.
  glLineWidth(saved.lineWidth);
}
void glPushClientAttrib(GLbitfield) { S().clientStack.push_back({S().arrays, S().packAlignment, S().unpackAlignment}); }
void glPopClientAttrib() {
  State& s = S();
  if (s.clientStack.empty()) return;
  const SavedClient saved = s.clientStack.back();
  s.clientStack.pop_back();
  s.arrays = saved.arrays;
  // Sent through glPixelStorei, since WebGL holds the alignments too; the arrays live only in this
  // layer and are simply put back.
  glPixelStorei(GL_PACK_ALIGNMENT, saved.packAlignment);
  glPixelStorei(GL_UNPACK_ALIGNMENT, saved.unpackAlignment);
}

// The browser shows one buffer and composites it itself; XOR drawing has no
// counterpart in WebGL and draws plainly.
void glDrawBuffer(GLenum) {}
void glLogicOp(GLenum) {}

void glClear(GLbitfield mask) { emscripten_glClear(mask); }
void glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) { emscripten_glClearColor(r, g, b, a); }
// WebGL takes depth values as floats only, so the double is narrowed here and in glDepthRange.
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
  // Recorded so that glPushAttrib can save the width without asking WebGL for it.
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
