/*
 * Turns the groups of single drawing entities into polygons and plain curves. Each reader first
 * collects an entity's groups through ReadGroups and builds geometry only afterwards, because
 * extrusion, thickness and corners are needed together. Polygons pass through AddDXFPgn into the
 * target's pgn list, and lines, circles, arcs and flat polylines go into its out list. The target
 * also carries the running layer and colour, so the order in which entities are read matters. The
 * readers hand back the result of their last ReadGroups call.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>

#include "core/geometry/polygons/SepCutPgn.h"
#include "core/geometry/primitives/Tolerance.h"
#include "edit/import/dxf/DxfReader.h"

namespace {

constexpr double kPi = std::numbers::pi;
// The arbitrary axis rule of the format: an extrusion this close to the z
// axis takes its x axis from y.
constexpr double kArbitraryAxisLimit = 1.0 / 64.0;
// Edges and cross products shorter than this are taken as having no direction.
constexpr double kCrossEpsilon = 1e-10;
// Cut pieces of plane polygons are scaled to this size for the cutting.
constexpr double kCutSize = 1000.0;

// Vertex kinds of polylines.
enum VertexKind { kPlain = -1, kFrameKind = -2, kMeshVertex = 0, kFaceVertex = 1, kFaceRecord = 2 };

// The four corners of an entity from groups 10 to 33, relative to the
// base point and scaled, with the corners given.
struct Corners {
  std::array<CVector3F, 4> p;
  // Bit k is set as soon as one coordinate of corner k is read, so 0x7 means corners 0 to 2 and
  // 0xF all four.
  int given = 0;

  bool Take(const DxfFile& f, const CVector3F& base) {
    // The tens digit of the code is the axis and the last digit the corner: code 21 sets y of
    // corner 1. Codes such as 14 or 29 are refused and left to the caller.
    if (f.code < 10 || f.code > 33 || f.code % 10 > 3) return false;
    const int axis = f.code / 10 - 1;
    const int corner = f.code % 10;
    // The base is taken off before scaling, so it is in drawing units; the difference is formed in
    // double and only the result is cut to float.
    const float b = axis == 0 ? base.x : axis == 1 ? base.y : base.z;
    const auto v = static_cast<float>((f.Number() - b) * DxfSet().scale);
    CVector3F& q = p[static_cast<size_t>(corner)];
    (axis == 0 ? q.x : axis == 1 ? q.y : q.z) = v;
    given |= 1 << corner;
    return true;
  }
  bool Has(int mask) const { return (given & mask) == mask; }
};

// The object coordinate system of an extrusion direction.
struct Ocs {
  CVector3D ax{1, 0, 0};
  CVector3D ay{0, 1, 0};
  CVector3D az{0, 0, 1};
  CVector3D n{0, 0, 1};
  // ReadCIR needs this apart from n: a flat circle with an extrusion group becomes faces, even if
  // the direction is the default one.
  bool given = false;  // an extrusion group was read

  bool Take(const DxfFile& f) {
    if (f.code != 210 && f.code != 220 && f.code != 230) return false;
    (f.code == 210 ? n.x : f.code == 220 ? n.y : n.z) = f.Number();
    given = true;
    return true;
  }
  // CalDXFOcs: the axes of the direction; the identity when it has none.
  void Build() {
    // Must run after all groups are read, since the three parts of the direction come singly. For
    // (0, 0, -1) the x axis becomes (-1, 0, 0) and the y axis (0, 1, 0), so the point (2, 3, 0)
    // maps to (-2, 3, 0).
    CVector3D z = n;
    if (z.Length() < kTolerance) return;
    z.Normalize();
    CVector3D x = std::fabs(z.x) < kArbitraryAxisLimit && std::fabs(z.y) < kArbitraryAxisLimit
                      ? CVector3D(0, 1, 0).Cross(z)
                      : CVector3D(0, 0, 1).Cross(z);
    if (x.Length() < kTolerance) return;
    x.Normalize();
    ax = x;
    ay = z.Cross(x);
    az = z;
  }
  CVector3F Map(const CVector3F& p) const { return CVector3F(ax * p.x + ay * p.y + az * p.z); }
};

// Reads the groups an entity may give: corners, extrusion, thickness and
// its layer and colour (which become the running ones); `other` sees the rest.
struct Shape {
  Corners c;
  Ocs ocs;
  float thickness = 0.0f;

  template <typename Other>
  bool Read(DxfFile& f, DxfTarget& t, Other other);
};

int32_t Layer(const DxfFile& f) { return AddLAY(f.Name(), false, -1); }
int32_t Colour(const DxfFile& f) { return AddCOL(f.value, false); }

// Groups that every handled entity reads: its layer and colour change the
// running ones.
bool TakeCommon(const DxfFile& f, DxfTarget& t) {
  // The change outlasts the entity: later ones that give no layer or colour of their own take
  // these.
  if (f.code == 8) {
    t.lay = Layer(f);
    return true;
  }
  if (f.code == 62) {
    t.col = Colour(f);
    return true;
  }
  return false;
}

template <typename Other>
bool Shape::Read(DxfFile& f, DxfTarget& t, Other other) {
  // Corners are tried first, so `other` never sees a group from 10 to 33 ending in 0 to 3, nor the
  // extrusion, layer, colour or thickness groups. Thickness is a length, so it is scaled but not
  // moved by the base.
  return ReadGroups(f, [&](const DxfFile& g) {
    if (c.Take(g, t.base) || ocs.Take(g) || TakeCommon(g, t)) return;
    if (g.code == 39) {
      thickness = static_cast<float>(g.Number() * DxfSet().scale);
    } else {
      other(g);
    }
  });
}

// Used on points before Ocs::Map, so the shift follows the extrusion direction and not the world z
// axis.
CVector3F Up(CVector3F p, float dz) {
  p.z += dz;
  return p;
}

bool Same(const CVector3F& a, const CVector3F& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Takes the corners by value because it maps them in place. With a count of 3 the fourth stays
// unmapped, which does no harm as AddDXFPgn overwrites it with the third.
void AddMapped(DxfTarget& t, const Ocs& ocs, std::array<CVector3F, 4> p, int count, bool exact = false) {
  for (int i = 0; i < count; ++i) p[static_cast<size_t>(i)] = ocs.Map(p[static_cast<size_t>(i)]);
  AddDXFPgn(*t.pgn, p, count, t.lay, t.col, exact);
}

// The order of the tests decides mixed flags: 192 is a polyface vertex, 128 alone a face record,
// 64 or 32 a mesh vertex. Bit 16 counts only when neither 64 nor 32 is set, so 48 is still a mesh
// vertex.
int VertexKindOf(int flags) {
  const bool face = (flags & 128) != 0;
  const bool mesh = (flags & 64) != 0;
  if (face && mesh) return kFaceVertex;
  if (face) return kFaceRecord;
  if (!mesh && !(flags & 32)) return (flags & 16) ? kFrameKind : kPlain;
  return kMeshVertex;
}

// CalPgnNml: the unit area normal of a polygon; (0, 0, 1) when it has none.
CVector3D AreaNormal(const std::vector<CVector3F>& v) {
  // Sums the cross products of a fan around the first vertex. At inward corners the triangles
  // count negative, so the sum keeps the direction of the whole outline even when it is not
  // convex.
  CVector3D sum;
  for (size_t k = 1; k + 1 < v.size(); ++k) {
    sum += (CVector3D(v[k]) - CVector3D(v[0])).Cross(CVector3D(v[k + 1]) - CVector3D(v[0]));
  }
  const double len = sum.Length();
  return len < kTolerance ? CVector3D(0, 0, 1) : sum / len;
}

// A plane polygon of more than four corners, cut into pieces of three or
// four (larger pieces go as fans), each with the whole polygon's normal.
void SetDPFac(DxfTarget& t, const std::vector<CVector3F>& v) {
  const CVector3D n = AreaNormal(v);
  // The helper axis is switched when the normal is near z, as the cross product would otherwise
  // shrink towards zero. u, w and n form a right-handed set, so the outline keeps its turning
  // sense in the plane.
  CVector3D u = std::fabs(n.z) < 0.9 ? CVector3D(0, 0, 1).Cross(n) : CVector3D(1, 0, 0).Cross(n);
  u.Normalize();
  const CVector3D w = n.Cross(u);
  std::vector<CVector2D> plane;
  CVector2D lo(1e300, 1e300);
  CVector2D hi(-1e300, -1e300);
  for (const CVector3F& p : v) {
    // Measured from the first vertex, so drawings far from the origin keep their digits in the
    // plane coordinates.
    const CVector3D d = CVector3D(p) - CVector3D(v[0]);
    const CVector2D q(d.Dot(u), d.Dot(w));
    lo = CVector2D(std::min(lo.x, q.x), std::min(lo.y, q.y));
    hi = CVector2D(std::max(hi.x, q.x), std::max(hi.y, q.y));
    plane.push_back(q);
  }
  // The shorter side of the bounds is brought to kCutSize: an outline of 4 by 2 is multiplied by
  // 500 and becomes 2000 by 1000. Only the plane copy is scaled; a flat extent falls back to 1 to
  // avoid dividing by almost zero.
  double extent = std::min(hi.x - lo.x, hi.y - lo.y);
  if (extent < kTolerance) extent = 1.0;
  for (CVector2D& q : plane) q *= kCutSize / extent;
  // The loop holds plain vertex numbers, so the numbers in the cut pieces lead straight back to
  // the unscaled corners in v.
  std::vector<int> loop(v.size());
  for (size_t i = 0; i < loop.size(); ++i) loop[i] = static_cast<int>(i);
  const CVector3F normal(n);
  for (const CutPiece& piece : SepCutPgnSub({loop}, plane)) {
    const std::vector<int>& e = piece.edges;
    if (e.size() < 3) continue;
    auto corner = [&](size_t k) { return v[static_cast<size_t>(e[k])]; };
    if (e.size() <= 4) {
      std::array<CVector3F, 4> p = {corner(0), corner(1), corner(2), e.size() == 4 ? corner(3) : corner(2)};
      AddDXFPgn(*t.pgn, p, static_cast<int>(e.size()), t.lay, t.col, true, normal);
      continue;
    }
    // Triangles (0, k, k + 1): a piece of six corners gives four of them.
    for (size_t k = 1; k + 1 < e.size(); ++k) {
      AddDXFPgn(*t.pgn, {corner(0), corner(k), corner(k + 1), corner(k + 1)}, 3, t.lay, t.col, true, normal);
    }
  }
}

// A polygon mesh of m x n vertices, row by row, closed in m or n by flags.
void SetDXFMsh(DxfTarget& t, const std::vector<CVector3F>& v, int m, int n, int flags) {
  constexpr int kMinVertices = 4;
  // The product is formed in long long, since large m and n from the file could overflow an int.
  // Vertices beyond m * n are ignored.
  if (m < 1 || n < 1 || static_cast<long long>(m) * n > static_cast<long long>(v.size()) ||
      static_cast<int>(v.size()) < kMinVertices) {
    return;
  }
  // A closed direction has one more strip, which the remainders in `at` join back to the start.
  // With m = 3, n = 4 and only flag 32 there are 2 rows of 4 faces, the last in each row using
  // column 0 again.
  const int rows = (flags & 1) ? m : m - 1;
  const int cols = (flags & 32) ? n : n - 1;
  auto at = [&](int i, int j) { return v[static_cast<size_t>((i % m) * n + (j % n))]; };
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < cols; ++j) {
      const std::array<CVector3F, 4> p = {at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j)};
      if (Same(p[0], p[1]) && Same(p[0], p[2]) && Same(p[0], p[3])) continue;
      AddDXFPgn(*t.pgn, p, 4, t.lay, t.col, true);
    }
  }
}

// The vertex number of a face record's group: its magnitude (a negative one
// marks a hidden edge), -1 for one too large to have a vertex.
int FaceIndex(int value) {
  // Widened first because the magnitude of the smallest int does not fit an int; that value gives
  // -1, while -7 gives 7.
  const long long magnitude = std::llabs(static_cast<long long>(value));
  return magnitude <= std::numeric_limits<int>::max() ? static_cast<int>(magnitude) : -1;
}

// A polyface mesh: each face record names up to four vertices from 1; a
// missing one after the first repeats the one before. Records naming a
// vertex the mesh does not have are left out.
void SetDXFPfc(DxfTarget& t, const std::vector<CVector3F>& v, const std::vector<std::array<int, 4>>& faces) {
  const auto count = static_cast<int>(v.size());
  for (const auto& face : faces) {
    std::array<CVector3F, 4> p;
    bool valid = true;
    for (size_t k = 0; k < 4 && valid; ++k) {
      const int i = face[k];
      // Zero is allowed except in the first place, so {1, 2, 3, 0} repeats vertex 3 as the fourth
      // corner. The loop stops at the first bad number, before v is indexed with it.
      valid = (i >= 1 && i <= count) || (i == 0 && k > 0);
      if (valid) p[k] = i != 0 ? v[static_cast<size_t>(i - 1)] : p[k - 1];
    }
    if (!valid || (Same(p[0], p[1]) && Same(p[0], p[2]) && Same(p[0], p[3]))) continue;
    AddDXFPgn(*t.pgn, p, 4, t.lay, t.col, true);
  }
}

}  // namespace

// Tries the corners 0, 1 and 2 in turn and takes the first whose two edges span an area. All three
// use the same turning sense, so the result does not flip with the corner used. If corners 0 and 1
// coincide, the first two tries fail and corner 2 decides; a quad with no usable corner gets (0,
// 0, 1).
CVector3F CalQuaNml(const std::array<CVector3F, 4>& q) {
  const CVector3D p[4] = {CVector3D(q[0]), CVector3D(q[1]), CVector3D(q[2]), CVector3D(q[3])};
  auto unit = [](const CVector3D& a, const CVector3D& b, CVector3D& out) {
    if (a.Length() < kCrossEpsilon || b.Length() < kCrossEpsilon) return false;
    const CVector3D c = a.Cross(b);
    const double len = c.Length();
    if (len < kCrossEpsilon) return false;
    out = c / len;
    return true;
  };
  CVector3D n;
  if (unit(p[1] - p[0], p[3] - p[0], n)) return CVector3F(n);
  if ((p[0] - p[1]).Length() >= kCrossEpsilon && unit(p[2] - p[1], p[0] - p[1], n)) return CVector3F(n);
  if (unit(p[3] - p[2], p[1] - p[2], n)) return CVector3F(n);
  return {0.0f, 0.0f, 1.0f};
}

// The common way into the polygon list. The count must be 3 or 4; a triangle is stored with its
// third corner repeated, so whatever p[3] held is lost. A given normal is taken as it is,
// otherwise CalQuaNml finds one.
void AddDXFPgn(std::vector<DxfPgn>& list, const std::array<CVector3F, 4>& p, int count, int32_t lay, int32_t col,
               bool exact, const std::optional<CVector3F>& normal) {
  DxfPgn g;
  g.p = p;
  if (count == 3) g.p[3] = g.p[2];
  CVector3F lo = g.p[0];
  CVector3F hi = g.p[0];
  CVector3F sum;
  for (int i = 0; i < 4; ++i) {
    const CVector3F& q = g.p[static_cast<size_t>(i)];
    lo = CVector3F(std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z));
    hi = CVector3F(std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z));
    // The box covers all four slots, but the centre averages only the counted corners, so a
    // triangle's repeated corner does not pull it.
    if (i < count) sum = CVector3F(sum.x + q.x, sum.y + q.y, sum.z + q.z);
  }
  // Only a polygon whose corners all coincide exactly is dropped; thin ones and those without area
  // stay.
  if (lo.x == hi.x && lo.y == hi.y && lo.z == hi.z) return;
  // Unless exact, the box is wider than the corners by connectRange on every side.
  const auto r = exact ? 0.0f : static_cast<float>(DxfSet().connectRange);
  g.bmin = CVector3F(lo.x - r, lo.y - r, lo.z - r);
  g.bmax = CVector3F(hi.x + r, hi.y + r, hi.z + r);
  const float k = 1.0f / static_cast<float>(count);
  g.cen = CVector3F(sum.x * k, sum.y * k, sum.z * k);
  g.nml = normal ? *normal : CalQuaNml(g.p);
  g.rev = DxfSet().reverse;
  g.lay = lay;
  g.col = col;
  list.push_back(g);
}

// Layer and colour are kept local here: a face without these groups gets -1, and the running ones
// in the target stay unchanged.
bool Read3DF(DxfFile& f, DxfTarget& t) {
  Corners c;
  int32_t lay = -1;
  int32_t col = -1;
  const bool more = ReadGroups(f, [&](const DxfFile& g) {
    if (c.Take(g, t.base)) return;
    if (g.code == 8) lay = Layer(g);
    if (g.code == 62) col = Colour(g);
  });
  if (c.Has(0xF)) {
    AddDXFPgn(*t.pgn, c.p, 4, lay, col, false);
  } else if (c.Has(0x7)) {
    AddDXFPgn(*t.pgn, c.p, 3, lay, col, false);
  }
  return more;
}

// With thickness it gives two caps and one wall per edge: six polygons for four corners, five for
// three. Fewer than three corners give nothing.
bool ReadSLD(DxfFile& f, DxfTarget& t) {
  Shape shape;
  const bool more = shape.Read(f, t, [](const DxfFile&) {});
  const Corners& c = shape.c;
  Ocs& ocs = shape.ocs;
  const float thickness = shape.thickness;
  if (!c.Has(0x7)) return more;
  ocs.Build();
  const bool quad = c.Has(0xF);
  // A solid's corners run 0, 1, 3, 2.
  const std::vector<CVector3F> base = quad ? std::vector<CVector3F>{c.p[0], c.p[1], c.p[3], c.p[2]}
                                           : std::vector<CVector3F>{c.p[0], c.p[1], c.p[2]};
  const int count = static_cast<int>(base.size());
  auto face = [&](float dz) {
    std::array<CVector3F, 4> p;
    // For a triangle the index stops at the last corner, so base is not read past its end.
    for (int i = 0; i < 4; ++i) p[static_cast<size_t>(i)] = Up(base[static_cast<size_t>(std::min(i, count - 1))], dz);
    AddMapped(t, ocs, p, count);
  };
  face(0.0f);
  if (thickness == 0.0f) return more;
  face(thickness);
  for (int i = 0; i < count; ++i) {
    const CVector3F& a = base[static_cast<size_t>(i)];
    const CVector3F& b = base[static_cast<size_t>((i + 1) % count)];
    AddMapped(t, ocs, {a, b, Up(b, thickness), Up(a, thickness)}, 4);
  }
  return more;
}

// Without thickness the line becomes a curve of x and y only; with it, a wall. Ends that agree in
// x and y give nothing.
bool ReadLIN(DxfFile& f, DxfTarget& t) {
  Shape shape;
  const bool more = shape.Read(f, t, [](const DxfFile&) {});
  Ocs& ocs = shape.ocs;
  const float thickness = shape.thickness;
  const CVector3F& s = shape.c.p[0];
  const CVector3F& e = shape.c.p[1];
  if (s.x == e.x && s.y == e.y) return more;
  if (thickness == 0.0f) {
    DxfOut o;
    o.kind = kOutLine;
    o.lay = t.lay;
    o.col = t.col;
    o.values = {s.x, s.y, e.x, e.y};
    t.out->push_back(std::move(o));
    return more;
  }
  ocs.Build();
  // The lower edge runs from the start to the end.
  if (thickness > 0.0f) {
    AddMapped(t, ocs, {s, e, Up(e, thickness), Up(s, thickness)}, 4);
  } else {
    // A negative thickness puts the shifted edge below, so it comes first: with -2 the corners lie
    // at z - 2, z - 2, z, z. The wall then turns the same way as with a positive one.
    AddMapped(t, ocs, {Up(s, thickness), Up(e, thickness), e, s}, 4);
  }
  return more;
}

bool ReadCIR(DxfFile& f, DxfTarget& t) {
  Shape shape;
  double radius = 0.0;
  const bool more = shape.Read(f, t, [&](const DxfFile& g) {
    if (g.code == 40) radius = g.Number() * DxfSet().scale;
  });
  const Corners& c = shape.c;
  Ocs& ocs = shape.ocs;
  const float thickness = shape.thickness;
  // Needs a centre and a positive radius; a radius that was never given stays 0 and ends here.
  if (!(c.given & 1) || radius <= 0.0) return more;
  const CVector3F& centre = c.p[0];
  if (thickness == 0.0f && !ocs.given) {
    DxfOut o;
    o.kind = kOutCircle;
    o.lay = t.lay;
    o.col = t.col;
    o.values = {centre.x, centre.y, static_cast<float>(radius), 0.0f};
    t.out->push_back(std::move(o));
    return more;
  }
  ocs.Build();
  // Fewer than three divisions would enclose no area.
  const int n = std::max(DxfSet().circleDivisions, 3);
  std::vector<CVector3F> rim;
  for (int k = 0; k < n; ++k) {
    const double a = 2.0 * kPi * k / n;
    rim.emplace_back(static_cast<float>(centre.x + radius * std::cos(a)),
                     static_cast<float>(centre.y + radius * std::sin(a)), centre.z);
  }
  // Puts the caps in order for either sign: a thickness of -2 gives top 0 and bottom -2. Without
  // thickness both are 0 and only the upper disc is made.
  const float top = std::max(thickness, 0.0f);
  const float bottom = std::min(thickness, 0.0f);
  for (int k = 0; k < n; ++k) {
    const CVector3F& a = rim[static_cast<size_t>(k)];
    const CVector3F& b = rim[static_cast<size_t>((k + 1) % n)];
    AddMapped(t, ocs, {Up(a, top), Up(b, top), Up(centre, top), Up(centre, top)}, 3);
  }
  if (thickness == 0.0f) return more;
  for (int k = 0; k < n; ++k) {
    const CVector3F& a = rim[static_cast<size_t>(k)];
    const CVector3F& b = rim[static_cast<size_t>((k + 1) % n)];
    // The rim runs backwards here, so this cap faces away from the upper one. The centre fills the
    // third and fourth slots of the triangle.
    AddMapped(t, ocs, {Up(b, bottom), Up(a, bottom), Up(centre, bottom), Up(centre, bottom)}, 3);
  }
  for (int k = 0; k < n; ++k) {
    const CVector3F& a = rim[static_cast<size_t>(k)];
    const CVector3F& b = rim[static_cast<size_t>((k + 1) % n)];
    // Lower edge first along the rim, which turns the walls outwards. With 12 divisions a thick
    // circle has 36 polygons in all.
    AddMapped(t, ocs, {Up(a, bottom), Up(b, bottom), Up(b, top), Up(a, top)}, 4);
  }
  return more;
}

// Always gives a curve, never faces; extrusion and thickness groups are ignored.
bool ReadARC(DxfFile& f, DxfTarget& t) {
  Corners c;
  double radius = 0.0;
  double start = 0.0;
  double end = 0.0;
  const bool more = ReadGroups(f, [&](const DxfFile& g) {
    if (c.Take(g, t.base) || TakeCommon(g, t)) return;
    if (g.code == 40) radius = g.Number() * DxfSet().scale;
    if (g.code == 50) start = g.Number();
    if (g.code == 51) end = g.Number();
  });
  auto circle = [](double a) {
    a = std::fmod(a, 360.0);
    return a < 0.0 ? a + 360.0 : a;
  };
  start = circle(start);
  end = circle(end);
  // Both angles are already within one turn, so one correction is enough: from 350 to 10 the
  // difference is -340 and the sweep 20. Ends at the same angle give a sweep of 0 and no arc.
  double sweep = end - start;
  if (sweep < 0.0) sweep += 360.0;
  if (radius <= 0.0 || sweep <= 0.0) return more;
  DxfOut o;
  o.kind = kOutArc;
  o.lay = t.lay;
  o.col = t.col;
  o.values = {
      c.p[0].x, c.p[0].y, static_cast<float>(radius), 0.0f, static_cast<float>(start), static_cast<float>(sweep)};
  t.out->push_back(std::move(o));
  return more;
}

// Reads the polyline's own groups, then its VERTEX records and the closing SEQEND, and only then
// chooses between curve, mesh and walls. Vertex groups for layer and colour are ignored, so the
// whole polyline keeps the running ones.
bool ReadPLY(DxfFile& f, DxfTarget& t) {
  Shape shape;
  int flags = 0;
  int m = 0;
  int n = 0;
  // The polyline's own corner groups (its elevation) are not used.
  bool more = shape.Read(f, t, [&](const DxfFile& g) {
    if (g.code == 70) flags = g.Integer();
    if (g.code == 71) m = g.Integer();
    if (g.code == 72) n = g.Integer();
  });
  Ocs& ocs = shape.ocs;
  const float thickness = shape.thickness;
  std::vector<CVector3F> vertices;
  std::vector<float> outline;
  int frames = 0;
  std::vector<std::array<int, 4>> faces;
  while (more && f.Is("VERTEX")) {
    Corners c;
    int vflags = 0;
    std::array<int, 4> face{};
    more = ReadGroups(f, [&](const DxfFile& g) {
      if (c.Take(g, t.base)) return;
      if (g.code == 70) vflags = g.Integer();
      if (g.code >= 71 && g.code <= 74) face[static_cast<size_t>(g.code - 71)] = FaceIndex(g.Integer());
    });
    const int kind = VertexKindOf(vflags);
    if (kind == kFaceRecord) {
      faces.push_back(face);
    } else if ((kind == kPlain || kind == kFrameKind) && thickness == 0.0f) {
      outline.push_back(c.p[0].x);
      outline.push_back(c.p[0].y);
      frames += kind == kFrameKind ? 1 : 0;
    } else {
      vertices.push_back(c.p[0]);
    }
  }
  // Consumes the end record too, so the caller goes on with the entity after it.
  if (more && f.Is("SEQEND")) more = ReadGroups(f, [](const DxfFile&) {});
  ocs.Build();
  if (vertices.empty()) {
    size_t points = outline.size() / 2;
    if (frames > 0) points -= std::min(points, static_cast<size_t>(frames - 1));
    if (points >= 2) {
      DxfOut o;
      o.kind = flags == 1 ? kOutClosed : kOutLine;
      o.lay = t.lay;
      o.col = t.col;
      o.values.assign(outline.begin(), outline.begin() + static_cast<std::ptrdiff_t>(2 * points));
      t.out->push_back(std::move(o));
    }
    return more;
  }
  // The polygon closes by itself, so a repeated first vertex at the end would only add an edge of
  // no length.
  if ((flags & 8) && vertices.size() > 1 && Same(vertices.front(), vertices.back())) vertices.pop_back();
  // Flags with a bit other than 1 are tried as plane polygon (8), mesh (16) and polyface (64), in
  // that order. These vertices are used as read, without the extrusion axes.
  if ((flags & ~1) != 0 && vertices.size() > 2) {
    if (flags & 8) {
      if (vertices.size() <= 4) {
        // With three vertices back() is the third one again, with four it is the fourth.
        std::array<CVector3F, 4> p = {vertices[0], vertices[1], vertices[2], vertices.back()};
        AddDXFPgn(*t.pgn, p, static_cast<int>(vertices.size()), t.lay, t.col, false);
      } else {
        SetDPFac(t, vertices);
      }
    } else if (flags & 16) {
      SetDXFMsh(t, vertices, m, n, flags);
    } else if (flags & 64) {
      SetDXFPfc(t, vertices, faces);
    }
    return more;
  }
  if ((flags == 0 || flags == 1) && thickness != 0.0f && vertices.size() >= 2) {
    // Four vertices give four walls when closed and three when open; the remainder below wraps
    // only in the closed case. No caps are made.
    const size_t segments = flags == 1 ? vertices.size() : vertices.size() - 1;
    for (size_t k = 0; k < segments; ++k) {
      const CVector3F& a = vertices[k];
      const CVector3F& b = vertices[(k + 1) % vertices.size()];
      AddMapped(t, ocs, {a, b, Up(b, thickness), Up(a, thickness)}, 4);
    }
  }
  return more;
}
