#include <benchmark/benchmark.h>

#include <string>

#include "core/scene/element/OrvState.h"
#include "core/scene/render/camera/Camera.h"
#include "core/scene/render/pick/PickContext.h"
#include "model/app/ModelApp.h"
#include "model/document/doc/ModelDoc.h"
#include "model/document/doc/Snap.h"
#include "testing/EngineStart.h"
#include "testing/PickCamera.h"

// The input point of every pointer move: GetSnapPoint over a main plane with
// many reference lines, the pointer wandering across the plan.
namespace {

constexpr int kViewSize = 1000;
constexpr double kPixel = 20.0;  // the view spans ±10000
constexpr int kPointerSteps = 997;

struct SnapScene {
  explicit SnapScene(int lineCount) {
    COrvState settings;
    settings.m_axisSpacing = 0.0;
    engine_start::StartModel(&settings);
    doc = engine_start::NewModelDoc(0);
    CPln& plane = doc->m_basPln;
    plane.SetExtents(-10000, 10000, -10000, 10000);
    // A third vertical, a third horizontal, a third diagonal.
    for (int i = 0; i < lineCount; ++i) {
      const double at = -9990.0 + 19980.0 * (i / 3) / (lineCount / 3 + 1);
      if (i % 3 == 0) plane.AddAxisX(at);
      if (i % 3 == 1) plane.AddAxisY(at);
      if (i % 3 == 2) plane.AddAxisFree({{at, -9000}, {-at, 9000}});
    }
    pick_test::SetUpTopCamera(camera, kViewSize, kPixel);
    pc.camera = &camera;
  }
  ~SnapScene() { COrvModelApp::Exit(); }

  CModelDoc* doc = nullptr;
  CCamera camera;
  CPC pc;
};

void BM_GetSnapPoint(benchmark::State& state) {
  SnapScene scene(static_cast<int>(state.range(0)));
  int step = 0;
  for (auto _ : state) {
    const double t = static_cast<double>(step++ % kPointerSteps) / kPointerSteps;
    scene.pc.point.Set(10 + 980 * t, 990 - 970 * t * t);
    benchmark::DoNotOptimize(GetSnapPoint(scene.doc, &scene.pc, 0));
  }
}
BENCHMARK(BM_GetSnapPoint)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
