#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/GridWalls.h"
#include "core/scene/element/OrvState.h"
#include "model/app/ModelApp.h"
#include "model/document/doc/ModelDoc.h"
#include "model/document/undo/UndoRec.h"
#include "model/elements/sections/sections/ZigSlp.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/elements/structure/walls/Wall.h"
#include "testing/EngineStart.h"

// Room formation and section cutting inside the structure rebuild: a grid of
// n x n rooms (2n(n + 1) walls, 3 m cells) whose interior wall in the middle
// moves back and forth by 100 mm on every iteration, as the wall tool's
// rubber band does. The rebuild runs step by step so that the time of the
// room steps (forming the rooms, with their surfaces cut from the sections)
// can be told apart from the rest.
namespace {

constexpr double kCell = 3000.0;
constexpr double kShift = 100.0;

struct GridScene {
  explicit GridScene(int n) {
    COrvState settings;
    engine_start::StartModel(&settings);
    doc = engine_start::NewModelDoc(0);
    const double half = kCell * (n + 2);
    doc->m_basPln.SetExtents(-half, half, -half, half);
    // A stepped ceiling over everything, so every room cuts its ceiling into strips.
    auto ceiling = std::make_unique<CZigSlp>(&doc->m_basPln, 2500.0, CModelDoc::kSlpCeiling);
    for (int i = 0; i <= n; ++i) ceiling->AddLine(kCell * i + kCell / 3, 2500.0 + 50.0 * (i % 2));
    doc->m_ceilingSlp = std::move(ceiling);
    std::vector<CElement*> walls = GridWalls(n, kCell);
    moving = static_cast<CWall*>(walls[GridVerticalWall(n, n / 2, n / 2)]);
    Rebuild(walls);
    FreeDead();
    rooms = 0;
    for (const CRoom* room : doc->m_rooms) rooms += room->IsAlive() && !room->IsOuter() ? 1 : 0;
  }
  ~GridScene() { COrvModelApp::Exit(); }

  // The rebuild of RebuildStructure and FinishRebuild, the room step timed apart.
  void Rebuild(const std::vector<CElement*>& changed) {
    std::vector<CWall*> walls;
    for (CElement* element : changed) walls.push_back(static_cast<CWall*>(element));
    removed.clear();
    added.clear();
    doc->ResetJoins();
    doc->UpdateColumnAry({});
    doc->UpdateWallAry(walls);
    doc->UpdateColumns();
    doc->UpdateWalls();
    const auto start = std::chrono::steady_clock::now();
    doc->DetectRooms(removed);
    roomTime += std::chrono::steady_clock::now() - start;
    doc->UpdateStructureLists(removed, added);
    doc->CollectNewRooms(added);
    doc->RebuildSections();
    doc->HandOverSurfaces(removed, added);
    doc->FinishRebuild(1);
  }

  // Moves the wall over and back, one way per call.
  void Move() {
    const double dx = flip ? -kShift : kShift;
    flip = !flip;
    moving->SetLine(CLine2D(moving->m_line.start + CVector2D(dx, 0.0), moving->m_line.end + CVector2D(dx, 0.0)));
    Rebuild({moving});
  }

  // What the rebuild dropped goes, as when the tool's record is discarded.
  void FreeDead() {
    CUndoRec record;
    record.m_added = removed;
  }

  CModelDoc* doc = nullptr;
  CWall* moving = nullptr;
  bool flip = false;
  int rooms = 0;
  std::vector<CTreeElm*> removed;
  std::vector<CTreeElm*> added;
  std::chrono::steady_clock::duration roomTime{};
};

void BM_RebuildWithRooms(benchmark::State& state) {
  GridScene scene(static_cast<int>(state.range(0)));
  scene.roomTime = {};
  std::chrono::steady_clock::duration total{};
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    scene.Move();
    total += std::chrono::steady_clock::now() - start;
    state.PauseTiming();
    scene.FreeDead();
    state.ResumeTiming();
  }
  const double rooms = std::chrono::duration<double, std::milli>(scene.roomTime).count();
  const double all = std::chrono::duration<double, std::milli>(total).count();
  state.counters["rooms"] = scene.rooms;
  state.counters["walls"] = static_cast<double>(scene.doc->m_walls.size());
  state.counters["room_ms"] = rooms / static_cast<double>(state.iterations());
  state.counters["room_share"] = all > 0.0 ? rooms / all : 0.0;
}
BENCHMARK(BM_RebuildWithRooms)->Arg(2)->Arg(5)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace
