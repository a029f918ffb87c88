// The shader pair that draws as the fixed pipeline does per vertex, built for
// each set of switches it meets, and the uniforms it is given from the state.
#include <GL/gl.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "player/web/gl/WebGlCalls.h"
#include "player/web/gl/WebGlState.h"

namespace webgl {

namespace {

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

// The defines are passed as the first of two strings, so the #if lines in the source see them.
// Without a length array, both strings are read up to their terminating zero. A compile error goes
// to stderr, and the shader's name is returned either way.
GLuint Compile(GLenum kind, const std::string& defines, const char* source) {
  const GLuint shader = emscripten_glCreateShader(kind);
  const std::array<const char*, 2> parts = {defines.c_str(), source};
  emscripten_glShaderSource(shader, static_cast<GLsizei>(parts.size()), parts.data(), nullptr);
  emscripten_glCompileShader(shader);
  GLint ok = 0;
  emscripten_glGetShaderiv(shader, kCompileStatus, &ok);
  if (!ok) {
    std::array<char, kShaderLog> log{};
    emscripten_glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    std::fprintf(stderr, "shader: %s\n", log.data());
  }
  return shader;
}

// Products and inverses are computed in double; narrowing comes last, when the values go to the
// shader.
std::array<float, 16> ToFloat(const Matrix& m) {
  std::array<float, 16> f{};
  std::transform(m.begin(), m.end(), f.begin(), [](double v) { return static_cast<float>(v); });
  return f;
}

// The numbers must match the ENV_MODE tests in the fragment shader. Unlisted modes fall back to
// modulate.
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
  // Texture 0 counts as no texture, and so does one that has no image yet.
  if (!On(GL_TEXTURE_2D) || s.boundTexture == 0) return false;
  TextureInfo& info = s.textures[s.boundTexture];
  if (!info.image) return false;
  // The remaining minifying filters read mipmaps, and WebGL treats a texture without them as
  // incomplete. They are built on the first draw that needs them, for the texture bound at that
  // time, and the flag prevents a rebuild on each draw.
  if (info.minFilter != GL_NEAREST && info.minFilter != GL_LINEAR && !info.mipmaps) {
    emscripten_glGenerateMipmap(GL_TEXTURE_2D);
    info.mipmaps = true;
  }
  return true;
}

// Whether the uniform's value differs from the one it was last given, which it then becomes.
bool Changed(GLint location, const void* value, size_t bytes) {
  // The values are remembered per program, because uniforms belong to a program and survive
  // switching to another. DrawIndexed must therefore have set s.program first.
  std::vector<uint8_t>& last = S().program->values[location];
  const auto* p = static_cast<const uint8_t*>(value);
  // A uniform not set before has no stored bytes and so counts as changed. The size is compared as
  // well: going from one light to two changes 16 bytes to 32 and uploads again even if the first
  // light is the same.
  if (last.size() == bytes && std::equal(last.begin(), last.end(), p)) return false;
  last.assign(p, p + bytes);
  return true;
}

void SetFloat(GLint location, GLfloat value) {
  if (Changed(location, &value, sizeof value)) emscripten_glUniform1f(location, value);
}

// The values are count groups of four floats, one after the other, as in an array of Vec4.
void SetVec4s(GLint location, GLsizei count, const GLfloat* values) {
  if (Changed(location, values, sizeof(GLfloat) * 4 * static_cast<size_t>(count)))
    emscripten_glUniform4fv(location, count, values);
}

void SetMatrix4(GLint location, const std::array<float, 16>& m) {
  if (Changed(location, m.data(), sizeof m)) emscripten_glUniformMatrix4fv(location, 1, GL_FALSE, m.data());
}

}  // namespace

