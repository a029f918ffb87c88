// Drawing: the GL 1.x primitives as WebGL draws them, from client arrays or
// from the vertices of glBegin .. glEnd, and the current normal, colour and
// texture coordinate that those vertices take.
#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "player/web/gl/WebGlCalls.h"
#include "player/web/gl/WebGlState.h"

namespace webgl {

namespace {

// Indices of one primitive as WebGL draws it: polygons as fans, quads as
// triangle pairs, and, in line polygon mode, filled primitives as their edges.
GLenum Translate(GLenum mode, std::vector<uint32_t>& indices) {
  // Only GL_LINE is told apart; with any other polygon mode the primitive is drawn filled.
  const bool lines = S().polygonMode == GL_LINE;
  std::vector<uint32_t> out;
  switch (mode) {
    case GL_POLYGON:
      return lines ? GL_LINE_LOOP : GL_TRIANGLE_FAN;
    case GL_QUAD_STRIP:
      // A quad strip lists its vertices in the same zigzag order as a triangle strip, so only the
      // mode changes and the indices stay.
      mode = GL_TRIANGLE_STRIP;
      break;
    case GL_QUADS:
      // Each quad 0, 1, 2, 3 becomes the triangles 0, 1, 2 and 0, 2, 3. Trailing indices that do
      // not fill a quad are dropped: six indices give one quad. Writing i + 3 < size keeps the
      // test right for an empty list, where size - 3 would wrap.
      for (size_t i = 0; i + 3 < indices.size(); i += 4) {
        out.insert(out.end(), {indices[i], indices[i + 1], indices[i + 2], indices[i], indices[i + 2], indices[i + 3]});
      }
      indices.swap(out);
      // After the swap, out holds the old quad indices. They must go, since the edges below are
      // appended to the same vector.
      out.clear();
      mode = GL_TRIANGLES;
      break;
    default:
      break;
  }
  if (!lines) return mode;
  // Triangles of every filled kind, then their edges.
  std::vector<std::array<uint32_t, 3>> triangles;
  // Starts at 2 because a triangle ends at its third index. Lines and points match none of the
  // tests and leave the list empty.
  for (size_t i = 2; i < indices.size(); ++i) {
    if (mode == GL_TRIANGLES && i % 3 == 2) triangles.push_back({indices[i - 2], indices[i - 1], indices[i]});
    if (mode == GL_TRIANGLE_FAN) triangles.push_back({indices[0], indices[i - 1], indices[i]});
    // The winding of a strip's triangles alternates, but that is not corrected here: the triangles
    // only become lines, which have no facing.
    if (mode == GL_TRIANGLE_STRIP) triangles.push_back({indices[i - 2], indices[i - 1], indices[i]});
  }
  // Lines and points have no edges to extract and keep their indices, even in line polygon mode.
  if (mode != GL_TRIANGLES && mode != GL_TRIANGLE_FAN && mode != GL_TRIANGLE_STRIP) return mode;
  // Three separate segments per triangle: 0, 1, 2 becomes 0, 1, 1, 2, 2, 0.
  for (const auto& t : triangles) out.insert(out.end(), {t[0], t[1], t[1], t[2], t[2], t[0]});
  indices.swap(out);
  return GL_LINES;
}

// Draws `count` indices, all within first .. last, that WebGL draws as they are.
void DrawIndexed(GLenum mode, const uint32_t* indices, size_t count, uint32_t first, uint32_t last) {
  // The indices must already count from vertex `first`, as Draw makes them. The order of the steps
  // matters: Prepare may empty the program cache, so it comes before the lookup, and SetUniforms
  // writes to s.program, so the program is chosen before it.
  State& s = S();
  Prepare();
  Gl();
  const uint32_t variant = CurrentVariant();
  // Programs are built on the first draw that needs their set of switches and reused from then on.
  auto found = s.programs.find(variant);
  if (found == s.programs.end()) found = s.programs.emplace(variant, Build(variant)).first;
  // The address of the cached entry identifies the program in use, which saves a glUseProgram when
  // consecutive draws share a variant.
  if (&found->second != s.program) {
    s.program = &found->second;
    emscripten_glUseProgram(s.program->name);
  }
  SetUniforms(variant);
  // The renderer's meshes: every array and the indices kept, from vertex 0.
  bool kept = first == 0 && IsKept(indices, count * sizeof(uint32_t));
  // One wanted array that is not kept sends the whole mesh down the streaming path; attributes
  // that are not wanted do not count against it.
  for (GLuint a = 0; a < kAttributes && kept; ++a) {
    const auto attribute = static_cast<Attribute>(a);
    kept = !Wanted(attribute) || ArrayKept(s.arrays[attribute], last);
  }
  if (kept) {
    DrawKept(mode, indices, count, last);
    return;
  }
  // Attribute pointers and the element buffer binding are recorded in the bound vertex array, so
  // array 0 is bound before either is set.
  BindVertexArray(0);
  for (GLuint a = 0; a < kAttributes; ++a) BindAttribute(static_cast<Attribute>(a), first, last);
  emscripten_glBindBuffer(kElementArrayBuffer, s.buffers[kAttributes]);
  // The indices are relative to `first`, so the largest one is last - first, not last.
  const GLenum type = UploadIndices(indices, count, last - first, kStreamDraw);
  emscripten_glDrawElements(mode, static_cast<GLsizei>(count), type, nullptr);
}

// Without a position array there is nothing to draw, and the callers return or take another path
// before touching WebGL.
bool CanDraw() {
  const ClientArray& position = S().arrays[kPosition];
  return position.on && position.data != nullptr;
}

}  // namespace

// Takes the indices by value because it rewrites them. Vertices 10 .. 13 as one quad give first 10
// and last 13; the indices are rebased to 0 .. 3 and become 0, 1, 2, 0, 2, 3. Only the vertices
// from first to last then concern the draw.
void Draw(GLenum mode, std::vector<uint32_t> indices) {
  if (indices.empty() || !CanDraw()) return;
  const auto [low, high] = std::minmax_element(indices.begin(), indices.end());
  const uint32_t first = *low;
  const uint32_t last = *high;
  // The range must be taken before this loop, as first and last count in the caller's arrays.
  for (uint32_t& i : indices) i -= first;
  mode = Translate(mode, indices);
  DrawIndexed(mode, indices.data(), indices.size(), first, last);
}

namespace {

// Whether WebGL draws the primitive's indices as they are.
bool Native(GLenum mode) {
  // Quads, quad strips and polygons are absent, as is everything in line mode: those need
  // Translate, which works on a copy.
  return S().polygonMode != GL_LINE &&
         (mode == GL_TRIANGLES || mode == GL_TRIANGLE_STRIP || mode == GL_TRIANGLE_FAN || mode == GL_LINES ||
          mode == GL_LINE_STRIP || mode == GL_LINE_LOOP || mode == GL_POINTS);
}

}  // namespace

std::vector<uint32_t> Sequence(GLint first, GLsizei count) {
  // A negative count gives an empty list, which Draw ignores.
  std::vector<uint32_t> indices(static_cast<size_t>(std::max(count, 0)));
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint32_t>(first) + static_cast<uint32_t>(i);
  return indices;
}

namespace {

// Widens 8, 16 and 32-bit indices to one type so that Draw has a single path. Here `data` is a
// client address, not an offset into a buffer.
std::vector<uint32_t> ReadIndices(GLsizei count, GLenum type, const void* data) {
  std::vector<uint32_t> indices(static_cast<size_t>(std::max(count, 0)));
  for (size_t i = 0; i < indices.size(); ++i) {
    if (type == GL_UNSIGNED_BYTE) indices[i] = static_cast<const uint8_t*>(data)[i];
    if (type == GL_UNSIGNED_SHORT) indices[i] = static_cast<const uint16_t*>(data)[i];
    if (type == GL_UNSIGNED_INT) indices[i] = static_cast<const uint32_t*>(data)[i];
  }
  return indices;
}

// Copies the current normal, colour, texture coordinate and edge flag into the vertex, so later
// changes to them affect only the vertices that follow.
void Immediate(float x, float y, float z) {
  State& s = S();
  s.immediate.push_back({{x, y, z}, s.normal, s.color, s.texCoord, s.edgeFlag});
}

}  // namespace

}  // namespace webgl

