#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "core/geometry/primitives/Vector.h"
#include "core/scene/faces/FaceAry.h"
#include "core/scene/faces/VtxAry.h"

// A polygon's arrays for projection tests, with the descriptors over them.
namespace prj_test {

// Bit of the array flags for positions.
inline constexpr uint8_t kPositionBit = 1;

struct Mesh {
  // Appends a vertex and returns its number.
  int32_t Add(const CVector3D& p, const CVector3D& n = {0.0, 0.0, 1.0}) {
    for (double c : {p.x, p.y, p.z}) positions.push_back(static_cast<float>(c));
    for (double c : {n.x, n.y, n.z}) normals.push_back(static_cast<float>(c));
    return static_cast<int32_t>(positions.size() / 3 - 1);
  }
  void Face(std::initializer_list<int32_t> corners) {
    counts.push_back(static_cast<int8_t>(corners.size()));
    indices.insert(indices.end(), corners);
  }
  // One face of one corner per vertex so far, so that no seam correction applies.
  void PointFaces() {
    for (int32_t i = 0; i < static_cast<int32_t>(positions.size() / 3); ++i) Face({i});
  }

  CVtxAry Vertices(bool withNormals = true) const {
    CVtxAry v;
    v.arrayFlags = withNormals ? kPositionBit | CVtxAry::kVertexNormals : kPositionBit;
    v.vertexCount = static_cast<int32_t>(positions.size() / 3);
    v.positions = positions.data();
    v.normals = withNormals ? normals.data() : nullptr;
    return v;
  }
  CFaceAry Faces() const {
    CFaceAry f;
    f.faceCount = static_cast<int32_t>(counts.size());
    f.indexCount = static_cast<int32_t>(indices.size());
    f.cornerCounts = counts.data();
    f.indices = indices.data();
    return f;
  }

  std::vector<float> positions;
  std::vector<float> normals;
  std::vector<int8_t> counts;
  std::vector<int32_t> indices;
};

}  // namespace prj_test