Program Build(uint32_t variant) {
  // Yields 1 or 0 so that the switches can be tested with #if in the shaders.
  const auto bit = [&](uint32_t b) { return (variant & b) != 0 ? 1 : 0; };
  // Turns the variant's fields into defines. The low bits hold the number of lights, single bits
  // hold the switches, and everything from kEnvShift upwards is the environment mode. That last
  // field is not masked, so no other bit may be placed above it. Two lights with lighting on give
  // LIGHTS 2 and LIGHTING 1.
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
  // The locations are fixed to the Attribute values before linking, so the same attribute numbers
  // serve every variant's program.
  emscripten_glBindAttribLocation(p.name, kPosition, "aPosition");
  emscripten_glBindAttribLocation(p.name, kNormal, "aNormal");
  emscripten_glBindAttribLocation(p.name, kColor, "aColor");
  emscripten_glBindAttribLocation(p.name, kTexCoord, "aTexCoord");
  emscripten_glLinkProgram(p.name);
  // Gives -1 for a uniform that the variant leaves out; WebGL ignores values set at that location.
  const auto at = [&](const char* name) { return emscripten_glGetUniformLocation(p.name, name); };
  // The list fills the fields by position, so its order must match the order of the fields in
  // Uniforms.
  p.uniforms = {at("uModelView"),     at("uModelViewProjection"),
                at("uNormalMatrix"),  at("uClipPlane"),
                at("uLightPosition"), at("uLightAmbient"),
                at("uLightDiffuse"),  at("uLightSpecular"),
                at("uModelAmbient"),  at("uAmbient"),
                at("uDiffuse"),       at("uSpecular"),
                at("uEmission"),      at("uShininess"),
                at("uSampler"),       at("uTexSize"),
                at("uBorderAxes")};
  // glUniform acts on the program in use, hence this call before the sampler is set. The sampler
  // reads texture unit 0 for as long as the program exists, so SetUniforms does not touch it.
  emscripten_glUseProgram(p.name);
  emscripten_glUniform1i(p.uniforms.sampler, 0);
  return p;
}

// Forgets the programs and buffers of another context; makes the shared
// buffers in the current one the first time it draws.
void Prepare() {
  // Must run before any cached program or buffer is looked up, since GL names mean nothing in
  // another context. On later draws in the same context it returns at once.
  State& s = S();
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE current = emscripten_webgl_get_current_context();
  if (s.context == current && s.buffers[0] != 0) return;
  s.context = current;
  s.programs.clear();
  // Clearing the pointer makes the next draw call glUseProgram, and avoids a pointer into the
  // emptied cache.
  s.program = nullptr;
  s.keptArrays.clear();
  s.keptIndices.clear();
  s.keptDraws.clear();
  // One of these buffers serves each attribute, and the one at kAttributes takes the indices.
  emscripten_glGenBuffers(static_cast<GLsizei>(s.buffers.size()), s.buffers.data());
}

// The switches of the shader pair that draws with the current state.
uint32_t CurrentVariant() {
  // The result is the key of the program cache, so it holds only what changes the shader's code;
  // values such as colours travel as uniforms. It can also cause mipmaps to be built, through
  // Texturing.
  State& s = S();
  uint32_t variant = 0;
  if (On(GL_LIGHTING)) {
    variant |= kLightingBit;
    // Counts the lights that are on into the low bits. The number must agree with the lights
    // SetUniforms packs, and cannot exceed 8, the length of the shader's arrays.
    for (GLenum i = 0; i < kLights; ++i) variant += On(GL_LIGHT0 + i) ? 1 : 0;
    const Vec4& specular = s.material.specular;
    // Alpha is left out of the test because the lit colour takes its alpha from the diffuse
    // material. With a black specular colour the costly pow is not compiled in at all.
    if (specular[0] != 0.0f || specular[1] != 0.0f || specular[2] != 0.0f) variant |= kSpecularBit;
  }
  // Both coordinates must be generated; with only one switched on, the given texture coordinates
  // are used.
  if (On(GL_TEXTURE_GEN_S) && On(GL_TEXTURE_GEN_T)) variant |= kSphereMapBit;
  if (On(GL_CLIP_PLANE0)) variant |= kClippingBit;
  if (Texturing()) {
    // The environment mode is added only for textured draws, so untextured ones share a program
    // whatever the mode is set to.
    variant |= kTexturingBit | static_cast<uint32_t>(EnvIndex(s.envMode)) << kEnvShift;
    const TextureInfo& info = s.textures[s.boundTexture];
    // The border only shows where linear filtering blends it in and at least one axis has it.
    if (info.magFilter == GL_LINEAR && (info.borderAxes[0] != 0.0f || info.borderAxes[1] != 0.0f))
      variant |= kBorderBit;
  }
  return variant;
}