using namespace webgl;

extern "C" {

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
      // The entry is found by address alone, so the same indices drawn with another count need a
      // new range. The buffer, count and type already in the entry are carried over unchanged.
      if (k.rangeCount != n) {
        const auto [l, h] = std::minmax_element(data, data + n);
        k = {k.buffer, k.count, k.type, n, *l, *h};
      }
      low = k.low;
      high = k.high;
    } else {
      const auto [l, h] = std::minmax_element(data, data + n);
      low = *l;
      high = *h;
    }
    // Indices that start above 0 would need rebasing, which must not be done in the caller's
    // memory. They go through Draw, which rebases a copy.
    if (low == 0) {
      DrawIndexed(mode, data, n, 0, high);
      return;
    }
  }
  Draw(mode, ReadIndices(count, type, indices));
}
// The range the caller states is ignored; Draw finds the actual one from the indices.
void glDrawRangeElements(GLenum mode, GLuint, GLuint, GLsizei count, GLenum type, const GLvoid* indices) {
  Draw(mode, ReadIndices(count, type, indices));
}
void glDrawArrays(GLenum mode, GLint first, GLsizei count) { Draw(mode, Sequence(first, count)); }

// Vertices left from an earlier glBegin are dropped.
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
  // The client arrays are replaced for this draw only, so the caller's own are copied here and put
  // back at the end.
  const std::array<ClientArray, kAttributes> saved = s.arrays;
  const GLsizei stride = sizeof(Vertex);
  // The array pointers lead into s.immediate, with sizeof(Vertex) as the step from one vertex to
  // the next. Nothing may be added to that vector until the draw is done, as growing it would move
  // the vertices.
  const Vertex& v = s.immediate.front();
  s.arrays[kPosition] = {true, 3, GL_FLOAT, stride, v.position.data()};
  s.arrays[kNormal] = {true, 3, GL_FLOAT, stride, v.normal.data()};
  s.arrays[kColor] = {true, 4, GL_FLOAT, stride, v.color.data()};
  s.arrays[kTexCoord] = {true, 2, GL_FLOAT, stride, v.texCoord.data()};
  // True when at least one vertex has its edge flag off. With all flags on, the plain path draws
  // the same outline as a line loop.
  const bool flagged = std::any_of(s.immediate.begin(), s.immediate.end(), [](const Vertex& w) { return !w.edge; });
  if (mode == GL_POLYGON && s.polygonMode == GL_LINE && flagged) {
    // A polygon in line mode shows the edges that start at a flagged vertex.
    std::vector<uint32_t> lines;
    const auto count = static_cast<uint32_t>(s.immediate.size());
    // Each edge runs from vertex i to the next, and the modulo closes the polygon. Four vertices
    // with the flag off at vertex 1 give 0, 1, 2, 3, 3, 0: the edge from 1 to 2 is missing.
    for (uint32_t i = 0; i < count; ++i)
      if (s.immediate[i].edge) lines.insert(lines.end(), {i, (i + 1) % count});
    // With every flag off no edge shows, but the code below must still run to restore the arrays.
    if (!lines.empty()) Draw(GL_LINES, std::move(lines));
  } else {
    Draw(mode, Sequence(0, static_cast<GLsizei>(s.immediate.size())));
  }
  s.arrays = saved;
  s.immediate.clear();
}
void glEdgeFlag(GLboolean flag) { S().edgeFlag = flag != GL_FALSE; }
void glVertex2i(GLint x, GLint y) { Immediate(static_cast<float>(x), static_cast<float>(y), 0.0f); }
void glVertex2dv(const GLdouble* v) { Immediate(static_cast<float>(v[0]), static_cast<float>(v[1]), 0.0f); }
void glVertex3d(GLdouble x, GLdouble y, GLdouble z) {
  Immediate(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}
void glVertex3dv(const GLdouble* v) { glVertex3d(v[0], v[1], v[2]); }
void glVertex3fv(const GLfloat* v) { Immediate(v[0], v[1], v[2]); }
// An array element inside glBegin .. glEnd: its position from the vertex array.
void glArrayElement(GLint i) {
  // Only the position comes from an array; normal, colour and texture coordinate are the current
  // ones, as for any other vertex call.
  const ClientArray& a = S().arrays[kPosition];
  if (!a.on || a.data == nullptr) return;
  // A stride of 0 means tightly packed elements: three floats take 12 bytes, so element 2 starts
  // at byte 24.
  const size_t stride = a.stride != 0 ? static_cast<size_t>(a.stride) : TypeBytes(a.type) * static_cast<size_t>(a.size);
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
// A colour given without alpha is opaque.
void glColor3f(GLfloat r, GLfloat g, GLfloat b) { S().color = {r, g, b, 1.0f}; }
void glColor3fv(const GLfloat* v) { glColor3f(v[0], v[1], v[2]); }
void glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { S().color = {r, g, b, a}; }
void glColor4fv(const GLfloat* v) { glColor4f(v[0], v[1], v[2], v[3]); }
void glColor3ub(GLubyte r, GLubyte g, GLubyte b) { glColor3f(r * kByteScale, g * kByteScale, b * kByteScale); }
void glColor4ub(GLubyte r, GLubyte g, GLubyte b, GLubyte a) {
  glColor4f(r * kByteScale, g * kByteScale, b * kByteScale, a * kByteScale);
}

}  // extern "C"
