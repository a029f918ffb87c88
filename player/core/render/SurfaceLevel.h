#pragma once

#include <cstdint>
#include <vector>

#include "player/core/scene/KvvScene.h"

namespace kvv {

// One level of detail of a surface: a geometry of the mesh with its faces as
// triangles for drawing and, once built, the flags and index pairs of its
// edge lines.
class CSurfaceLevel {
 public:
  explicit CSurfaceLevel(const CMeshElm& geometry);

  // Marks the boundary edges of the faces (1), shared ones stay 0; once.
  void BuildEdgeFlags();
  // Points the vertex array at the positions and draws the faces with the current GL state.
  void DrawFaces() const;
  // Draws the faces with the arrays already set.
  void DrawTriangles() const;

  const CMeshElm* mesh;
  std::vector<uint32_t> triangles;  // the faces as fans of triangles
  std::vector<uint8_t> edgeFlags;   // per face corner: 1 for a boundary edge
  std::vector<uint32_t> edgeLines;  // index pairs of the boundary edges
  std::vector<uint32_t> allLines;   // index pairs of every face edge
};

}  // namespace kvv
