/*
 * Turns the lists of parsed SGA blocks into points, segments, edges, polygon sets and light
 * records of a surface. The polygon and patch builders run once per block and add to a shared
 * SgaBuild, which merges equal points, edges and Bezier segments and returns their indexes.
 * BldSGAEdg and BldSGASeg copy the collected records into the surface, so they must run after the
 * last block. BldSGACrv works without an SgaBuild, as a curve is one chain of pieces. A builder
 * returns false on input it refuses, such as an index, division or grid size out of range.
 */
#include "edit/import/sga/SgaGeometry.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "core/geometry/polygons/SepCutPgn.h"
#include "core/geometry/primitives/Tolerance.h"
#include "edit/import/geometry/radiosity/Radiosity.h"
#include "edit/import/geometry/shapes/PgnFaces.h"
#include "edit/import/geometry/tables/GomSrf.h"
#include "edit/import/geometry/tables/GomTable.h"

namespace {

// Block codes of the polygon blocks.
enum : int { kMesh = 7, kPolyline = 12, kQuadrangle = 13, kRandom = 14, kSpoke = 16, kStrip = 17, kTriangle = 18 };

// One hash step; the product wraps at 64 bits. Different records may share a key, so the lookups
// compare the records themselves.
uint64_t Mix(uint64_t h, uint64_t v) { return (h ^ v) * 0x100000001B3ull + (h >> 29); }

// 0.0 and -0.0 compare equal but differ in their bits. Both get the key of 0.0, or equal points
// would not be found.
uint32_t FloatKey(float f) { return std::bit_cast<uint32_t>(f == 0.0f ? 0.0f : f); }

CVector3F Pos(const SRF_VTX& v) { return {v.x, v.y, v.z}; }

// The unit area normal of a polygon, (0, 0, 1) when it has no area.
CVector3F AreaNormal(const std::vector<CVector3F>& p) {
  CVector3D sum;
  // Adds the cross products of the triangles fanned out from the first point, which gives twice
  // the area along the normal; parts that turn the other way cancel out. A unit square in the xy
  // plane gives (0, 0, 1) twice, length 2, normal (0, 0, 1).
  for (size_t k = 1; k + 1 < p.size(); ++k) {
    sum += (CVector3D(p[k]) - CVector3D(p[0])).Cross(CVector3D(p[k + 1]) - CVector3D(p[0]));
  }
  const double len = sum.Length();
  // Fewer than three points end here too, as the loop adds nothing.
  if (len < kTolerance) return {0.0f, 0.0f, 1.0f};
  return CVector3F(sum / len);
}

// The order of the corners decides which way the normal points.
CVector3F Normal(const std::vector<SRF_VTX>& vtx, std::initializer_list<int32_t> corners) {
  std::vector<CVector3F> p;
  for (int32_t i : corners) p.push_back(Pos(vtx[static_cast<size_t>(i)]));
  return AreaNormal(p);
}

void SetNormal(SRF_VTX& v, const CVector3F& n) {
  v.nx = n.x;
  v.ny = n.y;
  v.nz = n.z;
}

// Light values of `count` vertices: vertex m takes entry m, or the last.
void FillSet(RSSet& set, const SgaLight& light, int side, size_t count) {
  set.color = light.all[static_cast<size_t>(side)];
  for (size_t a = 0; a < 3; ++a) {
    const auto& from = light.values[static_cast<size_t>(side)][a];
    auto& to = set.emt[a];
    // An empty list leaves every vertex at the default colour.
    to.assign(count, CVector3F());
    if (from.empty()) continue;
    for (size_t m = 0; m < count; ++m) to[m] = from[std::min(m, from.size() - 1)];
  }
}

// One bit per side, so light on both sides gives kRSSetA and kRSSetB together.
int LightMode(const SgaLight& light) { return (light.has[0] ? kRSSetA : 0) | (light.has[1] ? kRSSetB : 0); }

// Every entry of an index list: indices up to -1; an empty entry ends it.
template <typename Visit>
void ForEachEntry(const std::vector<int32_t>& index, Visit visit) {
  // For 0 1 2 -1 3 4 5 6 -1 the calls are (0, 3) and (4, 4), each a first position and a size. The
  // last entry needs no -1, and two in a row stop the walk.
  size_t i = 0;
  while (i < index.size() && index[i] != -1) {
    const size_t first = i;
    while (i < index.size() && index[i] != -1) ++i;
    visit(first, i - first);
    ++i;
  }
}

// Entries of another size are skipped, not treated as an error. Counting and copying both ask
// here, which keeps their results in step.
bool Usable(int kind, size_t size) {
  if (kind == kPgnTri) return size == 3;
  if (kind == kPgnQuad) return size == 4;
  return size == 3 || size == 4;
}

void AddSides(const SRF_PGN& set, const std::vector<int32_t>& polygon, SgaBuild& build) {
  for (size_t k = 0; k < polygon.size(); ++k) {
    // The remainder closes the polygon: three corners give the sides 0-1, 1-2 and 2-0. The indexes
    // must already be known to lie within vtx.
    build.AddSGAEdg(Pos(set.vtx[static_cast<size_t>(polygon[k])]),
                    Pos(set.vtx[static_cast<size_t>(polygon[(k + 1) % polygon.size()])]));
  }
}

void SetLight(SRF_PGN* set, const SgaLight& light) {
  // Without light the set gets no light record at all.
  if (!light.Any()) return;
  RSPgnMalloc(set, LightMode(light));
  for (int side = 0; side < 2; ++side) {
    RSSet* target = side == 0 ? set->rs->a.get() : set->rs->b.get();
    // Sized by the vertices of the set, so vtx must be final before the call.
    if (light.has[static_cast<size_t>(side)] && target != nullptr) FillSet(*target, light, side, set->vtx.size());
  }
}

}  // namespace

