/*
 * Turns the faces of a mesh into index lists for GL: triangles at construction and edge lines on
 * request. The lists index the mesh's own positions, so the mesh has to outlive the level.
 */
#include "player/core/render/SurfaceLevel.h"

#include <GL/gl.h>

#include <map>
#include <utility>

namespace kvv {

CSurfaceLevel::CSurfaceLevel(const CMeshElm& geometry) : mesh(&geometry) {
  // Convex faces of 3 or 4 corners: a fan gives the pixels of one polygon.
  size_t at = 0;
  for (uint8_t n : geometry.faceSizes) {
    // A face of n corners gives n - 2 triangles: 0, 1, 2, 3 becomes 0 1 2 and 0 2 3.
    for (uint8_t k = 1; k + 1 < n; ++k) {
      triangles.push_back(static_cast<uint32_t>(geometry.indices[at]));
      triangles.push_back(static_cast<uint32_t>(geometry.indices[at + k]));
      triangles.push_back(static_cast<uint32_t>(geometry.indices[at + k + 1]));
    }
    at += n;
  }
}

void CSurfaceLevel::BuildEdgeFlags() {
  if (!edgeFlags.empty()) return;
  edgeFlags.assign(mesh->indices.size(), 0);
  // Each directed edge is matched once by an edge running the other way.
  std::multimap<std::pair<int32_t, int32_t>, size_t> open;
  std::vector<std::pair<int32_t, int32_t>> corners(mesh->indices.size());
  size_t at = 0;
  for (uint8_t n : mesh->faceSizes) {
    for (uint8_t k = 0; k < n; ++k) {
      const int32_t a = mesh->indices[at + k];
      const int32_t b = mesh->indices[at + (k + 1) % n];
      corners[at + k] = {a, b};
      // For the faces 0 1 2 and 2 1 3, the edge from 1 to 2 waits in open until the second face
      // brings 2 to 1; both corners are then marked as shared.
      const auto match = open.find({b, a});
      if (match != open.end()) {
        edgeFlags[match->second] = UINT8_MAX;  // shared: taken by its partner
        edgeFlags[at + k] = UINT8_MAX;
        open.erase(match);
      } else {
        open.emplace(std::make_pair(a, b), at + k);
      }
    }
    at += n;
  }
  edgeLines.clear();
  allLines.clear();
  for (size_t i = 0; i < edgeFlags.size(); ++i) {
    allLines.push_back(static_cast<uint32_t>(corners[i].first));
    allLines.push_back(static_cast<uint32_t>(corners[i].second));
    // The meaning turns round here: 255 marked a shared edge and becomes 0, while an edge left
    // without a partner becomes 1.
    edgeFlags[i] = edgeFlags[i] == UINT8_MAX ? 0 : 1;
    if (edgeFlags[i] != 0) {
      edgeLines.push_back(static_cast<uint32_t>(corners[i].first));
      edgeLines.push_back(static_cast<uint32_t>(corners[i].second));
    }
  }
}

void CSurfaceLevel::DrawFaces() const {
  glVertexPointer(3, GL_FLOAT, sizeof(CVector3F), mesh->positions.data());
  DrawTriangles();
}

void CSurfaceLevel::DrawTriangles() const {
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(triangles.size()), GL_UNSIGNED_INT, triangles.data());
}

}  // namespace kvv
