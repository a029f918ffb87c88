#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <string>

#include "core/scene/element/OrvState.h"
#include "model/app/ModelApp.h"
#include "model/document/doc/ModelDoc.h"
#include "model/document/undo/UndoRec.h"
#include "model/elements/structure/walls/Wall.h"
#include "testing/EngineStart.h"

// The undo stack after many records: each record added one wall, as the wall
// tool's records do. Measures pushing, undoing and redoing all of them, and
// the memory the stack holds per record.
namespace {

constexpr int kRecords = 10'000;

struct UndoScene {
  UndoScene() {
    COrvState settings;
    engine_start::StartModel(&settings);
    doc = engine_start::NewModelDoc(0);
  }
  ~UndoScene() { COrvModelApp::Exit(); }

  void Push(int count) {
    for (int i = 0; i < count; ++i) {
      auto rec = std::make_unique<CUndoRec>();
      rec->m_added.push_back(new CWall(CLine2D({i * 10.0, 0.0}, {i * 10.0, 3000.0})));
      doc->PushUndo(std::move(rec), 1);
    }
  }

  CModelDoc* doc = nullptr;
};

size_t HeapInUse() { return mallinfo2().uordblks; }

void BM_PushRecords(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<UndoScene>();
    const size_t before = HeapInUse();
    state.ResumeTiming();
    scene->Push(kRecords);
    state.PauseTiming();
    bytes = HeapInUse() - before;
    scene.reset();
    state.ResumeTiming();
  }
  state.counters["bytes_per_record"] = static_cast<double>(bytes) / kRecords;
  state.counters["stack_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_PushRecords)->Unit(benchmark::kMillisecond);

void BM_UndoRedoAll(benchmark::State& state) {
  UndoScene scene;
  scene.Push(kRecords);
  for (auto _ : state) {
    while (scene.doc->Undo()) {
    }
    while (scene.doc->Redo()) {
    }
  }
  state.counters["per_step_ns"] =
      benchmark::Counter(2.0 * kRecords, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UndoRedoAll)->Unit(benchmark::kMillisecond);

// One undo and one redo at the top of a full stack: what the user waits for.
void BM_UndoRedoOne(benchmark::State& state) {
  UndoScene scene;
  scene.Push(kRecords);
  for (auto _ : state) {
    scene.doc->Undo();
    scene.doc->Redo();
  }
}
BENCHMARK(BM_UndoRedoOne)->Unit(benchmark::kMicrosecond);

}  // namespace
