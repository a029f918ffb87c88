#include "core/geometry/polygons/PolygonCut.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numeric>
#include <utility>
#include <vector>

#include "core/geometry/polygons/CutGeometry.h"
#include "core/geometry/primitives/Tolerance.h"

namespace {

// Loops of no larger area are dropped.
constexpr double kMinLoopArea = 0.001;
// Piece sizes tried when a loop is split along a diagonal: quads first.
constexpr int kQuadPiece = 4;
constexpr int kTrianglePiece = 3;
constexpr int kNoParent = -1;

// One loop record whose arrays are freed with it.
class OwnedLop {
 public:
  OwnedLop() = default;
  ~OwnedLop() { FreeLop(&rec); }
  OwnedLop(OwnedLop&& o) noexcept : rec(std::exchange(o.rec, lop{})) {}
  OwnedLop& operator=(OwnedLop&& o) noexcept {
    if (this != &o) {
      FreeLop(&rec);
      rec = std::exchange(o.rec, lop{});
    }
    return *this;
  }
  OwnedLop(const OwnedLop&) = delete;
  OwnedLop& operator=(const OwnedLop&) = delete;

  lop rec;
};

// A contiguous array of loop records whose arrays are freed with it.
class LopArray {
 public:
  explicit LopArray(int n) : recs_(static_cast<std::size_t>(std::max(n, 0))) {}
  ~LopArray() {
    for (lop& r : recs_) FreeLop(&r);
  }
  LopArray(const LopArray&) = delete;
  LopArray& operator=(const LopArray&) = delete;

  lop* data() { return recs_.data(); }

