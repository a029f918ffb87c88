// The engine's exports of the beam, surface-processing, placed-part and
// assignment tools: each looks the document up, runs its tool and keeps any
// exception at the boundary.
#include "model/app/ExportGuard.h"
#include "model/app/ModelApp.h"
#include "model/doc/ModelDoc.h"
#include "model/tools/assign/AssignTools.h"
#include "model/tools/assign/Paste.h"
#include "model/tools/beams/BeamTools.h"
#include "model/tools/common/ToolSupport.h"
#include "model/tools/parts/PartAttachTool.h"
#include "model/tools/parts/PartTools.h"
#include "model/tools/surface/SurfaceTools.h"

namespace {

using ToolBody = int (*)(CModelDoc* doc, CPC* pc, int event);

// Runs a body on the open document of the handle; 0 for any other handle
// and while a load or conversion runs on the document.
template <typename Body>
int OnDoc(void* handle, Body body) {
  return mdl::Guarded(0, [&] {
    CModelDoc* doc = mdl::IdleDoc(handle);
    return doc != nullptr ? body(doc) : 0;
  });
}

// Runs one event of a tool on the open document of the handle (RunToolEvent).
template <typename Body>
int OnTool(void* handle, int event, Body body) {
  return OnDoc(handle, [&](CModelDoc* doc) { return RunToolEvent(doc, event, [&] { return body(doc); }); });
}

int RunTool(void* handle, CPC* pc, int event, ToolBody tool) {
  if (pc == nullptr) return 0;
  return OnTool(handle, event, [&](CModelDoc* doc) { return tool(doc, pc, event); });
}

}  // namespace

int COrvModelApp::Beam(void* doc, CPC* pc, int event) { return RunTool(doc, pc, event, BeamTool); }

int COrvModelApp::DrawRect(void* doc, CPC* pc, int event) { return RunTool(doc, pc, event, DrawRectTool); }

int COrvModelApp::DrawCircle(void* doc, CPC* pc, int event) { return RunTool(doc, pc, event, DrawCircleTool); }

int COrvModelApp::DrawPoly(void* doc, CPC* pc, int event) { return RunTool(doc, pc, event, DrawPolyTool); }

int COrvModelApp::DrawThrough(void* doc) { return OnDoc(doc, DrawThroughTool); }

int COrvModelApp::Parts(void* doc, CPC* pc, int event) { return RunTool(doc, pc, event, PartsTool); }

int COrvModelApp::PartsEx(void* doc, CPC* pc, int event, int kind) {
  if (pc == nullptr) return 0;
  return OnTool(doc, event, [&](CModelDoc* found) { return PartsExTool(found, pc, event, kind); });
}

int COrvModelApp::Attach(void* doc, CParts* part, CElement* /*target*/, int event) {
  if (part == nullptr) return 0;
  return OnTool(doc, event, [&](CModelDoc* found) { return AttachPartTool(found, part, event); });
}

// The target element has no effect: the host's drag decides the pointer
// target through Select.
int COrvModelApp::AttachMtl(void* doc, CMaterial* material, CElement* /*target*/, int event) {
  return OnTool(doc, event, [&](CModelDoc* found) { return AttachMaterialTool(found, material, event); });
}

int COrvModelApp::AttachTxt(void* doc, CTexture* pattern, CElement* /*target*/, int event) {
  return OnTool(doc, event, [&](CModelDoc* found) { return AttachTextureTool(found, pattern, event); });
}

int COrvModelApp::Paste(void* doc, COleDataObject* data, CElement* target, CPC* pc, int mode) {
  return OnDoc(doc, [&](CModelDoc* found) { return PasteOnElement(found, data, target, pc, mode); });
}