// Returns the index of an equal point or appends a new one. Equality is exact, with no tolerance.
int SgaBuild::AddSGAPnt(const CVector3F& p) {
  // NaN is not equal even to itself, so such a point could never be found again. It is appended
  // each time and kept out of the index.
  const bool comparable = !std::isnan(p.x) && !std::isnan(p.y) && !std::isnan(p.z);
  const uint64_t key = Mix(Mix(FloatKey(p.x), FloatKey(p.y)), FloatKey(p.z));
  if (comparable) {
    auto it = m_pointIndex.find(key);
    if (it != m_pointIndex.end()) {
      for (int32_t i : it->second) {
        const CVector3F& q = points[static_cast<size_t>(i)];
        if (q.x == p.x && q.y == p.y && q.z == p.z) return i;
      }
    }
  }
  points.push_back(p);
  const auto index = static_cast<int32_t>(points.size()) - 1;
  if (comparable) m_pointIndex[key].push_back(index);
  return index;
}

// Finds or adds the edge between two positions, whichever way round they are given.
int SgaBuild::AddSGAEdg(const CVector3F& a, const CVector3F& b) {
  const int32_t i = AddSGAPnt(a);
  const int32_t j = AddSGAPnt(b);
  // Smaller index in the high half, larger in the low half: 5-2 and 2-5 both give 2 and 5.
  const uint64_t key = (static_cast<uint64_t>(std::min(i, j)) << 32) | static_cast<uint32_t>(std::max(i, j));
  auto [it, added] = m_edgeIndex.try_emplace(key, static_cast<int32_t>(edges.size()));
  // The edge keeps the direction of whoever added it first.
  if (added) edges.push_back({i, j});
  return it->second;
}

// Finds or adds a Bezier segment of two ends, two control points and a division. With 3 7 8 4
// stored, a request for 4 8 7 3 at the same division returns the same index with dir 0.
int SgaBuild::AddSGASeg(const std::array<int32_t, 4>& c, int div, uint8_t* dir) {
  const std::array<int32_t, 4> r = {c[3], c[2], c[1], c[0]};
  // The lexically smaller of the two directions feeds the hash, so both lead to the same
  // candidates.
  const std::array<int32_t, 4>& low = std::min(c, r);
  uint64_t key = static_cast<uint32_t>(div);
  for (int32_t i : low) key = Mix(key, static_cast<uint32_t>(i));
  std::vector<int32_t>& candidates = m_segmentIndex[key];
  for (int32_t s : candidates) {
    const auto& rec = segments[static_cast<size_t>(s)];
    // The same curve with another division is a segment of its own.
    if (rec[4] != div) continue;
    if (rec[0] == c[0] && rec[1] == c[1] && rec[2] == c[2] && rec[3] == c[3]) {
      *dir = 1;
      return s;
    }
    if (rec[0] == r[0] && rec[1] == r[1] && rec[2] == r[2] && rec[3] == r[3]) {
      *dir = 0;
      return s;
    }
  }
  segments.push_back({c[0], c[1], c[2], c[3], div});
  const auto index = static_cast<int32_t>(segments.size()) - 1;
  candidates.push_back(index);
  *dir = 1;
  return index;
}