 private:
  std::vector<lop> recs_;
};

// The number of points from `from` to `to` walking forward around a loop of n points.
int SpanForward(int from, int to, int n) { return (to - from + n) % n + 1; }

CVector2D Midpoint(const CVector2D& a, const CVector2D& b) { return {(a.x + b.x) * 0.5, (a.y + b.y) * 0.5}; }

bool MidpointInside(const CVector2D& a, const CVector2D& b, const lop& loop) {
  CVector2D m = Midpoint(a, b);
  return ChkPntInLop(m.x, m.y, loop.num, loop.v) == kPntInside;
}

bool AllPointsIn(const lop& inner, const lop& outer) {
  for (int i = 0; i < inner.num; ++i) {
    if (ChkPntInLop(inner.v[i].x, inner.v[i].y, outer.num, outer.v) < kPntOnLoop) return false;
  }
  return true;
}

// Appends point `from` of src and count - 1 more, stepping by step (+1 or -1) around it.
void AppendRun(const lop& src, int from, int count, int step, lop* dst, int* at) {
  for (int k = 0; k < count; ++k) {
    int i = LopIndex(from + step * k, src.num);
    dst->v[*at] = src.v[i];
    dst->edg[*at] = src.edg[i];
    ++*at;
  }
}

// The usable point count of a loop: a last point repeating the first is left out.
int UsableCount(const lop& loop) {
  int m = loop.num;
  if (m >= 2 && GetPntDst(loop.v[m - 1], loop.v[0]) < kTolerance) --m;
  return m;
}

// Copies m points of src into dst, reversed when `reverse`.
bool CopyLoop(const lop& src, int m, bool reverse, lop* dst) {
  if (!AllocLop(dst, m, "ChkLopInc:valid.v", "ChkLopInc:valid.edg")) return false;
  for (int k = 0; k < m; ++k) {
    int i = reverse ? m - 1 - k : k;
    dst->v[k] = src.v[i];
    dst->edg[k] = src.edg[i];
  }
  return true;
}

// Orders loops by area, largest first; equal areas keep their order.
void SortByArea(int count, const std::vector<double>& area, int* order) {
  std::stable_sort(order, order + count, [&](int a, int b) { return area[a] > area[b]; });
}

// Gives every loop the smallest loop that contains it.
void FindContainers(int count, const lop* valid, const int* order, int* parent) {
  for (int i = 0; i < count; ++i) {
    for (int j = i + 1; j < count; ++j) {
      if (AllPointsIn(valid[order[j]], valid[order[i]])) parent[order[j]] = order[i];
    }
  }
}

// Moves each contained loop to the place directly after its container.
void PlaceAfterParents(int count, const int* parent, int* order) {
  for (int k = 0; k < count; ++k) {
    int p = parent[order[k]];
    if (p == kNoParent) continue;
    int at = static_cast<int>(std::find(order, order + k, p) - order);
    if (at < k) std::rotate(order + at + 1, order + k, order + k + 1);
  }
}

// Loops at odd depth below an outline (islands inside holes) become outlines.
void ReleaseIslands(int count, const int* order, int* parent) {
  for (int k = count - 1; k >= 0; --k) {
    int depth = 1;
    for (int a = parent[order[k]]; a != kNoParent; a = parent[a]) ++depth;
    if (depth > 1 && depth % 2 == 1) parent[order[k]] = kNoParent;
  }
}

void AppendCorners(const lop& loop, std::initializer_list<int> corners, int* capacity, int* faceCount, lop** faces) {
  AppendFace(loop, corners.begin(), static_cast<int>(corners.size()), capacity, faceCount, faces);
}

// Twice the signed area of the triangle a, b, p: positive when p lies left of a-b.
double Turn(const CVector2D& a, const CVector2D& b, const CVector2D& p) {
  return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// p in the closed counter-clockwise triangle a, b, c.
bool InTriangle(const CVector2D& a, const CVector2D& b, const CVector2D& c, const CVector2D& p) {
  return Turn(a, b, p) >= 0.0 && Turn(b, c, p) >= 0.0 && Turn(c, a, p) >= 0.0;
}

bool SamePoint(const CVector2D& a, const CVector2D& b) { return a.x == b.x && a.y == b.y; }

// Appends a fitting piece of three or four points: a quad's corners that do
// not turn (repeated or in line with their neighbours) are left out, one at a
// time, and what stays is cut as a triangle or a quad.
void AppendPiece(const lop& piece, int* capacity, int* faceCount, lop** faces) {
  int kept[kQuadPiece];
  int count = piece.num;
  for (int k = 0; k < count; ++k) kept[k] = k;
  for (int k = 0; count > kTrianglePiece && k < count;) {
    const CVector2D& before = piece.v[kept[(k + count - 1) % count]];
    const CVector2D& after = piece.v[kept[(k + 1) % count]];
    if (Turn(before, piece.v[kept[k]], after) == 0.0) {
      std::copy(kept + k + 1, kept + count, kept + k);
      --count;
      k = 0;
    } else {
      ++k;
    }
  }
  if (count == kTrianglePiece) {
    if (Turn(piece.v[kept[0]], piece.v[kept[1]], piece.v[kept[2]]) > 0.0) {
      AppendCorners(piece, {kept[0], kept[1], kept[2]}, capacity, faceCount, faces);
    }
    return;
  }
  // A quad whose corners all turn left is one face; else it is split at the
  // corner that turns right. The turns are taken as they are, with no
  // tolerance: a fine outline's corners turn by less than ChkQadCnv's.
  int c = 0;
  while (c < kQuadPiece && Turn(piece.v[(c + 3) % 4], piece.v[c], piece.v[(c + 1) % 4]) > 0.0) ++c;
  if (c == kQuadPiece) {
    AppendCorners(piece, {0, 1, 2, 3}, capacity, faceCount, faces);
    return;
  }
  AppendCorners(piece, {c, c + 1, c + 2}, capacity, faceCount, faces);
  AppendCorners(piece, {c + 2, c + 3, c}, capacity, faceCount, faces);
}

// Cuts a counter-clockwise loop without holes by clipping pieces off its
// ring of points, where the split along diagonals leaves part of the loop
// uncut (very fine outlines, whose sizes fall under the split's fixed
// tolerances): from the start point, the piece of the next four points
// (else three) whose closing diagonal runs inside the loop goes off, cut as
// CutQuad cuts a quad, and the rest starts at the diagonal's far end. A piece
// fits when it turns counter-clockwise, does not cross itself and holds no
// other point of the ring; the points near it are found on a grid, so each
// piece costs about as much as the points around it.
class EarCutter {
 public:
  explicit EarCutter(const lop& loop)
      : loop_(loop), next_(static_cast<std::size_t>(loop.num)), alive_(next_.size(), true) {
    const int n = loop.num;
    for (int i = 0; i < n; ++i) next_[static_cast<std::size_t>(i)] = i + 1 == n ? 0 : i + 1;
    BuildGrid();
  }

  void Cut(int* capacity, int* faceCount, lop** faces) {
    int remaining = loop_.num;
    int start = 0;
    // Starts tried in a row without a piece; a whole round of them means
    // that no piece fits and the loop cannot be cut further.
    int misses = 0;
    while (remaining > kQuadPiece) {
      if (misses >= remaining) return;
      int removed = 0;
      if (Clip(start, kQuadPiece, capacity, faceCount, faces, &start, &removed) ||
          Clip(start, kTrianglePiece, capacity, faceCount, faces, &start, &removed)) {
        remaining -= removed;
        misses = 0;
      } else {
        start = Next(start);
        ++misses;
      }
    }
    int corners[kQuadPiece];
    Piece(start, remaining, corners);
    Append(corners, remaining, capacity, faceCount, faces);
  }

 private:
  int Next(int i) const { return next_[static_cast<std::size_t>(i)]; }
  const CVector2D& P(int i) const { return loop_.v[i]; }

  // Appends the piece of the ring's points at `corners`.
  void Append(const int* corners, int count, int* capacity, int* faceCount, lop** faces) const {
    CVector2D v[kQuadPiece];
    int edg[kQuadPiece];
    lop piece{count, v, edg};
    for (int k = 0; k < count; ++k) {
      v[k] = loop_.v[corners[k]];
      edg[k] = loop_.edg[corners[k]];
    }
    AppendPiece(piece, capacity, faceCount, faces);
  }

  // The `count` points of the ring from `start` on.
  void Piece(int start, int count, int* corners) const {
    corners[0] = start;
    for (int k = 1; k < count; ++k) corners[k] = Next(corners[k - 1]);
  }

  void BuildGrid() {
    const int n = loop_.num;
    lo_ = hi_ = P(0);
    for (int i = 1; i < n; ++i) {
      lo_ = {std::min(lo_.x, P(i).x), std::min(lo_.y, P(i).y)};
      hi_ = {std::max(hi_.x, P(i).x), std::max(hi_.y, P(i).y)};
    }
    // About one point per cell.
    const double side = std::max(hi_.x - lo_.x, hi_.y - lo_.y);
    const int across = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(n))));
    cell_ = side > 0.0 && std::isfinite(side) ? side / across : 1.0;
    columns_ = across + 1;
    rows_ = across + 1;
    cellStart_.assign(static_cast<std::size_t>(columns_ * rows_ + 1), 0);
    for (int i = 0; i < n; ++i) ++cellStart_[static_cast<std::size_t>(Cell(P(i)) + 1)];
    for (std::size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
    cellPoints_.resize(static_cast<std::size_t>(n));
    std::vector<int> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (int i = 0; i < n; ++i) cellPoints_[static_cast<std::size_t>(fill[static_cast<std::size_t>(Cell(P(i)))]++)] = i;
  }
  // The grid step of a coordinate from the grid's low edge, within 0 .. count - 1.
  int Step(double offset, int count) const {
    const double k = std::floor(offset / cell_);
    return k >= 0.0 ? (k < count ? static_cast<int>(k) : count - 1) : 0;
  }
  int Column(double x) const { return Step(x - lo_.x, columns_); }
  int Row(double y) const { return Step(y - lo_.y, rows_); }
  int Cell(const CVector2D& p) const { return Row(p.y) * columns_ + Column(p.x); }

