// Choosing the shooter, setting up lamp, patch and polygon shots, and the
// initial emission and reflectance of every element.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>

#include "core/scene/lamp/Lamp.h"
#include "core/scene/lamp/LampWeb.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "light/mesh/LgtMsh.h"
#include "light/solver/driver/EmtTbl.h"
#include "light/solver/driver/LgtClc.h"
#include "light/solver/driver/LgtClcShot.h"
#include "light/solver/records/Reflectance.h"

namespace {

constexpr float kSunPriority = 1e10f;
constexpr float kMaxUnshot = 1e10f;
constexpr float kMinUnshot = 1e-10f;
constexpr float kPriorityScale = 1e-6f;
// A luminous element with less light to shoot than this (unshot x area) has shot.
constexpr float kUnshotArea = 0.001f;
constexpr float kBatchShare = 0.8f;
constexpr double kSameNormal = 0.001;
constexpr double kSamePlane = 0.001;
constexpr float kNoArea = 1e-10f;
constexpr float kMaxReflectance = 0.9f;
constexpr float kMinTotalArea = 0.001f;
constexpr double kMinSampleHalf = 0.001;
// A sun ray starts this many scene sizes away.
constexpr double kSunReach = 4.0;
constexpr double kMinSceneSize = 1000.0;
// Polygon sources: normals and edges shorter than these are degenerate.
constexpr double kNoNormal = 1e-10;
constexpr double kShortEdge = 0.001;
// A polygon source whose half opening has a cosine at or below this lights behind its plane.
constexpr double kFacingCos = -0.001;
// A point nearer than this many times the source's largest coordinate sums its faces.
constexpr double kPgnReach = 2.5;
// The direction table samples this many reaches away.
constexpr double kTableReach = 10.0;
constexpr double kToSquareMetres = 1e-6;

bool ValidUnshot(std::array<float, 3>& u) {
  const bool valid = std::abs(u[0]) <= kMaxUnshot &&
                     (std::abs(u[0]) > kMinUnshot || std::abs(u[1]) > kMinUnshot || std::abs(u[2]) > kMinUnshot);
  if (!valid) u = {};
  return valid;
}

CVector3D ToD(const CVector3F& v) { return {v.x, v.y, v.z}; }

// Puts the corners clockwise seen from +z, as the contour integral wants them.
void Clockwise(std::vector<CVector3D>& corners) {
  double twice = 0.0;
  for (size_t i = 0; i < corners.size(); ++i) {
    const CVector3D& a = corners[i];
    const CVector3D& b = corners[(i + 1) % corners.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  if (twice > 0.0) std::reverse(corners.begin(), corners.end());
}

// Half extents of the corners in x and y.
void HalfSizes(CSrcElm& e) {
  double lox = 1e300, hix = -1e300, loy = 1e300, hiy = -1e300;
  for (const CVector3D& c : e.corners) {
    lox = std::min(lox, c.x);
    hix = std::max(hix, c.x);
    loy = std::min(loy, c.y);
    hiy = std::max(hiy, c.y);
  }
  e.halfX = std::abs(hix - lox) / 2.0;
  e.halfY = std::abs(hiy - loy) / 2.0;
}

bool InsideCorners(const std::vector<CVector3D>& c, double u, double v) {
  bool inside = false;
  for (size_t i = 0, j = c.size() - 1; i < c.size(); j = i++) {
    if ((c[i].y > v) != (c[j].y > v) && u < (c[j].x - c[i].x) * (v - c[i].y) / (c[j].y - c[i].y) + c[i].x)
      inside = !inside;
  }
  return inside;
}

}  // namespace

void CLgtClc::LayGrid(CSrcElm& e, int32_t levels, bool inside) {
  e.samples.clear();
  e.levelStart.clear();
  const double hx = std::max(e.halfX, kMinSampleHalf);
  const double hy = std::max(e.halfY, kMinSampleHalf);
  const double ru = e.halfX < e.halfY ? e.halfX / e.halfY : 1.0;
  const double rv = e.halfY <= e.halfX && e.halfX > 0.0 ? e.halfY / e.halfX : 1.0;
  for (int32_t k = 1; k <= levels; ++k) {
    e.levelStart.push_back(static_cast<int32_t>(e.samples.size()));
    const int nu = std::max(1, static_cast<int>(k * ru));
    const int nv = std::max(1, static_cast<int>(k * rv));
    const double du = hx / nu;
    const double dv = hy / nv;
    const size_t before = e.samples.size();
    for (int n = 0; n < nv; ++n) {
      for (int m = 0; m < nu; ++m) {
        const double u = e.halfX > 0.0 ? -hx + du + 2.0 * du * m : 0.0;
        const double v = e.halfY > 0.0 ? -hy + dv + 2.0 * dv * n : 0.0;
        if (inside && k >= 2 && !e.corners.empty() && !InsideCorners(e.corners, u, v)) continue;
        e.samples.push_back({u, v});
      }
    }
    if (e.samples.size() == before) e.samples.push_back(e.samples.empty() ? std::array<double, 2>{} : e.samples[0]);
  }
  e.levelStart.push_back(static_cast<int32_t>(e.samples.size()));
}

void CLgtClc::ReleaseRecords() {
  InvalidateSums();
  for (CMeshClc& mc : records) {
    mc.pats.clear();
    mc.pgns.clear();
    mc.refEnergy = {};
  }
  for (CLgtMsh* mesh : objects) {
    for (CLgtPat& patch : mesh->patches) {
      patch.litColors.clear();
      patch.refined = CLgtRefined();
    }
    for (CLgtPgn& record : mesh->pgns) record.litColors.clear();
  }
}

// Every object gets its records, but only the shown ones count in the scene's
// area and mean reflectance: the outer room and the sun openings are hidden,
// and counting them would skew the interreflection, and so the exposure that
// the first display takes from it. A hidden sun opening holds light only
// between the two rebuilds of the active list around a sun shot, which frees
// its records again, so no hidden record has received light when a reset
// comes, and the sky's emission into such records never arises.
void CLgtClc::InitRadiosity(bool reset) {
  InvalidateSums();
  totalArea = 0.0f;
  std::array<double, 3> reflectSum{};
  for (size_t m = 0; m < objects.size(); ++m) {
    CLgtMsh* mesh = objects[m];
    CMeshClc& mc = records[m];
    const double counts = mesh->dspState == kDisplayHidden ? 0.0 : 1.0;
    if (reset) mesh->dirty = 1;
    const bool fresh = reset || mc.pats.size() != mesh->patches.size() || mc.pgns.size() != mesh->pgns.size();
    if (fresh) {
      mc.pats.assign(mesh->patches.size(), CElmClc());
      mc.pgns.assign(mesh->pgns.size(), CElmClc());
      mc.refEnergy = {};
    }
    const auto optics = [&](const CLgtElement& element, CElmClc& rec) {
      const CMaterial* material = MaterialOf(element);
      rec.reflect = SurfaceReflectance(material, element.GetTxt());
      rec.emission = {};
      rec.luminous = 0;
      if (material == nullptr || material->m_emission <= 0.0f) return;
      const float f = groups.MaterialFactor(mesh->room, material) * material->m_emission;
      rec.emission = {material->m_color.r * f, material->m_color.g * f, material->m_color.b * f};
      // An emission makes the element luminous; its switch decides only whether it shoots.
      rec.luminous = 1;
    };
    for (size_t i = 0; i < mesh->patches.size(); ++i) {
      CElmClc& rec = mc.pats[i];
      optics(mesh->patches[i], rec);
      if (fresh || rec.points.empty()) {
        rec.SetPatch(mesh->patches[i]);
        rec.ResetLight();
      }
      totalArea += static_cast<float>(counts) * rec.area;
      for (size_t c = 0; c < 3; ++c) reflectSum[c] += counts * rec.area * rec.reflect[c];
    }
    // The quadtree vertices' receiving points wait for the first shot.
    if (fresh) mc.quad.Build(*mesh, mc.pats, uniformSpacing, false);
    for (size_t i = 0; i < mesh->pgns.size(); ++i) {
      CElmClc& rec = mc.pgns[i];
      optics(mesh->pgns[i], rec);
      if (fresh || rec.points.empty()) {
        rec.SetPgn(mesh->pgns[i]);
        rec.ResetLight();
      }
      totalArea += static_cast<float>(counts) * rec.area;
      for (size_t c = 0; c < 3; ++c) reflectSum[c] += counts * rec.area * rec.reflect[c];
    }
  }
  for (size_t c = 0; c < 3; ++c) {
    const float r = totalArea > kMinTotalArea ? static_cast<float>(reflectSum[c] / totalArea) : 0.0f;
    meanReflectance[c] = std::min(r, kMaxReflectance);
    interreflection[c] = 1.0f / (1.0f - meanReflectance[c]);
  }
  if (reset) {
    for (CLampEntry& entry : lamps) entry.shot = 0;
    shooterPower = {};
    shooterArea = 0.0f;
  }
}

void CLgtClc::SumMesh(int32_t m) {
  const CLgtMsh* mesh = objects[static_cast<size_t>(m)];
  const CMeshClc& mc = records[static_cast<size_t>(m)];
  MeshSums& sums = m_sums[static_cast<size_t>(m)];
  sums = MeshSums();
  sums.fresh = 1;
  const auto visit = [&](const CLgtElement& element, const CElmClc& rec, int32_t at) {
    const std::array<float, 3>& u = rec.unshot;
    const CMaterial* material = MaterialOf(element);
    const bool emitting = material != nullptr && material->m_emission > 0.0f;
    const bool plain = (element.attr.flags & (kAttrBackSide | kAttrNoShadow)) == 0;
    // The remaining energy: luminous sources, and the light ordinary elements still reflect.
    if (IsSelfLuminous(material) && !SkipSky(material)) {
      ++sums.sources;
      if ((u[0] + u[1] + u[2]) * rec.area > kUnshotArea) ++sums.unshotSources;
    } else if (!emitting && plain) {
      sums.reflected += (std::abs(u[0]) + std::abs(u[1]) + std::abs(u[2])) * rec.area;
      if (u[0] != 0.0f || u[1] != 0.0f || u[2] != 0.0f) {
        for (size_t c = 0; c < 3; ++c) sums.reference[c] += static_cast<double>(rec.area) * u[c];
      }
    }
    // The choice of the shooter.
    if (SkipSky(material)) return;
    if (emitting && material->m_emissionOn == 0) return;
    if (!emitting && !plain) return;
    std::array<float, 3> valid = u;
    if (!ValidUnshot(valid)) {
      // The choice clears it: it matters only when some bit of it is set.
      if (std::memcmp(valid.data(), u.data(), sizeof valid) != 0)
        sums.invalid.emplace_back(at, static_cast<uint8_t>(emitting ? 1 : 0));
      return;
    }
    const float priority = (std::abs(u[0]) + std::abs(u[1]) + std::abs(u[2])) * rec.area * kPriorityScale;
    Best& best = emitting ? sums.luminous : sums.ordinary;
    if (emitting && sums.firstLuminous < 0) sums.firstLuminous = at;
    if (best.at < 0 || priority > best.priority) best = {priority, at};
  };
  const auto patches = static_cast<int32_t>(mc.pats.size());
  for (int32_t i = 0; i < patches; ++i)
    visit(mesh->patches[static_cast<size_t>(i)], mc.pats[static_cast<size_t>(i)], i);
  for (size_t i = 0; i < mc.pgns.size(); ++i) visit(mesh->pgns[i], mc.pgns[i], patches + static_cast<int32_t>(i));
}

void CLgtClc::ClearInvalid(int32_t firstMesh, int32_t firstAt) {
  bool beyond = false;  // past the first luminous element
  for (const int32_t m : active) {
    if (stopMode == kStopSelected && objects[static_cast<size_t>(m)] != selectedObject) continue;
    CMeshClc& mc = records[static_cast<size_t>(m)];
    const std::vector<std::pair<int32_t, uint8_t>> invalid = SumsOf(m).invalid;
    for (const auto& [at, luminous] : invalid) {
      if (luminous == 0 && (beyond || (m == firstMesh && at > firstAt))) continue;
      const auto i = static_cast<size_t>(at);
      CElmClc& rec = i < mc.pats.size() ? mc.pats[i] : mc.pgns[i - mc.pats.size()];
      rec.unshot = {};
      MarkStale(m);
    }
    beyond = beyond || m == firstMesh;
  }
}

bool CLgtClc::ChooseShooter() {
  sunPass = 0;
  float best = 0.0f;
  bool lampLit = false;
  int32_t bestLamp = -1;
  if (stopMode != kStopSelected) {
    for (size_t i = 0; i < lamps.size(); ++i) {
      const CLampEntry& entry = lamps[i];
      const CLamp* lamp = entry.item.lamp;
      if (entry.shot != 0 || lamp == nullptr) continue;
      if (lamp == sunLamp && sunOn == 0) continue;
      float priority = LampDrive(*lamp, groups.LampFactor(lamp));
      if (lamp->m_lightType == CLamp::kLightDirectional && priority > 0.0f) priority = kSunPriority;
      if (priority > 0.0f) lampLit = true;
      if (priority > best) {
        best = priority;
        bestLamp = static_cast<int32_t>(i);
      }
    }
  }
  // Surfaces, from each mesh's sums: a luminous element displaces any lamp
  // and ordinary surface, and among them the first of the most priority
  // shoots; an ordinary surface must beat the best lamp.
  int32_t luminousMesh = -1;
  Best luminous;
  int32_t firstMesh = -1;
  int32_t firstAt = -1;
  int32_t ordinaryMesh = -1;
  Best ordinary;
  for (const int32_t m : active) {
    if (stopMode == kStopSelected && objects[static_cast<size_t>(m)] != selectedObject) continue;
    const MeshSums& sums = SumsOf(m);
    if (sums.luminous.at >= 0 && (luminousMesh < 0 || sums.luminous.priority > luminous.priority)) {
      luminousMesh = m;
      luminous = sums.luminous;
    }
    if (firstMesh < 0 && sums.firstLuminous >= 0) {
      firstMesh = m;
      firstAt = sums.firstLuminous;
    }
    if (sums.ordinary.at >= 0 && sums.ordinary.priority > best) {
      best = sums.ordinary.priority;
      ordinaryMesh = m;
      ordinary = sums.ordinary;
    }
  }
  ClearInvalid(firstMesh, firstAt);
  const bool luminousFound = luminousMesh >= 0;
  const int32_t bestMesh = luminousFound ? luminousMesh : ordinaryMesh;
  const int32_t bestAt = luminousFound ? luminous.at : ordinary.at;
  if (!lampLit && bestMesh < 0) return false;
  shooterArea = 0.0f;
  shooterLamp = -1;
  bool result = false;
  if (!luminousFound && lampLit && bestLamp >= 0) {
    result = ShootLamp(bestLamp);
  } else if (bestMesh >= 0) {
    shooterKind = kShootSurface;
    refineThreshold = 0.2f;
    refineFactor = 2.0f;
    const auto patches = static_cast<int32_t>(records[static_cast<size_t>(bestMesh)].pats.size());
    result = bestAt >= patches ? ShootPgn(bestMesh, bestAt - patches) : ShootPatch(bestMesh, bestAt);
  } else {
    return false;
  }
  if (lampLit || luminousFound) RefreshReference();
  return result;
}

bool CLgtClc::ShootLamp(int32_t index) {
  CLampEntry& entry = lamps[static_cast<size_t>(index)];
  const CLamp& lamp = *entry.item.lamp;
  Shot shot;
  shot.lamp = &lamp;
  const bool web = lamp.m_distribution == CLamp::kDistributionWeb;
  const bool spot = lamp.m_distribution == CLamp::kDistributionSpot ||
                    lamp.m_distribution == CLamp::kDistributionCosine;
  if (lamp.m_lightType == CLamp::kLightDirectional) {
    shot.kind = kShootParallel;
  } else if (web) {
    shot.kind = kShootWeb;
  } else if (spot) {
    shot.kind = kShootSpot;
    shot.spotExponent = lamp.m_distribution == CLamp::kDistributionSpot ? lamp.m_spotExponent : 1.0;
    shot.spotCutCos = lamp.m_distribution == CLamp::kDistributionSpot ? std::cos(lamp.m_cutoff) : 0.0;
  } else {
    shot.kind = kShootPoint;
  }
  shot.shadows = lamp.m_shadow;
  // A parallel lamp has no place to measure a reach from.
  if (shot.kind != kShootParallel && lamp.m_range > 0.0f) shot.range = lamp.m_range;
  shooterKind = shot.kind;
  refineThreshold = 0.1f;
  refineFactor = 1.0f;
  const float factor = groups.LampFactor(&lamp) * LampIntensity(lamp);
  shooterPower = {lamp.m_color.r * lamp.m_intensity, lamp.m_color.g * lamp.m_intensity,
                  lamp.m_color.b * lamp.m_intensity};
  shooterArea = 1.0f;
  shooterLamp = index;
  shot.group = dimming != 0 ? groups.FindLamp(&lamp) : -1;
  shot.levels = std::max(1, directPrecision);
  for (size_t i = 0; i < objects.size(); ++i) {
    if (objects[i] == entry.item.mesh) shot.lampMesh = static_cast<int32_t>(i);
  }
  CSrcElm e;
  e.power = {lamp.m_color.r * factor, lamp.m_color.g * factor, lamp.m_color.b * factor};
  const CMatrix3D& place = entry.item.placement;
  e.frame.origin = place.GetOrigin();
  e.frame.x = UnitOf(place.GetAxis(0));
  e.frame.y = UnitOf(place.GetAxis(1));
  e.frame.z = UnitOf(place.GetAxis(2));
  if (lamp.m_lightType == CLamp::kLightLine) {
    e.halfX = lamp.m_length / 2.0;
    shot.halfLength = e.halfX;
  }
  e.size = 2.0 * std::abs(e.halfX);
  LayGrid(e, shot.levels, false);
  entry.shot = 1;
  if (shot.kind == kShootWeb) {
    shot.web = lamp.GetWeb();
    if (shot.web == nullptr) return true;
  }
  if (shot.kind == kShootParallel) {
    shot.sunPass = 1;
    // The lamp's direction is the way its light travels: the sun lies the other way.
    shot.sunDir = UnitOf(ToD(lamp.m_direction)) * -1.0;
    double size = kMinSceneSize;
    for (const CLgtMsh* mesh : objects) size = std::max(size, mesh->GetBox().GetMaxSize());
    shot.far = kSunReach * size;
    BuildSunList(1);
  }
  shot.elements.push_back(std::move(e));
  const bool result = ReceivePass(shot);
  KeepGroupPower(shot.group);
  if (shot.kind == kShootParallel) {
    BuildSunList(0);
  }
  return result;
}

bool CLgtClc::ShootPatch(int32_t m, int32_t index) {
  CLgtMsh* mesh = objects[static_cast<size_t>(m)];
  CMeshClc& mc = records[static_cast<size_t>(m)];
  CElmClc& rec = mc.pats[static_cast<size_t>(index)];
  const CMaterial* material = MaterialOf(mesh->patches[static_cast<size_t>(index)]);
  // The batch takes its light to shoot: the mesh's sums are summed again.
  MarkStale(m);
  if (rec.area <= kNoArea) {
    rec.unshot = {};
    for (CRecvPoint& p : rec.points) p.reflected = {};
    return true;
  }
  if (rec.luminous != 0) {
    shooterPower = rec.emission;
    shooterArea = rec.area;
  }
  Shot shot;
  shot.kind = kShootSurface;
  shot.levels = rec.luminous != 0 ? (material == skyMaterial ? skyPrecision : directPrecision) : indirectPrecision;
  shot.levels = std::max(1, shot.levels);
  shot.group = dimming != 0 ? groups.FindMaterial(mesh->room, material) : -1;
  shot.srcMesh = m;
  const std::array<float, 3> own = rec.unshot;
  const CLgtPat& first = mesh->patches[static_cast<size_t>(index)];
  const CVector3D n0 = ToD(first.vtx[0].normal);
  const double plane0 = ToD(first.vtx[0].pos).Dot(n0);
  AddPatchToSource(shot, m, index);
  for (size_t i = 0; i < mesh->patches.size(); ++i) {
    if (static_cast<int32_t>(i) == index) continue;
    const CLgtPat& other = mesh->patches[i];
    CElmClc& orec = mc.pats[i];
    const CVector3D n = ToD(other.vtx[0].normal);
    if (!(std::abs(n.x - n0.x) < kSameNormal && std::abs(n.y - n0.y) < kSameNormal &&
          std::abs(n.z - n0.z) < kSameNormal))
      continue;
    if (std::abs(ToD(other.vtx[0].pos).Dot(n0) - plane0) > kSamePlane) continue;
    // The batch books all its light under the first patch's dimming group: a
    // patch of another material (another group, or none) shoots on its own.
    // A patch without area has nothing to shoot; chosen itself it is emptied.
    if (MaterialOf(other) != material || orec.area <= kNoArea) continue;
    // A channel the shooter lacks admits nothing: 0.8 of none would let every
    // coplanar patch join, however little it holds.
    bool strong = false;
    for (size_t c = 0; c < 3; ++c) strong = strong || (orec.unshot[c] >= kBatchShare * own[c] && own[c] > 0.0f);
    if (!strong) continue;
    AddPatchToSource(shot, m, static_cast<int32_t>(i));
  }
  const bool result = ReceivePass(shot);
  KeepGroupPower(shot.group);
  return result;
}

void CLgtClc::AddPatchToSource(Shot& shot, int32_t m, int32_t index) {
  const CLgtMsh* mesh = objects[static_cast<size_t>(m)];
  const CLgtPat& patch = mesh->patches[static_cast<size_t>(index)];
  CElmClc& rec = records[static_cast<size_t>(m)].pats[static_cast<size_t>(index)];
  CSrcElm e;
  e.area = rec.area;
  e.power = rec.unshot;
  if (shot.group < 0) e.groups = PassedOnGroups(rec, e.power);
  rec.unshot = {};
  const std::array<CVector3D, 4> c{ToD(patch.vtx[0].pos), ToD(patch.vtx[1].pos), ToD(patch.vtx[3].pos),
                                   ToD(patch.vtx[2].pos)};
  const CVector3D centre = (c[0] + c[1] + c[2] + c[3]) / 4.0;
  if (shot.elements.empty()) {
    const CVector3D n = UnitOf(ToD(patch.vtx[0].normal));
    const CVector3D d = (c[1] + c[2]) / 2.0 - centre;
    e.frame.origin = centre;
    e.frame.z = n;
    e.frame.x = UnitOf(n.Cross(d));
    e.frame.y = UnitOf(e.frame.x.Cross(n));
  } else {
    e.frame = shot.elements[0].frame;
    e.frame.origin = centre;
  }
  for (const CVector3D& p : c) e.corners.push_back(e.frame.ToLocal(p));
  Clockwise(e.corners);
  HalfSizes(e);
  e.size = 2.0 * std::sqrt(e.halfX * e.halfX + e.halfY * e.halfY);
  LayGrid(e, shot.levels, true);
  shot.batchPats.push_back(index);
  shot.elements.push_back(std::move(e));
}

bool CLgtClc::ShootPgn(int32_t m, int32_t index) {
  const CLgtMsh* mesh = objects[static_cast<size_t>(m)];
  const CLgtPgn& record = mesh->pgns[static_cast<size_t>(index)];
  CElmClc& rec = records[static_cast<size_t>(m)].pgns[static_cast<size_t>(index)];
  MarkStale(m);
  if (rec.area <= kNoArea) {
    rec.unshot = {};
    for (CRecvPoint& p : rec.points) {
      p.reflected = {};
      p.unshot = {};
    }
    return true;
  }
  const CMaterial* material = MaterialOf(record);
  Shot shot;
  shot.kind = kShootSurface;
  shot.levels = 1;
  shot.group = dimming != 0 ? groups.FindMaterial(mesh->room, material) : -1;
  shot.srcMesh = m;
  shot.srcPgn = index;
  CSrcElm e;
  e.area = rec.area;
  e.power = rec.unshot;
  if (shot.group < 0) e.groups = PassedOnGroups(rec, e.power);
  rec.unshot = {};
  const bool faces = PreparePgnSource(record, e);
  WeighPgnFaces(record, rec, e);
  if (!faces) return true;
  LayGrid(e, shot.levels, false);
  shot.elements.push_back(std::move(e));
  const bool result = ReceivePass(shot);
  KeepGroupPower(shot.group);
  return result;
}

void CLgtClc::WeighPgnFaces(const CLgtPgn& record, CElmClc& rec, CSrcElm& e) {
  // Each face's mean unshot light over its vertices, and its area.
  std::vector<std::array<double, 3>> means;
  std::vector<double> areas;
  size_t first = 0;
  for (const uint8_t size : record.faceSizes) {
    if (first + size > record.indices.size()) break;
    if (size == 3 || size == 4) {
      std::array<double, 3> mean{};
      std::array<CVector3D, 4> at{};
      for (size_t k = 0; k < size; ++k) {
        const auto v = static_cast<size_t>(record.indices[first + k]);
        at[k] = ToD(record.vtx[v].pos);
        if (v >= rec.points.size()) continue;
        for (size_t c = 0; c < 3; ++c) mean[c] += rec.points[v].unshot[c] / static_cast<double>(size);
      }
      means.push_back(mean);
      areas.push_back(size == 4 ? QuadArea(at[0], at[1], at[2], at[3]) : QuadArea(at[0], at[1], at[2], at[2]));
    }
    first += size;
  }
  for (CRecvPoint& p : rec.points) p.unshot = {};
  e.faceWeights.clear();
  // The weights keep the power: their mean over the faces' area is 1 in each channel.
  double total = 0.0;
  std::array<double, 3> sum{};
  for (size_t f = 0; f < means.size(); ++f) {
    total += areas[f];
    for (size_t c = 0; c < 3; ++c) sum[c] += areas[f] * means[f][c];
  }
  if (total <= 0.0) return;
  bool even = true;
  std::vector<std::array<float, 3>> weights(means.size(), {1.0f, 1.0f, 1.0f});
  for (size_t c = 0; c < 3; ++c) {
    const double mean = sum[c] / total;
    if (mean <= kMinUnshot) continue;
    for (size_t f = 0; f < means.size(); ++f) {
      weights[f][c] = static_cast<float>(means[f][c] / mean);
      even = even && weights[f][c] == 1.0f;
    }
  }
  if (!even) e.faceWeights = std::move(weights);
}

void CLgtClc::KeepGroupPower(int32_t group) {
  if (group < 0 || group >= groups.GetSize()) return;
  CEmtEnt& entry = groups.GetAt(group);
  entry.power = entry.GetPower();
}

CGroupList CLgtClc::PassedOnGroups(const CElmClc& rec, const std::array<float, 3>& power) const {
  CGroupList passed;
  if (dimming == 0 || rec.luminous != 0) return passed;
  // The light of a group reflected on: without it a group switched off
  // would take only its direct light out, and the glow its light made on
  // the surfaces around it would stay. Per channel, a group's share of the
  // light the element received is its share of the light it shoots.
  std::array<double, 3> received{};
  std::vector<uint8_t> ids;
  std::vector<std::array<double, 3>> owed;  // per group: light received per unit of its power
  for (const CRecvPoint& p : rec.points) {
    for (size_t c = 0; c < 3; ++c) received[c] += static_cast<double>(p.weight) * p.light[c];
    for (size_t g = 0; g < p.groups.ids.size(); ++g) {
      const auto at = static_cast<size_t>(std::find(ids.begin(), ids.end(), p.groups.ids[g]) - ids.begin());
      if (at == ids.size()) {
        ids.push_back(p.groups.ids[g]);
        owed.emplace_back();
      }
      const CGroupList::Tint& tint = p.groups.TintAt(g);
      for (size_t c = 0; c < 3; ++c) owed[at][c] += static_cast<double>(p.weight) * p.groups.weights[g] * tint[c];
    }
  }
  for (size_t g = 0; g < ids.size(); ++g) {
    if (ids[g] >= groups.entries.size()) continue;
    const CColor& now = groups.entries[ids[g]].power;
    const std::array<float, 3> level{now.r, now.g, now.b};
    // A channel a group gives no light in now has no share of the light passed on.
    std::array<float, 3> k{};
    for (size_t c = 0; c < 3; ++c) {
      if (level[c] > 0.0f && received[c] > 0.0) k[c] = static_cast<float>(power[c] * owed[g][c] / received[c]);
    }
    const float weight = (k[0] + k[1] + k[2]) / 3.0f;
    if (weight <= 0.0f) continue;
    passed.Add(ids[g], weight, {k[0] / weight, k[1] / weight, k[2] / weight});
  }
  return passed;
}

bool CLgtClc::PreparePgnSource(const CLgtPgn& record, CSrcElm& e) {
  // Triangles and quadrilaterals only, in perimeter order, with their centres and normals.
  std::vector<std::vector<CVector3D>> faces;
  std::vector<CVector3D> normals;
  CVector3D origin;
  size_t first = 0;
  for (const uint8_t size : record.faceSizes) {
    if (first + size > record.indices.size()) break;
    if (size == 3 || size == 4) {
      std::vector<CVector3D> c;
      for (size_t k = 0; k < size; ++k)
        c.push_back(ToD(record.vtx[static_cast<size_t>(record.indices[first + k])].pos));
      CVector3D n = (c[1] - c[0]).Cross(c[size - 1] - c[0]);
      if (n.Dot(n) < kNoNormal * kNoNormal) n = (c[size - 1] - c[2]).Cross(c[1] - c[2]);
      if (n.Dot(n) < kNoNormal * kNoNormal) n = CVector3D(0.0, 0.0, 1.0);
      CVector3D centre;
      for (const CVector3D& p : c) centre = centre + p / static_cast<double>(size);
      origin = origin + centre;
      faces.push_back(std::move(c));
      normals.push_back(UnitOf(n));
    }
    first += size;
  }
  if (faces.empty()) return false;
  // The frame: at the mean of the face centres, facing as the first face,
  // x along its first edge.
  e.frame.origin = origin / static_cast<double>(faces.size());
  const CVector3D n = normals[0];
  CVector3D edge = faces[0][1] - faces[0][0];
  if (edge.Dot(edge) < kShortEdge * kShortEdge) edge = faces[0][2] - faces[0][0];
  if (edge.Dot(edge) < kShortEdge * kShortEdge) {
    edge = CVector3D(1.0, 0.0, 0.0);
    const CVector3D across = edge.Cross(n);
    if (across.Dot(across) < kNoNormal * kNoNormal) edge = CVector3D(0.0, 1.0, 0.0);
  }
  // Right-handed: a mirrored frame would turn the faces' winding, and a flat
  // source would light nothing before it.
  e.frame.z = n;
  e.frame.y = UnitOf(edge.Cross(n));
  e.frame.x = UnitOf(e.frame.y.Cross(n));
  // Faces in the frame, wound against their normals as the contour integral wants them.
  double largest = 0.0;
  for (std::vector<CVector3D>& face : faces) {
    for (CVector3D& p : face) {
      p = e.frame.ToLocal(p);
      largest = std::max({largest, std::abs(p.x), std::abs(p.y), std::abs(p.z)});
    }
    std::reverse(face.begin(), face.end());
  }
  // Faces turned away from the frame's plane make a source that also lights behind it.
  std::array<double, 2> lo{};
  std::array<double, 2> hi{};
  for (const CVector3D& world : normals) {
    const CVector3D l = e.frame.DirToLocal(world);
    const double side[2] = {l.x, l.y};
    for (size_t k = 0; k < 2; ++k) {
      const double len = std::sqrt(side[k] * side[k] + l.z * l.z);
      if (len <= 0.0) continue;
      const double angle = std::copysign(std::acos(std::clamp(l.z / len, -1.0, 1.0)), side[k]);
      lo[k] = std::min(lo[k], angle);
      hi[k] = std::max(hi[k], angle);
    }
  }
  e.pointLike = 0;
  for (size_t k = 0; k < 2; ++k) {
    const double half = std::min((hi[k] - lo[k]) / 2.0 + std::numbers::pi / 2.0, std::numbers::pi);
    if (std::cos(half) <= kFacingCos) e.pointLike = 1;
  }
  e.reach = kPgnReach * largest;
  e.halfX = e.reach * e.reach * kToSquareMetres;
  e.halfY = 0.0;
  e.size = 0.0;
  // Sampled far out, where the faces act as one small source, so that far receivers get the inverse-square law.
  const double sample = kTableReach * e.reach;
  e.table = std::make_shared<CLgtSrcTbl>(faces, sample * sample * kToSquareMetres);
  e.faces = std::move(faces);
  return true;
}
