#pragma once

#include <cstddef>
#include <cstdint>

class CMaterial;
class CPolygon;

// What a projection and a texture layer see of a polygon's faces: plain
// links into the polygon's arrays, owning nothing, made for one call and
// never kept, since welding, merging and reading replace those arrays.
struct CFaceAry {
  CFaceAry() = default;
  // The polygon's material, faces and indices, without colour flag or
  // colours. Counts are limited to the arrays that hold them.
  // Made beside the polygons (mesh/PolygonArrays.cpp).
  explicit CFaceAry(const CPolygon& polygon);

  uint8_t colorFlag = 0;          // set by a layer list that draws vertex colours
  CMaterial* material = nullptr;  // not owned
  int32_t faceCount = 0;
  int32_t indexCount = 0;
  const int8_t* cornerCounts = nullptr;  // one per face
  const int32_t* indices = nullptr;      // the faces' corners one face after another
  const uint8_t* colors = nullptr;       // three bytes per vertex, or null
  // While the polygon draws from bound vertex arrays: the vertices they hold
  // and the digest of the faces against them, with which layers draw their
  // faces in batches; 0 otherwise.
  size_t boundVertices = 0;
  uint64_t digest = 0;
};
