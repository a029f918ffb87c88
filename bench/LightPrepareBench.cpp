#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "core/geometry/primitives/Loop.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "light/app/LightApp.h"
#include "light/calc/LightSetup.h"
#include "light/scene/LgtAtc.h"
#include "light/scene/LgtPanel.h"

// A light document built and prepared through the engine's exports, as the
// model's conversion builds it: a part of many faces that the light mesh cuts
// into patches sharing corners and edges, and a long wall whose many window
// holes the panel decomposition cuts around at a cell size of 250.
namespace {

// Scene extent: the patch size of quality 0 is a quarter of it, the cutting
// threshold 1.5 x 0.04 of it.
constexpr double kSceneExtent = 10000.0;
// Faces longer than the threshold (600) and shorter than half a patch (1250):
// one patch each.
constexpr float kFaceSize = 700.0f;
constexpr double kWallHeight = 2500.0;
constexpr double kWindowPitch = 1000.0;
constexpr double kWindowWidth = 600.0;
constexpr double kWindowBottom = 800.0;
constexpr double kWindowTop = 1700.0;
// A scene extent whose quality-0 patch size, a quarter of it, is the panel
// cell size of 250.
constexpr double kWallSceneExtent = 1000.0;

// A square grid of about `faces` quads of kFaceSize on the plane z = 0.
std::unique_ptr<CParts> GridPart(int faces, CMaterial*& material) {
  auto part = std::make_unique<CParts>();
  part->m_category = kCategoryPrt;
  part->GetTreeInfo()->SetName("grid");
  auto owned = std::make_unique<CMaterial>();
  material = owned.get();
  part->m_materials.Append(std::move(owned));
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(faces))));
  const int rows = (faces + side - 1) / side;
  auto shape = std::make_unique<CPolygon>();
  shape->AllocVertex((side + 1) * (rows + 1), CPolygon::kPositions | CPolygon::kVertexNormals);
  for (int r = 0; r <= rows; ++r) {
    for (int c = 0; c <= side; ++c) {
      const auto v = static_cast<size_t>(r * (side + 1) + c);
      shape->m_positions[v] = CVector3F(static_cast<float>(c) * kFaceSize, static_cast<float>(r) * kFaceSize, 0.0f);
      shape->m_normals[v] = CVector3F(0.0f, 0.0f, 1.0f);
    }
  }
  shape->AllocFace(faces);
  shape->AllocIndex(faces * 4);
  for (int f = 0; f < faces; ++f) {
    const int r = f / side;
    const int c = f % side;
    const int v = r * (side + 1) + c;
    shape->m_corners[static_cast<size_t>(f)] = 4;
    const int corners[] = {v, v + 1, v + side + 2, v + side + 1};
    for (int k = 0; k < 4; ++k) shape->m_indices[static_cast<size_t>(f * 4 + k)] = corners[k];
  }
  shape->m_pOwner = part.get();
  shape->m_pMaterial = material;
  part->m_shapes.Add(std::move(shape));
  return part;
}

// A wall of `windows` window holes in a row, in the plane y = 0 facing -y.
CLoop3DAry WallLoops(int windows) {
  const double length = windows * kWindowPitch;
  CLoop3DAry loops;
  CLoop3D outline;
  outline.points = {{0, 0, 0}, {length, 0, 0}, {length, 0, kWallHeight}, {0, 0, kWallHeight}};
  outline.CalcNormal();
  loops.Add(outline);
  for (int i = 0; i < windows; ++i) {
    const double x = i * kWindowPitch + (kWindowPitch - kWindowWidth) / 2.0;
    CLoop3D hole;
    hole.points = {{x, 0, kWindowBottom},
                   {x, 0, kWindowTop},
                   {x + kWindowWidth, 0, kWindowTop},
                   {x + kWindowWidth, 0, kWindowBottom}};
    hole.CalcNormal();
    loops.Add(hole);
  }
  return loops;
}