// Cuts the point list into a chain in which each piece starts at the end of the one before.
// Division 0 makes a line that uses one more point, a larger one a cubic that uses three. Five
// points with divisions 0 and 4 give a line from point 0 to 1 and a cubic from 1 to 4.
bool BldSGACrv(SRF* srf, const std::vector<CVector3D>& points, const std::vector<int>& divisions) {
  if (points.empty()) return false;
  struct Piece {
    size_t from;
    int div;
  };
  std::vector<Piece> pieces;
  size_t at = 0;
  for (size_t k = 0;; ++k) {
    // The last division repeats for as long as points remain; without a list every piece is a
    // line.
    const int d = divisions.empty() ? 0 : divisions[std::min(k, divisions.size() - 1)];
    // A negative division ends the curve early.
    if (d < 0) break;
    if (d > kSgaDivisionMax) return false;
    const size_t used = d == 0 ? 1 : 3;
    // Points left over that cannot fill another piece are dropped.
    if (at + used >= points.size()) break;
    pieces.push_back({at, d});
    at += used;
  }
  // A chain has one end point more than pieces; a single point gives one point and no segment.
  CreSrfPnt(srf, static_cast<int>(pieces.size()) + 1);
  srf->pp[0] = points[0];
  CreSrfSeg(srf, static_cast<int>(pieces.size()), 1);
  for (size_t k = 0; k < pieces.size(); ++k) {
    const Piece& p = pieces[k];
    SRF_SEG& s = srf->seg[k];
    s.start = static_cast<int32_t>(k);
    s.end = static_cast<int32_t>(k + 1);
    if (p.div == 0) {
      srf->pp[k + 1] = points[p.from + 1];
      s.div = 0;
      // The call gets only the surface and the segment, so both ends have to be in pp by now.
      SetSegLin(srf, &s);
    } else {
      s.c1 = points[p.from + 1];
      s.c2 = points[p.from + 2];
      srf->pp[k + 1] = points[p.from + 3];
      s.div = static_cast<int8_t>(p.div);
    }
  }
  return true;
}

// Stores one patch: its four sides as shared segments, its four inner points as copies, and its
// light.
bool BldSGAPat(SRF_PAT* pat, const std::vector<CVector3D>& points, const std::array<int, 2>& div,
               const std::array<int, 16>& cpi, const SgaLight& light, SgaBuild& build) {
  // Indexes and divisions are checked before anything is added, so a refused patch leaves build
  // unchanged.
  for (int c : cpi) {
    if (c < 0 || c >= static_cast<int>(points.size())) return false;
  }
  for (int d : div) {
    if (d < 0 || d > kSgaDivisionMax) return false;
  }
  const int u = div[0];
  const int v = div[1];
  // Entries 0 to 3 of cpi are the corners, 4 to 11 the control points of the sides, two each, and
  // 12 to 15 the inner points. Sides 0 and 1 take the first division, sides 2 and 3 the second.
  const std::array<std::array<int32_t, 4>, 4> curves = {{{cpi[0], cpi[4], cpi[5], cpi[1]},
                                                         {cpi[2], cpi[6], cpi[7], cpi[3]},
                                                         {cpi[0], cpi[8], cpi[9], cpi[2]},
                                                         {cpi[1], cpi[10], cpi[11], cpi[3]}}};
  for (size_t i = 0; i < 4; ++i) pat->seg[i] = build.AddSGASeg(curves[i], i < 2 ? u : v, &pat->dir[i]);
  for (size_t i = 0; i < 4; ++i) pat->in[i] = points[static_cast<size_t>(cpi[12 + i])];
  if (light.Any()) {
    // Light sits on the grid points of the patch: 4 divisions need 5 columns, and 0 still needs
    // the two ends.
    const int cols = u > 0 ? u + 1 : 2;
    const int rows = v > 0 ? v + 1 : 2;
    RSPatMalloc(pat, cols, rows, 0, LightMode(light));
    const auto count = static_cast<size_t>(rows * cols);
    if (light.has[0] && pat->rs->a != nullptr) FillSet(*pat->rs->a, light, 0, count);
    if (light.has[1] && pat->rs->b != nullptr) FillSet(*pat->rs->b, light, 1, count);
  }
  return true;
}

void BldSGASeg(SRF* srf, const std::vector<CVector3D>& points, const SgaBuild& build) {
  // Only the points that end a segment become points of the surface, in
  // their list order; segments name them by their new places.
  std::vector<int32_t> place(points.size(), -1);
  // Marks the ends only; the control points in between are copied into the segments and take no
  // place.
  for (const auto& rec : build.segments) {
    place[static_cast<size_t>(rec[0])] = 0;
    place[static_cast<size_t>(rec[3])] = 0;
  }
  int32_t count = 0;
  for (int32_t& p : place) {
    // If points 0, 3 and 12 end segments, they get the places 0, 1 and 2.
    if (p == 0) p = count++;
  }
  CreSrfPnt(srf, count);
  for (size_t i = 0; i < points.size(); ++i) {
    if (place[i] >= 0) srf->pp[static_cast<size_t>(place[i])] = points[i];
  }
  SRF_SEG* segs = CreSrfSeg(srf, static_cast<int>(build.segments.size()), 0);
  for (size_t k = 0; segs != nullptr && k < build.segments.size(); ++k) {
    const auto& rec = build.segments[k];
    SRF_SEG& s = segs[k];
    s.start = place[static_cast<size_t>(rec[0])];
    s.end = place[static_cast<size_t>(rec[3])];
    s.c1 = points[static_cast<size_t>(rec[1])];
    s.c2 = points[static_cast<size_t>(rec[2])];
    s.div = static_cast<int8_t>(rec[4]);
    // Compares places, not coordinates: this is a segment that returns to the very same list
    // entry.
    if (s.start == s.end) s.kind = 0;
  }
}

int CntSGAIdx(int kind, const std::vector<int32_t>& index) {
  int count = 0;
  ForEachEntry(index, [&](size_t, size_t size) { count += Usable(kind, size) ? 1 : 0; });
  return count;
}

void CvtSGAIdx(int kind, const std::vector<int32_t>& index, SRF_PGN* set) {
  set->pgn.clear();
  set->num.clear();
  ForEachEntry(index, [&](size_t first, size_t size) {
    if (!Usable(kind, size)) return;
    set->pgn.insert(set->pgn.end(), index.begin() + static_cast<std::ptrdiff_t>(first),
                    index.begin() + static_cast<std::ptrdiff_t>(first + size));
    // Only the general kind mixes sizes and needs them recorded; triangles and quadrangles have a
    // fixed one.
    if (kind == kPgnGen) set->num.push_back(static_cast<uint8_t>(size));
  });
}

// Fills one set by the kind of its block, adds its edges to build, then settles normals and light.
bool BldSGAPgn(SRF_PGN* set, int block, const SgaVertices& v, int columns, const std::vector<int32_t>& index,
               SgaBuild& build) {
  const auto nv = static_cast<int32_t>(v.vtx.size());
  set->vtx = v.vtx;
  switch (block) {
    case kTriangle:
    case kQuadrangle:
    case kRandom: {
      set->kind = block == kTriangle ? kPgnTri : block == kQuadrangle ? kPgnQuad : kPgnGen;
      set->n = CntSGAIdx(set->kind, index);
      CvtSGAIdx(set->kind, index, set);
      for (int32_t i : set->pgn) {
        // Unlike an entry of the wrong size, an index outside the vertices fails the block. It has
        // to be caught before the edges are built from it.
        if (i < 0 || i >= nv) return false;
      }
      break;
    }
    case kSpoke:
      set->kind = kPgnFan;
      // A fan around vertex 0 has two triangles fewer than vertices: 6 give 4.
      set->n = std::max(nv - 2, 0);
      break;
    case kMesh:
    case kStrip: {
      const int cols = block == kStrip ? 2 : std::max(columns, 2);
      // Vertices that do not fill a row stay out of the grid: 10 in 4 columns give 2 rows and (2 -
      // 1) * (4 - 1) = 3 cells.
      const int rows = nv / cols;
      // Must come before the narrowing to 8 bits below.
      if (cols > kSgaGridMax || rows > kSgaGridMax) return false;
      set->kind = kPgnGrid;
      set->cols = static_cast<uint8_t>(cols);
      set->rows = static_cast<uint8_t>(rows);
      set->n = rows > 1 ? (rows - 1) * (cols - 1) : 0;
      break;
    }
    default:
      return false;
  }
  if (set->kind == kPgnFan) {
    // Spokes first, then the rim, which stays open between the last vertex and vertex 1: 5
    // vertices give 4 spokes and 3 rim edges.
    for (int32_t k = 1; k < nv; ++k) build.AddSGAEdg(Pos(set->vtx[0]), Pos(set->vtx[static_cast<size_t>(k)]));
    for (int32_t k = 1; k + 1 < nv; ++k) {
      build.AddSGAEdg(Pos(set->vtx[static_cast<size_t>(k)]), Pos(set->vtx[static_cast<size_t>(k + 1)]));
    }
  } else if (set->kind == kPgnGrid) {
    for (int32_t r = 0; r < set->rows; ++r) {
      for (int32_t c = 0; c < set->cols; ++c) {
        const auto b = static_cast<size_t>(r * set->cols + c);
        // Each vertex adds only the edges to its next column and next row, so no grid edge is
        // asked for twice.
        if (c + 1 < set->cols) build.AddSGAEdg(Pos(set->vtx[b]), Pos(set->vtx[b + 1]));
        if (r + 1 < set->rows) build.AddSGAEdg(Pos(set->vtx[b]), Pos(set->vtx[b + set->cols]));
      }
    }
  } else {
    for (const auto& polygon : GetPgnFaces(*set)) AddSides(*set, polygon, build);
  }
  if (!v.normals) CalSGANml(set);
  SetLight(set, v.light);
  return true;
}

