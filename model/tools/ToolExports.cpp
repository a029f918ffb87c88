// The engine's exports of the modelling tools: each looks the document up,
// runs its tool and keeps any exception at the boundary.
#include "model/app/ExportGuard.h"
#include "model/app/ModelApp.h"
#include "model/doc/ModelDoc.h"
#include "model/tools/WallTools.h"

namespace {

using ToolBody = int (*)(CModelDoc* doc, CPC* pc, int event);

int RunTool(void* handle, CPC* pc, int event, ToolBody tool) {
  return mdl::Guarded(0, [&] {
    CModelDoc* doc = COrvModelApp::FindDocHandle(handle);
    if (doc == nullptr || pc == nullptr) return 0;
    return tool(doc, pc, event);
  });
}

int WallOrMove(CModelDoc* doc, CPC* pc, int event) {
  return doc->m_gui.m_moveMode ? WallMoveTool(doc, pc, event) : WallTool(doc, pc, event);
}

}  // namespace

int COrvModelApp::Wall(void* doc, CPC* pc, int event) { return RunTool(doc, pc, event, WallOrMove); }

int COrvModelApp::WallRect(void* doc, CPC* pc, int event) { return RunTool(doc, pc, event, WallRectTool); }