// A new light document set up for the extent, with one material.
void* NewLightDoc(double extent, CMaterialAry& materials) {
  void* doc = COrvLightApp::New();
  CBox3D box;
  box.Extend(CVector3D(0, 0, 0));
  box.Extend(CVector3D(extent, 0, 0));
  CLightSetup setup;
  COrvLightApp::Setup(doc, box, setup);
  COrvLightApp::CopyMaterialAry(doc, materials);
  return doc;
}

void BM_PreparePart(benchmark::State& state) {
  const int faces = static_cast<int>(state.range(0));
  CMaterial* material = nullptr;
  std::unique_ptr<CParts> part = GridPart(faces, material);
  CAttach attach;
  attach.m_pElm = part.get();
  CMaterialAry materials;
  materials.Add(material);
  CTreeElm room;
  CLoop3DAry floor;
  int32_t patches = 0;
  for (auto _ : state) {
    void* doc = NewLightDoc(kSceneExtent, materials);
    CTreeElm* lightRoom = COrvLightApp::AddRoom(doc, &room, 0);
    CTreeElm* panel = COrvLightApp::AddPanel(nullptr, lightRoom, &room, floor, 0, -1, nullptr);
    const auto* added = static_cast<CLgtAtc*>(COrvLightApp::AddAttach(panel, &attach, 0));
    patches = added->mesh->PatchCount();
    benchmark::DoNotOptimize(COrvLightApp::Prepare(doc, nullptr));
    COrvLightApp::Delete(doc);
  }
  attach.m_pElm = nullptr;
  state.counters["patches"] = patches;
  state.SetComplexityN(faces);
}
BENCHMARK(BM_PreparePart)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();

// A light document with the wall, prepared and deleted; the wall's patches.
int32_t PrepareWall(CLoop3DAry& loops) {
  const CMaterial plain;
  CMaterialAry materials;
  materials.Add(&plain);
  CTreeElm room;
  void* doc = NewLightDoc(kWallSceneExtent, materials);
  CTreeElm* lightRoom = COrvLightApp::AddRoom(doc, &room, 0);
  auto* panel = static_cast<CLgtPanel*>(COrvLightApp::AddPanel(nullptr, lightRoom, &room, loops, 0, -1, nullptr));
  const int32_t patches = panel != nullptr && panel->mesh != nullptr ? panel->mesh->PatchCount() : 0;
  benchmark::DoNotOptimize(COrvLightApp::Prepare(doc, nullptr));
  COrvLightApp::Delete(doc);
  return patches;
}

// The program prepares a light document once per conversion, with memory the
// process has not used before: each run prepares the wall in a process of its
// own, forked before any preparation, and reports the time it took there.
void BM_PrepareWallFirstInProcess(benchmark::State& state) {
  const int windows = static_cast<int>(state.range(0));
  CLoop3DAry loops = WallLoops(windows);
  for (auto _ : state) {
    std::array<int, 2> pipeEnds{};
    if (pipe(pipeEnds.data()) != 0) {
      state.SkipWithError("no pipe");
      break;
    }
    const pid_t child = fork();
    if (child == 0) {
      close(pipeEnds[0]);
      const auto start = std::chrono::steady_clock::now();
      PrepareWall(loops);
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      const bool written = write(pipeEnds[1], &seconds, sizeof seconds) == sizeof seconds;
      _exit(written ? 0 : 1);
    }
    close(pipeEnds[1]);
    double seconds = 0.0;
    const bool read = child > 0 && ::read(pipeEnds[0], &seconds, sizeof seconds) == sizeof seconds;
    close(pipeEnds[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    if (!read) {
      state.SkipWithError("the preparing process failed");
      break;
    }
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(BM_PrepareWallFirstInProcess)->Arg(200)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_PrepareWallWithWindows(benchmark::State& state) {
  const int windows = static_cast<int>(state.range(0));
  CLoop3DAry loops = WallLoops(windows);
  int32_t patches = 0;
  for (auto _ : state) patches = PrepareWall(loops);
  state.counters["patches"] = patches;
  state.SetComplexityN(windows);
}
BENCHMARK(BM_PrepareWallWithWindows)
    ->Arg(12)
    ->Arg(25)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
