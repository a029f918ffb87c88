#include "core/geometry/outlines/MeshRange.h"

#include <algorithm>

namespace {

void AppendPiece(const CLine2D& edge, double from, double to, std::vector<CMeshSeg>& segments) {
  CMeshSeg piece(edge.GetPoint(from), edge.GetPoint(to));
  if (piece.GetLength() < kTolerance) return;
  segments.push_back(piece);
}

}  // namespace

void CMeshRange::Add(double lo, double hi) {
  // The ranges are sorted and apart, so their ends rise too: the first range
  // that lo does not lie beyond is found by bisection.
  auto it = std::lower_bound(m_ranges.begin(), m_ranges.end(), lo,
                             [](const Range& range, double value) { return range.second < value; });
  if (it == m_ranges.end()) {
    m_ranges.emplace_back(lo, hi);
    return;
  }
  auto& [a, b] = *it;
  if (lo > a && hi < b) return;
  if (hi < a) {
    m_ranges.insert(it, {lo, hi});
    return;
  }
  a = std::min(a, lo);
  if (hi <= b) return;
  b = hi;
  // A widened range swallows the followers it now reaches: ranges left
  // overlapping would make Split emit pieces that run backwards.
  auto next = std::next(it);
  auto last = next;
  while (last != m_ranges.end() && last->first <= b) {
    b = std::max(b, last->second);
    ++last;
  }
  m_ranges.erase(next, last);
}

void CMeshRange::Split(const CLine2D& edge, std::vector<CMeshSeg>& segments) const {
  const double length = edge.GetLength();
  if (m_ranges.empty() || length < kTolerance) return;
  const double d = kTolerance / length;
  double p = 0.0;
  for (const auto& [a, b] : m_ranges) {
    if (a > d) AppendPiece(edge, p, a, segments);
    p = b;
  }
  if (p < 1.0 - d) AppendPiece(edge, p, 1.0, segments);
}
