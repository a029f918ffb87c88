// The receiver pass of one shot: every receiving point of every active mesh
// that sees the source gets its light, through ray tests against the scene's
// patches and polygon faces. Runs of points receive on a pool of threads;
// each point is written by the one unit that owns it, in a fixed order, and
// each quadtree splits on one thread, so the results do not depend on the
// number of threads.
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>
#include <utility>
#include <vector>

#include "core/scene/lamp/Lamp.h"
#include "core/scene/lamp/LampWeb.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "light/mesh/LgtMsh.h"
#include "light/mesh/PgnAttrFactors.h"
#include "light/solver/driver/ClcState.h"
#include "light/solver/driver/LgtClc.h"
#include "light/solver/driver/LgtClcShot.h"
#include "light/solver/exchange/FormFactor.h"
#include "light/solver/pool/WorkPool.h"

namespace {

constexpr double kBehind = 1e-10;
constexpr double kToSquareMetres = 1e-6;
constexpr double kNoExponent = 0.001;
constexpr double kNoIntensity = 0.001;
constexpr double kSizedLamp = 0.001;
// Nearer than this many source sizes a surface source uses its exact contour integral.
constexpr double kNearSizes = 1.5;
constexpr double kSoftAngle = 5.0 * std::numbers::pi / 180.0;
constexpr double kWideAngle = 30.0 * std::numbers::pi / 180.0;
constexpr float kMinArea = 0.001f;
constexpr int32_t kStopNow = 2;
// Patches of one unit of the receiver pass: small enough to pump often.
constexpr int32_t kPatchesPerUnit = 2;
// Vertices of one unit of a polygon record.
constexpr size_t kPointsPerUnit = 16;
// A quadtree unit on the calling thread offers to pump the host's messages after this many vertices.
constexpr size_t kPointsPerPump = 8;
// Vertices of a quadtree in one unit.
constexpr size_t kQuadPointsPerUnit = 64;
// A run of a quadtree's patches whose faces and sums are finished in one
// unit counts this many base cells, each patch one more, or is one patch.
constexpr size_t kCellsPerFinishRun = 16;
// A cell splits while an edge is longer than the minimum spacing by this factor.
constexpr double kSplitMargin = 1.01;
// A mesh's light factor at or below this refines nothing.
constexpr float kNoLightFactor = 0.001f;
// A unit of a mesh's quadtree vertices.
constexpr uint8_t kQuadUnit = 2;
// Each corner of a refined cell carries this share of the cell's area.
constexpr double kCornerShare = 0.25;
constexpr size_t kCornersOfPatch = 4;
// A patch's corner points in perimeter order are its vertices 0, 1, 3, 2.
constexpr std::array<size_t, kCornersOfPatch> kVtxOfCorner{0, 1, 3, 2};

CVector3D ToD(const CVector3F& v) { return {v.x, v.y, v.z}; }

}  // namespace

