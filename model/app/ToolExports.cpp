// The engine's exports of the wall, column, reference-line and section
// tools (ToolExport.h).
#include "model/app/ModelApp.h"
#include "model/app/ToolExport.h"
#include "model/elements/reference/planes/Axs.h"
#include "model/tools/axes/AxisTools.h"
#include "model/tools/columns/ColumnTools.h"
#include "model/tools/deletion/Deletion.h"
#include "model/tools/sections/SectionTools.h"
#include "model/tools/walls/WallTools.h"

namespace {

// The mode is read anew on each event, so it must stay the same from begin to end; a switch in
// between would send the remaining events to the other tool.
int WallOrMove(CModelDoc* doc, CPC* pc, int event) {
  return doc->m_gui.m_moveMode ? WallMoveTool(doc, pc, event) : WallTool(doc, pc, event);
}

// The line type is a template argument because ToolBody is a plain function pointer: a lambda
// capturing the type would not convert to it, while each instance of this template does.
template <int Type>
int AddAxis(CModelDoc* doc, CPC* pc, int event) {
  return AxisAddTool(doc, pc, event, Type);
}

template <int Type>
int MoveAxis(CModelDoc* doc, CPC* pc, int event) {
  return AxisMoveTool(doc, pc, event, Type);
}

}  // namespace

// Choosing inside WallOrMove, not here, means the mode is read after the handle proved to be open
// and idle.
int COrvModelApp::Wall(void* doc, CPC* pc, int event) { return RunTool(doc, pc, event, WallOrMove); }

int COrvModelApp::WallRect(void* doc, CPC* pc, int event) { return RunTool(doc, pc, event, WallRectTool); }

int COrvModelApp::Column(void* doc, CPC* pc, int event) { return RunTool(doc, pc, event, ColumnTool); }

// A pick is no tool event, so it repeats RunTool's null check and skips the end step, which could
// clear the pre-selection just made.
int COrvModelApp::Select(void* doc, CPC* pc) {
  if (pc == nullptr) return 0;
  return OnIdleDoc(doc, [&](CModelDoc* found) { return found->Select(pc); });
}

// The answer 0 can also mean that the document is not open or is busy.
int COrvModelApp::DeleteElm(void* doc) { return OnIdleDoc(doc, DeleteSelected); }

int COrvModelApp::AxisAddX(void* doc, CPC* pc, int event) { return RunTool(doc, pc, event, AddAxis<kTypeAxsX>); }

int COrvModelApp::AxisAddY(void* doc, CPC* pc, int event) { return RunTool(doc, pc, event, AddAxis<kTypeAxsY>); }

// This tool already has the ToolBody signature, so it needs no wrapper for a line type.
int COrvModelApp::AxisAddFree(void* doc, CPC* pc, int event) { return RunTool(doc, pc, event, AxisAddFreeTool); }

int COrvModelApp::AxisMovX(void* doc, CPC* pc, int event) { return RunTool(doc, pc, event, MoveAxis<kTypeAxsX>); }

int COrvModelApp::AxisMovY(void* doc, CPC* pc, int event) { return RunTool(doc, pc, event, MoveAxis<kTypeAxsY>); }

int COrvModelApp::AxisMovFree(void* doc, CPC* pc, int event) { return RunTool(doc, pc, event, AxisMoveFreeTool); }

int COrvModelApp::SlopeEdgeAdd(void* doc, CPC* pc, int event) { return RunTool(doc, pc, event, SlopeEdgeAddTool); }

int COrvModelApp::SlopeEdgeMove(void* doc, CPC* pc, int event) { return RunTool(doc, pc, event, SlopeEdgeMoveTool); }

// The export takes no handle: it works on the active document.
int COrvModelApp::SlopeChange(int kind) {
  return mdl::Exports().Run(0, [&] {
    // Stands in for the handle lookup of OnIdleDoc: no active document, or a busy one, gives 0, as
    // does an exception caught by Run.
    CModelDoc* active = mdl::IdleActive();
    return active != nullptr ? SlopeChangeTool(active, kind) : 0;
  });
}
