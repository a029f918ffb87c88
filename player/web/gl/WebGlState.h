#pragma once

// The state of the GL 1.x layer over WebGL 2 that the renderer's calls are
// answered from, shared by its files: the fixed-function state (matrices,
// lights, materials, texture environment, texture generation, a clip plane,
// client arrays, immediate mode) is kept here and drawn by one shader pair
// that does what the fixed pipeline does per vertex (WebGlShaders.cpp).
#include <GL/gl.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace webgl {

constexpr GLenum kArrayBuffer = 0x8892;
constexpr GLenum kElementArrayBuffer = 0x8893;
constexpr GLenum kStreamDraw = 0x88E0;
constexpr GLenum kStaticDraw = 0x88E4;
constexpr GLenum kVertexShader = 0x8B31;
constexpr GLenum kFragmentShader = 0x8B30;
constexpr GLenum kCompileStatus = 0x8B81;
constexpr GLenum kClampToEdge = 0x812F;
constexpr GLenum kTexture0 = 0x84C0;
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

// The switches a shader pair is built for: the number of lights on (0 for
// unlit drawing), then one bit each.
enum Variant : uint32_t {
  kLightCountBits = 0xF,
  kLightingBit = 0x10,
  kSpecularBit = 0x20,
  kSphereMapBit = 0x40,
  kClippingBit = 0x80,
  kTexturingBit = 0x100,
  kBorderBit = 0x200,
  kEnvShift = 10,
};

enum Attribute : GLuint { kPosition, kNormal, kColor, kTexCoord, kAttributes };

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
  GLint minFilter = GL_NEAREST_MIPMAP_LINEAR;
  GLint magFilter = GL_LINEAR;
  std::array<float, 2> size{0, 0};
  std::array<float, 2> borderAxes{0, 0};  // 1 where the axis wraps by GL_CLAMP
};

// What glPushAttrib keeps: the switches, the colour and the line width.
struct SavedAttributes {
  std::unordered_map<GLenum, bool> enabled;
  Vec4 color;
  float lineWidth;
};

struct SavedClient {
  std::array<ClientArray, kAttributes> arrays;
  GLint packAlignment;
  GLint unpackAlignment;
};

struct Uniforms {
  GLint modelView, modelViewProjection, normalMatrix, clipPlane, lightPosition, lightAmbient, lightDiffuse,
      lightSpecular, modelAmbient, ambient, diffuse, specular, emission, shininess, sampler, texSize, borderAxes;
};

struct Vertex {
  std::array<float, 3> position;
  std::array<float, 3> normal;
  Vec4 color;
  std::array<float, 2> texCoord;
  bool edge = true;  // the edge from this vertex to the next is drawn in line mode
};

// One build of the shader pair, with the values its uniforms were last given:
// unchanged ones are not sent again.
struct Program {
  GLuint name = 0;
  Uniforms uniforms{};
  std::unordered_map<GLint, std::vector<uint8_t>> values;
};

// Vertices of a client array as they are uploaded: where, how many bytes, and their layout.
struct Packed {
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
  Packed packed{};
};

// A kept index array's buffer: `count` indices of `type`; and the least and
// greatest of its first `rangeCount` indices, found once.
struct KeptIndices {
  GLuint buffer = 0;
  size_t count = 0;
  GLenum type = 0;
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
  bool Reads(GLuint buffer) const {
    return indices == buffer ||
           std::any_of(arrays.begin(), arrays.end(), [&](const KeptSource& a) { return a.buffer == buffer; });
  }
};

// What the WebGL context holds now, as far as this layer set it, so that
// calls that would change nothing are not made: each one crosses from
// WebAssembly into the browser. What is not known yet is always set.
struct ContextState {
  static constexpr GLuint kUnknown = UINT32_MAX;
  std::unordered_map<GLenum, bool> enabled;
  GLuint vertexArray = kUnknown;
  std::array<int, kAttributes> arrayOn{-1, -1, -1, -1};  // of vertex array object 0: 1 on, 0 off, -1 unknown
  std::array<Vec4, kAttributes> value{};                 // the current values of attributes without arrays
  std::array<bool, kAttributes> valueKnown{};
};

