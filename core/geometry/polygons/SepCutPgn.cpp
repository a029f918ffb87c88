/*
 * Turns loops of vertex numbers into lop records, has CutPgn divide them, and copies the faces out
 * as CutPiece values. The edg array of each record carries the vertex numbers through the cut, so
 * face corners come back in the caller's numbering. A loop that is empty or has a number out of
 * range is dropped before a record is made for it.
 */
#include "core/geometry/polygons/SepCutPgn.h"

#include <cstddef>
#include <numeric>

#include "core/geometry/polygons/CutLoop.h"
#include "core/geometry/polygons/PolygonCut.h"

std::vector<CutPiece> SepCutPgnSub(const std::vector<std::vector<int>>& loops, const std::vector<CVector2D>& points) {
  std::vector<lop> records;
  records.reserve(loops.size());
  const auto count = static_cast<int>(points.size());
  for (const std::vector<int>& loop : loops) {
    bool valid = !loop.empty();
    for (int i : loop) valid = valid && i >= 0 && i < count;
    if (!valid) continue;
    lop& record = records.emplace_back();
    if (!AllocLop(&record, static_cast<int>(loop.size()), "SepCutPgnSub:v", "SepCutPgnSub:edg")) continue;
    for (int k = 0; k < record.num; ++k) {
      record.v[k] = points[static_cast<size_t>(loop[static_cast<size_t>(k)])];
      record.edg[k] = loop[static_cast<size_t>(k)];
    }
  }
  // CutPgn selects records by position, not by vertex number: 0, 1, 2 for three records.
  std::vector<int> numbers(records.size());
  std::iota(numbers.begin(), numbers.end(), 0);
  FaceList faces;
  CutPgn(static_cast<int>(records.size()), numbers.data(), records.data(), &faces.capacity, &faces.count, &faces.faces);
  for (lop& record : records) FreeLop(&record);
  std::vector<CutPiece> pieces;
  pieces.reserve(static_cast<size_t>(faces.count));
  for (int f = 0; f < faces.count; ++f) {
    const lop& face = faces.faces[f];
    CutPiece& piece = pieces.emplace_back();
    piece.points.assign(face.v, face.v + face.num);
    piece.edges.assign(face.edg, face.edg + face.num);
  }
  return pieces;
}