  // True when a live point of the ring other than the piece's corners (and
  // not on one of them) lies in the closed piece.
  bool HoldsPoint(const int* corners, int count) const {
    CVector2D lo = P(corners[0]);
    CVector2D hi = lo;
    for (int k = 1; k < count; ++k) {
      lo = {std::min(lo.x, P(corners[k]).x), std::min(lo.y, P(corners[k]).y)};
      hi = {std::max(hi.x, P(corners[k]).x), std::max(hi.y, P(corners[k]).y)};
    }
    const CVector2D &a = P(corners[0]), &b = P(corners[1]), &c = P(corners[2]);
    const CVector2D& d = P(corners[count - 1]);
    // A quad is two triangles along a diagonal that runs inside it.
    const bool acInside = count == kTrianglePiece || (Turn(a, c, b) <= 0.0 && Turn(a, c, d) >= 0.0);
    auto inside = [&](const CVector2D& p) {
      if (count == kTrianglePiece) return InTriangle(a, b, c, p);
      if (acInside) return InTriangle(a, b, c, p) || InTriangle(a, c, d, p);
      return InTriangle(a, b, d, p) || InTriangle(b, c, d, p);
    };
    for (int row = Row(lo.y); row <= Row(hi.y); ++row) {
      for (int column = Column(lo.x); column <= Column(hi.x); ++column) {
        const int cell = row * columns_ + column;
        for (int k = cellStart_[static_cast<std::size_t>(cell)]; k < cellStart_[static_cast<std::size_t>(cell) + 1];
             ++k) {
          const int i = cellPoints_[static_cast<std::size_t>(k)];
          if (!alive_[static_cast<std::size_t>(i)] || std::find(corners, corners + count, i) != corners + count)
            continue;
          const CVector2D& p = P(i);
          if (p.x < lo.x || p.x > hi.x || p.y < lo.y || p.y > hi.y) continue;
          if (std::any_of(corners, corners + count, [&](int q) { return SamePoint(P(q), p); })) continue;
          if (inside(p)) return true;
        }
      }
    }
    return false;
  }

  bool Fits(const int* corners, int count) const {
    const CVector2D &a = P(corners[0]), &b = P(corners[1]), &c = P(corners[2]);
    if (count == kTrianglePiece) return Turn(a, b, c) > 0.0 && !HoldsPoint(corners, count);
    const CVector2D& d = P(corners[3]);
    if (Turn(a, b, c) + Turn(a, c, d) <= 0.0) return false;
    int code = kCrsNone;
    CVector2D out[2];
    CrsSegSeg(d, a, b, c, &code, out);
    if (code != kCrsNone) return false;
    CrsSegSeg(a, b, c, d, &code, out);
    return code == kCrsNone && !HoldsPoint(corners, count);
  }

  // Cuts off the piece of `count` points from `start` when it fits; the ring
  // then goes on from its last point (*start), *removed points fewer.
  bool Clip(int from, int count, int* capacity, int* faceCount, lop** faces, int* start, int* removed) {
    int corners[kQuadPiece];
    Piece(from, count, corners);
    if (!Fits(corners, count)) return false;
    Append(corners, count, capacity, faceCount, faces);
    const int first = corners[0];
    const int last = corners[count - 1];
    for (int k = 1; k + 1 < count; ++k) alive_[static_cast<std::size_t>(corners[k])] = false;
    next_[static_cast<std::size_t>(first)] = last;
    *start = last;
    *removed = count - 2;
    return true;
  }

  const lop& loop_;
  std::vector<int> next_;  // the ring of live points
  std::vector<bool> alive_;
  CVector2D lo_;
  CVector2D hi_;
  double cell_ = 1.0;
  int columns_ = 0;
  int rows_ = 0;
  std::vector<int> cellStart_;  // the points of cell c: cellPoints_[cellStart_[c] .. cellStart_[c + 1] - 1]
  std::vector<int> cellPoints_;
};

