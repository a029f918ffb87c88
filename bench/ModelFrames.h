#pragma once

#include <benchmark/benchmark.h>

#include "core/scene/render/context/RenderContext.h"
#include "model/app/ModelApp.h"

// Times frames of the model as a view draws them and reports frames per
// second. One frame goes first, so that what a first frame does once is not
// measured.
inline void TimeModelFrames(benchmark::State& state, CRC& rc, void* doc) {
  rc.BeginDraw();
  COrvModelApp::Draw(doc, &rc);
  rc.EndDraw();
  for (auto _ : state) {
    rc.BeginDraw();
    COrvModelApp::Draw(doc, &rc);
    rc.EndDraw();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
