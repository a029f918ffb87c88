#include "core/geometry/PolygonCut.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "core/geometry/CutGeometry.h"
#include "core/geometry/Tolerance.h"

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

// True when the diagonal (i, d) runs inside the loop and crosses no edge. The
// crossings are checked first: they usually fail early, while the inside test
// always walks the whole loop.
bool DiagonalFits(const lop& loop, int i, int d) {
  const CVector2D& a0 = loop.v[i];
  const CVector2D& a1 = loop.v[d];
  SegmentBox box(a0, a1);
  int code = kCrsNone;
  CVector2D out[2];
  for (int e = 0; e < loop.num; ++e) {
    int f = e + 1 == loop.num ? 0 : e + 1;
    if (e == i || e == d || f == i || f == d || !box.Meets(SegmentBox(loop.v[e], loop.v[f]))) continue;
    CrsSegSeg(a0, a1, loop.v[e], loop.v[f], &code, out);
    if (code > kCrsNone) return false;
  }
  return MidpointInside(a0, a1, loop);
}

// The first diagonal that cuts off a piece of at least `piece` points.
bool FindDiagonal(const lop& loop, int piece, int* from, int* to) {
  int n = loop.num;
  for (int i = 0; i <= n - piece; ++i) {
    for (int d = i + piece - 1; d < n; ++d) {
      // The closing edge is no diagonal; skipping it keeps both pieces smaller than the loop.
      if (i == 0 && d == n - 1) continue;
      if (DiagonalFits(loop, i, d)) {
        *from = i;
        *to = d;
        return true;
      }
    }
  }
  return false;
}

void AppendCorners(const lop& loop, std::initializer_list<int> corners, int* capacity, int* faceCount, lop** faces) {
  AppendFace(loop, corners.begin(), static_cast<int>(corners.size()), capacity, faceCount, faces);
}

void CutQuad(const lop& loop, int* capacity, int* faceCount, lop** faces) {
  int c = 0;
  switch (ChkQadCnv(loop.v, &c)) {
    case kQadConvex:
      AppendCorners(loop, {0, 1, 2, 3}, capacity, faceCount, faces);
      break;
    case kQadTriangle:
      AppendCorners(loop, {c, c + 1, c + 2}, capacity, faceCount, faces);
      break;
    default:
      AppendCorners(loop, {c, c + 1, c + 2}, capacity, faceCount, faces);
      AppendCorners(loop, {c + 2, c + 3, c}, capacity, faceCount, faces);
      break;
  }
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
  // The second piece of each split is cut by the next round rather than by
  // recursion, so long convex runs do not nest deeply.
  OwnedLop rest;
  const lop* current = loop;
  while (true) {
    int n = current->num;
    if (n <= 2) return;
    if (n == kTrianglePiece) {
      AppendCorners(*current, {0, 1, 2}, capacity, faceCount, faces);
      return;
    }
    if (n == kQuadPiece) {
      CutQuad(*current, capacity, faceCount, faces);
      return;
    }
    int i = 0;
    int d = 0;
    if (!FindDiagonal(*current, kQuadPiece, &i, &d) && !FindDiagonal(*current, kTrianglePiece, &i, &d)) return;
    OwnedLop head;
    OwnedLop tail;
    if (!AllocLop(&head.rec, d - i + 1, "KitCutSmpPgn:lop0.v", "KitCutSmpPgn:lop0.edg") ||
        !AllocLop(&tail.rec, n - d + i + 1, "KitCutSmpPgn:lop1.v", "KitCutSmpPgn:lop1.edg"))
      return;
    int at = 0;
    AppendRun(*current, i, head.rec.num, 1, &head.rec, &at);
    at = 0;
    AppendRun(*current, d, tail.rec.num, 1, &tail.rec, &at);
    KitCutSmpPgn(&head.rec, capacity, faceCount, faces);
    rest = std::move(tail);
    current = &rest.rec;
  }
}
