/*
 * Builds segments and patches that share points and edges within one surface, and reverses a
 * surface's orientation. AddSrfPat passes its four curves to AddSrfSeg, which reuses an equal
 * segment or adds one, taking its end points from AddSrfPnt in the same way. Patches refer to
 * segments and segments to points by index, so reordering either array means remapping those
 * indexes. Reversal depends on the form: polygons change corner order and normals, a plain curve
 * runs backwards, and patches exchange their two directions.
 */
#include "edit/import/geometry/tables/GomSrf.h"

#include <algorithm>
#include <cmath>

#include "core/geometry/primitives/Tolerance.h"
#include "edit/import/geometry/shapes/DL.h"
#include "edit/import/geometry/tables/GomTable.h"

namespace {

bool Near(const CVector3D& a, const CVector3D& b) {
  // Each coordinate is compared on its own and the limit itself is excluded.
  return std::fabs(a.x - b.x) < kTolerance && std::fabs(a.y - b.y) < kTolerance && std::fabs(a.z - b.z) < kTolerance;
}

bool PointNear(const SRF& srf, int32_t i, const CVector3D& p) {
  // A negative or too large index counts as no match, so segments with unset ends can be searched.
  return i >= 0 && i < static_cast<int32_t>(srf.pp.size()) && Near(srf.pp[static_cast<size_t>(i)], p);
}

void ReversePolygons(SRF_PGN& set) {
  auto swapIn = [&](size_t first, size_t a, size_t b) {
    // A corner group cut short by the end of the array is left as it is.
    if (first + std::max(a, b) < set.pgn.size()) std::swap(set.pgn[first + a], set.pgn[first + b]);
  };
  const auto n = static_cast<size_t>(std::max(set.n, 0));
  switch (set.kind) {
    case kPgnTri:
      // The first corner stays and the others change places: 0,1,2 becomes 0,2,1.
      for (size_t k = 0; k < n; ++k) swapIn(3 * k, 1, 2);
      break;
    case kPgnQuad:
      // Exchanging the second and fourth corners turns 0,1,2,3 into 0,3,2,1, the same outline
      // walked backwards.
      for (size_t k = 0; k < n; ++k) swapIn(4 * k, 1, 3);
      break;
    case kPgnStrip:
      std::reverse(set.vtx.begin(), set.vtx.end());
      break;
    case kPgnFan:
      // The first vertex is the hub of the fan and must stay first, so only the rim is reversed:
      // 0,1,2,3 becomes 0,3,2,1.
      if (!set.vtx.empty()) std::reverse(set.vtx.begin() + 1, set.vtx.end());
      break;
    case kPgnGrid:
      if (set.cols > 0) {
        // Reversing each full row mirrors the columns, which turns the cells over while the rows
        // keep their order.
        for (size_t row = 0; (row + 1) * set.cols <= set.vtx.size(); ++row) {
          auto begin = set.vtx.begin() + static_cast<std::ptrdiff_t>(row * set.cols);
          std::reverse(begin, begin + set.cols);
        }
      }
      break;
    case kPgnGen: {
      size_t first = 0;
      for (uint8_t corners : set.num) {
        if (corners == 3) swapIn(first, 1, 2);
        if (corners == 4) swapIn(first, 1, 3);
        // Polygons differ in size, so the start is a running sum: with counts 3 and 4 the second
        // polygon starts at 3.
        first += corners;
      }
      break;
    }
    default:
      break;
  }
  // Walking the vertices and not the corners negates each normal once, however many polygons use
  // the vertex.
  for (SRF_VTX& v : set.vtx) {
    v.nx = -v.nx;
    v.ny = -v.ny;
    v.nz = -v.nz;
  }
  set.rs.reset();
}

void ReverseCurve(SRF& srf) {
  const size_t count = srf.seg.size();
  std::reverse(srf.seg.begin(), srf.seg.end());
  const auto last = static_cast<int32_t>(srf.pp.size()) - 1;
  for (size_t m = 0; m < count; ++m) {
    SRF_SEG& s = srf.seg[m];
    std::swap(s.start, s.end);
    std::swap(s.c1, s.c2);
    // The points are reversed below, so index i becomes last - i. With three points, segments 0-1
    // and 1-2 are first reordered and swapped to 2-1 and 1-0, then remapped to 0-1 and 1-2.
    // Negative indexes stay as they are.
    if (s.start >= 0) s.start = last - s.start;
    if (s.end >= 0) s.end = last - s.end;
    s.dl.clear();
  }
  std::reverse(srf.pp.begin(), srf.pp.end());
}

}  // namespace