void CLgtClc::BuildRayScene() {
  m_rays.Clear();
  // A large scene takes a while: the host's messages keep coming meanwhile.
  const std::function<void()> pump = [this] { PumpMessages(); };
  for (const int32_t m : active) {
    pump();
    const CLgtMsh* mesh = objects[static_cast<size_t>(m)];
    CRayScene::Occluder o;
    o.mesh = m;
    o.hidden = static_cast<uint8_t>(mesh->dspState == kDisplayHidden);
    const auto optics = [&](const CLgtElement& element) {
      o.flags = element.attr.flags;
      const CMaterial* material = MaterialOf(element);
      o.filter = static_cast<uint8_t>(material != nullptr && material->m_transparencyOn != 0 &&
                                      material->m_transparency > 0.0f);
      if (o.filter != 0) {
        const float t = material->m_transparency;
        o.transmission = {t * material->m_color.r, t * material->m_color.g, t * material->m_color.b};
        if (dimming != 0) {
          const float mean = (o.transmission[0] + o.transmission[1] + o.transmission[2]) / 3.0f;
          o.transmission = {mean, mean, mean};
        }
      }
    };
    o.isPgn = 0;
    for (size_t i = 0; i < mesh->patches.size(); ++i) {
      const CLgtPat& p = mesh->patches[i];
      o.element = static_cast<int32_t>(i);
      optics(p);
      o.corners = {ToD(p.vtx[0].pos), ToD(p.vtx[1].pos), ToD(p.vtx[3].pos), ToD(p.vtx[2].pos)};
      m_rays.Add(o);
    }
    o.isPgn = 1;
    for (size_t i = 0; i < mesh->pgns.size(); ++i) {
      const CLgtPgn& r = mesh->pgns[i];
      o.element = static_cast<int32_t>(i);
      optics(r);
      size_t first = 0;
      for (const uint8_t size : r.faceSizes) {
        if (first + size > r.indices.size()) break;
        if (size == 3 || size == 4) {
          const auto at = [&](size_t k) { return ToD(r.vtx[static_cast<size_t>(r.indices[first + k])].pos); };
          o.corners = {at(0), at(1), at(2), size == 4 ? at(3) : at(0)};
          m_rays.Add(o);
        }
        first += size;
      }
    }
  }
  m_rays.Build(pump);
  m_raysBuilt = true;
}

bool CLgtClc::Visible(const Shot& shot, const CVector3D& from, const CVector3D& to, const Receiver& r,
                      std::array<float, 3>& trans) const {
  if (r.noShadow != 0) return true;
  // A lamp that casts no shadows reaches every point it faces; the sun
  // still enters a room only through its sun openings.
  if (shot.lamp != nullptr && shot.shadows == 0) return r.needOpening == 0;
  const CVector3D d = to - from;
  const double length = std::sqrt(d.Dot(d));
  if (length <= rayOffset) return true;
  const CVector3D end = from + d * ((length - rayOffset) / length);
  bool needOpening = r.needOpening != 0;
  bool blocked = false;
  m_rays.Cross(from, end, [&](const CRayScene::Occluder& o) {
    if (o.hidden != 0 && shot.sunPass == 0) return true;
    if ((o.flags & kAttrBackSide) != 0) return true;
    if (o.mesh == shot.lampMesh && shot.lamp != nullptr) return true;
    if (o.mesh == r.mesh && o.isPgn == r.isPgn && (o.element == r.element || o.element == r.twin)) return true;
    if (r.planeKeys != nullptr && o.mesh == r.mesh && o.isPgn == 0 &&
        (*r.planeKeys)[static_cast<size_t>(o.element)] == r.planeKey)
      return true;
    if (o.mesh == shot.srcMesh) {
      if (o.isPgn != 0 && o.element == shot.srcPgn) return true;
      if (o.isPgn == 0 && shot.srcPgn < 0 &&
          std::find(shot.batchPats.begin(), shot.batchPats.end(), o.element) != shot.batchPats.end())
        return true;
    }
    if (o.filter != 0) {
      for (size_t c = 0; c < 3; ++c) trans[c] *= o.transmission[c];
      return true;
    }
    if ((o.flags & kAttrSunOpening) != 0) {
      needOpening = false;
      return true;
    }
    blocked = true;
    return false;
  });
  return !blocked && !needOpening;
}