struct State {
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
  std::unordered_map<uint32_t, Program> programs;  // by Variant
  Program* program = nullptr;                      // the one drawing
  std::array<GLuint, kAttributes + 1> buffers{};   // the attributes, then the indices
  GLenum matrixMode = GL_MODELVIEW;
  std::vector<Matrix> modelView{kIdentity};
  std::vector<Matrix> projection{kIdentity};
  std::vector<Matrix> texture{kIdentity};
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
  GLenum begun = 0;      // the primitive of glBegin, 0 outside
  bool edgeFlag = true;  // of the vertices that follow (glEdgeFlag)
  std::vector<Vertex> immediate;
  std::vector<SavedAttributes> attributeStack;
  std::vector<SavedClient> clientStack;
  // Arrays the renderer keeps unchanged (start, bytes) and the buffers holding them.
  std::unordered_map<const void*, size_t> keptRanges;
  std::map<std::pair<const void*, GLuint>, KeptArray> keptArrays;
  std::unordered_map<const void*, KeptIndices> keptIndices;
  std::map<KeptDraw, GLuint> keptDraws;  // their vertex array objects
  ContextState gl;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE glContext = 0;  // the context gl describes
  std::vector<uint8_t> scratch;
  std::vector<uint16_t> shortIndices;
};

// The layer's state, one for the page.
State& S();
// The context's state as this layer knows it; forgotten for another context.
ContextState& Gl();
// Whether a capability is switched on, as glEnable left it.
bool On(GLenum capability);
void SetCapability(GLenum capability, bool on);
void SetVec4(Vec4& target, const GLfloat* v);

// Matrices (WebGlMatrices.cpp).
Matrix Multiply(const Matrix& a, const Matrix& b);
std::array<double, 4> Transform(const Matrix& m, const std::array<double, 4>& v);
// The inverse of a 4 x 4 matrix by cofactors; the identity for a singular one.
Matrix Inverse(const Matrix& m);

// The shader pair (WebGlShaders.cpp).
// Forgets the programs and buffers of another context; makes the shared
// buffers in the current one the first time it draws.
void Prepare();
Program Build(uint32_t variant);
// The switches of the shader pair that draws with the current state.
uint32_t CurrentVariant();
void SetUniforms(uint32_t variant);

// Client arrays and their buffers (WebGlBuffers.cpp).
size_t TypeBytes(GLenum type);
// Whether the `bytes` bytes at `data` lie in an array the renderer keeps unchanged.
bool IsKept(const void* data, size_t bytes);
void BindVertexArray(GLuint name);
// Whether the attribute is drawn from its client array.
bool Wanted(Attribute attribute);
// Whether vertices 0 .. last of the client array lie in an array the renderer keeps.
bool ArrayKept(const ClientArray& a, uint32_t last);
// Uploads vertices first .. last of one client array to the attribute's
// stream buffer and points vertex array object 0 at it; sets the attribute's
// current value when the array is off.
void BindAttribute(Attribute attribute, uint32_t first, uint32_t last);
// Uploads `count` indices below `limit` to the element buffer bound now, as
// 16-bit indices where they fit; their type.
GLenum UploadIndices(const uint32_t* indices, size_t count, uint32_t limit, GLenum usage);
// Draws kept index and vertex arrays through the vertex array object of their
// buffers, made the first time; the arrays and indices are uploaded once.
void DrawKept(GLenum mode, const uint32_t* indices, size_t count, uint32_t last);

// Drawing (WebGlDraw.cpp).
// Draws the indices of a GL 1.x primitive, translated to what WebGL draws.
void Draw(GLenum mode, std::vector<uint32_t> indices);
std::vector<uint32_t> Sequence(GLint first, GLsizei count);

}  // namespace webgl
