#pragma once

#include "model/app/ExportGuard.h"
#include "model/document/doc/ModelDoc.h"
#include "model/tools/common/ToolSupport.h"

class CPC;

// How the engine's exports run the modelling tools: each looks the document
// up (refused while a load or conversion runs on it), runs its tool and keeps
// any exception at the boundary.

// Runs a body on the open document of the handle; 0 for any other handle
// and while a load or conversion runs on the document.
template <typename Body>
int OnIdleDoc(void* handle, Body body) {
  return mdl::Exports().Run(0, [&] {
    CModelDoc* doc = mdl::IdleDoc(handle);
    return doc != nullptr ? body(doc) : 0;
  });
}

// Runs one event of a tool on the open document of the handle, then the step
// every tool shares: ending or cancelling it clears the pointer pick
// (pre-selection) the host made for it, so that the outline of what it last
// pointed at is drawn no more.
template <typename Body>
int OnToolEvent(void* handle, int event, Body body) {
  return OnIdleDoc(handle, [&](CModelDoc* doc) {
    const int result = body(doc);
    if (event == kToolCancel || event == kToolEnd) ClearPointerPick(doc);
    return result;
  });
}

// A mouse tool driven by the tool events (ToolEvent).
using ToolBody = int (*)(CModelDoc* doc, CPC* pc, int event);

// Runs one event of a mouse tool; 0 without a pick context.
inline int RunTool(void* handle, CPC* pc, int event, ToolBody tool) {
  if (pc == nullptr) return 0;
  return OnToolEvent(handle, event, [&](CModelDoc* doc) { return tool(doc, pc, event); });
}