bool CLgtClc::ReceivePass(const Shot& shot) {
  // A shot outside a run (a test's single shooter) builds the occluders of the scene as it is now, for itself.
  const bool ownRays = !m_raysBuilt;
  if (ownRays) BuildRayScene();
  // Units of work: a few patches or a run of one polygon record's vertices of
  // a receiving mesh, and runs of the vertices of every quadtree. Every unit
  // takes the source elements in order and each point is written by one
  // unit, so each point sums its light in the same order whoever receives it.
  std::vector<Unit> units;
  std::vector<int32_t> quads;  // meshes that receive at their quadtree's vertices
  // The receiving meshes, each with its first unit (the last mesh's run ends at the quadtrees' units).
  std::vector<std::pair<int32_t, size_t>> receiving;
  for (const int32_t m : active) {
    const CLgtMsh* mesh = objects[static_cast<size_t>(m)];
    if (mesh->dspState == kDisplayHidden) continue;
    receiving.emplace_back(m, units.size());
    const bool refined = !records[static_cast<size_t>(m)].quad.Empty();
    if (refined) quads.push_back(m);
    // A mesh with a quadtree receives at its vertices: its other patches are luminous.
    for (int32_t i = 0; !refined && i < mesh->PatchCount(); i += kPatchesPerUnit) {
      units.push_back({m, 0, i, std::min(mesh->PatchCount(), i + kPatchesPerUnit), 0, 0, {}});
    }
    for (int32_t i = 0; i < mesh->PgnCount(); ++i) {
      const auto points = records[static_cast<size_t>(m)].pgns[static_cast<size_t>(i)].points.size();
      for (size_t p = 0; p == 0 || p < points; p += kPointsPerUnit)
        units.push_back({m, 1, i, i + 1, p, p + kPointsPerUnit, {}});
    }
  }
  // The split rule of this shot, fixed before the threads start: the display may change meanwhile.
  CQuadSplitRule& rule = m_splitRule;
  rule = CQuadSplitRule();
  // A mesh's light factor scales both spacings alike: this test holds for every mesh.
  rule.threshold = minSpacing < uniformSpacing ? subdivThreshold : 1.0f;
  const double least = static_cast<double>(minSpacing) * kSplitMargin;
  rule.splitLength2 = least * least;
  rule.byBrightness = subdivByBrightness;
  rule.dark = refineThreshold * static_cast<float>(display.exposure);
  rule.bright = refineFactor * static_cast<float>(display.exposure);
  // A shot outside a run (a test's single shooter) brings its own threads.
  std::unique_ptr<CWorkPool> ownPool = m_pool == nullptr ? std::make_unique<CWorkPool>(threadCount) : nullptr;
  CWorkPool& pool = m_pool != nullptr ? *m_pool : *ownPool;
  std::atomic<int> stop{0};
  bool stopAfter = false;
  // The calling thread pumps the host's messages between its pieces of work, at most every pumpInterval.
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<size_t> done{0};
  size_t total = units.size();
  auto lastPump = std::chrono::steady_clock::now();
  const std::function<void()> pump = [&] {
    const auto now = std::chrono::steady_clock::now();
    if (now - lastPump < pumpInterval) return;
    lastPump = now;
    if (state != nullptr && total > 0)
      state->progress = static_cast<float>(std::min(done.load(), total)) / static_cast<float>(total);
    const int32_t request = PumpMessages();
    if (request == kStopNow) stop.store(kStopNow);
    if (request == 1) stopAfter = true;
  };
  const std::function<void()> none;
  const auto receive = [&](std::vector<Unit>& work) {
    pool.Run(
        work.size(),
        [&](size_t i) {
          if (stop.load() == kStopNow) return;
          ReceiveUnit(shot, work[i], stop, std::this_thread::get_id() == caller ? pump : none);
          done.fetch_add(1);
        },
        pump);
  };
  // The quadtrees keep the light they start the shot from; then, round after
  // round, their new vertices receive and they split where the light changes
  // sharply, each mesh on one thread, until none splits any more.
  // A whole mesh's step is long: with workers at hand the calling thread only pumps meanwhile.
  const bool callerSteps = pool.Threads() == 1;
  pool.Run(
      quads.size(), [&](size_t k) { records[static_cast<size_t>(quads[k])].quad.StartShot(); },
      callerSteps ? none : pump, callerSteps);
  std::vector<size_t> received(quads.size(), 0);
  std::vector<uint8_t> splitting(quads.size(), 1);
  const auto newVertices = [&](std::vector<Unit>& into) {
    for (size_t k = 0; k < quads.size(); ++k) {
      if (splitting[k] == 0) continue;
      const size_t count = records[static_cast<size_t>(quads[k])].quad.place.size();
      for (size_t v = received[k]; v < count; v += kQuadPointsPerUnit)
        into.push_back({quads[k], kQuadUnit, 0, 0, v, std::min(count, v + kQuadPointsPerUnit), {}});
      received[k] = count;
    }
  };
  const size_t firstQuadUnit = units.size();
  newVertices(units);
  total = units.size();
  receive(units);
  for (;;) {
    if (stop.load() == kStopNow) break;
    pool.Run(
        quads.size(),
        [&](size_t k) {
          if (splitting[k] == 0) return;
          CMeshClc& mc = records[static_cast<size_t>(quads[k])];
          // A mesh whose light factor is none keeps its base grids: its cell
          // sizes would be none as well.
          const bool refines = objects[static_cast<size_t>(quads[k])]->lightFactor > kNoLightFactor;
          splitting[k] = static_cast<uint8_t>(refines && mc.quad.Refine(rule, mc.pats) ? 1 : 0);
        },
        pump, callerSteps);
    std::vector<Unit> more;
    newVertices(more);
    if (more.empty()) break;
    total += more.size();
    receive(more);
  }
  // Each quadtree's faces and its patches' sums, in runs of patches on every
  // thread: a patch's faces and sums are its own. An abort leaves the faces
  // as they were, but a quadtree whose faces were never built builds them.
  struct PatchRun {
    int32_t mesh = 0;
    size_t first = 0;
    size_t end = 0;
    bool build = false;  // even after an abort
  };
  std::vector<PatchRun> runs;
  for (const int32_t m : quads) {
    CLgtQuad& quad = records[static_cast<size_t>(m)].quad;
    const bool build = !quad.OutputMade();
    // From here the display finds each patch's faces made or being made.
    quad.OutputBuilt();
    const size_t patches = quad.baseCells.size();
    size_t cells = 0;
    size_t first = 0;
    for (size_t i = 0; i < patches; ++i) {
      cells += quad.baseCells[i].size() + 1;
      if (cells < kCellsPerFinishRun && i + 1 < patches) continue;
      runs.push_back({m, first, i + 1, build});
      first = i + 1;
      cells = 0;
    }
  }
  pool.Run(
      runs.size(),
      [&](size_t r) {
        const PatchRun& run = runs[r];
        CLgtQuad& quad = records[static_cast<size_t>(run.mesh)].quad;
        if (run.build || stop.load() != kStopNow) quad.BuildOutput(run.first, run.end);
        FinishQuadPatches(run.mesh, run.first, run.end, quad.shooting != 0);
      },
      pump);
  for (const int32_t m : quads) records[static_cast<size_t>(m)].quad.shooting = 0;
  // The units' sums reach their records in unit order, each mesh's on one
  // thread; then the mesh's sums for the choice of the next shooter and the
  // remaining energy are summed from its records. A short step: no messages
  // are pumped meanwhile, so nothing the host does touches the records.
  if (m_sums.size() != records.size()) m_sums.assign(records.size(), MeshSums());
  pool.Run(
      receiving.size(),
      [&](size_t k) {
        const int32_t m = receiving[k].first;
        const size_t end = k + 1 < receiving.size() ? receiving[k + 1].second : firstQuadUnit;
        CMeshClc& mc = records[static_cast<size_t>(m)];
        for (size_t u = receiving[k].second; u < end; ++u) {
          const Unit& unit = units[u];
          std::vector<CElmClc>& recs = unit.isPgn != 0 ? mc.pgns : mc.pats;
          for (size_t e = 0; e < unit.sums.size(); ++e) {
            CElmClc& rec = recs[static_cast<size_t>(unit.begin) + e];
            const Sums& sums = unit.sums[e];
            rec.sides |= sums.sides;
            for (size_t c = 0; c < 3; ++c) {
              rec.unshot[c] += sums.unshot[c];
              rec.received[c] += sums.received[c];
            }
          }
        }
        SumMesh(m);
      },
      none);
  if (ownRays) {
    m_rays.Clear();
    m_raysBuilt = false;
  }
  if (state != nullptr && state->stopRequest == 1) stopAfter = true;
  return stop.load() != kStopNow && !stopAfter;
}

