/*
 * Links faces to a polygon's corner and index arrays without copying, so the polygon must outlive
 * them unchanged; counts are cut to the entries held, negative ones to 0.
 */
#include "core/scene/mesh/FaceAry.h"

#include <algorithm>

#include "core/scene/mesh/Polygon.h"

namespace {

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
