/*
 * Turns polygon sets and patch grids into explicit lists of vertex indices, one per face.
 * Index-list kinds are cut from `pgn` and filtered, while strips, fans and grids derive their
 * indices from the vertex order alone.
 */
#include "edit/import/geometry/shapes/PgnFaces.h"

#include <algorithm>

namespace {

using Face = std::vector<int32_t>;

// Vertices are stored row by row, so with 5 columns the cell at row 1, column 2 starts at 7 and
// becomes {7, 8, 13, 12}. Fewer than two rows or columns give no cells.
void GridCells(int32_t rows, int32_t cols, std::vector<Face>& faces) {
  for (int32_t r = 0; r + 1 < rows; ++r) {
    for (int32_t c = 0; c + 1 < cols; ++c) {
      const int32_t b = r * cols + c;
      faces.push_back({b, b + 1, b + cols + 1, b + cols});
    }
  }
}

}  // namespace

std::vector<Face> GetPgnFaces(const SRF_PGN& set) {
  std::vector<Face> faces;
  const auto nv = static_cast<int64_t>(set.vtx.size());
  const int64_t n = std::max(set.n, 0);
  // The caller must have checked that the range lies inside `pgn`; only the vertex indices are
  // tested here.
  auto indexed = [&](size_t first, size_t size) {
    Face face(set.pgn.begin() + static_cast<std::ptrdiff_t>(first),
              set.pgn.begin() + static_cast<std::ptrdiff_t>(first + size));
    if (std::all_of(face.begin(), face.end(), [&](int32_t i) { return i >= 0 && i < nv; })) {
      faces.push_back(std::move(face));
    }
  };
  switch (set.kind) {
    case kPgnTri:
    case kPgnQuad: {
      const size_t size = set.kind == kPgnTri ? 3 : 4;
      for (size_t k = 0; static_cast<int64_t>(k) < n && (k + 1) * size <= set.pgn.size(); ++k) indexed(k * size, size);
      break;
    }
    case kPgnStrip:
      for (int64_t k = 0; k < n && k + 3 < nv; ++k) {
        const auto i = static_cast<int32_t>(k);
        faces.push_back({i, i + 2, i + 3, i + 1});
      }
      break;
    case kPgnFan:
      for (int64_t k = 0; k < n && k + 2 < nv; ++k) {
        const auto i = static_cast<int32_t>(k);
        faces.push_back({0, i + 1, i + 2});
      }
      break;
    case kPgnGrid:
      // The product is taken in 64 bits so that large row and column counts cannot overflow before
      // the comparison.
      if (static_cast<int64_t>(set.rows) * set.cols <= nv) GridCells(set.rows, set.cols, faces);
      break;
    case kPgnGen: {
      size_t first = 0;
      for (size_t j = 0; j < set.num.size() && static_cast<int64_t>(j) < n; ++j) {
        const size_t size = set.num[j];
        if (first + size > set.pgn.size()) break;
        if (size > 0) indexed(first, size);
        // The offset moves on even when `indexed` dropped the face, which keeps later faces
        // aligned with their corner counts.
        first += size;
      }
      break;
    }
    default:
      break;
  }
  return faces;
}

std::vector<Face> GetGridFaces(const PatGrid& grid) {
  std::vector<Face> faces;
  if (static_cast<int64_t>(grid.rows) * grid.cols <= static_cast<int64_t>(grid.vtx.size())) {
    GridCells(grid.rows, grid.cols, faces);
  }
  return faces;
}
