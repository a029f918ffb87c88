#pragma once

#include <cstdint>

class CPolygon;

// What a projection sees of a polygon's vertices: plain links into the
// polygon's arrays, owning nothing.
struct CVtxAry {
  // Bit of arrayFlags that says the normals are one per vertex; without it
  // the polygon holds one normal per face, or none.
  static constexpr uint8_t kVertexNormals = 2;
  static constexpr uint8_t kDefaultStride = 3;

  CVtxAry() = default;
  // Links to the polygon's positions and normals; an array that disagrees
  // with the vertex count is left out, so that nothing reads past its end.
  // Made beside the polygons (mesh/PolygonArrays.cpp).
  explicit CVtxAry(const CPolygon& polygon);

  bool HasVertexNormals() const { return normals != nullptr && (arrayFlags & kVertexNormals) != 0; }

  uint8_t arrayFlags = 0;           // low byte of the polygon's array flags
  uint8_t stride = kDefaultStride;  // floats from one vertex to the next
  int32_t vertexCount = 0;
  const float* positions = nullptr;  // stride floats per vertex, x y z first
  const float* normals = nullptr;
};
