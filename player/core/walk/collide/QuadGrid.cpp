/*
 * Files quads by their grown plan bounds in a uniform grid, so that a region query reads only the
 * cells it touches. Build lays the cells out as one flat array: m_starts holds where each cell's
 * run begins in m_entries, which holds quad indices. Query appends the quads of the touched cells
 * to the caller's list, as candidates by cell and not by exact overlap. It writes the stamps that
 * Build sizes, so Build comes first and queries on one grid cannot run at the same time.
 */
#include "player/core/walk/collide/QuadGrid.h"

#include <algorithm>
#include <cmath>

namespace kvv {

namespace {

constexpr double kSqrt3 = 1.7320508075688772;
// About this many quads share a cell when they are spread evenly.
constexpr double kQuadsPerCell = 4.0;
constexpr int kMaxSide = 2048;
constexpr double kMinCell = 1.0;

// A quad's plan bounds grown by its reach.
CBox2D Reach(const CQuad3D& quad) {
  CBox3D box;
  box.Reset();
  for (const CVector3D& c : quad.corners) box.Extend(c);
  // The diagonal includes the height. A flat 3 x 4 quad has diagonal 5 and grows by about 8.66 on
  // each side.
  const double grow = kSqrt3 * (box.max - box.min).Length();
  CBox2D plan;
  plan.Reset();
  plan.Extend({box.min.x - grow, box.min.y - grow});
  plan.Extend({box.max.x + grow, box.max.y + grow});
  return plan;
}

}  // namespace

int CQuadGrid::CellX(double x) const {
  // The clamp puts a coordinate on the far edge into the last column: with cells of 10 and 3
  // columns, 30 gives 3, then 2. It needs at least one column.
  return std::clamp(static_cast<int>(std::floor((x - m_bounds.min.x) / m_cell)), 0, m_columns - 1);
}

int CQuadGrid::CellY(double y) const {
  return std::clamp(static_cast<int>(std::floor((y - m_bounds.min.y) / m_cell)), 0, m_rows - 1);
}

void CQuadGrid::Build(std::span<const CQuad3D> quads) {
  std::vector<CBox2D> reaches;
  reaches.reserve(quads.size());
  m_bounds.Reset();
  for (const CQuad3D& quad : quads) {
    reaches.push_back(Reach(quad));
    m_bounds.Extend(reaches.back().min);
    m_bounds.Extend(reaches.back().max);
  }
  m_stamps.assign(quads.size(), 0);
  m_query = 0;
  if (quads.empty()) {
    // Zero columns is the mark by which Query knows an empty grid and leaves before clamping.
    m_columns = m_rows = 0;
    m_starts.assign(1, 0);
    m_entries.clear();
    return;
  }
  const double width = std::max(m_bounds.max.x - m_bounds.min.x, kMinCell);
  const double height = std::max(m_bounds.max.y - m_bounds.min.y, kMinCell);
  // Cells about as wide as a quad's reach, so that a quad is filed a few times only.
  double reach = 0.0;
  for (const CBox2D& r : reaches) reach += std::max(r.max.x - r.min.x, r.max.y - r.min.y);
  reach /= static_cast<double>(reaches.size());
  // For 100 quads on 100 x 100 the first term is 20, giving 5 x 5 cells unless the mean reach is
  // larger.
  m_cell = std::max({std::sqrt(width * height * kQuadsPerCell / static_cast<double>(quads.size())), reach, kMinCell});
  m_cell = std::max({m_cell, width / kMaxSide, height / kMaxSide});
  m_columns = std::max(1, static_cast<int>(std::ceil(width / m_cell)));
  m_rows = std::max(1, static_cast<int>(std::ceil(height / m_cell)));

  // Counting pass, then filling, so that the cells are one flat array.
  const size_t cells = static_cast<size_t>(m_columns) * static_cast<size_t>(m_rows);
  // Counts go one slot up so that the running sum yields starts: counts 2, 0, 3 become 0, 2, 2, 5.
  m_starts.assign(cells + 1, 0);
  auto visit = [&](const CBox2D& r, auto&& f) {
    for (int y = CellY(r.min.y); y <= CellY(r.max.y); ++y) {
      for (int x = CellX(r.min.x); x <= CellX(r.max.x); ++x) f(static_cast<size_t>(y) * m_columns + x);
    }
  };
  for (const CBox2D& r : reaches) visit(r, [&](size_t cell) { ++m_starts[cell + 1]; });
  for (size_t i = 1; i <= cells; ++i) m_starts[i] += m_starts[i - 1];
  m_entries.resize(m_starts[cells]);
  // A write position per cell; m_starts itself must stay unchanged for Query.
  std::vector<uint32_t> fill(m_starts.begin(), m_starts.end() - 1);
  for (size_t q = 0; q < reaches.size(); ++q) {
    visit(reaches[q], [&](size_t cell) { m_entries[fill[cell]++] = static_cast<uint32_t>(q); });
  }
}

void CQuadGrid::Query(const CBox2D& region, std::vector<uint32_t>& out) {
  if (m_columns == 0) return;
  // Needed because CellX and CellY would clamp a region outside the grid onto its border cells.
  if (region.max.x < m_bounds.min.x || region.min.x > m_bounds.max.x || region.max.y < m_bounds.min.y ||
      region.min.y > m_bounds.max.y) {
    return;
  }
  if (++m_query == 0) {  // the stamps wrapped: start them again
    std::fill(m_stamps.begin(), m_stamps.end(), 0);
    m_query = 1;
  }
  for (int y = CellY(region.min.y); y <= CellY(region.max.y); ++y) {
    for (int x = CellX(region.min.x); x <= CellX(region.max.x); ++x) {
      const size_t cell = static_cast<size_t>(y) * m_columns + x;
      for (uint32_t i = m_starts[cell]; i < m_starts[cell + 1]; ++i) {
        const uint32_t q = m_entries[i];
        // A quad filed in several cells is reported once per query.
        if (m_stamps[q] == m_query) continue;
        m_stamps[q] = m_query;
        out.push_back(q);
      }
    }
  }
}

}  // namespace kvv