void CLgtClc::ReceiveUnit(const Shot& shot, Unit& unit, std::atomic<int>& stop, const std::function<void()>& pump) {
  unit.sums.assign(static_cast<size_t>(unit.end - unit.begin), Sums());
  if (unit.isPgn == kQuadUnit) {
    ReceiveQuad(shot, unit.mesh, unit.pointBegin, unit.pointEnd, stop, pump);
    return;
  }
  CLgtMsh* mesh = objects[static_cast<size_t>(unit.mesh)];
  CMeshClc& mc = records[static_cast<size_t>(unit.mesh)];
  const int32_t m = unit.mesh;
  for (int32_t index = unit.begin; index < unit.end; ++index) {
    if (stop.load() == kStopNow) return;
    const auto i = static_cast<size_t>(index);
    if (unit.isPgn == 0) {
      if (mc.pats[i].luminous != 0) continue;
      if (m == shot.srcMesh && shot.srcPgn < 0 &&
          std::find(shot.batchPats.begin(), shot.batchPats.end(), index) != shot.batchPats.end())
        continue;
      Sums& sums = unit.sums[static_cast<size_t>(index - unit.begin)];
      for (const CSrcElm& source : shot.elements) {
        ReceiveElement(shot, source, m, mc.pats[i], mesh->patches[i], index, false, 0, mc.pats[i].points.size(), sums);
        if (pump) pump();
      }
    } else {
      if (mc.pgns[i].luminous != 0 || (m == shot.srcMesh && index == shot.srcPgn)) continue;
      Sums& sums = unit.sums[static_cast<size_t>(index - unit.begin)];
      // Vertex by vertex, so that the calling thread pumps between soft-shadowed vertices.
      const size_t end = std::min(unit.pointEnd, mc.pgns[i].points.size());
      for (size_t p = unit.pointBegin; p < end; ++p) {
        for (const CSrcElm& source : shot.elements)
          ReceiveElement(shot, source, m, mc.pgns[i], mesh->pgns[i], index, true, p, p + 1, sums);
        if (pump) pump();
      }
    }
  }
}