// Below this distance from the nearest edge a point's place against a loop
// is left to ChkPntInLop's own tolerances (its widest reaches 1.0).
constexpr double kNearEdge = 1.0;
// CrsSegSeg finds a crossing up to 0.001 beyond an edge's ends, and parallel
// segments overlap up to an offset of 0.005 divided by the diagonal's length:
// an edge clear of the diagonal's line by more than both is passed by.
constexpr double kCrossClear = 0.0011;
constexpr double kParallelClear = 0.0051;

// Cuts a counter-clockwise loop without holes along diagonals: a loop of more
// than four points is split at the first diagonal (i, d) in the order
// i = 0, 1, ..., d = i + f - 1, ..., n - 1 (pieces of f = 4 points first,
// then 3) whose midpoint lies inside and which crosses no edge without an end
// at i or d, into points i .. d and points d .. i, and each piece is cut the
// same way, the first before the second. The search gives the same diagonal
// as trying every candidate in turn, only sooner: the edges most likely to
// block a diagonal are tried first, and a midpoint well clear of every edge
// is placed by its winding number without ChkPntInLop's angles.
class DiagonalSplitter {
 public:
  explicit DiagonalSplitter(const lop& loop) : loop_(loop) {}

  // False when some piece has no diagonal: its part of the loop stays uncut.
  bool Cut(int* capacity, int* faceCount, lop** faces) {
    std::vector<std::vector<int>> pending(1);
    pending[0].resize(static_cast<std::size_t>(loop_.num));
    std::iota(pending[0].begin(), pending[0].end(), 0);
    while (!pending.empty()) {
      std::vector<int> piece = std::move(pending.back());
      pending.pop_back();
      const int n = static_cast<int>(piece.size());
      if (n == kTrianglePiece) {
        AppendFace(loop_, piece.data(), n, capacity, faceCount, faces);
      } else if (n == kQuadPiece) {
        AppendQuad(piece, capacity, faceCount, faces);
      } else if (n > kQuadPiece) {
        int i = 0;
        int d = 0;
        if (!FindDiagonal(piece, &i, &d)) return false;
        std::vector<int> second(piece.begin() + d, piece.end());
        second.insert(second.end(), piece.begin(), piece.begin() + i + 1);
        pending.push_back(std::move(second));
        pending.emplace_back(piece.begin() + i, piece.begin() + d + 1);
      }
    }
    return true;
  }

 private:
  const CVector2D& P(int id) const { return loop_.v[id]; }

  void AppendQuad(const std::vector<int>& piece, int* capacity, int* faceCount, lop** faces) const {
    CVector2D p[kQuadPiece];
    for (int k = 0; k < kQuadPiece; ++k) p[k] = P(piece[static_cast<std::size_t>(k)]);
    int c = 0;
    const int kind = ChkQadCnv(p, &c);
    auto corner = [&](int k) { return piece[static_cast<std::size_t>(LopIndex(k, kQuadPiece))]; };
    if (kind == kQadConvex) {
      AppendFace(loop_, piece.data(), kQuadPiece, capacity, faceCount, faces);
      return;
    }
    const int first[] = {corner(c), corner(c + 1), corner(c + 2)};
    AppendFace(loop_, first, kTrianglePiece, capacity, faceCount, faces);
    if (kind == kQadTriangle) return;
    const int second[] = {corner(c + 2), corner(c + 3), corner(c)};
    AppendFace(loop_, second, kTrianglePiece, capacity, faceCount, faces);
  }

  bool FindDiagonal(const std::vector<int>& piece, int* from, int* to) {
    const int n = static_cast<int>(piece.size());
    lastBlocker_ = 0;
    points_.resize(piece.size());
    for (int k = 0; k < n; ++k) points_[static_cast<std::size_t>(k)] = P(piece[static_cast<std::size_t>(k)]);
    for (int f : {kQuadPiece, kTrianglePiece}) {
      for (int i = 0; i <= n - f; ++i) {
        for (int d = i + f - 1; d < n; ++d) {
          // The closing edge is no diagonal: rounding far from the origin can
          // place its midpoint inside, and the split would give the loop back.
          if (i == 0 && d == n - 1) continue;
          if (Crosses(i, d) || !MidpointInside(i, d)) continue;
          *from = i;
          *to = d;
          return true;
        }
      }
    }
    return false;
  }