int AddSrfPnt(SRF* srf, const CVector3D& p) {
  if (!IsSrf(srf)) return -1;
  for (size_t i = 0; i < srf->pp.size(); ++i) {
    // The stored point is kept as it is, so a merged point takes on the earlier coordinates, not
    // those of `p`.
    if (Near(srf->pp[i], p)) return static_cast<int>(i);
  }
  srf->pp.push_back(p);
  srf->box.Extend(p);
  return static_cast<int>(srf->pp.size()) - 1;
}

int AddSrfSeg(SRF* srf, const BezCurve& c, int match, uint8_t* dir) {
  if (!IsSrf(srf)) return -1;
  for (size_t i = 0; i < srf->seg.size(); ++i) {
    const SRF_SEG& s = srf->seg[i];
    if (match) {
      if (PointNear(*srf, s.start, c[0]) && Near(s.c1, c[1]) && Near(s.c2, c[2]) && PointNear(*srf, s.end, c[3])) {
        *dir = 1;
        return static_cast<int>(i);
      }
      // The same curve run backwards: both the end points and the inner control points are
      // compared in exchanged order.
      if (PointNear(*srf, s.start, c[3]) && Near(s.c1, c[2]) && Near(s.c2, c[1]) && PointNear(*srf, s.end, c[0])) {
        *dir = 0;
        return static_cast<int>(i);
      }
    } else if (s.div <= 0) {
      // The inner control points are not compared here, so a curve of another shape between the
      // same ends is merged into this segment.
      if (PointNear(*srf, s.start, c[0]) && PointNear(*srf, s.end, c[3])) {
        *dir = 1;
        return static_cast<int>(i);
      }
      if (PointNear(*srf, s.start, c[3]) && PointNear(*srf, s.end, c[0])) {
        *dir = 0;
        return static_cast<int>(i);
      }
    }
  }
  const int start = AddSrfPnt(srf, c[0]);
  const int end = AddSrfPnt(srf, c[3]);
  // Adding a segment may move the array, so earlier pointers into it become invalid; callers get
  // an index for that reason.
  SRF_SEG* s = CreSrfSeg(srf, 1, 0);
  s->start = start;
  s->end = end;
  s->c1 = c[1];
  s->c2 = c[2];
  // Both ends fell on one point. Kind 0 marks the side as collapsed, and AddSrfPat then derives
  // inner points from the neighbouring sides.
  if (start == end) {
    s->kind = 0;
    s->div = 0;
  }
  srf->box.Extend(c[1]);
  srf->box.Extend(c[2]);
  *dir = 1;
  return static_cast<int>(srf->seg.size()) - 1;
}

