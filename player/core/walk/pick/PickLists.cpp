/*
 * Sorts the surfaces of a scene into quads and meshes, then finds the one under a screen point.
 * Build stores raw pointers to the scene's meshes and groups, so it must run again when these are
 * replaced; it ends by giving the runs of entries their bounds. PickLists turns the point into a
 * line and passes over runs and unmoved entries that the line misses. Quads, volumes and meshes
 * are tested in that order on one pick context, which carries the hit from test to test.
 */
#include "player/core/walk/pick/PickLists.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "core/geometry/primitives/Line.h"
#include "player/core/scene/KvvScene.h"
#include "player/core/scene/PickContext.h"
#include "player/core/scene/Volume.h"
#include "player/core/tree/KvvObjectTree.h"
#include "player/core/walk/pick/MeshPick.h"

namespace kvv {

namespace {

// Bounds are grown by this part of their size and this length, so that a
// line that grazes a surface is never passed over by rounding.
constexpr double kBoundsMargin = 1e-6;
constexpr double kBoundsSlack = 1e-3;

// The line of the pick ray, both ways without end, against boxes.
class PickLine {
 public:
  explicit PickLine(const CLine3D& ray) : m_origin(ray.start) {
    const CVector3D d = ray.end - ray.start;
    m_direction = {d.x, d.y, d.z};
  }

  bool Meets(const CBox3D& box) const {
    const double lo[3] = {box.min.x, box.min.y, box.min.z};
    const double hi[3] = {box.max.x, box.max.y, box.max.z};
    const double o[3] = {m_origin.x, m_origin.y, m_origin.z};
    double enter = -std::numeric_limits<double>::infinity();
    double leave = std::numeric_limits<double>::infinity();
    for (int k = 0; k < 3; ++k) {
      // The margin follows the numbers involved: a box from 0 to 1000 seen from 3000 grows by
      // 0.001 + 0.000001 x (1000 + 3000) = 0.005 on each side.
      const double grow = kBoundsSlack + kBoundsMargin * (hi[k] - lo[k] + std::abs(o[k]));
      const double a = lo[k] - grow - o[k];
      const double b = hi[k] + grow - o[k];
      // A line parallel to these two faces would divide by zero; it can meet the box only if its
      // origin lies between them.
      if (m_direction[k] == 0.0) {
        if (a > 0.0 || b < 0.0) return false;
        continue;
      }
      double t1 = a / m_direction[k];
      double t2 = b / m_direction[k];
      if (t1 > t2) std::swap(t1, t2);
      // What the axes share is the stretch inside the box. Margins aside, direction (1, 1) from
      // the origin against x 2 to 4 and y 5 to 6 gives enter 5 and leave 4: a miss.
      enter = std::max(enter, t1);
      leave = std::min(leave, t2);
      if (enter > leave) return false;
    }
    return true;
  }

 private:
  CVector3D m_origin;
  std::array<double, 3> m_direction{};
};

void Record(CKvvPC& pc, const CMeshElm& surface) {
  pc.hitSurface = &surface;
  pc.hitMesh = &surface;
  pc.hitId = surface.pickId;
  pc.hitSub = surface.subId;
}

}  // namespace

void CPickLists::Build(const CKvvScene& scene) {
  quads.clear();
  meshes.clear();
  size_t quadCount = 0;
  for (const auto& mesh : scene.meshes) quadCount += (mesh->panelCell || mesh->flatQuad) ? 1 : 0;
  quads.reserve(quadCount);
  meshes.reserve(scene.meshes.size() - quadCount);
  std::vector<const CMeshGroup*> groups(scene.meshes.size(), nullptr);
  VisitPlacements(scene, [&](const PlacedMeshes& placed) {
    if (placed.group == nullptr) return;
    for (size_t i : placed.meshes) {
      // A mesh listed by several groups keeps the last one visited.
      if (i < groups.size()) groups[i] = placed.group;
    }
  });
  for (size_t i = 0; i < scene.meshes.size(); ++i) {
    const auto& mesh = scene.meshes[i];
    CPickSurface entry;
    entry.surface = mesh.get();
    entry.group = groups[i];
    entry.box.Reset();
    for (const CVector3F& p : mesh->positions) entry.box.Extend(CVector3D(p));
    if (mesh->panelCell || mesh->flatQuad) {
      entry.quad = SurfaceQuad(*mesh);
      quads.push_back(entry);
    } else {
      meshes.push_back(entry);
    }
  }
  Bound();
}

void CPickLists::Bound() {
  // A run with an entry of a group that may move has no bounds of its own: it is always visited.
  auto bound = [](const std::vector<CPickSurface>& entries, std::vector<CBox3D>& runs) {
    // Rounded up: 65 entries make (65 + 63) / 64 = 2 runs, and an empty list makes none.
    runs.assign((entries.size() + kRun - 1) / kRun, CBox3D());
    for (size_t i = 0; i < entries.size(); ++i) {
      CBox3D& run = runs[i / kRun];
      if (entries[i].group != nullptr) {
        run.Extend(CVector3D(-kEmptyBoxExtent, -kEmptyBoxExtent, -kEmptyBoxExtent));
        run.Extend(CVector3D(kEmptyBoxExtent, kEmptyBoxExtent, kEmptyBoxExtent));
      } else {
        run.Extend(entries[i].box);
      }
    }
  };
  bound(quads, quadRuns);
  bound(meshes, meshRuns);
}

// Expects a context without a hit surface: one left from an earlier pick would also give true.
bool PickLists(CKvvPC& pc, const CPickLists& lists, const CVolumeList* volumes) {
  const PickLine line(pc.camera->ScreenToWorld(pc.point));
  // Each list from its last entry to its first, run by run.
  auto visit = [&](const std::vector<CPickSurface>& entries, const std::vector<CBox3D>& runs, auto&& test) {
    for (size_t run = runs.size(); run-- > 0;) {
      if (!line.Meets(runs[run])) continue;
      const size_t first = run * CPickLists::kRun;
      // The last run may be short: of 150 entries, run 2 covers 149 down to 128.
      for (size_t i = std::min(entries.size(), first + CPickLists::kRun); i-- > first;) test(entries[i]);
    }
  };
  visit(lists.quads, lists.quadRuns, [&](const CPickSurface& entry) {
    const CMeshElm& surface = *entry.surface;
    if (!entry.active || surface.zone) return;
    if (!surface.panelCell && !surface.flatQuad) return;
    // A quad with an identifier is left to its volume unless it carries the own-quad bit.
    if (surface.pickId >= 0 && !(surface.pickId & CKvvPC::kOwnQuadBit)) return;
    const CMatrix3D* move = entry.Move();
    // Box and quad hold the surface as stored, so a moved one skips the box and is tested as a
    // mesh under its move.
    if (!move && !line.Meets(entry.box)) return;
    const int hit = move ? HitTestMesh(surface, pc, move) : entry.quad.HitTest(&pc);
    if (hit) Record(pc, surface);
  });
  if (volumes) volumes->Pick(pc);
  visit(lists.meshes, lists.meshRuns, [&](const CPickSurface& entry) {
    const CMeshElm& surface = *entry.surface;
    if (!entry.active || surface.pickId < 0) return;
    const CMatrix3D* move = entry.Move();
    if (!move && (!line.Meets(entry.box) || !entry.box.HitTest(&pc))) return;
    if (HitTestMesh(surface, pc, move)) Record(pc, surface);
  });
  return pc.hitSurface != nullptr;
}

}  // namespace kvv
