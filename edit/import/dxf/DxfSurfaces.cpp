#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "edit/import/dxf/DxfReader.h"
#include "edit/import/geometry/math/FncMtx.h"
#include "edit/import/geometry/shapes/Bez.h"
#include "edit/import/geometry/shapes/DL.h"
#include "edit/import/geometry/tables/GomObj.h"
#include "edit/import/geometry/tables/GomPlace.h"
#include "edit/import/geometry/tables/GomSrf.h"
#include "edit/import/geometry/tables/GomTable.h"

namespace {

constexpr double kCrossEpsilon = 1e-10;
// Cell coordinates are kept within this, whatever a coordinate is.
constexpr double kCellLimit = 4e18;
constexpr double kQuarter = 90.0;

uint64_t Mix(uint64_t h, uint64_t v) { return (h ^ (v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2))); }

// AddDXFPP: points equal within the connect range share an index; a search
// runs from the newest point back to a given first one. Points are kept in
// cells much wider than the range, each cell a list from its newest point
// back, so a search looks into one cell unless the point lies within the
// range of a cell's side.
class PointTable {
 public:
  explicit PointTable(double range) : m_range(range), m_cell(range * kCellsPerRange) {}

  // The newest point from `first` on within the range, else a new one; a
  // negative first appends without searching.
  int32_t Add(const CVector3F& p, int32_t first) {
    if (first >= 0) {
      int32_t best = -1;
      int64_t lo[3];
      int64_t hi[3];
      const float v[3] = {p.x, p.y, p.z};
      for (int a = 0; a < 3; ++a) {
        lo[a] = Cell(v[a] - m_range);
        hi[a] = Cell(v[a] + m_range);
      }
      for (int64_t x = lo[0]; x <= hi[0]; ++x) {
        for (int64_t y = lo[1]; y <= hi[1]; ++y) {
          for (int64_t z = lo[2]; z <= hi[2]; ++z) {
            auto it = m_head.find(Key(x, y, z));
            if (it == m_head.end()) continue;
            for (int32_t i = it->second; i >= first && i > best; i = m_next[static_cast<size_t>(i)]) {
              if (Near(m_points[static_cast<size_t>(i)], p)) {
                best = i;
                break;
              }
            }
          }
        }
      }
      if (best >= 0) return best;
    }
    const auto index = static_cast<int32_t>(m_points.size());
    m_points.push_back(p);
    auto [it, added] = m_head.try_emplace(Key(Cell(p.x), Cell(p.y), Cell(p.z)), index);
    m_next.push_back(added ? -1 : it->second);
    it->second = index;
    return index;
  }
  int32_t Size() const { return static_cast<int32_t>(m_points.size()); }
  const std::vector<CVector3F>& Points() const { return m_points; }

 private:
  static constexpr double kCellsPerRange = 64.0;

  bool Near(const CVector3F& a, const CVector3F& b) const {
    if (m_range <= 0.0) return a.x == b.x && a.y == b.y && a.z == b.z;
    return std::fabs(a.x - b.x) < m_range && std::fabs(a.y - b.y) < m_range && std::fabs(a.z - b.z) < m_range;
  }
  // Without a range a cell is one exact value.
  int64_t Cell(double v) const {
    if (m_cell <= 0.0) return std::bit_cast<int32_t>(v == 0.0 ? 0.0f : static_cast<float>(v));
    const double c = std::floor(v / m_cell);
    return static_cast<int64_t>(c > -kCellLimit && c < kCellLimit ? c : (c > 0 ? kCellLimit : -kCellLimit));
  }
  static uint64_t Key(int64_t x, int64_t y, int64_t z) {
    return Mix(Mix(static_cast<uint64_t>(x), static_cast<uint64_t>(y)), static_cast<uint64_t>(z));
  }

  double m_range;
  double m_cell;
  std::vector<CVector3F> m_points;
  std::vector<int32_t> m_next;                   // the point before in the same cell, -1 for none
  std::unordered_map<uint64_t, int32_t> m_head;  // the newest point of each cell
};

// AddDXFEdg: edges by their two point indices, smaller first.
class EdgeTable {
 public:
  int32_t Add(int32_t a, int32_t b) {
    if (a == b) return -1;
    const auto lo = std::min(a, b);
    const auto hi = std::max(a, b);
    const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(lo)) << 32) | static_cast<uint32_t>(hi);
    auto [it, added] = m_index.try_emplace(key, static_cast<int32_t>(m_edges.size()));
    if (added) m_edges.push_back({lo, hi});
    return it->second;
  }
  const std::vector<std::array<int32_t, 2>>& Edges() const { return m_edges; }

 private:
  std::unordered_map<uint64_t, int32_t> m_index;
  std::vector<std::array<int32_t, 2>> m_edges;
};