  // The diagonal (i, d) crosses or overlaps an edge of the piece with no end at i or d.
  bool Crosses(int i, int d) {
    const int n = static_cast<int>(points_.size());
    const CVector2D& a0 = points_[static_cast<size_t>(i)];
    const CVector2D& a1 = points_[static_cast<size_t>(d)];
    const SegmentBox box(a0, a1);
    const CVector2D along = a1 - a0;
    const double length = std::sqrt(along.x * along.x + along.y * along.y);
    // An edge whose two ends lie on one side of the diagonal's line, farther
    // from it than this, neither crosses the diagonal nor overlaps it within
    // CrsSegSeg's tolerances.
    const double clear = kCrossClear + kParallelClear / std::max(length, kTolerance);
    auto blocks = [&](int e) {
      const int next = e + 1 == n ? 0 : e + 1;
      if (e == i || e == d || next == i || next == d) return false;
      const CVector2D& b0 = points_[static_cast<size_t>(e)];
      const CVector2D& b1 = points_[static_cast<size_t>(next)];
      if (!box.Meets(SegmentBox(b0, b1))) return false;
      if (length > 0.0) {
        const double side0 = Turn(a0, a1, b0) / length;
        const double side1 = Turn(a0, a1, b1) / length;
        if ((side0 > clear && side1 > clear) || (side0 < -clear && side1 < -clear)) return false;
      }
      int code = kCrsNone;
      CVector2D out[2];
      CrsSegSeg(a0, a1, b0, b1, &code, out);
      return code > kCrsNone;
    };
    // The edge that blocked the diagonal before, and those one point beyond
    // the diagonal's ends, block it most often.
    for (int e : {lastBlocker_, i + 1, i - 2, d + 1, d - 2}) {
      if (blocks(LopIndex(e, n))) {
        lastBlocker_ = LopIndex(e, n);
        return true;
      }
    }
    for (int e = 0; e < n; ++e) {
      if (blocks(e)) {
        lastBlocker_ = e;
        return true;
      }
    }
    return false;
  }

  bool MidpointInside(int i, int d) const {
    const CVector2D m = Midpoint(points_[static_cast<size_t>(i)], points_[static_cast<size_t>(d)]);
    const int n = static_cast<int>(points_.size());
    int winding = 0;
    for (int e = 0; e < n; ++e) {
      const CVector2D& a = points_[static_cast<size_t>(e)];
      const CVector2D& b = points_[static_cast<size_t>(e + 1 == n ? 0 : e + 1)];
      if (DistanceSq(m, a, b) <= kNearEdge * kNearEdge) return ChkPntInLop(m.x, m.y, n, points_.data()) == kPntInside;
      if (a.y <= m.y && b.y > m.y && Turn(a, b, m) > 0.0) ++winding;
      if (b.y <= m.y && a.y > m.y && Turn(a, b, m) < 0.0) --winding;
    }
    return winding == 1 || winding == -1;
  }

  // The squared distance of p from the segment a-b.
  static double DistanceSq(const CVector2D& p, const CVector2D& a, const CVector2D& b) {
    const CVector2D ab = b - a;
    const CVector2D ap = p - a;
    const double lengthSq = ab.x * ab.x + ab.y * ab.y;
    const double t = lengthSq > 0.0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / lengthSq, 0.0, 1.0) : 0.0;
    const CVector2D foot(a.x + ab.x * t - p.x, a.y + ab.y * t - p.y);
    return foot.x * foot.x + foot.y * foot.y;
  }

  const lop& loop_;
  std::vector<CVector2D> points_;  // the points of the piece being searched
  int lastBlocker_ = 0;            // the edge that blocked the last diagonal
};

