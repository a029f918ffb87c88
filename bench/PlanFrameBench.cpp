#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/GridWalls.h"
#include "bench/ModelFrames.h"
#include "core/scene/element/OrvState.h"
#include "core/scene/render/context/RenderContext.h"
#include "model/app/ModelApp.h"
#include "model/document/doc/ModelDoc.h"
#include "model/elements/structure/rooms/Room.h"
#include "platform/ui/MessageBox.h"

// One frame of a plan as a view draws it, off screen, with the rasteriser's
// default threads: the way the program draws. The driver takes its thread
// count once per process, and the other render benchmarks keep it to the
// calling thread, so this one is a program of its own.
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr double kRoomSize = 4000.0;    // mm
constexpr double kWallHeight = 2500.0;  // mm, enough to hold the walls in the fitted view

struct Scene {
  void* doc = nullptr;
  std::unique_ptr<CRC> rc;
};

// The engine, started once with the driver's own choice of threads.
bool StartEngine() {
  static const bool started = [] {
    // Set before the first context loads the driver, whatever the environment says.
    unsetenv("LP_NUM_THREADS");
    orv::SetMessageBoxResponder([](const std::string&, const std::string&, unsigned) { return orv::IDOK; });
    static COrvState settings;
    COrvModelApp::Init(0, 0, 0, 0);
    COrvModelApp::SetOrvState(&settings);
    COrvModelApp::SetPlaneWizard([](CModelDoc&, std::string&) { return 1; });
    return true;
  }();
  return started;
}

// A new document whose plan is an n x n grid of rooms, and an off-screen
// context looking down on it.
std::unique_ptr<Scene> MakeScene(int n) {
  StartEngine();
  auto made = std::make_unique<Scene>();
  std::string folder;
  std::string imageFolder;
  made->doc = COrvModelApp::New(1, folder, imageFolder);
  CModelDoc* model = COrvModelApp::FindDocHandle(made->doc);
  if (model == nullptr) return nullptr;
  std::vector<CElement*> walls = GridWalls(n, kRoomSize);
  std::vector<CTreeElm*> removed;
  std::vector<CTreeElm*> added;
  model->RebuildStructure(walls, removed, added);
  model->FinishRebuild(1);

  made->rc = CRC::CreateOffscreen(kWidth, kHeight);
  if (!made->rc) return nullptr;
  CRC& rc = *made->rc;
  rc.InitGL(kViewTop);
  rc.EnableSolid(1);
  rc.SetViewport(kWidth, kHeight);
  CBox3D box;
  box.Extend({0.0, 0.0, 0.0});
  box.Extend({n * kRoomSize, n * kRoomSize, kWallHeight});
  rc.camera.Fit(box);
  rc.SetProjection();
  rc.LookAt();
  return made;
}

Scene* SceneOf(int n) {
  static std::map<int, std::unique_ptr<Scene>> scenes;
  auto found = scenes.find(n);
  if (found == scenes.end()) found = scenes.emplace(n, MakeScene(n)).first;
  return found->second.get();
}

void BM_PlanFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Scene* scene = SceneOf(n);
  if (scene == nullptr) {
    state.SkipWithError("no model or no off-screen GL context");
    return;
  }
  CRC& rc = *scene->rc;
  TimeModelFrames(state, rc, scene->doc);
  int rooms = 0;
  for (CRoom* room : COrvModelApp::FindDocHandle(scene->doc)->m_rooms)
    rooms += room->IsAlive() && !room->IsOuter() ? 1 : 0;
  state.counters["rooms"] = rooms;
  state.counters["cpus"] = std::thread::hardware_concurrency();
}
BENCHMARK(BM_PlanFrame)->ArgName("grid")->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