uint64_t EdgeKey(int32_t a, int32_t b) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(std::min(a, b))) << 32) | static_cast<uint32_t>(std::max(a, b));
}

bool Overlap(const DxfPgn& a, const DxfPgn& b) {
  return a.bmin.x <= b.bmax.x && b.bmin.x <= a.bmax.x && a.bmin.y <= b.bmax.y && b.bmin.y <= a.bmax.y &&
         a.bmin.z <= b.bmax.z && b.bmin.z <= a.bmax.z;
}

float Dot(const CVector3F& a, const CVector3F& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The polygons of one layer and key while they are grouped into surfaces.
class Grouping {
  // Edge `edge` of candidate `polygon`, under the key of its two points.
  struct Use {
    size_t polygon;
    size_t edge;
  };
  using Entry = std::pair<uint64_t, Use>;

 public:
  explicit Grouping(std::vector<DxfPgn*> cand) : m_cand(std::move(cand)) {}

  // GrpDXFPgn: a surface number for every polygon and, with smoothing, a
  // smoothing group. The number of surfaces.
  int32_t Group() {
    const DxfSettings& set = DxfSet();
    int32_t surfaces = 0;
    if (set.connect) {
      PointTable points(set.connectRange);
      for (DxfPgn* p : m_cand) {
        for (size_t i = 0; i < 4; ++i) p->pnt[i] = points.Add(p->p[i], 0);
      }
      IndexEdges();
      m_by.assign(m_cand.size(), -1);
      for (size_t i = 0; i < m_cand.size(); ++i) {
        if (m_cand[i]->grp != 0) continue;
        Walk(i, surfaces, &Grouping::Connect);
        if (m_cand[i]->grp & kDxfConnected) ++surfaces;
      }
      if (set.smoothing) {
        m_by.assign(m_cand.size(), -1);
        m_cosine = std::cos(CvtDegToRad(set.smoothAngle));
        int32_t groups = 0;
        for (size_t i = 0; i < m_cand.size(); ++i) {
          const DxfPgn& p = *m_cand[i];
          if (!(p.grp & kDxfConnected) || (p.grp & kDxfSmoothed)) continue;
          Walk(i, groups, &Grouping::Smooth);
          if (m_cand[i]->grp & kDxfSmoothed) ++groups;
        }
      }
    }
    if (set.gather) {
      Gather(surfaces);
      for (DxfPgn* p : m_cand) {
        if (p->grp == 0) p->srf = surfaces++;
      }
    } else {
      std::unordered_map<uint64_t, int32_t> byColour;
      for (DxfPgn* p : m_cand) {
        if (p->srf >= 0) continue;
        const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(p->col)) << 32) |
                             static_cast<uint32_t>(p->key);
        auto [it, added] = byColour.try_emplace(key, surfaces);
        if (added) ++surfaces;
        p->srf = it->second;
      }
    }
    return surfaces;
  }

 private:
  using Step = std::vector<size_t> (Grouping::*)(size_t, int32_t);

  // Depth first from one polygon: each step's neighbours, in order, before
  // the next neighbour of the step before.
  void Walk(size_t start, int32_t number, Step step) {
    std::vector<size_t> stack = {start};
    while (!stack.empty()) {
      const size_t x = stack.back();
      stack.pop_back();
      const std::vector<size_t> found = (this->*step)(x, number);
      for (auto it = found.rbegin(); it != found.rend(); ++it) stack.push_back(*it);
    }
  }

  // Every edge of every polygon, by its two points and then in list order.
  void IndexEdges() {
    m_edges.reserve(4 * m_cand.size());
    for (size_t q = 0; q < m_cand.size(); ++q) {
      const DxfPgn& p = *m_cand[q];
      for (size_t k = 0; k < 4; ++k) {
        const int32_t a = p.pnt[k];
        const int32_t b = p.pnt[(k + 1) % 4];
        if (a != b) m_edges.push_back({EdgeKey(a, b), {q, k}});
      }
    }
    std::stable_sort(m_edges.begin(), m_edges.end(), [](const Entry& x, const Entry& y) { return x.first < y.first; });
  }

  // The polygons' edges between these two points, in list order.
  std::pair<const Entry*, const Entry*> EdgesOf(int32_t a, int32_t b) const {
    const uint64_t key = EdgeKey(a, b);
    auto lo =
        std::lower_bound(m_edges.begin(), m_edges.end(), key, [](const Entry& e, uint64_t k) { return e.first < k; });
    auto hi = lo;
    while (hi != m_edges.end() && hi->first == key) ++hi;
    return {m_edges.data() + (lo - m_edges.begin()), m_edges.data() + (hi - m_edges.begin())};
  }

  // A neighbour still counts when it was free as the current step began.
  bool Free(size_t q, uint8_t flag) const { return !(m_cand[q]->grp & flag) || m_by[q] == m_step; }

  // ConDXFPgn: for each edge of x, the free neighbour of its colour sharing
  // that edge whose normal is most nearly parallel.
  std::vector<size_t> Connect(size_t x, int32_t number) {
    ++m_step;
    DxfPgn& p = *m_cand[x];
    std::vector<size_t> found;
    for (size_t i = 1; i <= 4; ++i) {
      const int32_t a = p.pnt[i - 1];
      const int32_t b = p.pnt[i % 4];
      if (a == b) continue;
      const auto [first, last] = EdgesOf(a, b);
      const Use* best = nullptr;
      float bestDot = -1.0f;
      for (const Entry* e = first; e != last; ++e) {
        const Use& use = e->second;
        const DxfPgn& q = *m_cand[use.polygon];
        if (use.polygon == x || q.col != p.col || q.key != p.key || !Free(use.polygon, kDxfConnected) ||
            !Overlap(p, q)) {
          continue;
        }
        const float d = std::fabs(Dot(q.nml, p.nml));
        if (d > bestDot) {
          bestDot = d;
          best = &use;
        }
      }
      if (best == nullptr) continue;
      DxfPgn& q = *m_cand[best->polygon];
      const bool consistent = q.pnt[best->edge] == b;
      p.srf = q.srf = number;
      p.edg[i - 1] = q.edg[best->edge] = m_edgeNumber++;
      p.grp |= kDxfConnected;
      if (!(q.grp & kDxfConnected)) m_by[best->polygon] = m_step;
      q.grp |= kDxfConnected;
      if (DxfSet().adjust && (consistent ? q.rev != p.rev : q.rev == p.rev)) {
        q.nml = CVector3F(-q.nml.x, -q.nml.y, -q.nml.z);
        q.rev ^= 1;
      }
      found.push_back(best->polygon);
    }
    return found;
  }

  // SmtDXFPgn: for each edge of x, the first free polygon of its surface
  // sharing the edge whose normal lies within the smoothing angle.
  std::vector<size_t> Smooth(size_t x, int32_t group) {
    ++m_step;
    DxfPgn& p = *m_cand[x];
    std::vector<size_t> found;
    for (size_t i = 0; i < 4; ++i) {
      const int32_t a = p.pnt[i];
      const int32_t b = p.pnt[(i + 1) % 4];
      if (a == b) continue;
      const auto [first, last] = EdgesOf(a, b);
      for (const Entry* e = first; e != last; ++e) {
        const Use& use = e->second;
        const DxfPgn& q = *m_cand[use.polygon];
        if (use.polygon == x || q.srf != p.srf || !Free(use.polygon, kDxfSmoothed) || Dot(q.nml, p.nml) < m_cosine ||
            !Overlap(p, q)) {
          continue;
        }
        DxfPgn& n = *m_cand[use.polygon];
        p.smt = n.smt = group;
        p.grp |= kDxfSmoothed;
        if (!(n.grp & kDxfSmoothed)) m_by[use.polygon] = m_step;
        n.grp |= kDxfSmoothed;
        found.push_back(use.polygon);
        break;
      }
    }
    return found;
  }

  // GthDXFPgn: polygons of one colour without a surface whose centres lie
  // within the gathering distance of a starting polygon's.
  void Gather(int32_t& surfaces) {
    const double d = DxfSet().gatherDistance;
    if (d <= 0.0) return;
    auto cell = [d](float v) {
      const double c = std::floor(v / d);
      return static_cast<int64_t>(c > -kCellLimit && c < kCellLimit ? c : (c > 0 ? kCellLimit : -kCellLimit));
    };
    auto key = [&](const CVector3F& p, int dx, int dy, int dz) {
      return Mix(Mix(static_cast<uint64_t>(cell(p.x) + dx), static_cast<uint64_t>(cell(p.y) + dy)),
                 static_cast<uint64_t>(cell(p.z) + dz));
    };
    std::unordered_map<uint64_t, std::vector<size_t>> grid;
    for (size_t q = 0; q < m_cand.size(); ++q) grid[key(m_cand[q]->cen, 0, 0, 0)].push_back(q);
    for (DxfPgn* p : m_cand) {
      if (p->grp != 0) continue;
      bool any = false;
      for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dz = -1; dz <= 1; ++dz) {
            auto it = grid.find(key(p->cen, dx, dy, dz));
            if (it == grid.end()) continue;
            for (size_t q : it->second) {
              DxfPgn& o = *m_cand[q];
              if (&o == p || o.srf >= 0 || o.col != p->col || o.key != p->key || (o.grp & kDxfGathered)) continue;
              const double ex = o.cen.x - p->cen.x;
              const double ey = o.cen.y - p->cen.y;
              const double ez = o.cen.z - p->cen.z;
              if (std::sqrt(ex * ex + ey * ey + ez * ez) >= d) continue;
              o.srf = surfaces;
              o.grp |= kDxfGathered;
              any = true;
            }
          }
        }
      }
      if (any) {
        p->srf = surfaces++;
        p->grp |= kDxfGathered;
      }
    }
  }

  std::vector<DxfPgn*> m_cand;
  std::vector<Entry> m_edges;
  std::vector<int64_t> m_by;  // the step that took each polygon
  int64_t m_step = 0;         // steps taken so far
  int32_t m_edgeNumber = 0;
  double m_cosine = 1.0;
};

