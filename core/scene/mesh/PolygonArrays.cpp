// The views of a polygon's arrays that projections and texture layers take:
// made here, beside the polygon, so that the views need not know it.
#include <algorithm>

#include "core/scene/faces/FaceAry.h"
#include "core/scene/faces/VtxAry.h"
#include "core/scene/mesh/Polygon.h"

namespace {

constexpr int32_t kLowByte = 0xff;

int32_t Limited(int32_t count, size_t held) {
  return static_cast<int32_t>(std::min<size_t>(count > 0 ? static_cast<size_t>(count) : 0, held));
}

}  // namespace

CFaceAry::CFaceAry(const CPolygon& polygon)
    : material(polygon.m_pMaterial),
      faceCount(Limited(polygon.m_nFace, polygon.m_corners.size())),
      indexCount(Limited(polygon.m_nIndex, polygon.m_indices.size())) {
  if (faceCount > 0) cornerCounts = polygon.m_corners.data();
  if (indexCount > 0) indices = polygon.m_indices.data();
}

CVtxAry::CVtxAry(const CPolygon& polygon)
    : arrayFlags(static_cast<uint8_t>(polygon.m_flags & kLowByte)), vertexCount(polygon.m_nVertex) {
  const size_t n = polygon.m_nVertex > 0 ? static_cast<size_t>(polygon.m_nVertex) : 0;
  if (n > 0 && polygon.m_positions.size() == n) positions = &polygon.m_positions[0].x;
  // Per-face normals are linked too; the flag tells the projections not to use them.
  const bool fits = polygon.HasVertexNormals() ? polygon.m_normals.size() == n : !polygon.m_normals.empty();
  if (fits && !polygon.m_normals.empty()) normals = &polygon.m_normals[0].x;
}
