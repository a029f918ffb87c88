/*
 * Turns the faces of a polygon into one index array of triangles plus a list of segments, and
 * digests the faces so that a caller can tell when that array is out of date. Begin empties the
 * batch, Add takes the faces in drawing order and End marks it ready. Neighbouring faces share a
 * segment until one that must be drawn alone closes it, so walking the segments keeps the order of
 * the faces.
 */
#include "core/scene/faces/FaceBatch.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace {

constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
constexpr int kShift = 29;
constexpr size_t kWordBytes = sizeof(uint64_t);
// Independent lanes let the multiplications of a long array overlap.
constexpr size_t kLanes = 4;
constexpr int32_t kTriangleCorners = 3;
constexpr int32_t kQuadCorners = 4;

// A multiplication carries bits only upwards, so the shift brings the high bits back down for the
// next word to meet.
uint64_t Mix(uint64_t h, uint64_t word) {
  h = (h ^ word) * kMultiplier;
  return h ^ (h >> kShift);
}

// Takes 32 bytes a round, one word per lane, then the rest word by word: 45 bytes make one round,
// a word of 8 bytes and one of 5.
uint64_t DigestBytes(const void* data, size_t size, uint64_t seed) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  std::array<uint64_t, kLanes> lanes{};
  for (size_t l = 0; l < kLanes; ++l) lanes[l] = Mix(seed, l);
  size_t at = 0;
  for (; at + kLanes * kWordBytes <= size; at += kLanes * kWordBytes) {
    for (size_t l = 0; l < kLanes; ++l) {
      uint64_t word = 0;
      std::memcpy(&word, bytes + at + l * kWordBytes, kWordBytes);
      lanes[l] = Mix(lanes[l], word);
    }
  }
  // The last word is padded with zeros, so the size must count too, or an array ending in zero
  // bytes could match a shorter one.
  uint64_t h = Mix(seed, size);
  for (uint64_t lane : lanes) h = Mix(h, lane);
  for (; at < size; at += kWordBytes) {
    uint64_t word = 0;
    std::memcpy(&word, bytes + at, std::min(kWordBytes, size - at));
    h = Mix(h, word);
  }
  return h;
}

}  // namespace

uint64_t CFaceBatch::Digest(const std::vector<int8_t>& corners, const std::vector<int32_t>& indices,
                            size_t vertexCount) {
  uint64_t h = DigestBytes(corners.data(), corners.size(), vertexCount);
  return DigestBytes(indices.data(), indices.size() * sizeof(int32_t), h);
}

uint64_t CFaceBatch::Digest(uint64_t digest, uint64_t more) { return Mix(digest, more); }

void CFaceBatch::Begin(uint64_t digest, size_t vertexCount) {
  m_triangles.clear();
  m_triangleFaces.clear();
  m_segments.clear();
  m_vertexCount = vertexCount;
  m_digest = digest;
  m_lastCorner = -1;
  m_built = false;
  m_runOpen = false;
}

CFaceBatch::Segment& CFaceBatch::OpenRun(int32_t face) {
  if (!m_runOpen) {
    Segment& run = m_segments.emplace_back();
    run.face = face;
    run.firstIndex = m_triangles.size();
    run.minVertex = std::numeric_limits<uint32_t>::max();
    m_runOpen = true;
  }
  return m_segments.back();
}

void CFaceBatch::Add(int32_t face, const int32_t* indices, int32_t first, int32_t count) {
  if (count <= 0) return;
  // Noted before faces of one or two corners are dropped: they draw nothing, but drawn singly they
  // would still set the current attributes.
  m_lastCorner = first + count - 1;
  const int32_t* corners = indices + first;
  const bool inArrays = std::all_of(corners, corners + count, [&](int32_t vertex) {
    return vertex >= 0 && static_cast<size_t>(vertex) < m_vertexCount;
  });
  if (count < kTriangleCorners && inArrays) return;  // GL draws nothing of it
  if (count > kQuadCorners || !inArrays) {
    // Closing the run makes the next small face start a new segment behind this one, which keeps
    // the drawing order.
    m_runOpen = false;
    Segment& single = m_segments.emplace_back();
    single.face = face;
    single.first = first;
    single.count = count;
    return;
  }
  Segment& run = OpenRun(face);
  const auto put = [&](int32_t a, int32_t b, int32_t c) {
    for (int32_t vertex : {a, b, c}) {
      const auto v = static_cast<uint32_t>(vertex);
      m_triangles.push_back(v);
      run.minVertex = std::min(run.minVertex, v);
      run.maxVertex = std::max(run.maxVertex, v);
    }
    run.indexCount += kTriangleCorners;
    m_triangleFaces.push_back(face);
  };
  // Both triangles end on corner 0, because flat shading takes a polygon's colour from its first
  // corner but a separate triangle's from its last. Corners 7, 8, 9, 10 give 8, 9, 7 and 9, 10, 7.
  put(corners[1], corners[2], corners[0]);
  if (count == kQuadCorners) put(corners[2], corners[3], corners[0]);
}

void CFaceBatch::End() {
  m_runOpen = false;
  m_built = true;
}

void CFaceBatch::DrawRun(const Segment& run) const {
  if (run.indexCount == 0) return;
  glDrawRangeElements(GL_TRIANGLES, run.minVertex, run.maxVertex, static_cast<GLsizei>(run.indexCount), GL_UNSIGNED_INT,
                      m_triangles.data() + run.firstIndex);
}

void CFaceBatch::BeginTriangles() { glBegin(GL_TRIANGLES); }

void CFaceBatch::EndTriangles() { glEnd(); }

// GL leaves the current attributes undefined after drawing from enabled arrays, so they are set
// again from the last corner.
void CFaceBatch::LeaveCurrent(const int32_t* indices) const {
  if (m_lastCorner < 0) return;
  const int32_t vertex = indices[m_lastCorner];
  // A corner outside the arrays was drawn one by one and left its own.
  if (vertex < 0 || static_cast<size_t>(vertex) >= m_vertexCount) return;
  // Without the vertex array, an array element sets the current attributes
  // of the other bound arrays and draws nothing.
  const GLboolean positions = glIsEnabled(GL_VERTEX_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  glArrayElement(vertex);
  if (positions == GL_TRUE) glEnableClientState(GL_VERTEX_ARRAY);
}