int32_t MaterialOf(int32_t col) {
  if (col < 0) return 0;
  const DxfCol& c = Dxf().col[static_cast<size_t>(col)];
  return c.mtl >= 0 ? c.mtl : col + 1;
}

// Where a block's or a layer's surfaces go.
OBJ* Holder(int block, int32_t layer) {
  const DxfTables& d = Dxf();
  if (block >= 0) return d.blk[static_cast<size_t>(block)].tmpl;
  if (layer >= 0 && d.lay[static_cast<size_t>(layer)].obj != nullptr) return d.lay[static_cast<size_t>(layer)].obj;
  return d.fileObj;
}

int32_t LayerColour(int32_t layer) { return layer >= 0 ? Dxf().lay[static_cast<size_t>(layer)].col : -1; }

// The surface goes to its holder, and is then named "srf" and its number as
// it is: the polygon and the outline surfaces of one layer number theirs
// apart, and the names stand as they are, not made unique.
void Attach(SRF* srf, int block, int32_t layer, int number) {
  OBJ* holder = Holder(block, layer);
  // A block whose template could not be made has nowhere to go.
  if (holder != nullptr) SetObjSrf(holder, srf);
  RenameSrf(srf, "srf" + std::to_string(number));
}

// CreDXFPgn: one set of quadrilaterals for the polygons of smoothing group
// j, over vertices numbered in order of first use.
void CreDXFPgn(SRF_PRM* prm, const std::vector<DxfPgn*>& polygons, int32_t j, const PointTable& points) {
  std::unordered_map<int32_t, int32_t> vertex;
  std::vector<int32_t> order;
  std::vector<DxfPgn*> own;
  for (DxfPgn* p : polygons) {
    if (p->smt != j) continue;
    own.push_back(p);
    for (int32_t i : p->pnt) {
      if (vertex.try_emplace(i, static_cast<int32_t>(order.size())).second) order.push_back(i);
    }
  }
  // A set without faces would give the part an empty shape.
  if (own.empty()) return;
  SRF_PGN* set = CreSrfPgn(prm, 1);
  set->kind = kPgnQuad;
  set->n = static_cast<int32_t>(own.size());
  set->pgn.reserve(own.size() * 4);
  std::vector<CVector3D> sums(order.size());
  for (const DxfPgn* p : own) {
    for (size_t k = 0; k < 4; ++k) {
      const int32_t v = vertex[p->pnt[p->rev ? 3 - k : k]];
      set->pgn.push_back(v);
    }
    for (int32_t i : p->pnt) sums[static_cast<size_t>(vertex[i])] += CVector3D(p->nml);
  }
  const bool negate = DxfSet().reverse != 0;
  set->vtx.resize(order.size());
  for (size_t v = 0; v < order.size(); ++v) {
    SRF_VTX& out = set->vtx[v];
    const CVector3F& pos = points.Points()[static_cast<size_t>(order[v])];
    out.x = pos.x;
    out.y = pos.y;
    out.z = pos.z;
    CVector3D n = sums[v];
    const double len = n.Length();
    n = len < kCrossEpsilon ? CVector3D(0, 0, 1) : n / len * (negate ? -1.0 : 1.0);
    out.nx = static_cast<float>(n.x);
    out.ny = static_cast<float>(n.y);
    out.nz = static_cast<float>(n.z);
  }
}

