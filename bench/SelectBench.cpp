#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/GridWalls.h"
#include "core/geometry/primitives/Loop.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/element/OrvState.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/render/camera/Camera.h"
#include "core/scene/render/pick/PickContext.h"
#include "core/scene/surface/Material.h"
#include "model/app/ModelApp.h"
#include "model/document/doc/ModelDoc.h"
#include "model/elements/faces/panels/RomPnl.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/elements/structure/walls/Wall.h"
#include "testing/EngineStart.h"
#include "testing/PickCamera.h"

// The pre-selection pick that runs on every pointer move: `Select` with the
// general filter and the pre-selection bit over a plan of n x n rooms (3 m
// cells), each holding ten placed parts of 200 faces (2 000 faces a room),
// seen from above. The pointer visits a fixed scatter of points over the
// whole plan; parts are picked by their faces, not by their footprints.
namespace {

constexpr double kCell = 3000.0;
constexpr int kViewSize = 1000;
constexpr int kPartsPerRoom = 10;
constexpr int kQuadsX = 20;  // 20 x 10 quads: 200 faces a part
constexpr int kQuadsY = 10;
constexpr float kQuadSize = 25.0f;
constexpr float kTopHeight = 700.0f;  // a table top
constexpr int32_t kGeneralFilter = 0xEF1F;
constexpr int32_t kPreselect = 0x10000;
constexpr int kPointerPoints = 256;

// A flat grid of quads standing on the floor by its footprint.
CParts* AddTable(CModelDoc& doc) {
  auto part = std::make_unique<CParts>();
  part->m_carrierKind = CParts::kCarrierFloor;
  part->m_fixing = CParts::kFixOnSurface;
  part->m_materials.Append(std::make_unique<CMaterial>());
  const float width = kQuadsX * kQuadSize;
  const float depth = kQuadsY * kQuadSize;
  auto footprint = std::make_unique<CLoop3D>();
  footprint->points = {{0, 0, 0}, {width, 0, 0}, {width, depth, 0}, {0, depth, 0}};
  footprint->CalcNormal();
  part->m_attachLoops.push_back(std::move(footprint));
  auto grid = std::make_unique<CPolygon>();
  grid->m_pOwner = part.get();
  const int columns = kQuadsX + 1;
  grid->AllocVertex(columns * (kQuadsY + 1), CPolygon::kPositions);
  for (int y = 0; y <= kQuadsY; ++y) {
    for (int x = 0; x <= kQuadsX; ++x) {
      grid->m_positions[static_cast<size_t>(y * columns + x)] = CVector3F(x * kQuadSize, y * kQuadSize, kTopHeight);
    }
  }
  grid->AllocIndex(kQuadsX * kQuadsY * 4);
  grid->AllocFace(kQuadsX * kQuadsY);
  size_t i = 0;
  for (int y = 0; y < kQuadsY; ++y) {
    for (int x = 0; x < kQuadsX; ++x) {
      grid->m_corners[static_cast<size_t>(y * kQuadsX + x)] = 4;
      const int32_t v = y * columns + x;
      for (int32_t corner : {v, v + 1, v + 1 + columns, v + columns}) grid->m_indices[i++] = corner;
    }
  }
  grid->m_pMaterial = part->m_materials[0];
  part->m_shapes.Add(std::move(grid));
  part->UpdateBox();
  return doc.m_parts.Append(std::move(part));
}

struct PlanScene {
  explicit PlanScene(int n) {
    COrvState settings;
    engine_start::StartModel(&settings);
    doc = engine_start::NewModelDoc(0);
    const double half = kCell * (n + 2);
    doc->m_basPln.SetExtents(-half, half, -half, half);
    std::vector<CElement*> walls = GridWalls(n, kCell);
    std::vector<CTreeElm*> removed;
    std::vector<CTreeElm*> added;
    doc->RebuildStructure(walls, removed, added);
    doc->FinishRebuild(1);
    for (CRoom* room : doc->m_rooms) {
      if (room->IsAlive() && !room->IsOuter()) Furnish(*room);
    }
    // The whole plan fills the view.
    pick_test::SetUpTopCamera(camera, kViewSize, kCell * n / kViewSize);
    pick_test::Aim(camera, {kCell * n / 2, kCell * n / 2, 10000.0}, {kCell * n / 2, kCell * n / 2, 0.0},
                   {0.0, 1.0, 0.0}, kViewSize);
    pc.camera = &camera;
    pc.pickMode = CPC::kPickAttachedParts;
    uint32_t seed = 12345;
    for (int k = 0; k < kPointerPoints; ++k) {
      seed = seed * 1664525u + 1013904223u;
      const double x = (seed >> 8) % kViewSize;
      seed = seed * 1664525u + 1013904223u;
      const double y = (seed >> 8) % kViewSize;
      points.emplace_back(x, y);
    }
  }
  ~PlanScene() { COrvModelApp::Exit(); }

  // Ten tables on the room's floor, in two rows of five.
  void Furnish(CRoom& room) {
    if (room.m_floor.m_surfaces.empty()) return;
    auto* floor = dynamic_cast<CRomPnl*>(room.m_floor.m_surfaces.front());
    const CLoop3D* outline = floor != nullptr ? floor->GetOutline() : nullptr;
    if (outline == nullptr) return;
    CVector3D low = outline->points.front();
    for (const CVector3D& p : outline->points) {
      low.x = std::min(low.x, p.x);
      low.y = std::min(low.y, p.y);
    }
    for (int k = 0; k < kPartsPerRoom; ++k) {
      const CVector3D at(low.x + 150.0 + 550.0 * (k % 5), low.y + 300.0 + 1200.0 * (k / 5), 0.0);
      if (floor->AttachAt(AddTable(*doc), at, 0) != nullptr) ++placed;
    }
  }

  // One pointer move: the host's pick for the pre-selection.
  int Move(size_t k) {
    doc->m_state.m_pickFilter = kGeneralFilter | kPreselect;
    pc.faceFlags = CPC::kFrontFaces;
    pc.point = points[k % points.size()];
    return COrvModelApp::Select(doc, &pc);
  }

  CModelDoc* doc = nullptr;
  CCamera camera;
  CPC pc;
  std::vector<CVector2D> points;
  int placed = 0;
};

void BM_PreselectOnPointerMove(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  PlanScene scene(n);
  size_t k = 0;
  int attachments = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(scene.Move(k++));
    attachments += scene.doc->m_state.m_preType == kTypePnlAtc ? 1 : 0;
  }
  state.counters["rooms"] = n * n;
  state.counters["faces"] = static_cast<double>(scene.placed) * kQuadsX * kQuadsY;
  state.counters["part_hits"] = static_cast<double>(attachments) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PreselectOnPointerMove)->Arg(5)->Arg(10)->Arg(14)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace
