#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "core/scene/parts/Parts.h"
#include "core/scene/render/camera/Camera.h"
#include "core/scene/render/pick/PickContext.h"
#include "edit/app/EditApp.h"
#include "edit/pick/SelectPick.h"
#include "edit/state/EditState.h"
#include "testing/BlockParts.h"
#include "testing/PickCamera.h"

// The hover pick of the parts editor, run on every pointer move: `Select`
// with the hover bit and the markers, attachments, shapes and faces over a
// part of 100 000 faces (a 400 x 250 grid of 10 mm quads), seen from above;
// the pointer visits a fixed scatter of points over the part.
namespace {

constexpr int kGridX = 400;
constexpr int kGridY = 250;
constexpr float kCell = 10.0f;
constexpr int kViewSize = 1000;
constexpr double kPixel = 4.0;  // the 4 m x 2.5 m part fills the view
constexpr int kPointerPoints = 256;
constexpr int32_t kHoverMask = edt::kPickHover | edt::kPickSurfaces | edt::kPickAttached | edt::kPickFixed |
                               edt::kPickSize | edt::kPickShapes | edt::kPickFaces;

void BM_EditHoverPick(benchmark::State& state) {
  COrvEditApp::Init(1, 2, 3, 4, 5, "");
  block_part::Faces faces;
  faces.AddGrid(kGridX, kGridY, kCell, 0.0f);
  void* doc = COrvEditApp::New(block_part::MakePart("grid", faces));
  COrvEditApp::GetState(doc)->m_pickMask = kHoverMask;
  COrvEditApp::GetState(doc)->m_dspSiz = 1;
  CCamera camera;
  camera.m_perspective = 0;
  camera.m_halfHeight = 0.5 * kViewSize * kPixel;
  const CVector3D centre(kGridX * kCell / 2, kGridY * kCell / 2, 0.0);
  pick_test::Aim(camera, centre + CVector3D(0, 0, pick_test::kEyeHeight), centre, {0, 1, 0}, kViewSize);
  int i = 0;
  for (auto _ : state) {
    CPC pc;
    pc.camera = &camera;
    pc.SetPoint((i * 37) % kViewSize, (i * 91) % kViewSize);
    i = (i + 1) % kPointerPoints;
    benchmark::DoNotOptimize(COrvEditApp::Select(doc, &pc));
  }
  state.counters["faces"] = kGridX * kGridY;
  COrvEditApp::Exit();
}
BENCHMARK(BM_EditHoverPick)->Unit(benchmark::kMillisecond);

}  // namespace