// SetDXFPgn: one polygon-form surface per surface number.
void SetDXFPgn(int block, int32_t layer, const std::vector<DxfPgn*>& cand, int32_t surfaces) {
  const DxfSettings& set = DxfSet();
  std::vector<std::vector<DxfPgn*>> buckets(static_cast<size_t>(surfaces));
  for (DxfPgn* p : cand) {
    if (p->srf >= 0 && p->srf < surfaces) buckets[static_cast<size_t>(p->srf)].push_back(p);
  }
  for (int32_t c = 0; c < surfaces; ++c) {
    const std::vector<DxfPgn*>& list = buckets[static_cast<size_t>(c)];
    if (list.empty()) continue;
    SRF* srf = CreSrf();
    srf->form = 1;
    {
      PointTable points(set.connectRange);
      EdgeTable edges;
      for (const DxfPgn* p : list) {
        std::array<int32_t, 4> at;
        for (size_t i = 0; i < 4; ++i) at[i] = points.Add(p->p[i], 0);
        for (size_t k = 0; k < 4; ++k) edges.Add(at[k], at[(k + 1) % 4]);
      }
      CreSrfPnt(srf, points.Size());
      for (size_t i = 0; i < points.Points().size(); ++i) srf->pp[i] = CVector3D(points.Points()[i]);
      SRF_EDG* e = CreSrfEdg(srf, static_cast<int>(edges.Edges().size()));
      for (size_t k = 0; e != nullptr && k < edges.Edges().size(); ++k) {
        e[k].start = edges.Edges()[k][0];
        e[k].end = edges.Edges()[k][1];
        e[k].p0 = points.Points()[static_cast<size_t>(e[k].start)];
        e[k].p1 = points.Points()[static_cast<size_t>(e[k].end)];
      }
    }
    // Vertex points: shared within a smoothing group, each polygon's own
    // without one.
    std::vector<int32_t> groups;
    for (const DxfPgn* p : list) groups.push_back(p->smt);
    std::sort(groups.begin(), groups.end());
    groups.erase(std::unique(groups.begin(), groups.end()), groups.end());
    PointTable vertices(set.connectRange);
    for (int32_t j : groups) {
      if (j < 0) continue;
      const int32_t first = vertices.Size();
      for (DxfPgn* p : list) {
        if (p->smt != j) continue;
        for (size_t i = 0; i < 4; ++i) p->pnt[i] = vertices.Add(p->p[i], first);
      }
    }
    for (DxfPgn* p : list) {
      if (p->smt >= 0) continue;
      for (size_t i = 0; i < 4; ++i) p->pnt[i] = vertices.Add(p->p[i], -1);
    }
    SRF_PRM* prm = CreSrfPrm(srf, 1, 0);
    for (int32_t j : groups) {
      if (j >= 0) CreDXFPgn(prm, list, j, vertices);
    }
    CreDXFPgn(prm, list, -1, vertices);
    const int32_t col = list.front()->col >= 0 ? list.front()->col : LayerColour(layer);
    SetSrfMtl(srf, MaterialOf(col));
    AdjSrfBox(srf);
    Attach(srf, block, layer, c);
    CalSrfBox(srf);
  }
}