void CLgtClc::ReceiveElement(const Shot& shot, const CSrcElm& source, int32_t m, CElmClc& rec,
                             const CLgtElement& element, int32_t index, bool isPgn, size_t pointBegin, size_t pointEnd,
                             Sums& sums, const std::vector<int32_t>* planeKeys, int32_t planeKey) {
  Receiver r;
  r.planeKeys = planeKeys;
  r.planeKey = planeKey;
  r.mesh = m;
  r.element = index;
  r.twin = element.twin;
  r.isPgn = static_cast<uint8_t>(isPgn);
  r.noShadow = static_cast<uint8_t>((element.attr.flags & kAttrNoShadow) != 0);
  r.needOpening = static_cast<uint8_t>(shot.sunPass != 0 && (element.attr.flags & kAttrSunDirect) == 0);
  const bool lampPass = shot.lamp != nullptr;
  const bool ownFixture = lampPass && m == shot.lampMesh;
  // A self-luminous record of the lamp's own fixture glows with it: lit from
  // either side, without the spot's cut-off and exponent, by its luminous level.
  const bool glowing = ownFixture && isPgn && (element.attr.flags & kAttrLuminous) != 0;
  const double glowLevel = glowing ? lgt::GetLumFactor(element.attr) : 1.0;
  const std::array<float, 3> reflect = ownFixture && isPgn ? std::array<float, 3>{} : rec.reflect;
  for (size_t pi = pointBegin; pi < pointEnd && pi < rec.points.size(); ++pi) {
    CRecvPoint& point = rec.points[pi];
    if (isPgn && point.weight <= 0.0f) continue;
    CVector3D normal = point.normal;
    // Where the light comes from, in world coordinates, and the local view of the point.
    CVector3D p;
    if (shot.kind == kShootParallel) {
      p = source.frame.DirToLocal(shot.sunDir * -1.0);
    } else {
      p = source.frame.ToLocal(point.pos);
    }
    CVector3D n = source.frame.DirToLocal(normal);
    const double facing = shot.kind == kShootParallel ? p.Dot(n) : p.Dot(n);
    if (facing > 0.0) {
      if (!glowing) continue;
      n = n * -1.0;
      normal = normal * -1.0;
    }
    if (glowing) n = n * glowLevel;
    const double r2 = p.Dot(p);
    // Every lamp's reach is its full distance: leaving out the height would
    // light points beyond the range above or below a spot.
    if (shot.range > 0.0 && r2 > shot.range * shot.range) continue;
    if (shot.kind != kShootParallel) {
      if (lampPass && r2 <= kBehind * kBehind) continue;
      if (!lampPass && ((p.z <= kBehind && source.pointLike == 0) || r2 <= kBehind * kBehind)) continue;
    }
    const CVector3D t = UnitOf(p);
    if (shot.kind == kShootSpot && !glowing && shot.spotCutCos > t.z) continue;
    double webIntensity = 0.0;
    if (shot.kind == kShootWeb) {
      webIntensity = shot.web->GetIntensity(CVector3F(t));
      if (webIntensity < kNoIntensity && source.halfX < kSizedLamp) continue;
    }
    // Visibility: one central ray, or for polygon vertices one ray per sample of the chosen level.
    std::array<float, 3> trans{1.0f, 1.0f, 1.0f};
    double weight = 1.0;
    const CVector3D centre = shot.kind == kShootParallel ? point.pos + shot.sunDir * shot.far : source.frame.origin;
    const int32_t levels = static_cast<int32_t>(source.levelStart.size()) - 1;
    int32_t level = 0;
    if (isPgn && levels > 1 && shot.kind != kShootParallel) {
      const double half = std::max(source.halfX, source.halfY);
      const CVector3D edge = source.halfX >= source.halfY
                                 ? source.frame.origin + source.frame.x * std::clamp(p.x, -half, half)
                                 : source.frame.origin + source.frame.y * std::clamp(p.y, -half, half);
      const CVector3D a = UnitOf(point.pos - source.frame.origin);
      const CVector3D b = UnitOf(point.pos - edge);
      const double angle = std::acos(std::clamp(a.Dot(b), -1.0, 1.0));
      if (angle < kSoftAngle) {
        level = 0;
      } else if (angle <= kWideAngle) {
        level = levels > 2 ? levels / 2 : 0;
      } else {
        level = levels - 1;
      }
    }
    const int32_t s0 = levels > 0 ? source.levelStart[static_cast<size_t>(level)] : 0;
    const int32_t s1 = levels > 0 ? source.levelStart[static_cast<size_t>(level) + 1] : 0;
    if (s1 - s0 < 2) {
      if (!Visible(shot, centre, point.pos, r, trans)) continue;
    } else {
      int32_t seen = 0;
      std::array<double, 3> sum{};
      for (int32_t s = s0; s < s1; ++s) {
        const auto& o = source.samples[static_cast<size_t>(s)];
        const CVector3D from = source.frame.origin + source.frame.x * o[0] + source.frame.y * o[1];
        std::array<float, 3> tr{1.0f, 1.0f, 1.0f};
        if (!Visible(shot, from, point.pos, r, tr)) continue;
        ++seen;
        for (size_t c = 0; c < 3; ++c) sum[c] += tr[c];
      }
      if (seen == 0) continue;
      for (size_t c = 0; c < 3; ++c) trans[c] = static_cast<float>(sum[c] / seen);
      weight = static_cast<double>(seen) / (s1 - s0);
    }
    // Form factor.
    double f = 0.0;
    // A polygon source near the point: each face by its own share of the power.
    std::array<double, 3> coloured{};
    bool byFace = false;
    const double exponent = glowing ? 0.0 : shot.spotExponent;
    if (shot.kind == kShootParallel) {
      f = -(t.Dot(n));
    } else if (lampPass && source.halfX >= kSizedLamp) {
      f = shot.kind == kShootWeb ? lgt::LineWebFactor(source.halfX, source.size, *shot.web, p, n)
                                 : lgt::LineFactor(source.halfX, source.size, exponent, p, n);
    } else if (shot.kind == kShootWeb) {
      f = -(t.Dot(n)) * webIntensity / (r2 * kToSquareMetres);
    } else if (lampPass) {
      // No light behind a spot, as along a linear lamp.
      const double c = exponent > kNoExponent ? std::pow(std::max(t.z, 0.0), exponent) : 1.0;
      f = -(t.Dot(n)) * c / (r2 * kToSquareMetres);
    } else if (source.table) {
      const bool near = std::abs(p.x) <= source.reach && std::abs(p.y) <= source.reach && std::abs(p.z) <= source.reach;
      if (near && !source.faceWeights.empty()) {
        byFace = true;
        for (size_t k = 0; k < source.faces.size(); ++k) {
          const double ff = lgt::PolygonFactor(source.faces[k].data(), source.faces[k].size(), p, n);
          f += ff;
          for (size_t c = 0; c < 3; ++c) coloured[c] += ff * source.faceWeights[k][c];
        }
      } else {
        f = near ? FacesFactor(source.faces, p, n) : source.table->Lookup(t) * -(t.Dot(n)) / (r2 * kToSquareMetres);
      }
    } else {
      const double dx = std::max(std::abs(p.x) - source.halfX, 0.0);
      const double dy = std::max(std::abs(p.y) - source.halfY, 0.0);
      const double dist = std::sqrt(p.z * p.z + dx * dx + dy * dy);
      f = dist < kNearSizes * source.size ? lgt::PolygonFactor(source.corners.data(), source.corners.size(), p, n)
                                          : lgt::PointElementFactor(p, n, source.area);
    }
    if (lampPass && f < 0.0) f = 0.0;
    f *= weight;
    if (f == 0.0) continue;
    std::array<float, 3> incident{};
    std::array<float, 3> reflected{};
    for (size_t c = 0; c < 3; ++c) {
      const float tc = dimming != 0 ? trans[0] : trans[c];
      const double fc = byFace ? coloured[c] * weight : f;
      incident[c] = static_cast<float>(fc) * tc * source.power[c];
      reflected[c] = reflect[c] * incident[c];
      point.light[c] += incident[c];
      point.reflected[c] += reflected[c];
      if (isPgn) point.unshot[c] += reflected[c];
    }
    if (dimming != 0) {
      const auto booked = static_cast<float>(f) * trans[0];
      if (shot.group >= 0) point.groups.Add(shot.group, booked);
      for (size_t g = 0; g < source.groups.ids.size(); ++g)
        point.groups.Add(source.groups.ids[g], booked * source.groups.weights[g], source.groups.TintAt(g));
    }
    sums.sides |= CElmClc::kFront;
    if (rec.area > kMinArea) {
      const float share = point.weight / rec.area;
      for (size_t c = 0; c < 3; ++c) {
        sums.unshot[c] += share * reflected[c];
        sums.received[c] += share * incident[c];
      }
    }
  }
}

