// The structure rebuild that the wall tool runs on every pointer move while a
// wall is drawn: one wall end moves and the document rebuilds around it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/scene/element/OrvState.h"
#include "model/app/ModelApp.h"
#include "model/document/doc/ModelDoc.h"
#include "model/elements/structure/walls/Wall.h"
#include "testing/EngineStart.h"

namespace {

constexpr double kRoomSize = 3600.0;  // mm
constexpr double kMove = 300.0;       // the end moves this far along the wall and back

// The engine with one document of n x n rooms: n + 1 rows and n + 1 columns
// of walls, one wall per room side (2n(n + 1) walls).
class RoomGrid {
 public:
  explicit RoomGrid(int n) {
    engine_start::StartModel(&m_settings);
    m_doc = engine_start::NewModelDoc(0);
    std::vector<CElement*> walls;
    for (int row = 0; row <= n; ++row) {
      for (int i = 0; i < n; ++i) {
        const double y = row * kRoomSize;
        walls.push_back(new CWall(CLine2D({i * kRoomSize, y}, {(i + 1) * kRoomSize, y})));
        walls.push_back(new CWall(CLine2D({y, i * kRoomSize}, {y, (i + 1) * kRoomSize})));
      }
    }
    Rebuild(walls);
    // A wall in the middle of the grid: its end is dragged.
    m_moved = static_cast<CWall*>(walls[walls.size() / 2]);
    m_line = m_moved->m_line;
  }
  ~RoomGrid() { COrvModelApp::Exit(); }
  RoomGrid(const RoomGrid&) = delete;
  RoomGrid& operator=(const RoomGrid&) = delete;

  // One pointer move of the wall tool: the pending record is undone (the
  // end goes back and the document rebuilds after the edit), then the end
  // goes to its new place and the structure is rebuilt for the new record.
  void Move(bool out) {
    m_moved->SetLine(m_line);
    m_doc->RebuildAfterEdit({m_moved});
    UpdateFaces();
    CLine2D line = m_line;
    if (out) line.end = line.end - line.GetDirection(kMove);
    m_moved->SetLine(line);
    Rebuild({m_moved});
  }
  size_t WallCount() const { return m_doc->m_walls.size(); }

 private:
  void Rebuild(const std::vector<CElement*>& changed) {
    std::vector<CTreeElm*> removed;
    std::vector<CTreeElm*> added;
    m_doc->RebuildStructure(changed, removed, added);
    m_doc->FinishRebuild(1);
    UpdateFaces();
  }
  // The display update that the rooms give the faces of their loops: only
  // changed faces rebuild their meshes.
  void UpdateFaces() {
    for (CWall* wall : m_doc->m_walls) {
      for (const CWalPlt* plate : {&wall->m_right, &wall->m_left}) {
        for (const auto& panel : plate->GetPanels()) panel->Update(0);
      }
    }
  }

  COrvState m_settings;
  CModelDoc* m_doc = nullptr;
  CWall* m_moved = nullptr;
  CLine2D m_line;
};

void BM_MoveWallEnd(benchmark::State& state) {
  RoomGrid grid(static_cast<int>(state.range(0)));
  bool out = true;
  for (auto _ : state) {
    grid.Move(out);
    out = !out;
  }
  state.counters["walls"] = static_cast<double>(grid.WallCount());
}

}  // namespace

BENCHMARK(BM_MoveWallEnd)->Arg(2)->Arg(5)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);
