/*
 * Collects the quad cells of one panel, measures them in the panel's plane and joins neighbours
 * into larger rectangles. The plane comes from SetFrame or, failing that, from the first cell
 * added. Finish comes last: it sizes and recentres the panel, then has Merge link cells by equal
 * edge keys. The frame and its inverse are renewed together, because measuring goes through one
 * and placing corners through the other.
 */
#include "player/core/mesh/KvvPanel.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <map>

namespace kvv {

namespace {

constexpr size_t kCorners = 4;
constexpr size_t kSides = 4;
constexpr size_t kNone = std::numeric_limits<size_t>::max();
// Side s faces side Opposite(s).
constexpr size_t Opposite(size_t side) { return side ^ 1u; }

CMatrix3D Inverse(const CMatrix3D& m) {
  CMatrix3D out;
  m.Inverse(out);
  return out;
}

}  // namespace

void CKvvPanel::SetFrame(const CVector3D& point, const CVector3D& direction) {
  frame.SetIdentity();
  frame.SetZAxis(direction);
  frame.SetOrigin(point);
  inverse = Inverse(frame);
  normal = frame.GetAxis(2);
  framed = true;
}

void CKvvPanel::Extent(const std::vector<size_t>& which, double lo[2], double hi[2]) const {
  lo[0] = lo[1] = std::numeric_limits<double>::max();
  // The start must be lowest(), as min() of a double is the smallest positive value and would
  // spoil extents below zero.
  hi[0] = hi[1] = std::numeric_limits<double>::lowest();
  for (const size_t cell : which)
    for (const CVector3F& corner : cells[cell].quad) {
      const CVector3D p = CVector3D(corner) * inverse;
      lo[0] = std::min(lo[0], p.x);
      lo[1] = std::min(lo[1], p.y);
      hi[0] = std::max(hi[0], p.x);
      hi[1] = std::max(hi[1], p.y);
    }
}

void CKvvPanel::AddCell(const Cell& cell) {
  // An announced frame wins; otherwise only the first cell counts, so later cells cannot turn the
  // plane under those already added.
  if (!framed && cells.empty()) {
    const CVector3D p0(cell.quad[0]);
    CVector3D x = CVector3D(cell.quad[1]) - p0;
    CVector3D z = x.Cross(CVector3D(cell.quad[3]) - p0);
    z.Normalize();
    x.Normalize();
    frame.SetIdentity();
    if (frame.SetZXAxes(z, x) == 0) frame.SetZAxis(z);
    frame.SetOrigin(p0);
    inverse = Inverse(frame);
    normal = z;
  }
  cells.push_back(cell);
}

void CKvvPanel::Finish() {
  if (cells.empty()) return;
  std::vector<size_t> all(cells.size());
  for (size_t i = 0; i < all.size(); ++i) all[i] = i;
  double lo[2];
  double hi[2];
  Extent(all, lo, hi);
  width = static_cast<float>(hi[0] - lo[0]);
  height = static_cast<float>(hi[1] - lo[1]);
  // The extent is in the old frame's coordinates, so the middle goes to world through that frame
  // before its origin moves: x from 0 to 300 gives 150. The inverse must follow before Merge
  // measures again.
  frame.SetOrigin(CVector3D((lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, 0) * frame);
  inverse = Inverse(frame);
  Merge();
  cells.clear();
  cells.shrink_to_fit();
}

// Each rectangle grows from a free cell along sides 0 and 1 into a row, then
// row by row across sides 2 and 3 while every cell of the next row is free;
// its corners are those of its cells' extent in the panel's plane.
void CKvvPanel::Merge() {
  std::map<std::pair<size_t, int16_t>, size_t> bySide;  // (side, key) -> cell
  for (size_t i = 0; i < cells.size(); ++i)
    for (size_t s = 0; s < kSides; ++s) bySide.emplace(std::make_pair(s, cells[i].keys[s]), i);
  std::vector<bool> merged(cells.size(), false);
  const auto across = [&](size_t cell, size_t side) {
    // The neighbour carries the same key on its facing side. A cell that would meet itself, or one
    // already used, counts as none, which also ends any loop of keys.
    const auto found = bySide.find({Opposite(side), cells[cell].keys[side]});
    return found == bySide.end() || found->second == cell || merged[found->second] ? kNone : found->second;
  };
  for (size_t start = 0; start < cells.size(); ++start) {
    if (merged[start]) continue;
    merged[start] = true;
    std::deque<size_t> row{start};
    for (size_t next = across(start, 0); next != kNone; next = across(next, 0)) {
      merged[next] = true;
      row.push_front(next);
    }
    for (size_t next = across(start, 1); next != kNone; next = across(next, 1)) {
      merged[next] = true;
      row.push_back(next);
    }
    std::vector<size_t> taken(row.begin(), row.end());
    for (const size_t side : {size_t{2}, size_t{3}}) {
      std::vector<size_t> current(row.begin(), row.end());
      for (;;) {
        std::vector<size_t> next;
        for (const size_t cell : current) {
          const size_t n = across(cell, side);
          if (n == kNone || std::find(next.begin(), next.end(), n) != next.end()) break;
          next.push_back(n);
        }
        // A row is taken whole or not at all. With a row of three and only two free cells beyond
        // it, those two stay unmarked and can start a rectangle of their own later.
        if (next.size() != current.size()) break;
        for (const size_t cell : next) merged[cell] = true;
        taken.insert(taken.end(), next.begin(), next.end());
        current = std::move(next);
      }
    }
    CMeshElm rectangle;
    rectangle.panelCell = true;
    rectangle.flatQuad = true;
    if (taken.size() == 1) {
      // A lone cell keeps its exact corners, which need not form a box aligned with the frame.
      rectangle.positions.assign(cells[start].quad.begin(), cells[start].quad.end());
    } else {
      double lo[2];
      double hi[2];
      Extent(taken, lo, hi);
      for (const auto& [x, y] :
           {std::pair{lo[0], lo[1]}, std::pair{hi[0], lo[1]}, std::pair{hi[0], hi[1]}, std::pair{lo[0], hi[1]}})
        rectangle.positions.push_back(CVector3F(CVector3D(x, y, 0) * frame));
    }
    rectangle.faceSizes = {static_cast<uint8_t>(kCorners)};
    rectangle.indices = {0, 1, 2, 3};
    rectangles.push_back(std::move(rectangle));
  }
}

}  // namespace kvv