void CLgtClc::ReceiveQuad(const Shot& shot, int32_t m, size_t begin, size_t end, std::atomic<int>& stop,
                          const std::function<void()>& pump) {
  CLgtQuad& quad = records[static_cast<size_t>(m)].quad;
  const CLgtMsh* mesh = objects[static_cast<size_t>(m)];
  const std::vector<CElmClc>& pats = records[static_cast<size_t>(m)].pats;
  Sums unused;
  for (size_t v = begin; v < end; ++v) {
    if (pump && v > begin && (v - begin) % kPointsPerPump == 0) pump();
    if (stop.load() == kStopNow) return;
    const int32_t patch = quad.vertPatch[v];
    const auto p = static_cast<size_t>(patch);
    if (pats[p].luminous != 0) continue;
    if (m == shot.srcMesh && shot.srcPgn < 0 &&
        std::find(shot.batchPats.begin(), shot.batchPats.end(), patch) != shot.batchPats.end())
      continue;
    const std::array<float, 3> was = quad.verts.points[v].light;
    for (const CSrcElm& source : shot.elements) {
      ReceiveElement(shot, source, m, quad.verts, mesh->patches[p], patch, false, v, v + 1, unused, &quad.patchKey,
                     quad.patchKey[p]);
    }
    quad.lit[v] = static_cast<uint8_t>(quad.verts.points[v].light != was);
  }
}

