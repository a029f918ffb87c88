// The engine's exports of the beam, surface-processing, placed-part and
// assignment tools (ToolExport.h).
#include "model/app/ModelApp.h"
#include "model/app/ToolExport.h"
#include "model/tools/assign/AssignTools.h"
#include "model/tools/assign/Paste.h"
#include "model/tools/beams/BeamTools.h"
#include "model/tools/parts/PartAttachTool.h"
#include "model/tools/parts/PartTools.h"
#include "model/tools/surface/SurfaceTools.h"

// A null pick context answers 0 before the handle is even looked up.
int COrvModelApp::Beam(void* doc, CPC* pc, int event) { return RunTool(doc, pc, event, BeamTool); }

int COrvModelApp::DrawRect(void* doc, CPC* pc, int event) { return RunTool(doc, pc, event, DrawRectTool); }

int COrvModelApp::DrawCircle(void* doc, CPC* pc, int event) { return RunTool(doc, pc, event, DrawCircleTool); }

int COrvModelApp::DrawPoly(void* doc, CPC* pc, int event) { return RunTool(doc, pc, event, DrawPolyTool); }

// A single call without events, so it takes OnIdleDoc directly and leaves the pointer pick as it
// is.
int COrvModelApp::DrawThrough(void* doc) { return OnIdleDoc(doc, DrawThroughTool); }

int COrvModelApp::Parts(void* doc, CPC* pc, int event) { return RunTool(doc, pc, event, PartsTool); }

int COrvModelApp::PartsEx(void* doc, CPC* pc, int event, int kind) {
  // PartsExTool takes a kind, which the ToolBody signature has no room for, so this bypasses
  // RunTool and makes its null check here.
  if (pc == nullptr) return 0;
  return OnToolEvent(doc, event, [&](CModelDoc* found) { return PartsExTool(found, pc, event, kind); });
}

int COrvModelApp::Attach(void* doc, CParts* part, CElement* /*target*/, int event) {
  // Without a part neither the tool nor the shared end step runs, so the host has to pass the part
  // with the end event too for the pointer pick to be cleared.
  if (part == nullptr) return 0;
  return OnToolEvent(doc, event, [&](CModelDoc* found) { return AttachPartTool(found, part, event); });
}

// The target element has no effect: the host's drag decides the pointer
// target through Select.
int COrvModelApp::AttachMtl(void* doc, CMaterial* material, CElement* /*target*/, int event) {
  // Unlike a null part in Attach, a null material still reaches the tool, and an end or cancel
  // event then clears the pointer pick.
  return OnToolEvent(doc, event, [&](CModelDoc* found) { return AttachMaterialTool(found, material, event); });
}

int COrvModelApp::AttachTxt(void* doc, CTexture* pattern, CElement* /*target*/, int event) {
  return OnToolEvent(doc, event, [&](CModelDoc* found) { return AttachTextureTool(found, pattern, event); });
}

// Null is a meaningful value for the data, the target and the pick, so all three go on to
// PasteOnElement unchecked.
int COrvModelApp::Paste(void* doc, COleDataObject* data, CElement* target, CPC* pc, int mode) {
  return OnIdleDoc(doc, [&](CModelDoc* found) { return PasteOnElement(found, data, target, pc, mode); });
}