// Joins all loops into one vertex list, flattens them onto a plane and lets SepCutPgnSub cut the
// shape into simple pieces.
bool BldSGAPly(SRF_PGN* set, const std::vector<SgaVertices>& loops, SgaBuild& build) {
  set->kind = kPgnGen;
  set->vtx.clear();
  bool normals = true;
  std::array<bool, 2> lit = {true, true};
  for (const SgaVertices& loop : loops) {
    set->vtx.insert(set->vtx.end(), loop.vtx.begin(), loop.vtx.end());
    // Normals and light count only when every loop gave them; one loop without normals has them
    // computed for the whole set.
    normals = normals && loop.normals;
    for (size_t side = 0; side < 2; ++side) lit[side] = lit[side] && loop.light.has[side];
  }
  if (loops.empty() || loops[0].vtx.empty()) return true;
  // The plane through the first vertex, across the first loop's normal.
  std::vector<CVector3F> first;
  for (const SRF_VTX& v : loops[0].vtx) first.push_back(Pos(v));
  const CVector3D n(AreaNormal(first));
  // Crosses n with an axis that is clearly not parallel to it, or the result would be close to
  // zero. For n = (0, 0, 1) the x axis is used, giving axisU (0, -1, 0) and axisV (1, 0, 0).
  CVector3D axisU = std::fabs(n.z) < 0.9 ? CVector3D(0, 0, 1).Cross(n) : CVector3D(1, 0, 0).Cross(n);
  axisU.Normalize();
  const CVector3D axisV = n.Cross(axisU);
  const CVector3D origin(first[0]);
  std::vector<CVector2D> plane;
  std::vector<std::vector<int>> numbers;
  for (const SgaVertices& loop : loops) {
    std::vector<int>& numbered = numbers.emplace_back();
    for (const SRF_VTX& v : loop.vtx) {
      const CVector3D d = CVector3D(Pos(v)) - origin;
      // Numbers run on across the loops in the order of set->vtx, so the numbers in the pieces
      // serve as vertex indexes: loops of 4 and 3 get 0 to 3 and 4 to 6.
      numbered.push_back(static_cast<int>(plane.size()));
      plane.emplace_back(d.Dot(axisU), d.Dot(axisV));
    }
  }
  set->pgn.clear();
  set->num.clear();
  for (const CutPiece& piece : SepCutPgnSub(numbers, plane)) {
    if (piece.edges.size() < 3) continue;
    set->num.push_back(static_cast<uint8_t>(piece.edges.size()));
    set->pgn.insert(set->pgn.end(), piece.edges.begin(), piece.edges.end());
  }
  set->n = static_cast<int32_t>(set->num.size());
  for (const auto& polygon : GetPgnFaces(*set)) AddSides(*set, polygon, build);
  if (!normals) CalSGANml(set);
  SgaLight light;
  for (size_t side = 0; side < 2; ++side) {
    if (!lit[side]) continue;
    light.has[side] = true;
    // The set has room for one overall colour per side, and the first loop supplies it.
    light.all[side] = loops[0].light.all[side];
    for (const SgaVertices& loop : loops) {
      // Each loop's values, padded to its own vertex count.
      for (size_t a = 0; a < 3; ++a) {
        const auto& from = loop.light.values[side][a];
        for (size_t m = 0; m < loop.vtx.size(); ++m) {
          // Without the padding a short list would shift the light of all later loops: 4 vertices
          // with 2 values push the second value three times.
          light.values[side][a].push_back(from.empty() ? CVector3F() : from[std::min(m, from.size() - 1)]);
        }
      }
    }
  }
  SetLight(set, light);
  return true;
}

