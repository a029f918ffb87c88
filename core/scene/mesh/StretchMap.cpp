/*
 * Stretches points by passing each coordinate through its own axis, so that X, Y and Z never
 * affect one another. The box and origin must be set before an axis is built, as its gaps are
 * measured from them, and the lengths come last.
 */
#include "core/scene/mesh/StretchMap.h"

#include <cstddef>

CStretchMap::CStretchMap() = default;

CStretchMap::~CStretchMap() = default;

void CStretchMap::SetBox(const CBox3D& box) {
  const std::array<double, kAxisCount> low{box.min.x, box.min.y, box.min.z};
  const std::array<double, kAxisCount> high{box.max.x, box.max.y, box.max.z};
  for (size_t i = 0; i < m_axes.size(); ++i) {
    m_axes[i].m_length = high[i] - low[i];
    m_axes[i].m_min = low[i];
    m_axes[i].m_max = high[i];
  }
}

void CStretchMap::SetOrigin(const CVector3D& point) {
  m_axes[0].m_origin = point.x;
  m_axes[1].m_origin = point.y;
  m_axes[2].m_origin = point.z;
}

int CStretchMap::SetLengths(const CVector3D& lengths) {
  // All three calls run before their results are combined; joining them directly with || would
  // skip the axes after the first that maps.
  const int x = m_axes[0].SetLength(lengths.x);
  const int y = m_axes[1].SetLength(lengths.y);
  const int z = m_axes[2].SetLength(lengths.z);
  return x != 0 || y != 0 || z != 0 ? 1 : 0;
}

void CStretchMap::Map(CVector3D& point) const {
  point.Set(m_axes[0].Map(point.x), m_axes[1].Map(point.y), m_axes[2].Map(point.z));
}

std::vector<CVector3F> CStretchMap::MapFloats(std::span<const CVector3F> points) const {
  std::vector<CVector3F> mapped;
  mapped.reserve(points.size());
  for (const CVector3F& p : points) {
    CVector3D point(p);
    Map(point);
    mapped.emplace_back(point);
  }
  return mapped;
}
