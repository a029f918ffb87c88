/*
 * Writes the refined light of a mesh, held on a quadtree per patch, to an archive, reads it back,
 * and lays it over a quadtree built anew. Vertices on patch corners and sides go into the mesh's
 * refinement record, while inner ones go into the patch's own record beside the split flags of its
 * base cells. Loading only fills KvrQuad structures; RestoreKvrQuad needs a calculation that
 * already holds a quadtree for the mesh. It repeats the stored splits and matches vertices by
 * plane key and position, or falls back to the nearest stored light. Store and load functions must
 * keep the same field order.
 */
#include "light/file/KvrQuad.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <utility>

#include "light/file/KvrRead.h"
#include "light/mesh/LgtMsh.h"
#include "light/solver/driver/LgtClc.h"
#include "light/solver/exchange/LgtQuad.h"
#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"

namespace {

using kvr::Damaged;
using kvr::Get;
using kvr::Need;
using kvr::Skip;

// From this format version on, a patch record carries the three received sums.
constexpr int kVersionReceived = 8;
constexpr size_t kSides = 4;
constexpr int64_t kFractionSteps = CLgtQuad::kCellSteps;
constexpr int kByteBits = 8;
// Columns and rows are each written as one byte, so 255 is the largest count that survives; 256
// would come out as 0.
constexpr int32_t kMaxBaseCells = 255;
// The patch's edge slots by the side of its parameter square: v = 0, u = 1, v = 1, u = 0.
constexpr std::array<size_t, kSides> kSlotOfSide{0, 3, 1, 2};
// The size of a vertex record without groups, 1 + 24 + 4 = 29 bytes. Each group adds kPairBytes,
// so a vertex with two groups takes 39.
constexpr size_t kVertexRecordBytes = sizeof(uint8_t) + 6 * sizeof(float) + sizeof(int32_t);
constexpr size_t kPairBytes = sizeof(uint8_t) + sizeof(float);
constexpr size_t kNormalBytes = 3 * sizeof(float);
constexpr size_t kCornerNormalBytes = 3 * sizeof(float);
constexpr size_t kEdgeNormalBytes = 6 * sizeof(float);

// Components are narrowed to float, so a position read back can differ slightly from the one in
// memory. That is why TakeOver looks vertices up with FindNear and not by equality.
void Store3(CArchive& ar, const CVector3D& v) {
  ar << static_cast<float>(v.x) << static_cast<float>(v.y) << static_cast<float>(v.z);
}

// The position written is the vertex's place, not its point's pos. TakeOver searches by this
// position, and the refinement record stores the difference between the two separately for corners
// and sides.
void StoreVertex(CArchive& ar, const CLgtQuad& quad, int32_t v) {
  const auto i = static_cast<size_t>(v);
  const CRecvPoint& point = quad.verts.points[i];
  ar << quad.lit[i];
  Store3(ar, quad.place[i]);
  ar << point.light[0] << point.light[1] << point.light[2];
  ar << point.groups.Count();
  for (size_t k = 0; k < point.groups.ids.size(); ++k) ar << point.groups.ids[k] << point.groups.weights[k];
}

KvrQuadVertex LoadVertex(CArchive& ar) {
  KvrQuadVertex v;
  ar >> v.lit >> v.pos[0] >> v.pos[1] >> v.pos[2] >> v.light[0] >> v.light[1] >> v.light[2];
  const int32_t n = ar.ReadCount(kPairBytes);
  for (int32_t k = 0; k < n; ++k) {
    const auto id = Get<uint8_t>(ar);
    const auto weight = Get<float>(ar);
    // An Add that returns 0 for a stored group is treated as a damaged record.
    if (v.groups.Add(id, weight) == 0) Damaged();
  }
  return v;
}

// The vertices inside a patch, by location code: row, column and their fractions.
std::vector<std::pair<int32_t, int32_t>> Interior(const CLgtQuad& quad, int32_t patch) {
  const std::array<int32_t, 2>& grid = quad.baseGrid[static_cast<size_t>(patch)];
  std::map<int32_t, int32_t> inside;
  quad.ForEachLeafCorner(patch, [&](int32_t vertex, CLgtQuad::Spot s) {
    // Vertices on the patch's outline belong to the refinement record (see BorderOf), so only
    // those strictly inside both ranges are taken here.
    if (s.u <= 0 || s.v <= 0 || s.u >= grid[0] * kFractionSteps || s.v >= grid[1] * kFractionSteps) return;
    // One byte each, from the lowest: row, column, row fraction, column fraction. A vertex exactly
    // on row 2 and column 3 has both fractions 0 and gets 2 + 3 * 256 = 770.
    const auto code = static_cast<int32_t>((s.v / kFractionSteps) | (s.u / kFractionSteps) << kByteBits |
                                           (s.v % kFractionSteps) << (2 * kByteBits) |
                                           (s.u % kFractionSteps) << (3 * kByteBits));
    // Several leaves can report the same corner; the map keeps one entry per code and hands them
    // back in ascending order.
    inside.emplace(code, vertex);
  });
  return {inside.begin(), inside.end()};
}

// The corner and side vertices of a mesh's quadtree as its refinement record lists them.
struct Border {
  // A corner entry holds a single vertex with position code 0. A side entry gathers its vertices
  // from the patches along it, and only there are firstPatch, shared and seen used.
  struct Entry {
    int32_t index = -1;  // the shared point or mesh edge, -1 none
    int32_t key = -1;
    int32_t firstPatch = -1;
    uint8_t shared = 0;
    std::vector<std::pair<int32_t, int32_t>> vertices;  // position code, vertex
    std::set<int32_t> seen;
  };
  std::vector<Entry> corners;
  std::vector<Entry> edges;
};

// The shared point of the mesh at a patch's corner: the end of one of its edges nearest to it.
int32_t PointAt(const CLgtMsh& mesh, const CLgtPat& patch, const CVector3D& at) {
  // Stays -1 when none of the patch's edges is a valid index; on equal distances the first point
  // met wins.
  int32_t best = -1;
  double bestDistance = std::numeric_limits<double>::max();
  for (const int32_t e : patch.edge) {
    if (e < 0 || static_cast<size_t>(e) >= mesh.edges.size()) continue;
    for (const int32_t p : {mesh.edges[static_cast<size_t>(e)].from, mesh.edges[static_cast<size_t>(e)].to}) {
      const CVector3D d = mesh.points[static_cast<size_t>(p)] - at;
      if (d.Dot(d) < bestDistance) {
        bestDistance = d.Dot(d);
        best = p;
      }
    }
  }
  return best;
}

// Walks the leaf corners of each patch that has a plane key and sorts the outline vertices into
// corners and sides. Entries appear in the order their first vertex is met, which is also the
// order they are written in.
Border BorderOf(const CLgtMsh& mesh, const CLgtQuad& quad) {
  Border border;
  std::map<int32_t, size_t> cornerOf;                    // by vertex
  std::map<std::pair<int64_t, int32_t>, size_t> edgeOf;  // by mesh edge (or patch side) and key
  for (size_t i = 0; i < quad.patchKey.size() && i < mesh.patches.size(); ++i) {
    const int32_t key = quad.patchKey[i];
    if (key < 0) continue;
    const auto patch = static_cast<int32_t>(i);
    const std::array<int32_t, 2>& grid = quad.baseGrid[i];
    const int64_t uEnd = grid[0] * kFractionSteps;
    const int64_t vEnd = grid[1] * kFractionSteps;
    quad.ForEachLeafCorner(patch, [&](int32_t vertex, CLgtQuad::Spot s) {
      const bool uEdge = s.u <= 0 || s.u >= uEnd;
      const bool vEdge = s.v <= 0 || s.v >= vEnd;
      if (!uEdge && !vEdge) return;
      if (uEdge && vEdge) {
        // Patches meeting at a corner share its vertex, so the first patch to reach it supplies
        // the point index and key.
        if (cornerOf.count(vertex) != 0) return;
        cornerOf[vertex] = border.corners.size();
        Border::Entry entry;
        entry.index = PointAt(mesh, mesh.patches[i], quad.place[static_cast<size_t>(vertex)]);
        entry.key = key;
        entry.vertices.emplace_back(0, vertex);
        border.corners.push_back(std::move(entry));
        return;
      }
      // Corners have already returned, so the vertex lies on exactly one side and the order of
      // these tests does not matter.
      const size_t side = s.v <= 0 ? 0 : s.u >= uEnd ? 1 : s.v >= vEnd ? 2 : 3;
      const int32_t edge = mesh.patches[i].edge[kSlotOfSide[side]];
      // A side without a mesh edge gets a negative id of its own, which cannot clash with an edge
      // index: patch 2, side 3 gives -1 - (2 * 4 + 3) = -12.
      const int64_t id = edge >= 0 ? edge : -1 - static_cast<int64_t>(i * kSides + side);
      // The plane key is part of the lookup, so patches of different planes along one mesh edge
      // get separate entries, while those of the same plane share one.
      const auto [at, added] = edgeOf.emplace(std::make_pair(id, key), border.edges.size());
      if (added) {
        border.edges.emplace_back();
        border.edges.back().index = edge;
        border.edges.back().key = key;
        border.edges.back().firstPatch = patch;
      }
      Border::Entry& entry = border.edges[at->second];
      // Must come before the check for repeats: a second patch may bring only vertices already
      // listed, and the side would then never be marked shared.
      if (entry.firstPatch != patch) entry.shared = 1;
      if (!entry.seen.insert(vertex).second) return;
      const int64_t along = side == 0 || side == 2 ? s.u : s.v;
      entry.vertices.emplace_back(static_cast<int32_t>(along), vertex);
    });
  }
  for (Border::Entry& entry : border.edges) {
    // Puts the vertices in order along the side, whichever leaf reported them first. The first one
    // after sorting also supplies the offset written for the side.
    std::stable_sort(entry.vertices.begin(), entry.vertices.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
  }
  return border;
}

}  // namespace

// Tells whether the quadtree can be written in this form: it must not be empty, must have one key
// per patch, and the base grid of each keyed patch must fit the byte-sized counts. Patches with a
// negative key are not checked.
bool KvrStoresQuad(const CLgtMsh& mesh, const CLgtQuad& quad) {
  if (quad.Empty() || quad.patchKey.size() != mesh.patches.size()) return false;
  for (size_t i = 0; i < quad.patchKey.size(); ++i) {
    if (quad.patchKey[i] < 0) continue;
    if (quad.baseGrid[i][0] > kMaxBaseCells || quad.baseGrid[i][1] > kMaxBaseCells) return false;
  }
  return true;
}

void StoreKvrRefinement(CArchive& ar, const CLgtMsh& mesh, const CLgtQuad& quad) {
  const Border border = BorderOf(mesh, quad);
  // Keys count from 0, so the highest one plus 1 is the number of planes: a highest key of 4 gives
  // 5.
  const int32_t planes = quad.patchKey.empty() ? 0 : *std::max_element(quad.patchKey.begin(), quad.patchKey.end()) + 1;
  ar << static_cast<int32_t>(mesh.patches.size()) << static_cast<int32_t>(quad.place.size())
     << static_cast<int32_t>(quad.cells.size());
  ar << planes << static_cast<int32_t>(border.corners.size()) << static_cast<int32_t>(border.edges.size());
  // Each plane's normal: that of the first vertex of its first patch.
  for (int32_t key = 0; key < planes; ++key) {
    const auto first = std::find(quad.patchKey.begin(), quad.patchKey.end(), key);
    const int32_t v = quad.CornerVertex(static_cast<int32_t>(first - quad.patchKey.begin()), 0);
    Store3(ar, v >= 0 ? quad.verts.points[static_cast<size_t>(v)].normal : CVector3D());
  }
  const auto offsetOf = [&](int32_t v) {
    return quad.verts.points[static_cast<size_t>(v)].pos - quad.place[static_cast<size_t>(v)];
  };
  for (const Border::Entry& entry : border.corners) {
    const int32_t v = entry.vertices.front().second;
    // The zero byte says that no extra normal follows; LoadKvrRefinement skips further bytes only
    // when it is not 0.
    ar << entry.index << entry.key << uint8_t{0};
    Store3(ar, offsetOf(v));
    StoreVertex(ar, quad, v);
  }
  for (const Border::Entry& entry : border.edges) {
    ar << entry.shared << entry.index << entry.key << uint8_t{0};
    Store3(ar, entry.vertices.empty() ? CVector3D() : offsetOf(entry.vertices.front().second));
    ar << static_cast<int32_t>(entry.vertices.size());
    // All position codes come first, then all vertices, both in sorted order. Codes keep their low
    // 16 bits, so 40000 goes out as -25536; loading skips them.
    for (const auto& [code, v] : entry.vertices) ar << static_cast<int16_t>(static_cast<uint16_t>(code));
    for (const auto& [code, v] : entry.vertices) StoreVertex(ar, quad, v);
  }
}

void StoreKvrQuadPatch(CArchive& ar, const CLgtQuad& quad, const CElmClc& rec, int32_t patch) {
  const auto i = static_cast<size_t>(patch);
  const std::array<int32_t, 2>& grid = quad.baseGrid[i];
  ar << static_cast<uint8_t>(grid[0]) << static_cast<uint8_t>(grid[1]) << quad.patchKey[i];
  ar << rec.area << rec.unshot[0] << rec.unshot[1] << rec.unshot[2] << static_cast<float>(rec.luminous);
  ar << rec.received[0] << rec.received[1] << rec.received[2];
  const std::vector<std::pair<int32_t, int32_t>> inside = Interior(quad, patch);
  ar << static_cast<int32_t>(rec.sides) << static_cast<int32_t>(inside.size());
  // The record lists the depths of all base cells before any flag bytes, so the flags wait here
  // until the depths are written. No byte count is stored, because the loader derives it from each
  // depth.
  std::vector<std::vector<uint8_t>> flags;
  for (const int32_t base : quad.baseCells[i]) {
    uint8_t depth = 0;
    flags.push_back(quad.SplitFlags(base, depth));
    ar << depth;
  }
  for (const std::vector<uint8_t>& bytes : flags)
    for (const uint8_t b : bytes) ar << b;
  for (const auto& [code, v] : inside) ar << code;
  // Runs over the same list as the codes above, so the nth vertex belongs to the nth code.
  for (const auto& [code, v] : inside) StoreVertex(ar, quad, v);
}

// Keeps only the vertices and their plane keys, appended to parallel arrays. Counts, normals,
// offsets, indices and position codes are read past, since restoring works from key and position
// alone.
void LoadKvrRefinement(CArchive& ar, KvrQuadMesh& into) {
  Skip(ar, 3 * sizeof(int32_t));
  const int32_t planes = ar.ReadCount(kNormalBytes);
  const int32_t corners = ar.ReadCount();
  const int32_t edges = ar.ReadCount();
  Skip(ar, static_cast<size_t>(planes) * kNormalBytes);
  for (int32_t i = 0; i < corners; ++i) {
    Get<int32_t>(ar);
    const auto key = Get<int32_t>(ar);
    if (Get<uint8_t>(ar) != 0) Skip(ar, kCornerNormalBytes);
    Skip(ar, kNormalBytes);
    into.corners.push_back(LoadVertex(ar));
    into.cornerKeys.push_back(key);
  }
  for (int32_t i = 0; i < edges; ++i) {
    Get<uint8_t>(ar);
    Get<int32_t>(ar);
    const auto key = Get<int32_t>(ar);
    if (Get<uint8_t>(ar) != 0) Skip(ar, kEdgeNormalBytes);
    Skip(ar, kNormalBytes);
    const int32_t n = ar.ReadCount(sizeof(int16_t));
    Skip(ar, static_cast<size_t>(n) * sizeof(int16_t));
    // Each vertex takes at least 29 bytes, so a side that claims 10 vertices needs 290 bytes
    // before the loop starts.
    Need(ar, static_cast<size_t>(n) * kVertexRecordBytes);
    for (int32_t k = 0; k < n; ++k) {
      // Sides are flattened into one list, so the key is repeated for each vertex.
      into.edges.push_back(LoadVertex(ar));
      into.edgeKeys.push_back(key);
    }
  }
}

// Does not set form.patch; the caller has to, because TakeOver and Approximate use it to find the
// patch the form belongs to.
KvrQuadPatch LoadKvrQuadPatch(CArchive& ar, int version) {
  KvrQuadPatch form;
  ar >> form.cols >> form.rows >> form.key >> form.area >> form.unshot[0] >> form.unshot[1] >> form.unshot[2] >>
      form.luminous;
  // StoreKvrQuadPatch writes these sums unconditionally, so its records read back correctly only
  // with a version of 8 or more.
  if (version >= kVersionReceived) ar >> form.received[0] >> form.received[1] >> form.received[2];
  ar >> form.sides;
  const int32_t count = ar.ReadCount(sizeof(int32_t) + kVertexRecordBytes);
  form.levels.resize(static_cast<size_t>(form.cols) * form.rows);
  for (uint8_t& level : form.levels) {
    ar >> level;
    // Checked before the depth is used to size the flag buffer below.
    if (level > CLgtQuad::kMaxDepth) Damaged();
  }
  for (const uint8_t level : form.levels) {
    std::vector<uint8_t> bytes(CLgtQuad::FlagBytes(level));
    Need(ar, bytes.size());
    for (uint8_t& b : bytes) ar >> b;
    form.flags.push_back(std::move(bytes));
  }
  form.codes.resize(static_cast<size_t>(count));
  for (int32_t& code : form.codes) ar >> code;
  for (int32_t i = 0; i < count; ++i) form.vertices.push_back(LoadVertex(ar));
  return form;
}

namespace {

// The stored light of every vertex over the quadtree made afresh, and its
// patches' sums; false when some stored vertex or tree does not fit.
bool TakeOver(CLgtQuad& quad, std::vector<CElmClc>& pats, const KvrQuadMesh& stored) {
  // Pairs each patch with its stored form. An index out of range, a second form for the same patch
  // or a different plane key means the trees do not match.
  std::vector<const KvrQuadPatch*> form(pats.size(), nullptr);
  for (const KvrQuadPatch& f : stored.patches) {
    const auto i = static_cast<size_t>(f.patch);
    if (i >= form.size() || form[i] != nullptr || quad.patchKey[i] != f.key) return false;
    form[i] = &f;
  }
  for (size_t i = 0; i < form.size(); ++i) {
    // Patches with a plane key need a form, and those without one must have none.
    if ((quad.patchKey[i] >= 0) != (form[i] != nullptr)) return false;
    if (form[i] == nullptr) continue;
    const KvrQuadPatch& f = *form[i];
    if (quad.baseGrid[i][0] != f.cols || quad.baseGrid[i][1] != f.rows) return false;
    // Changes the quadtree straight away, so a later failure leaves it partly split;
    // RestoreKvrQuad then builds it again.
    for (size_t b = 0; b < quad.baseCells[i].size(); ++b)
      if (!quad.SplitByFlags(quad.baseCells[i][b], f.levels[b], f.flags[b])) return false;
  }
  // Sized after the splits, so that it covers the vertices they add.
  std::vector<uint8_t> set(quad.place.size(), 0);
  const auto take = [&](int32_t key, const KvrQuadVertex& v) {
    const int32_t at = quad.FindNear(key, CVector3D(v.pos[0], v.pos[1], v.pos[2]));
    if (at < 0) return false;
    const auto i = static_cast<size_t>(at);
    // A vertex that two entries share (a side listed by both its patches) comes
    // twice with the same light; a different light there is a tree that does not fit.
    if (set[i] != 0) return quad.verts.points[i].light == v.light;
    set[i] = 1;
    quad.lit[i] = v.lit;
    quad.verts.points[i].light = v.light;
    quad.verts.points[i].groups = v.groups;
    return true;
  };
  for (size_t k = 0; k < stored.corners.size(); ++k)
    if (!take(stored.cornerKeys[k], stored.corners[k])) return false;
  for (size_t k = 0; k < stored.edges.size(); ++k)
    if (!take(stored.edgeKeys[k], stored.edges[k])) return false;
  for (const KvrQuadPatch& f : stored.patches)
    for (const KvrQuadVertex& v : f.vertices)
      if (!take(f.key, v)) return false;
  // A vertex that received no stored light also counts as a mismatch, so success means the whole
  // tree is covered.
  if (std::find(set.begin(), set.end(), 0) != set.end()) return false;
  // Patch sums are changed only once everything has matched, so a failed attempt leaves pats as it
  // was.
  for (const KvrQuadPatch& f : stored.patches) {
    CElmClc& rec = pats[static_cast<size_t>(f.patch)];
    rec.sides = static_cast<uint8_t>(f.sides);
    rec.unshot = f.unshot;
    rec.received = f.received;
    // A stored area of 0 keeps the area already in the record.
    if (f.area > 0.0f) rec.area = f.area;
  }
  return true;
}

// The light of a mesh whose stored tree does not fit the one made afresh:
// each vertex of the fresh base grids takes the light of the nearest stored
// vertex of its plane, and each patch the sums of the form that names it.
void Approximate(CLgtQuad& quad, std::vector<CElmClc>& pats, const KvrQuadMesh& stored) {
  std::vector<std::pair<int32_t, const KvrQuadVertex*>> all;  // plane key, vertex
  for (size_t k = 0; k < stored.corners.size(); ++k) all.emplace_back(stored.cornerKeys[k], &stored.corners[k]);
  for (size_t k = 0; k < stored.edges.size(); ++k) all.emplace_back(stored.edgeKeys[k], &stored.edges[k]);
  for (const KvrQuadPatch& f : stored.patches)
    for (const KvrQuadVertex& v : f.vertices) all.emplace_back(f.key, &v);
  for (size_t i = 0; i < quad.place.size(); ++i) {
    // Only stored vertices of the same plane are candidates, so light does not jump to a nearby
    // surface with another key.
    const int32_t key = quad.patchKey[static_cast<size_t>(quad.vertPatch[i])];
    const KvrQuadVertex* nearest = nullptr;
    double nearestDistance = std::numeric_limits<double>::max();
    for (const auto& [k, v] : all) {
      if (k != key) continue;
      const CVector3D d = quad.place[i] - CVector3D(v->pos[0], v->pos[1], v->pos[2]);
      if (d.Dot(d) < nearestDistance) {
        nearestDistance = d.Dot(d);
        nearest = v;
      }
    }
    // With no stored vertex in its plane, the vertex keeps what Build left there.
    if (nearest == nullptr) continue;
    quad.verts.points[i].light = nearest->light;
    quad.verts.points[i].groups = nearest->groups;
  }
  for (const KvrQuadPatch& f : stored.patches) {
    const auto i = static_cast<size_t>(f.patch);
    // Forms that name no usable patch are passed over here, whereas TakeOver rejects the whole
    // tree for them.
    if (i >= pats.size() || quad.patchKey[i] < 0) continue;
    CElmClc& rec = pats[i];
    rec.sides = static_cast<uint8_t>(f.sides);
    rec.unshot = f.unshot;
    rec.received = f.received;
  }
}

}  // namespace

// Returns true only for an exact match. False can mean that nothing was restored, because the mesh
// has no suitable records, or that the light was approximated.
bool RestoreKvrQuad(CLgtClc& clc, const CLgtMsh& mesh, const KvrQuadMesh& stored) {
  CMeshClc* mc = clc.RecordsOf(&mesh);
  if (mc == nullptr || mc->quad.Empty() || mc->pats.size() != mesh.patches.size()) return false;
  const bool fits = TakeOver(mc->quad, mc->pats, stored);
  if (!fits) {
    // Starts again from the base grids, dropping the splits and light of the failed attempt.
    mc->quad.Build(mesh, mc->pats, clc.uniformSpacing);
    Approximate(mc->quad, mc->pats, stored);
  }
  // The position in clc.records is what FinishQuadShot takes, so RecordsOf has to point into that
  // same array.
  const auto m = static_cast<int32_t>(mc - clc.records.data());
  mc->quad.BuildOutput();
  // The corner points show the corner vertices again; the received light stays as stored.
  std::vector<std::array<float, 3>> received;
  // Copied before FinishQuadShot and put back after it, so that whatever the call does to the
  // received sums has no effect on the stored ones.
  for (const CElmClc& rec : mc->pats) received.push_back(rec.received);
  clc.FinishQuadShot(m, 0);
  for (size_t i = 0; i < mc->pats.size(); ++i) mc->pats[i].received = received[i];
  return fits;
}