void SetUniforms(uint32_t variant) {
  State& s = S();
  const Uniforms& u = s.program->uniforms;
  const Matrix& mv = s.modelView.back();
  // This matrix is used in all variants. The others are sent only when the switches that read them
  // are on.
  SetMatrix4(u.modelViewProjection, ToFloat(Multiply(s.projection.back(), mv)));
  if ((variant & (kLightingBit | kSphereMapBit | kClippingBit)) != 0) SetMatrix4(u.modelView, ToFloat(mv));
  if ((variant & (kLightingBit | kSphereMapBit)) != 0) {
    // Normals go through the inverse transpose of the modelview's upper 3 x 3.
    const Matrix inv = Inverse(mv);
    // inv[r * 4 + c] is row c, column r of the inverse, so storing it at column c, row r
    // transposes it. A modelview that scales x by 2 scales the x of normals by 0.5, which keeps
    // them perpendicular to the stretched surface.
    std::array<float, 9> normalMatrix{};
    for (int c = 0; c < 3; ++c) {
      for (int r = 0; r < 3; ++r) normalMatrix[c * 3 + r] = static_cast<float>(inv[r * 4 + c]);
    }
    if (Changed(u.normalMatrix, normalMatrix.data(), sizeof normalMatrix))
      emscripten_glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, normalMatrix.data());
  }
  if ((variant & kClippingBit) != 0) SetVec4s(u.clipPlane, 1, s.clipPlane.data());
  if ((variant & kBorderBit) != 0) {
    const TextureInfo& info = s.textures[s.boundTexture];
    if (Changed(u.texSize, info.size.data(), sizeof info.size)) emscripten_glUniform2fv(u.texSize, 1, info.size.data());
    if (Changed(u.borderAxes, info.borderAxes.data(), sizeof info.borderAxes))
      emscripten_glUniform2fv(u.borderAxes, 1, info.borderAxes.data());
  }
  // All uniforms from here on are read by the lighting code alone.
  if ((variant & kLightingBit) == 0) return;
  // The lights that are on, packed first; directions normalized.
  std::array<Vec4, kLights> position{}, ambient{}, diffuse{}, specular{};
  size_t n = 0;
  // With lights 0 and 2 on, they fill entries 0 and 1 and the shader's loop runs twice. The test
  // is the same one that CurrentVariant counts with.
  for (size_t i = 0; i < kLights; ++i) {
    if (!On(GL_LIGHT0 + static_cast<GLenum>(i))) continue;
    const Light& l = s.lights[i];
    position[n] = l.position;
    // A w of 0 marks a directional light. The shader uses its direction as it comes, so the length
    // is divided out once here instead of at each vertex.
    if (l.position[3] == 0.0f) {
      const float length = std::hypot(l.position[0], l.position[1], l.position[2]);
      // A direction of length zero is left as it is; its dot product with the normal is then 0 and
      // only its ambient term contributes.
      if (length > 0.0f) {
        for (size_t c = 0; c < 3; ++c) position[n][c] /= length;
      }
    }
    ambient[n] = l.ambient;
    diffuse[n] = l.diffuse;
    specular[n] = l.specular;
    ++n;
  }
  // Lighting can be on with no light on. The loop is then empty, and emission and scene ambient
  // alone give the colour.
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
  // Without the specular bit the shader does not read these two, so they are not sent.
  if ((variant & kSpecularBit) != 0) {
    SetVec4s(u.specular, 1, s.material.specular.data());
    SetFloat(u.shininess, s.material.shininess);
  }
  SetVec4s(u.emission, 1, s.material.emission.data());
}

}  // namespace webgl
