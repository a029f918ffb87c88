#include <benchmark/benchmark.h>

#include <memory>

#include "core/scene/element/ElementType.h"
#include "core/scene/render/pick/PickContext.h"
#include "edit/app/EditApp.h"
#include "edit/doc/EditMng.h"
#include "edit/tool/ToolEvent.h"
#include "testing/BlockParts.h"

// One pointer move of the width handle's drag on a part of 50 000 faces (a
// 250 x 200 grid of 10 mm quads on the lid of a 2.5 m x 2 m x 0.7 m block):
// the pending size command is undone and a new one made, which stretches
// the part, recomputes its section and attach surfaces and moves the size
// box. The pointer swings over +-300 mm so that every move changes the size.
namespace {

constexpr int kSizeGridX = 250;
constexpr int kSizeGridY = 200;
constexpr float kSizeCell = 10.0f;
constexpr float kSizeHeight = 700.0f;
constexpr int kSizeSwing = 60;
constexpr double kSizeStepPixels = 10.0;

void BM_EditSizeHandleMove(benchmark::State& state) {
  COrvEditApp::Init(1, 2, 3, 4, 5, "");
  block_part::Faces faces;
  faces.AddGrid(kSizeGridX, kSizeGridY, kSizeCell, kSizeHeight);
  faces.AddBox({0.0f, 0.0f, 0.0f}, {kSizeGridX * kSizeCell, kSizeGridY * kSizeCell, kSizeHeight - 1.0f});
  void* doc = COrvEditApp::New(block_part::MakePart("grid", faces));
  CEditMng* mng = COrvEditApp::FindDoc(doc);
  mng->m_state.SetSelection(kTypeSizAX, 0, mng->m_sizeBox.GetArrow(0));
  mng->m_gui.m_mouseMode = 1;
  CPC pc;
  pc.dragFactor = CVector2D(1.0, 0.0);
  COrvEditApp::SizeBox(doc, &pc, edt::kEventBegin);
  int i = 1;
  for (auto _ : state) {
    mng->m_gui.m_cursor = CVector2D(kSizeStepPixels * (i % kSizeSwing - kSizeSwing / 2) + 1.0, 0.0);
    i = i % kSizeSwing + 1;
    benchmark::DoNotOptimize(COrvEditApp::SizeBox(doc, &pc, edt::kEventMove));
  }
  COrvEditApp::SizeBox(doc, &pc, edt::kEventEnd);
  state.counters["faces"] = static_cast<double>(faces.corners.size());
  COrvEditApp::Exit();
}
BENCHMARK(BM_EditSizeHandleMove)->Unit(benchmark::kMillisecond);

}  // namespace