SRF_PAT* AddSrfPat(SRF_PRM* prm, const std::array<BezCurve, 4>& c, const std::array<int, 4>& match, int derive) {
  if (!IsPrm(prm) || !IsSrf(prm->owner)) return nullptr;
  SRF* srf = prm->owner;
  // The pointer holds until the group gets another patch, since the array may move then.
  SRF_PAT* pat = CreSrfPat(prm, 1);
  for (size_t i = 0; i < 4; ++i) pat->seg[i] = AddSrfSeg(srf, c[i], match[i], &pat->dir[i]);
  if (derive) {
    // Reads the stored segment, which may be a reused one whose kind was set earlier.
    auto kind = [&](size_t i) { return srf->seg[static_cast<size_t>(pat->seg[i])].kind; };
    CVector3D& a = pat->in[0];
    CVector3D& b = pat->in[1];
    CVector3D& cc = pat->in[2];
    CVector3D& d = pat->in[3];
    // Sides 0 and 1 lie opposite each other, as do 2 and 3, and in[0] belongs to the corner where
    // 0 and 2 start. If both are of kind 1, it completes a parallelogram: corner (0,0,0) with
    // neighbours (1,0,0) and (0,1,0) gives (1,1,0). Otherwise a third of the opposite side's end
    // step is added to the control point of side 0, or of side 2 when side 0 is collapsed. The
    // other three corners follow the same pattern.
    if (kind(0) == 1 && kind(2) == 1) {
      a = c[0][1] + c[2][1] - c[0][0];
    } else if (kind(0) != 0) {
      a = c[0][1] + (c[3][1] - c[3][0]) / 3.0;
    } else {
      a = c[2][1] + (c[1][1] - c[1][0]) / 3.0;
    }
    if (kind(0) == 1 && kind(3) == 1) {
      b = c[0][2] + c[3][1] - c[0][3];
    } else if (kind(0) != 0) {
      b = c[0][2] + (c[2][1] - c[2][0]) / 3.0;
    } else {
      b = c[3][1] + (c[1][2] - c[1][3]) / 3.0;
    }
    if (kind(1) == 1 && kind(2) == 1) {
      cc = c[1][1] + c[2][2] - c[1][0];
    } else if (kind(1) != 0) {
      cc = c[1][1] + (c[3][2] - c[3][3]) / 3.0;
    } else {
      cc = c[2][2] + (c[0][1] - c[0][0]) / 3.0;
    }
    if (kind(1) == 1 && kind(3) == 1) {
      d = c[1][2] + c[3][2] - c[1][3];
    } else if (kind(1) != 0) {
      d = c[1][2] + (c[2][2] - c[2][3]) / 3.0;
    } else {
      d = c[3][2] + (c[0][2] - c[0][3]) / 3.0;
    }
  }
  for (const CVector3D& p : pat->in) srf->box.Extend(p);
  return pat;
}

void SetSegLin(const SRF* srf, SRF_SEG* seg) {
  if (!IsSrf(srf) || !IsSeg(seg)) return;
  const auto count = static_cast<int32_t>(srf->pp.size());
  if (seg->start < 0 || seg->start >= count || seg->end < 0 || seg->end >= count) return;
  const CVector3D& s = srf->pp[static_cast<size_t>(seg->start)];
  const CVector3D& e = srf->pp[static_cast<size_t>(seg->end)];
  // Thirds of the chord: ends at 0 and 3 give control points 1 and 2, which makes the curve run
  // evenly along the line.
  seg->c1 = (s * 2.0 + e) / 3.0;
  seg->c2 = (s + e * 2.0) / 3.0;
}

void RvsSrf(SRF* srf, int rebuild) {
  if (!IsSrf(srf)) return;
  if (srf->IsPolygonForm()) {
    for (SRF_PRM& prm : srf->prm) {
      for (SRF_PGN& set : prm.pgn) ReversePolygons(set);
    }
    return;
  }
  if (srf->prm.empty()) {
    ReverseCurve(*srf);
  } else {
    for (SRF_PRM& prm : srf->prm) {
      for (SRF_PAT& pat : prm.pat) {
        // Exchanging the pair 0,1 with the pair 2,3 swaps the patch's two directions and so turns
        // it over. The segments themselves are not touched, because neighbouring patches may share
        // them.
        pat.seg = {pat.seg[2], pat.seg[3], pat.seg[0], pat.seg[1]};
        pat.dir = {pat.dir[2], pat.dir[3], pat.dir[0], pat.dir[1]};
        // in[1] lies at sides 0 and 3, in[2] at sides 1 and 2, so they trade places with the
        // sides; in[0] and in[3] keep theirs.
        std::swap(pat.in[1], pat.in[2]);
        pat.dl_lin.clear();
        pat.dl_pgn.reset();
        pat.rs.reset();
      }
    }
  }
  if (rebuild) GetSrfDL(srf);
}
