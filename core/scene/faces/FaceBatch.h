#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The faces of a polygon drawn from the bound vertex arrays with few GL
// calls. Faces of three or four corners become triangles in one index array,
// split as GL splits a polygon, (1, 2, 0) and (2, 3, 0), so that the pictures
// stay the same, and each run of them goes to GL in one call. Faces of more
// corners, and faces naming a vertex outside the arrays, keep their place
// between the runs and are drawn one by one by the caller's own way.
// A polygon keeps its batch until the faces, or what a layer draws of them,
// change; the digest of what it was built from tells.
class CFaceBatch {
 public:
  // A digest of the faces and the vertex count they are drawn against.
  static uint64_t Digest(const std::vector<int8_t>& corners, const std::vector<int32_t>& indices, size_t vertexCount);
  // The digest mixed with more state that decides what is drawn.
  static uint64_t Digest(uint64_t digest, uint64_t more);

  // True when the batch was built for this digest and vertex count; the
  // count is compared as well, so that no batched index can name a vertex
  // beyond the arrays even if two digests met.
  bool IsFor(uint64_t digest, size_t vertexCount) const {
    return m_built && m_digest == digest && m_vertexCount == vertexCount;
  }

  // Starts a new batch for the digest, against vertexCount vertices.
  void Begin(uint64_t digest, size_t vertexCount);
  // Adds the next face drawn: its corners are indices[first] on.
  void Add(int32_t face, const int32_t* indices, int32_t first, int32_t count);
  void End();
  uint64_t GetDigest() const { return m_digest; }

  // Draws the faces in their order from the bound arrays, the faces of the
  // batch's own choice through drawOne(face, first corner's index position,
  // corner count). GL's current colour, normal and texture coordinate are
  // left as drawing face by face leaves them: those of the last corner.
  template <typename DrawOne>
  void Draw(const int32_t* indices, DrawOne drawOne) const {
    for (const Segment& segment : m_segments) {
      if (segment.count > 0) {
        drawOne(segment.face, segment.first, segment.count);
      } else {
        DrawRun(segment);
      }
    }
    LeaveCurrent(indices);
  }
  // The same faces inside glBegin/glEnd, for faces that carry an attribute
  // of their own that no array gives (a normal each): each run of triangles
  // in one glBegin(GL_TRIANGLES), startFace(face) before the first corner
  // of each of its faces and vertex(index) for each corner; the faces of
  // the batch's own choice through drawOne. The vertex array's current
  // attributes are left as Draw leaves them.
  template <typename StartFace, typename Vertex, typename DrawOne>
  void DrawImmediate(const int32_t* indices, StartFace startFace, Vertex vertex, DrawOne drawOne) const {
    for (const Segment& segment : m_segments) {
      if (segment.count > 0) {
        drawOne(segment.face, segment.first, segment.count);
        continue;
      }
      if (segment.indexCount == 0) continue;
      BeginTriangles();
      int32_t face = -1;
      for (size_t at = segment.firstIndex; at < segment.firstIndex + segment.indexCount; ++at) {
        const int32_t owner = m_triangleFaces[at / kCornersPerTriangle];
        if (owner != face) {
          face = owner;
          startFace(face);
        }
        vertex(m_triangles[at]);
      }
      EndTriangles();
    }
    LeaveCurrent(indices);
  }

 private:
  static constexpr size_t kCornersPerTriangle = 3;

  // A run of triangles in m_triangles from the face `face` on, or one face
  // drawn on its own (count > 0).
  struct Segment {
    size_t firstIndex = 0;
    size_t indexCount = 0;
    uint32_t minVertex = 0;
    uint32_t maxVertex = 0;
    int32_t face = 0;
    int32_t first = 0;
    int32_t count = 0;
  };

  Segment& OpenRun(int32_t face);
  void DrawRun(const Segment& run) const;
  void LeaveCurrent(const int32_t* indices) const;
  static void BeginTriangles();
  static void EndTriangles();

  std::vector<uint32_t> m_triangles;
  std::vector<int32_t> m_triangleFaces;  // the face of each triangle
  std::vector<Segment> m_segments;
  size_t m_vertexCount = 0;
  uint64_t m_digest = 0;
  int32_t m_lastCorner = -1;  // index position of the last corner of the last face
  bool m_built = false;
  bool m_runOpen = false;
};
