#include "core/scene/mesh/StretchAxis.h"

#include <cmath>
#include <cstddef>

#include "core/geometry/primitives/Tolerance.h"

void CStretchAxis::Build(const CFixedRangeList& ranges) {
  // The extras belong to the old ranges: the axis maps again once a new
  // length is set.
  m_identity = 1;
  m_upperRanges.clear();
  m_lowerRanges.clear();
  m_upperExtras.clear();
  m_lowerExtras.clear();
  m_upperNewGaps.clear();
  m_lowerNewGaps.clear();

  m_freeLength = m_length;
  for (const CVector2D& r : ranges) m_freeLength -= r.y - r.x;

  const size_t n = ranges.size();
  size_t a = 0;
  while (a < n && m_origin > ranges[a].y) ++a;
  const bool inside = a < n && m_origin >= ranges[a].x;

  // A range holding the origin is split there into one half on each side.
  size_t upperFrom = a;
  size_t lowerFrom = a;
  if (inside) {
    m_upperRanges.emplace_back(m_origin, ranges[a].y);
    m_lowerRanges.emplace_back(ranges[a].x, m_origin);
    ++upperFrom;
  }
  for (size_t i = upperFrom; i < n; ++i) m_upperRanges.push_back(ranges[i]);
  for (size_t i = lowerFrom; i > 0; --i) m_lowerRanges.push_back(ranges[i - 1]);
  m_upperCount = static_cast<int>(m_upperRanges.size());
  m_lowerCount = static_cast<int>(m_lowerRanges.size());

  m_upperGaps.assign(m_upperRanges.size() + 1, 0.0);
  m_lowerGaps.assign(m_lowerRanges.size() + 1, 0.0);
  if (!inside) {
    if (!m_upperRanges.empty()) m_upperGaps[0] = m_upperRanges[0].x - m_origin;
    if (!m_lowerRanges.empty()) m_lowerGaps[0] = m_origin - m_lowerRanges[0].y;
  }
  for (size_t j = 1; j < m_upperRanges.size(); ++j) m_upperGaps[j] = m_upperRanges[j].x - m_upperRanges[j - 1].y;
  for (size_t j = 1; j < m_lowerRanges.size(); ++j) m_lowerGaps[j] = m_lowerRanges[j - 1].x - m_lowerRanges[j].y;
  m_upperGaps.back() = m_max - (m_upperRanges.empty() ? m_origin : m_upperRanges.back().y);
  m_lowerGaps.back() = (m_lowerRanges.empty() ? m_origin : m_lowerRanges.back().x) - m_min;
}

int CStretchAxis::SetLength(double target) {
  // Without a free length nothing can take up the change: the fixed ranges
  // cover the whole extent.
  if (target < 0.0 || std::fabs(target - m_length) < kTolerance || std::fabs(m_freeLength) < kTolerance) {
    m_identity = 1;
    return 0;
  }
  m_identity = 0;
  const double extra = target - m_length;
  SpreadExtra(extra, m_upperGaps, m_upperExtras, m_upperNewGaps);
  SpreadExtra(extra, m_lowerGaps, m_lowerExtras, m_lowerNewGaps);
  return 1;
}

void CStretchAxis::SpreadExtra(double extra, const std::vector<double>& gaps, std::vector<double>& extras,
                               std::vector<double>& newGaps) const {
  extras.resize(gaps.size());
  newGaps.resize(gaps.size());
  for (size_t i = 0; i < gaps.size(); ++i) {
    extras[i] = extra * gaps[i] / m_freeLength;
    newGaps[i] = extras[i] + gaps[i];
  }
}

double CStretchAxis::Map(double x) const {
  if (m_identity != 0 || x == m_origin) return x;
  return x > m_origin ? MapUpper(x) : MapLower(x);
}

// A coordinate in a gap moves by the extras of the gaps before it and its
// share of its own gap's extra; one in a range moves with the range.
double CStretchAxis::MapUpper(double x) const {
  double result = x;
  double c = x - m_origin;
  const size_t n = m_upperRanges.size();
  for (size_t i = 0; i < n; ++i) {
    const CVector2D& range = m_upperRanges[i];
    if (x < range.x) {
      if (m_upperGaps[i] < kTolerance) return result;
      if (i > 0) c = x - m_upperRanges[i - 1].y;
      return result + m_upperExtras[i] * c / m_upperGaps[i];
    }
    result += m_upperExtras[i];
    if (x <= range.y) return result;
  }
  if (m_upperGaps[n] < kTolerance) return result;
  if (n > 0) c = x - m_upperRanges[n - 1].y;
  return result + m_upperExtras[n] * c / m_upperGaps[n];
}

double CStretchAxis::MapLower(double x) const {
  double result = x;
  double c = x - m_origin;
  const size_t n = m_lowerRanges.size();
  for (size_t i = 0; i < n; ++i) {
    const CVector2D& range = m_lowerRanges[i];
    if (x > range.y) {
      if (m_lowerGaps[i] < kTolerance) return result;
      if (i > 0) c = x - m_lowerRanges[i - 1].x;
      return result + m_lowerExtras[i] * c / m_lowerGaps[i];
    }
    result -= m_lowerExtras[i];
    if (x >= range.x) return result;
  }
  if (m_lowerGaps[n] < kTolerance) return result;
  if (n > 0) c = x - m_lowerRanges[n - 1].x;
  return result + m_lowerExtras[n] * c / m_lowerGaps[n];
}
