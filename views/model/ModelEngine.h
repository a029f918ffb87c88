#pragma once

#include <functional>

#include <utility>

#include "model/app/ModelApp.h"
#include "platform/os/ExportGuard.h"

class CPC;

// How the model view reaches the modelling engine's tools: the tool exports
// by tool code and the pick selection. Tests put recorders in their place.
struct ModelToolExports {
  std::function<int(int tool, void* doc, CPC* pc, int event)> tool;
  std::function<int(void* doc, CPC* pc)> select;
  // The attach export of a drag tool (part, material or texture) with the
  // dragged element, as the GUI's drop source holds it.
  std::function<int(int tool, void* doc, void* item, int event)> attach;
};

// The exports the model GUI calls; at first the engine's own.
ModelToolExports& ModelTools();
int CallModelTool(int tool, void* doc, CPC* pc, int event);

using ToolExport = int (*)(void* doc, CPC* pc, int event);
// The engine's export behind a tool code; null for a code that has none.
ToolExport ModelToolExport(int tool);

// Runs a modelling engine call. True when it failed with an error: an exception, or an
// error the engine caught at its boundary and kept.
template <typename Call>
bool EngineCallFailed(Call&& call) {
  return orv::EngineCallFailed(COrvModelApp::TakeLastError, std::forward<Call>(call));
}
