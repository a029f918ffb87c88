#include "edit/import/geometry/shapes/DL.h"

#include <algorithm>
#include <array>

#include "edit/import/geometry/math/FncVct.h"
#include "edit/import/geometry/shapes/Bez.h"

namespace {

bool IsDegenerate(const SRF_SEG& s) { return s.kind == 0 || s.start == s.end; }
int DivCount(const SRF_SEG& s) { return std::max<int>(s.div, 0); }
bool IsStraight(const SRF_SEG& s) { return !IsDegenerate(s) && DivCount(s) == 0; }

// The four boundary segments of a patch on its surface.
struct PatSegs {
  const SRF* srf = nullptr;
  std::array<const SRF_SEG*, 4> s{};
};

bool GetPatSegs(const SRF_PAT& pat, PatSegs& out) {
  if (!IsPat(&pat) || pat.owner == nullptr || !IsSrf(pat.owner->owner)) return false;
  out.srf = pat.owner->owner;
  const auto count = static_cast<int32_t>(out.srf->seg.size());
  for (size_t i = 0; i < 4; ++i) {
    if (pat.seg[i] < 0 || pat.seg[i] >= count) return false;
    out.s[i] = &out.srf->seg[static_cast<size_t>(pat.seg[i])];
  }
  return true;
}

// The control net of a patch: rows along s0 (first) and s1 (last), columns
// along s2 (first) and s3 (last); a degenerate side collapses to its point.
struct PatNet {
  std::array<BezCurve, 4> side;  // s0, s1, s2, s3 in the patch's directions
  std::array<std::array<CVector3D, 4>, 4> n;