// The faces from faceCount on cover the loop: none turns clockwise and their
// areas add up to the loop's.
bool FacesCover(const lop& loop, int from, int faceCount, const lop* faces) {
  constexpr double kRelativeSlack = 1e-6;
  const double area = GetLopArea(loop.num, loop.v);
  double covered = 0.0;
  for (int f = from; f < faceCount; ++f) {
    const double a = GetLopArea(faces[f].num, faces[f].v);
    if (a < -kRelativeSlack * area) return false;
    covered += a;
  }
  return std::fabs(covered - area) <= kRelativeSlack * area;
}

struct BridgePair {
  int o = 0;  // outer point of the first bridge
  int h = 0;  // the hole both bridges reach
  int v = 0;  // hole point of the first bridge
  int i = 0;  // outer point of the second bridge
  int j = 0;  // hole point of the second bridge
};

// The crossing test goes first: it usually fails early, while the inside test
// always walks the whole loop.
bool BridgeFits(const lop& outer, int holeCount, const lop* holes, int o, int h, int v) {
  return !ChkBrgCrs(&outer, holeCount, holes, o, h, v) && MidpointInside(holes[h].v[v], outer.v[o], outer);
}

// The second bridge for a first one from hole point pair->v to outer point pair->o.
bool FindSecondBridge(const lop& outer, int holeCount, const lop* holes, BridgePair* pair) {
  const lop& hole = holes[pair->h];
  const CVector2D& firstHole = hole.v[pair->v];
  const CVector2D& firstOuter = outer.v[pair->o];
  int code = kCrsNone;
  CVector2D out[2];
  for (int a = 1; a < outer.num; ++a) {
    int i = LopIndex(pair->o + a, outer.num);
    for (int b = 1; b < hole.num; ++b) {
      int j = LopIndex(pair->v + b, hole.num);
      CrsSegSeg(firstHole, firstOuter, hole.v[j], outer.v[i], &code, out);
      if (code != kCrsNone) continue;
      if (BridgeFits(outer, holeCount, holes, i, pair->h, j)) {
        pair->i = i;
        pair->j = j;
        return true;
      }
    }
  }
  return false;
}

bool FindBridges(const lop& outer, int holeCount, const lop* holes, BridgePair* pair) {
  for (int o = 0; o < outer.num; ++o) {
    for (int h = 0; h < holeCount; ++h) {
      for (int v = 0; v < holes[h].num; ++v) {
        if (!BridgeFits(outer, holeCount, holes, o, h, v)) continue;
        pair->o = o;
        pair->h = h;
        pair->v = v;
        if (FindSecondBridge(outer, holeCount, holes, pair)) return true;
      }
    }
  }
  return false;
}

// Outer points from..to, then hole points back from holeFrom to holeTo.
bool MakePiece(const lop& outer, int from, int to, const lop& hole, int holeFrom, int holeTo, lop* piece) {
  int outerCount = SpanForward(from, to, outer.num);
  int holePoints = SpanForward(holeTo, holeFrom, hole.num);
  if (!AllocLop(piece, outerCount + holePoints, "KitCutCmpPgn:pce.v", "KitCutCmpPgn:pce.edg")) return false;
  int at = 0;
  AppendRun(outer, from, outerCount, 1, piece, &at);
  AppendRun(hole, holeFrom, holePoints, -1, piece, &at);
  return true;
}

void CutPiece(const lop& piece, int holeCount, const lop* holes, int usedHole, int* capacity, int* faceCount,
              lop** faces) {
  std::vector<lop> inside;
  if (holeCount >= 2) {
    for (int g = 0; g < holeCount; ++g) {
      if (g != usedHole && AllPointsIn(holes[g], piece)) inside.push_back(holes[g]);
    }
  }
  if (inside.empty())
    KitCutSmpPgn(&piece, capacity, faceCount, faces);
  else
    KitCutCmpPgn(&piece, static_cast<int>(inside.size()), inside.data(), capacity, faceCount, faces);
}

}  // namespace

