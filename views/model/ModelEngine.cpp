/*
 * Routes a tool number to the engine function that carries it out. CallModelTool goes through the
 * table from ModelTools, whose default entry looks the function up with ModelToolExport and calls
 * it with the document, pick and event.
 */
#include "views/model/ModelEngine.h"

#include "views/model/ModelTools.h"

// Related tools share a function: kToolWall, kToolWallPoly and kToolWallMove all give Wall. Other
// numbers give null, so callers must test the result.
ToolExport ModelToolExport(int tool) {
  switch (tool) {
    case kToolWall:
    case kToolWallPoly:
    case kToolWallMove:
      return &COrvModelApp::Wall;
    case kToolWallRect:
      return &COrvModelApp::WallRect;
    case kToolColumn:
    case kToolColumnMove:
      return &COrvModelApp::Column;
    case kToolBeamHorizontal:
    case kToolBeamVertical:
    case kToolBeamMove:
      return &COrvModelApp::Beam;
    case kToolAxisAddX:
      return &COrvModelApp::AxisAddX;
    case kToolAxisAddY:
      return &COrvModelApp::AxisAddY;
    case kToolAxisAddFree:
      return &COrvModelApp::AxisAddFree;
    case kToolAxisMoveX:
      return &COrvModelApp::AxisMovX;
    case kToolAxisMoveY:
      return &COrvModelApp::AxisMovY;
    case kToolAxisMoveFree:
      return &COrvModelApp::AxisMovFree;
    case kToolEdgeAdd:
      return &COrvModelApp::SlopeEdgeAdd;
    case kToolEdgeMove:
      return &COrvModelApp::SlopeEdgeMove;
    case kToolDrawRect:
      return &COrvModelApp::DrawRect;
    case kToolDrawCircle:
      return &COrvModelApp::DrawCircle;
    case kToolDrawPoly:
      return &COrvModelApp::DrawPoly;
    case kToolPartsMove:
      return &COrvModelApp::Parts;
    default:
      return nullptr;
  }
}

namespace {

// A tool without a function yields 0 instead of a call through null.
int CallExport(int tool, void* doc, CPC* pc, int event) {
  const ToolExport call = ModelToolExport(tool);
  return call != nullptr ? call(doc, pc, event) : 0;
}

// The item arrives untyped and the tool number alone decides the cast, so the two must match: a
// part for kToolDropPart, a material or a texture for the others.
int CallAttach(int tool, void* doc, void* item, int event) {
  switch (tool) {
    case kToolDropPart:
      return COrvModelApp::Attach(doc, static_cast<CParts*>(item), nullptr, event);
    case kToolDropMaterial:
      return COrvModelApp::AttachMtl(doc, static_cast<CMaterial*>(item), nullptr, event);
    case kToolDropTexture:
      return COrvModelApp::AttachTxt(doc, static_cast<CTexture*>(item), nullptr, event);
    default:
      return 0;
  }
}

}  // namespace

// Returns the one shared table by reference, so a changed entry affects every later call.
ModelToolExports& ModelTools() {
  static ModelToolExports exports{CallExport, COrvModelApp::Select, CallAttach};
  return exports;
}

int CallModelTool(int tool, void* doc, CPC* pc, int event) { return ModelTools().tool(tool, doc, pc, event); }