  // The point at row parameter s and column parameter t, with the
  // derivatives along t and along s.
  CVector3D At(double s, double t, CVector3D* dt, CVector3D* ds) const {
    BezCurve q;
    BezCurve d;
    for (size_t j = 0; j < 4; ++j) {
      const BezCurve column = {n[0][j], n[1][j], n[2][j], n[3][j]};
      q[j] = BezPnt(column, s);
      d[j] = BezTan(column, s);
    }
    if (dt != nullptr) *dt = BezTan(q, t);
    if (ds != nullptr) *ds = BezPnt(d, t);
    return BezPnt(q, t);
  }
};

bool BuildNet(const SRF_PAT& pat, const PatSegs& segs, PatNet& net) {
  for (size_t i = 0; i < 4; ++i) {
    if (!GetSegBezDir(net.side[i], segs.srf->pp, *segs.s[i], pat.dir[i])) return false;
    if (IsDegenerate(*segs.s[i])) net.side[i].fill(net.side[i][0]);
  }
  for (size_t i = 0; i < 4; ++i) {
    net.n[i][0] = net.side[2][i];
    net.n[i][3] = net.side[3][i];
  }
  for (size_t j = 0; j < 4; ++j) {
    net.n[0][j] = net.side[0][j];
    net.n[3][j] = net.side[1][j];
  }
  net.n[1][1] = pat.in[0];
  net.n[1][2] = pat.in[1];
  net.n[2][1] = pat.in[2];
  net.n[2][2] = pat.in[3];
  return true;
}

// At least two vertices along a side divided `div` times.
int32_t Steps(int div) { return std::max(div, 1) + 1; }

// The most vertices a patch grid holds. Finer divisions, up to 127 a side,
// would give a grid of 16,384 vertices for every patch, and patches sharing
// their sides cost a file a hundred bytes each: the grid is made coarser, in
// proportion along both ways, until it fits.
constexpr int32_t kGridVerticesMax = 999;

void FitGrid(PatGrid& g) {
  while (g.rows * g.cols > kGridVerticesMax) {
    if (g.rows >= g.cols) {
      --g.rows;
    } else {
      --g.cols;
    }
  }
}

// The rows and columns of the grid of a patch of the class: rows along s2
// and s3, columns along s0 and s1.
void ShapeGrid(const PatSegs& segs, int patClass, PatGrid& g) {
  const int32_t rows = Steps(std::max(DivCount(*segs.s[2]), DivCount(*segs.s[3])));
  const int32_t cols = Steps(std::max(DivCount(*segs.s[0]), DivCount(*segs.s[1])));
  switch (patClass) {
    case kPatPoint:
    case kPatPoint2:
      g.rows = g.cols = 1;
      break;
    case kPatFlat:
    case kPatFlatCollapsed:
      g.rows = g.cols = 2;
      break;
    case kPatRuledRows:
    case kPatRuledRowsCollapsed:
      g.rows = 2;
      g.cols = cols;
      break;
    case kPatRuledColumns:
    case kPatRuledColumnsCollapsed:
      g.rows = rows;
      g.cols = 2;
      break;
    default:
      g.rows = rows;
      g.cols = cols;
      break;
  }
  FitGrid(g);
}

double Param(int i, int n) { return n > 1 ? static_cast<double>(i) / (n - 1) : 0.0; }

SRF_VTX Vertex(const CVector3D& p, const CVector3D& normal) {
  SRF_VTX v;
  v.x = static_cast<float>(p.x);
  v.y = static_cast<float>(p.y);
  v.z = static_cast<float>(p.z);
  v.nx = static_cast<float>(normal.x);
  v.ny = static_cast<float>(normal.y);
  v.nz = static_cast<float>(normal.z);
  return v;
}

CVector3D Normal(const CVector3D& a, const CVector3D& b) {
  CVector3D n;
  CrsVct(a, b, n);
  return n;
}

bool IsZero(const SRF_VTX& v) { return v.nx == 0.0f && v.ny == 0.0f && v.nz == 0.0f; }

// Gives a vertex where a side collapsed (zero normal) the normal of the two
// curves meeting there, turned to agree with the nearest vertex that has one.
template <typename Fallback>
void FixCollapsed(PatGrid& g, Fallback fallback) {
  for (int32_t r = 0; r < g.rows; ++r) {
    for (int32_t c = 0; c < g.cols; ++c) {
      SRF_VTX& v = g.vtx[static_cast<size_t>(r * g.cols + c)];
      if (!IsZero(v)) continue;
      CVector3D n = fallback(r, c);
      const SRF_VTX* best = nullptr;
      int bestDistance = 0;
      for (int32_t i = 0; i < g.rows * g.cols; ++i) {
        const SRF_VTX& o = g.vtx[static_cast<size_t>(i)];
        const int distance = std::abs(i / g.cols - r) + std::abs(i % g.cols - c);
        if (!IsZero(o) && (best == nullptr || distance < bestDistance)) {
          best = &o;
          bestDistance = distance;
        }
      }
      if (best != nullptr && n.x * best->nx + n.y * best->ny + n.z * best->nz < 0.0) n = -n;
      v = Vertex(CVector3D(v.x, v.y, v.z), n);
    }
  }
}

void BuildPoint(const PatNet& net, PatGrid& g) { g.vtx.assign(1, Vertex(net.side[0][0], CVector3D())); }

void BuildFlat(const PatNet& net, PatGrid& g) {
  const CVector3D v00 = net.side[0][0];
  const CVector3D v01 = net.side[0][3];
  const CVector3D v10 = net.side[1][0];
  const CVector3D v11 = net.side[1][3];
  std::array<CVector3D, 4> normals = {Normal(v01 - v00, v10 - v00), Normal(v01 - v00, v11 - v01),
                                      Normal(v11 - v10, v10 - v00), Normal(v11 - v10, v11 - v01)};
  // A corner on the collapsed side has a side of no length: it takes the
  // normal of another corner.
  for (CVector3D& n : normals) {
    if (n.LengthSq() > 0.0) continue;
    for (const CVector3D& other : normals) {
      if (other.LengthSq() > 0.0) {
        n = other;
        break;
      }
    }
  }
  g.vtx = {Vertex(v00, normals[0]), Vertex(v01, normals[1]), Vertex(v10, normals[2]), Vertex(v11, normals[3])};
}

// Ruled between s0 (row 0) and s1 (row 1).
void BuildRuledRows(const PatNet& net, const PatSegs& segs, PatGrid& g) {
  g.vtx.resize(static_cast<size_t>(2 * g.cols));
  for (int32_t j = 0; j < g.cols; ++j) {
    const double t = Param(j, g.cols);
    const CVector3D a = BezPnt(net.side[0], t);
    const CVector3D b = BezPnt(net.side[1], t);
    g.vtx[static_cast<size_t>(j)] = Vertex(a, Normal(BezTan(net.side[0], t), b - a));
    g.vtx[static_cast<size_t>(g.cols + j)] = Vertex(b, Normal(BezTan(net.side[1], t), b - a));
  }
  FixCollapsed(g, [&](int32_t r, int32_t c) {
    if (IsDegenerate(*segs.s[static_cast<size_t>(r)])) {
      return Normal(BezTan(net.side[2], r), BezTan(net.side[3], r));
    }
    const double t = Param(c, g.cols);
    return Normal(BezTan(net.side[0], t), BezTan(net.side[1], t));
  });
}

// Ruled between s2 (column 0) and s3 (column 1).
void BuildRuledColumns(const PatNet& net, const PatSegs& segs, PatGrid& g) {
  g.vtx.resize(static_cast<size_t>(2 * g.rows));
  for (int32_t i = 0; i < g.rows; ++i) {
    const double s = Param(i, g.rows);
    const CVector3D a = BezPnt(net.side[2], s);
    const CVector3D b = BezPnt(net.side[3], s);
    g.vtx[static_cast<size_t>(2 * i)] = Vertex(a, Normal(b - a, BezTan(net.side[2], s)));
    g.vtx[static_cast<size_t>(2 * i + 1)] = Vertex(b, Normal(b - a, BezTan(net.side[3], s)));
  }
  FixCollapsed(g, [&](int32_t r, int32_t c) {
    if (IsDegenerate(*segs.s[static_cast<size_t>(2 + c)])) {
      return Normal(BezTan(net.side[0], c), BezTan(net.side[1], c));
    }
    const double s = Param(r, g.rows);
    return Normal(BezTan(net.side[2], s), BezTan(net.side[3], s));
  });
}

void BuildBicubic(const PatNet& net, PatGrid& g) {
  g.vtx.resize(static_cast<size_t>(g.rows * g.cols));
  for (int32_t i = 0; i < g.rows; ++i) {
    for (int32_t j = 0; j < g.cols; ++j) {
      CVector3D dt;
      CVector3D ds;
      const CVector3D p = net.At(Param(i, g.rows), Param(j, g.cols), &dt, &ds);
      g.vtx[static_cast<size_t>(i * g.cols + j)] = Vertex(p, Normal(dt, ds));
    }
  }
}

// Fresh grids are parameterised by grid position until a projection or a
// copy gives them texture coordinates.
void SetGridCoords(PatGrid& g) {
  for (int32_t i = 0; i < g.rows; ++i) {
    for (int32_t j = 0; j < g.cols; ++j) {
      SRF_VTX& v = g.vtx[static_cast<size_t>(i * g.cols + j)];
      v.u = static_cast<float>(Param(j, g.cols));
      v.v = static_cast<float>(Param(i, g.rows));
    }
  }
}

// A middle iso-curve: a line between the two middles, or a polyline of n
// steps through the patch.
template <typename Point>
void PushIso(DispList& buffer, const CVector3D& from, const CVector3D& to, int n, Point point) {
  if (n <= 0) {
    SetCrvRec(buffer, from, to);
    return;
  }
  buffer.push_back(kRecPolyline);
  buffer.push_back(n + 1);
  for (int i = 0; i <= n; ++i) PushPoint(buffer, point(static_cast<double>(i) / n));
}

CVector3D Middle(const BezCurve& side) { return BezPnt(side, 0.5); }

}  // namespace