// Copies points and edges one to one, so the indexes in build hold in the surface as they are.
void BldSGAEdg(SRF* srf, const SgaBuild& build) {
  CreSrfPnt(srf, static_cast<int>(build.points.size()));
  for (size_t i = 0; i < build.points.size(); ++i) srf->pp[i] = CVector3D(build.points[i]);
  SRF_EDG* edges = CreSrfEdg(srf, static_cast<int>(build.edges.size()));
  for (size_t k = 0; edges != nullptr && k < build.edges.size(); ++k) {
    SRF_EDG& e = edges[k];
    e.start = build.edges[k][0];
    e.end = build.edges[k][1];
    e.p0 = build.points[static_cast<size_t>(e.start)];
    e.p1 = build.points[static_cast<size_t>(e.end)];
  }
}

// Computes normals from the shape: per vertex for fans and grids, summed over the faces for the
// other kinds.
void CalSGANml(SRF_PGN* set) {
  std::vector<SRF_VTX>& vtx = set->vtx;
  const auto nv = static_cast<int32_t>(vtx.size());
  if (set->kind == kPgnFan) {
    if (nv < 3) return;
    std::vector<CVector3F> outline;
    for (const SRF_VTX& v : vtx) outline.push_back(Pos(v));
    // The hub takes the normal of the whole outline, the first and last rim vertices that of their
    // one triangle, and those between that of the two triangles they touch.
    SetNormal(vtx[0], AreaNormal(outline));
    SetNormal(vtx[1], Normal(vtx, {0, 1, 2}));
    for (int32_t k = 2; k + 1 < nv; ++k) SetNormal(vtx[static_cast<size_t>(k)], Normal(vtx, {0, k - 1, k, k + 1}));
    SetNormal(vtx[static_cast<size_t>(nv - 1)], Normal(vtx, {0, nv - 2, nv - 1}));
    return;
  }
  if (set->kind == kPgnGrid) {
    const int32_t cols = set->cols;
    const int32_t rows = set->rows;
    for (int32_t r = 0; r < rows; ++r) {
      for (int32_t c = 0; c < cols; ++c) {
        const int32_t b = r * cols + c;
        std::vector<CVector3F> ring = {Pos(vtx[static_cast<size_t>(b)])};
        if (c + 1 < cols) ring.push_back(Pos(vtx[static_cast<size_t>(b + 1)]));
        if (r + 1 < rows) ring.push_back(Pos(vtx[static_cast<size_t>(b + cols)]));
        if (c > 0) ring.push_back(Pos(vtx[static_cast<size_t>(b - 1)]));
        if (r > 0) ring.push_back(Pos(vtx[static_cast<size_t>(b - cols)]));
        SetNormal(vtx[static_cast<size_t>(b)], AreaNormal(ring));
      }
    }
    return;
  }
  // Cleared first because the faces add to it; a vertex that no face uses keeps this value.
  for (SRF_VTX& v : vtx) SetNormal(v, CVector3F());
  for (const auto& polygon : GetPgnFaces(*set)) {
    std::vector<CVector3F> p;
    for (int32_t i : polygon) p.push_back(Pos(vtx[static_cast<size_t>(i)]));
    const CVector3F n = AreaNormal(p);
    for (int32_t i : polygon) {
      SRF_VTX& v = vtx[static_cast<size_t>(i)];
      // Each face adds a unit normal, so large and small faces weigh the same.
      SetNormal(v, CVector3F(v.nx + n.x, v.ny + n.y, v.nz + n.z));
    }
  }
}
