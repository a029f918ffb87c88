#include "core/scene/mesh/VtxAry.h"

#include "core/scene/mesh/Polygon.h"

namespace {

constexpr int32_t kLowByte = 0xff;

}  // namespace

CVtxAry::CVtxAry(const CPolygon& polygon)
    : arrayFlags(static_cast<uint8_t>(polygon.m_flags & kLowByte)), vertexCount(polygon.m_nVertex) {
  const size_t n = polygon.m_nVertex > 0 ? static_cast<size_t>(polygon.m_nVertex) : 0;
  if (n > 0 && polygon.m_positions.size() == n) positions = &polygon.m_positions[0].x;
  // Per-face normals are linked too; the flag tells the projections not to use them.
  const bool fits = polygon.HasVertexNormals() ? polygon.m_normals.size() == n : !polygon.m_normals.empty();
  if (fits && !polygon.m_normals.empty()) normals = &polygon.m_normals[0].x;
}