void CLgtClc::FinishQuadShot(int32_t m, uint8_t flag) {
  CLgtQuad& quad = records[static_cast<size_t>(m)].quad;
  quad.MakePoints();
  FinishQuadPatches(m, 0, quad.patchKey.size(), flag != 0 && quad.shooting != 0);
  if (flag != 0) quad.shooting = 0;
}

void CLgtClc::FinishQuadPatches(int32_t m, size_t first, size_t end, bool shot) {
  CMeshClc& mc = records[static_cast<size_t>(m)];
  const CLgtQuad& quad = mc.quad;
  std::vector<int32_t> leaves;
  for (size_t i = first; i < end && i < mc.pats.size() && i < quad.patchKey.size(); ++i) {
    CElmClc& rec = mc.pats[i];
    if (quad.patchKey[i] < 0 || rec.luminous != 0) continue;
    const auto patch = static_cast<int32_t>(i);
    // The corner points, which the patch's own colours and the files show, are its corner vertices.
    for (size_t k = 0; k < kCornersOfPatch && k < rec.points.size(); ++k) {
      const int32_t v = quad.CornerVertex(patch, k);
      if (v < 0) continue;
      CRecvPoint& point = rec.points[kVtxOfCorner[k]];
      const CRecvPoint& vertex = quad.verts.points[static_cast<size_t>(v)];
      point.pos = vertex.pos;
      point.normal = vertex.normal;
      point.light = vertex.light;
      for (size_t c = 0; c < 3; ++c) point.reflected[c] = rec.reflect[c] * vertex.light[c];
      point.groups = vertex.groups;
    }
    if (rec.area < kMinArea) continue;
    std::array<double, 3> mean{};
    std::array<double, 3> gain{};
    quad.Leaves(patch, leaves);
    for (const int32_t leaf : leaves) {
      const std::array<int32_t, 4>& corner = quad.cells[static_cast<size_t>(leaf)].corner;
      const auto at = [&](size_t k) { return quad.place[static_cast<size_t>(corner[k])]; };
      const double w = QuadArea(at(0), at(1), at(2), at(3)) * kCornerShare / rec.area;
      for (const int32_t v : corner) {
        const std::array<float, 3>& light = quad.verts.points[static_cast<size_t>(v)].light;
        for (size_t c = 0; c < 3; ++c) mean[c] += w * light[c];
        if (!shot) continue;
        const std::array<float, 3>& was = quad.LightBefore(static_cast<size_t>(v));
        for (size_t c = 0; c < 3; ++c) gain[c] += w * (light[c] - was[c]);
      }
    }
    for (size_t c = 0; c < 3; ++c) {
      rec.received[c] = static_cast<float>(mean[c]);
      rec.unshot[c] += static_cast<float>(rec.reflect[c] * gain[c]);
    }
    if (gain != std::array<double, 3>{}) rec.sides |= CElmClc::kFront;
  }
}