void GetSrfSegDL(SRF* srf, SRF_SEG* seg) {
  if (!IsSrf(srf) || srf->IsPolygonForm() || !IsSeg(seg) || !seg->dl.empty()) return;
  BezCurve c;
  if (!IsDegenerate(*seg) && seg->div >= 0 && GetSegBezDir(c, srf->pp, *seg, 1)) SetBezRec(seg->dl, c, seg->div);
  seg->dl.push_back(kDLEnd);
}

int ChkPat(const SRF_PAT& pat) {
  PatSegs segs;
  if (!GetPatSegs(pat, segs)) return 0;
  int d = 0;
  int z = 0;
  for (const SRF_SEG* s : segs.s) {
    if (IsDegenerate(*s)) {
      ++d;
    } else if (DivCount(*s) == 0) {
      ++z;
    }
  }
  if (d >= 3) return kPatPoint;
  if (d == 2) return kPatPoint2;
  const bool a = IsStraight(*segs.s[0]) && IsStraight(*segs.s[1]);
  const bool b = IsStraight(*segs.s[2]) && IsStraight(*segs.s[3]);
  if ((a || b) && z == 4) return kPatFlat;
  if ((a || b) && z == 3 && d == 1) return kPatFlatCollapsed;
  if (a) return d == 0 ? kPatRuledColumns : kPatRuledColumnsCollapsed;
  if (b) return d == 0 ? kPatRuledRows : kPatRuledRowsCollapsed;
  if (d == 0) return kPatBicubic;
  auto either = [&](size_t i, size_t j, bool (*test)(const SRF_SEG&)) { return test(*segs.s[i]) || test(*segs.s[j]); };
  if (either(0, 1, IsStraight) && either(0, 1, IsDegenerate)) return kPatRuledColumnsCollapsed;
  if (!either(2, 3, IsStraight) || !either(2, 3, IsDegenerate)) return kPatBicubicCollapsed;
  return kPatRuledRowsCollapsed;
}