// A curve segment between two points of the surface with its controls.
void AddSegment(SRF* srf, int32_t a, int32_t b, const BezCurve* controls, int div) {
  SRF_SEG* s = CreSrfSeg(srf, 1, div);
  s->start = a;
  s->end = b;
  if (a == b) s->kind = 0;
  if (controls != nullptr) {
    s->c1 = (*controls)[1];
    s->c2 = (*controls)[2];
  } else {
    SetSegLin(srf, s);
  }
}

// An arc piece in the plane: ArcQtr's y = 0 plane laid onto the drawing
// about the centre.
BezCurve Place(BezCurve c, float cx, float cy) {
  for (CVector3D& p : c) p = CVector3D(cx + p.x, cy - p.z, 0.0);
  return c;
}

// SetDXFEdg: one curve surface per outline of the layer.
void SetDXFEdg(int block, int32_t layer, const std::vector<DxfOut>& out, const std::vector<size_t>& mine) {
  const int segDiv = Gom().segDiv;
  for (size_t i : mine) {
    const DxfOut& o = out[i];
    SRF* srf = CreSrf();
    const std::vector<float>& v = o.values;
    if (o.kind == kOutLine || o.kind == kOutClosed) {
      const auto n = static_cast<int32_t>(v.size() / 2);
      CreSrfPnt(srf, n);
      for (int32_t k = 0; k < n; ++k) srf->pp[static_cast<size_t>(k)] = CVector3D(v[2 * k], v[2 * k + 1], 0.0);
      for (int32_t k = 0; k + 1 < n; ++k) AddSegment(srf, k, k + 1, nullptr, 0);
      if (o.kind == kOutClosed && n > 1) AddSegment(srf, n - 1, 0, nullptr, 0);
    } else if (o.kind == kOutCircle && v.size() >= 3) {
      const float cx = v[0];
      const float cy = v[1];
      const double r = v[2];
      for (int q = 0; q < 4; ++q) {
        const BezCurve c = Place(ArcQtr(r, 0.0, q), cx, cy);
        srf->pp.push_back(c[0]);
      }
      for (int q = 0; q < 4; ++q) {
        const BezCurve c = Place(ArcQtr(r, 0.0, q), cx, cy);
        AddSegment(srf, q, (q + 1) % 4, &c, segDiv);
      }
    } else if (o.kind == kOutArc && v.size() >= 6) {
      const float cx = v[0];
      const float cy = v[1];
      const double r = v[2];
      const double start = v[4];
      const double sweep = v[5];
      const int quarters = static_cast<int>(sweep / kQuarter);
      const double rest = sweep - quarters * kQuarter;
      std::vector<std::pair<BezCurve, int>> pieces;
      // A sweep past a full turn is drawn once round: further quarters would
      // only lie over the first, and a wild sweep would make no end of them.
      for (int q = 0; q < quarters && q < 4; ++q) {
        pieces.emplace_back(Place(ArcQtrRot(r, 0.0, q, CvtDegToRad(start)), cx, cy), segDiv);
      }
      if (rest > 0.0) {
        int div = 0;
        if (segDiv > 0) div = std::max(1, static_cast<int>(segDiv * rest / kQuarter));
        pieces.emplace_back(Place(ArcBez(r, 0.0, CvtDegToRad(start + quarters * kQuarter), CvtDegToRad(rest)), cx, cy),
                            div);
      }
      if (!pieces.empty()) srf->pp.push_back(pieces.front().first[0]);
      for (const auto& [c, div] : pieces) {
        srf->pp.push_back(c[3]);
        const auto end = static_cast<int32_t>(srf->pp.size()) - 1;
        AddSegment(srf, end - 1, end, &c, div);
      }
    }
    const int32_t col = o.col >= 0 ? o.col : LayerColour(layer);
    SetSrfMtl(srf, MaterialOf(col));
    AdjSrfBox(srf);
    Attach(srf, block, layer, static_cast<int>(i));
    GetSrfDL(srf);
    CalSrfBox(srf);
  }
}

}  // namespace