void CutPgn(int n, const int* numbers, const lop* loops, int* capacity, int* faceCount, lop** faces) {
  if (n <= 0) return;
  LopArray valid(n);
  std::vector<int> parent(n, kNoParent);
  std::vector<int> order(n);
  int count = 0;
  if (!ChkLopInc(n, numbers, loops, &count, valid.data(), parent.data(), order.data())) return;
  std::vector<bool> taken(count, false);
  std::vector<int> group;
  for (int k = 0; k < count; ++k) {
    int outer = order[k];
    if (taken[outer]) continue;
    if (parent[outer] != kNoParent) break;
    group.assign(1, outer);
    taken[outer] = true;
    for (int q = k + 1; q < count; ++q) {
      int m = order[q];
      if (!taken[m] && parent[m] == outer) {
        group.push_back(m);
        taken[m] = true;
      }
    }
    KitCutPgn(static_cast<int>(group.size()), group.data(), valid.data(), capacity, faceCount, faces);
  }
}

bool ChkLopInc(int n, const int* numbers, const lop* loops, int* validCount, lop* valid, int* parent, int* order) {
  *validCount = 0;
  std::vector<double> area;
  for (int k = 0; k < n; ++k) {
    const lop& loop = loops[numbers[k]];
    int m = UsableCount(loop);
    double a = m >= 3 ? GetLopArea(m, loop.v) : 0.0;
    if (m < 3 || std::fabs(a) <= kMinLoopArea) continue;
    if (!CopyLoop(loop, m, a < 0.0, &valid[area.size()])) {
      for (lop* made = valid; made != valid + area.size(); ++made) FreeLop(made);
      return false;
    }
    area.push_back(std::fabs(a));
  }
  int count = static_cast<int>(area.size());
  *validCount = count;
  for (int i = 0; i < count; ++i) {
    parent[i] = kNoParent;
    order[i] = i;
  }
  SortByArea(count, area, order);
  FindContainers(count, valid, order, parent);
  if (std::any_of(parent, parent + count, [](int p) { return p != kNoParent; })) {
    PlaceAfterParents(count, parent, order);
    ReleaseIslands(count, order, parent);
  }
  return true;
}

void KitCutPgn(int k, const int* group, const lop* valid, int* capacity, int* faceCount, lop** faces) {
  if (k <= 0) return;
  if (k == 1) {
    KitCutSmpPgn(&valid[group[0]], capacity, faceCount, faces);
    return;
  }
  // The records share the arrays of valid, which keeps them.
  std::vector<lop> holes;
  for (int g = 1; g < k; ++g) holes.push_back(valid[group[g]]);
  KitCutCmpPgn(&valid[group[0]], k - 1, holes.data(), capacity, faceCount, faces);
}

void KitCutCmpPgn(const lop* outer, int holeCount, const lop* holes, int* capacity, int* faceCount, lop** faces) {
  BridgePair pair;
  if (!FindBridges(*outer, holeCount, holes, &pair)) return;
  const lop& hole = holes[pair.h];
  OwnedLop first;
  OwnedLop second;
  if (!MakePiece(*outer, pair.o, pair.i, hole, pair.j, pair.v, &first.rec)) return;
  if (!MakePiece(*outer, pair.i, pair.o, hole, pair.v, pair.j, &second.rec)) return;
  CutPiece(first.rec, holeCount, holes, pair.h, capacity, faceCount, faces);
  CutPiece(second.rec, holeCount, holes, pair.h, capacity, faceCount, faces);
}

void KitCutSmpPgn(const lop* loop, int* capacity, int* faceCount, lop** faces) {
  const int n = loop->num;
  if (n <= 2) return;
  if (n == kTrianglePiece) {
    AppendCorners(*loop, {0, 1, 2}, capacity, faceCount, faces);
    return;
  }
  const int from = *faceCount;
  if (DiagonalSplitter(*loop).Cut(capacity, faceCount, faces) && FacesCover(*loop, from, *faceCount, *faces)) return;
  // The split left part of the loop uncut: the ring is clipped instead.
  for (int f = from; f < *faceCount; ++f) FreeLop(&(*faces)[f]);
  *faceCount = from;
  EarCutter(*loop).Cut(capacity, faceCount, faces);
}