PatGrid GetSrfPatPgnDL(const SRF_PAT& pat) {
  PatGrid g;
  PatSegs segs;
  PatNet net;
  if (!GetPatSegs(pat, segs) || !BuildNet(pat, segs, net)) return g;
  const int patClass = ChkPat(pat);
  ShapeGrid(segs, patClass, g);
  switch (patClass) {
    case kPatPoint:
    case kPatPoint2:
      BuildPoint(net, g);
      break;
    case kPatFlat:
    case kPatFlatCollapsed:
      BuildFlat(net, g);
      break;
    case kPatRuledRows:
    case kPatRuledRowsCollapsed:
      BuildRuledRows(net, segs, g);
      break;
    case kPatRuledColumns:
    case kPatRuledColumnsCollapsed:
      BuildRuledColumns(net, segs, g);
      break;
    default:
      BuildBicubic(net, g);
      break;
  }
  SetGridCoords(g);
  return g;
}

int GetPatGridSize(const SRF_PAT& pat) {
  PatSegs segs;
  PatNet net;
  if (!GetPatSegs(pat, segs) || !BuildNet(pat, segs, net)) return 0;
  PatGrid g;
  ShapeGrid(segs, ChkPat(pat), g);
  return g.rows * g.cols;
}

void GetPatLin(const SRF_PAT& pat, DispList& buffer) {
  PatSegs segs;
  PatNet net;
  if (GetPatSegs(pat, segs) && BuildNet(pat, segs, net)) {
    const int d0 = std::max(DivCount(*segs.s[0]), DivCount(*segs.s[1]));
    const int d2 = std::max(DivCount(*segs.s[2]), DivCount(*segs.s[3]));
    if (d0 > 0 || d2 > 0) {
      PushIso(buffer, Middle(net.side[0]), Middle(net.side[1]), d2,
              [&](double s) { return net.At(s, 0.5, nullptr, nullptr); });
      PushIso(buffer, Middle(net.side[2]), Middle(net.side[3]), d0,
              [&](double t) { return net.At(0.5, t, nullptr, nullptr); });
    }
  }
  buffer.push_back(kDLEnd);
}

void GetSrfPatDL(SRF_PAT* pat, int outline, int grid, int keep) {
  if (!IsPat(pat)) return;
  if (outline) {
    pat->dl_lin.clear();
    GetPatLin(*pat, pat->dl_lin);
  }
  if (!grid) return;
  auto built = std::make_unique<PatGrid>(GetSrfPatPgnDL(*pat));
  const PatGrid* old = pat->dl_pgn.get();
  if (!keep && old != nullptr && old->rows == built->rows && old->cols == built->cols) {
    for (size_t i = 0; i < built->vtx.size(); ++i) {
      built->vtx[i].u = old->vtx[i].u;
      built->vtx[i].v = old->vtx[i].v;
    }
  }
  pat->dl_pgn = std::move(built);
}

void GetSrfPrmDL(SRF_PRM* prm) {
  if (!IsPrm(prm) || prm->form != 0) return;
  for (SRF_PAT& pat : prm->pat) GetSrfPatDL(&pat, 1, 1, 1);
}

void GetSrfDL(SRF* srf) {
  if (!IsSrf(srf) || srf->IsPolygonForm()) return;
  for (SRF_PRM& prm : srf->prm) GetSrfPrmDL(&prm);
  for (SRF_SEG& seg : srf->seg) GetSrfSegDL(srf, &seg);
}