void CvtDXFPgn(int block, std::vector<DxfPgn>& pgn, std::vector<DxfOut>& out) {
  DxfTables& d = Dxf();
  const bool layers = !d.lay.empty();
  // The polygons and outlines of each layer (slot 0: those without one).
  const size_t slots = d.lay.size() + 1;
  std::vector<std::vector<DxfPgn*>> polygons(slots);
  std::vector<std::vector<size_t>> outlines(slots);
  auto slot = [&](int32_t lay) {
    return lay >= 0 && static_cast<size_t>(lay) < d.lay.size() ? static_cast<size_t>(lay) + 1 : 0;
  };
  for (DxfPgn& p : pgn) {
    if (p.key == -1) polygons[slot(p.lay)].push_back(&p);
  }
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i].key == -1) outlines[slot(out[i].lay)].push_back(i);
  }
  auto convert = [&](int32_t layer, size_t s) {
    SetDXFEdg(block, layer, out, outlines[s]);
    if (polygons[s].empty()) return;
    Grouping grouping(polygons[s]);
    const int32_t surfaces = grouping.Group();
    SetDXFPgn(block, layer, polygons[s], surfaces);
  };
  if (!layers) {
    convert(-1, 0);
    return;
  }
  for (size_t j = 0; j < d.lay.size(); ++j) {
    d.lay[j].mark = polygons[j + 1].empty() ? 0 : 1;
    convert(static_cast<int32_t>(j), j + 1);
  }
}
