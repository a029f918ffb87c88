#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "bench/GridWalls.h"
#include "core/scene/element/OrvState.h"
#include "core/scene/render/camera/Camera.h"
#include "core/scene/render/pick/PickContext.h"
#include "core/scene/surface/Material.h"
#include "model/app/ModelApp.h"
#include "model/document/doc/ModelDoc.h"
#include "model/document/state/ModelState.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/tools/common/ToolSupport.h"
#include "testing/EngineStart.h"
#include "testing/PickCamera.h"
#include "views/model/ModelViewDoc.h"
#include "views/tree/ModelTreeCtrl.h"

// The element tree of a model of n x n rooms (3 m cells), shown with its
// rooms folder open as in the scene-tree pane: its first build, and one
// change list of a single wall edit applied to the built tree (a wall drawn
// across the middle room, undone and done again), which must update the
// tree without rebuilding it. Both include the events the window handles
// afterwards (layout and painting).
namespace {

constexpr double kCell = 3000.0;
constexpr int kViewSize = 1000;
constexpr double kPixel = 100.0;  // mm a pixel of the top view

QApplication& App() {
  static int argc = 1;
  static char name[] = "bench_TreeBench";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  return app;
}

struct TreeScene {
  explicit TreeScene(int n) {
    App();
    COrvState settings;
    engine_start::StartModel(&settings);
    engine = engine_start::NewModelDoc(0);
    const double half = kCell * (n + 2);
    engine->m_basPln.SetExtents(-half, half, -half, half);
    // A document is ready for its tree once it has a material.
    auto material = std::make_unique<CMaterial>();
    material->SetName("内壁");
    engine->m_materials.Add(material);
    std::vector<CElement*> walls = GridWalls(n, kCell);
    std::vector<CTreeElm*> removed;
    std::vector<CTreeElm*> added;
    engine->RebuildStructure(walls, removed, added);
    engine->FinishRebuild(1);
    for (CRoom* room : engine->m_rooms) rooms += room->IsAlive() ? 1 : 0;
    doc = std::make_unique<CModelViewDoc>("bench");
    doc->m_engine = engine;
    middle = kCell * (n / 2);
  }
  ~TreeScene() {
    tree.reset();
    doc->m_engine = nullptr;
    doc.reset();
    COrvModelApp::Exit();
  }

  // A new tree attached to the document: its window made and built.
  void Attach() {
    tree = std::make_unique<CModelTreeCtrl>();
    tree->m_attached = 1;
    tree->m_pDoc = doc.get();
    tree->CreateTree(nullptr, {0, 0, 300, 600}, 1, true);
    tree->Expand(tree->m_roomsFolder);
    QApplication::processEvents();
  }

  // One wall across the middle room with the engine's wall tool.
  void DrawWall() {
    CCamera camera;
    pick_test::SetUpTopCamera(camera, kViewSize, kPixel);
    pick_test::Aim(camera, {0.0, 0.0, 100000.0}, {}, {0.0, 1.0, 0.0}, kViewSize);
    CPC pc;
    pc.camera = &camera;
    const auto at = [&](double x, double y) { pc.point.Set(kViewSize / 2 + x / kPixel, kViewSize / 2 - y / kPixel); };
    const double x = middle + kCell / 2;
    COrvModelApp::Wall(engine, &pc, kToolBegin);
    for (const double y : {middle, middle + kCell}) {
      at(x, y);
      COrvModelApp::Wall(engine, &pc, kToolMove);
      COrvModelApp::Wall(engine, &pc, kToolClick);
    }
    COrvModelApp::Wall(engine, &pc, kToolEnd);
  }

  CModelDoc* engine = nullptr;
  std::unique_ptr<CModelViewDoc> doc;
  std::unique_ptr<CModelTreeCtrl> tree;
  double middle = 0.0;
  int rooms = 0;
};

void BM_FirstBuild(benchmark::State& state) {
  TreeScene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    scene.tree.reset();
    state.ResumeTiming();
    scene.Attach();
  }
  state.counters["rooms"] = scene.rooms;
  state.counters["nodes"] = scene.tree->ItemCount();
}
BENCHMARK(BM_FirstBuild)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_ApplyOneWallEdit(benchmark::State& state) {
  TreeScene scene(static_cast<int>(state.range(0)));
  scene.Attach();
  scene.DrawWall();
  CModelState& engineState = scene.engine->m_state;
  scene.tree->ApplyChanges();
  const int nodes = scene.tree->ItemCount();
  std::size_t changes = 0;
  bool undo = true;
  for (auto _ : state) {
    state.PauseTiming();
    engineState.m_treeUpdate = 0;
    if (undo) {
      COrvModelApp::Undo(scene.engine);
    } else {
      COrvModelApp::Redo(scene.engine);
    }
    undo = !undo;
    changes = engineState.m_treeDelete.size() + engineState.m_treeAdd.size() + engineState.m_treeUpdateList.size();
    state.ResumeTiming();
    scene.tree->ApplyChanges();
    QApplication::processEvents();
  }
  state.counters["rooms"] = scene.rooms;
  state.counters["nodes"] = nodes;
  state.counters["listed"] = static_cast<double>(changes);
}
BENCHMARK(BM_ApplyOneWallEdit)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
