// The client arrays and the buffers they are drawn from: streamed for each
// draw, or, for the arrays the renderer keeps unchanged, uploaded once and
// read through a vertex array object of their own.
#include <GL/gl.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "player/core/render/KeptArrays.h"
#include "player/web/gl/WebGlCalls.h"
#include "player/web/gl/WebGlState.h"

namespace webgl {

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

namespace {

// Vertices first .. last of one client array as WebGL takes them best:
// doubles become floats and three-byte colours gain an opaque alpha, so that
// every attribute is 4-byte aligned and needs no conversion behind WebGL.
Packed Pack(const ClientArray& a, uint32_t first, uint32_t last, std::vector<uint8_t>& scratch) {
  const size_t element = TypeBytes(a.type) * static_cast<size_t>(a.size);
  const size_t stride = a.stride != 0 ? static_cast<size_t>(a.stride) : element;
  const auto* base = static_cast<const uint8_t*>(a.data) + stride * first;
  const size_t count = last - first + 1;
  const auto size = static_cast<size_t>(a.size);
  if (a.type == GL_DOUBLE) {
    scratch.resize(count * size * sizeof(float));
    auto* out = reinterpret_cast<float*>(scratch.data());
    for (size_t i = 0; i < count; ++i) {
      const auto* v = reinterpret_cast<const double*>(base + i * stride);
      for (size_t c = 0; c < size; ++c) out[i * size + c] = static_cast<float>(v[c]);
    }
    return {scratch.data(), scratch.size(), GL_FLOAT, a.size, size * sizeof(float)};
  }
  if (TypeBytes(a.type) == 1 && size == 3) {
    scratch.resize(count * kRgba);
    for (size_t i = 0; i < count; ++i) {
      std::copy_n(base + i * stride, size, scratch.data() + i * kRgba);
      scratch[i * kRgba + size] = UINT8_MAX;
    }
    return {scratch.data(), scratch.size(), a.type, static_cast<GLint>(kRgba), kRgba};
  }
  return {base, stride * (count - 1) + element, a.type, a.size, stride};
}

}  // namespace

// Whether the `bytes` bytes at `data` lie in an array the renderer keeps unchanged.
bool IsKept(const void* data, size_t bytes) {
  const auto found = S().keptRanges.find(data);
  return found != S().keptRanges.end() && bytes <= found->second;
}

void BindVertexArray(GLuint name) {
  ContextState& gl = S().gl;
  if (gl.vertexArray == name) return;
  emscripten_glBindVertexArray(name);
  gl.vertexArray = name;
}

// Switches vertex array object 0's array of the attribute on or off.
void SetArrayOn(Attribute attribute, bool on) {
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
  if (attribute == kPosition) return;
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
    SetArrayOn(attribute, false);
    SetCurrentValue(attribute);
    return;
  }
  const Packed p = Pack(s.arrays[attribute], first, last, s.scratch);
  emscripten_glBindBuffer(kArrayBuffer, s.buffers[attribute]);
  emscripten_glBufferData(kArrayBuffer, static_cast<GLsizeiptr>(p.bytes), p.data, kStreamDraw);
  const GLboolean normalized = p.type == GL_FLOAT ? GL_FALSE : GL_TRUE;
  emscripten_glVertexAttribPointer(attribute, p.size, p.type, normalized, static_cast<GLsizei>(p.stride), nullptr);
  SetArrayOn(attribute, true);
}

// Uploads `count` indices below `limit` to the element buffer bound now, as
// 16-bit indices where they fit; their type.
GLenum UploadIndices(const uint32_t* indices, size_t count, uint32_t limit, GLenum usage) {
  State& s = S();
  const GLenum type = limit <= UINT16_MAX ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
  if (type == GL_UNSIGNED_INT) {
    emscripten_glBufferData(kElementArrayBuffer, static_cast<GLsizeiptr>(count * sizeof(uint32_t)), indices, usage);
    return type;
  }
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
    const KeptArray& kept = UploadKept(attribute, s.arrays[attribute], last);
    key.arrays[i] = {kept.buffer, kept.packed.type, kept.packed.size, kept.packed.stride};
  }
  KeptIndices& k = s.keptIndices[indices];
  if (k.buffer == 0) emscripten_glGenBuffers(1, &k.buffer);
  key.indices = k.buffer;
  const auto [found, made] = s.keptDraws.try_emplace(key, 0);
  if (made) {
    emscripten_glGenVertexArrays(1, &found->second);
    BindVertexArray(found->second);
    for (GLuint i = 0; i < kAttributes; ++i) {
      const KeptSource& a = key.arrays[i];
      if (a.buffer == 0) continue;
      emscripten_glBindBuffer(kArrayBuffer, a.buffer);
      const GLboolean normalized = a.type == GL_FLOAT ? GL_FALSE : GL_TRUE;
      emscripten_glVertexAttribPointer(i, a.size, a.type, normalized, static_cast<GLsizei>(a.stride), nullptr);
      emscripten_glEnableVertexAttribArray(i);
    }
    emscripten_glBindBuffer(kElementArrayBuffer, k.buffer);
  } else {
    BindVertexArray(found->second);
  }
  const GLenum type = last <= UINT16_MAX ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
  if (k.count != count || k.type != type) {
    UploadIndices(indices, count, last, kStaticDraw);
    k.count = count;
    k.type = type;
  }
  emscripten_glDrawElements(mode, static_cast<GLsizei>(count), type, nullptr);
}

}  // namespace webgl

using namespace webgl;

namespace kvv {

void KeepArray(const void* data, size_t bytes) { S().keptRanges[data] = bytes; }

// The array's buffers go with it; another context's died with that context.
void ForgetArray(const void* data) {
  State& s = S();
  if (s.keptRanges.erase(data) == 0) return;
  const bool current = s.context == emscripten_webgl_get_current_context();
  std::vector<GLuint> buffers;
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
      if (Gl().vertexArray == at->second) BindVertexArray(0);
      emscripten_glDeleteVertexArrays(1, &at->second);
    }
    at = s.keptDraws.erase(at);
  }
  if (current && !buffers.empty()) emscripten_glDeleteBuffers(static_cast<GLsizei>(buffers.size()), buffers.data());
}

}  // namespace kvv

extern "C" {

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

}  // extern "C"
