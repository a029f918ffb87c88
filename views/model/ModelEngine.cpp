#include "views/model/ModelEngine.h"

#include "views/model/ModelTools.h"


namespace {

int ToolExport(int tool, void* doc, CPC* pc, int event) {
  switch (tool) {
    case kToolWall:
    case kToolWallPoly:
    case kToolWallMove:
      return COrvModelApp::Wall(doc, pc, event);
    case kToolWallRect:
      return COrvModelApp::WallRect(doc, pc, event);
    case kToolColumn:
    case kToolColumnMove:
      return COrvModelApp::Column(doc, pc, event);
    case kToolBeamHorizontal:
    case kToolBeamVertical:
    case kToolBeamMove:
      return COrvModelApp::Beam(doc, pc, event);
    case kToolAxisAddX:
      return COrvModelApp::AxisAddX(doc, pc, event);
    case kToolAxisAddY:
      return COrvModelApp::AxisAddY(doc, pc, event);
    case kToolAxisAddFree:
      return COrvModelApp::AxisAddFree(doc, pc, event);
    case kToolAxisMoveX:
      return COrvModelApp::AxisMovX(doc, pc, event);
    case kToolAxisMoveY:
      return COrvModelApp::AxisMovY(doc, pc, event);
    case kToolAxisMoveFree:
      return COrvModelApp::AxisMovFree(doc, pc, event);
    case kToolEdgeAdd:
      return COrvModelApp::SlopeEdgeAdd(doc, pc, event);
    case kToolEdgeMove:
      return COrvModelApp::SlopeEdgeMove(doc, pc, event);
    case kToolDrawRect:
      return COrvModelApp::DrawRect(doc, pc, event);
    case kToolDrawCircle:
      return COrvModelApp::DrawCircle(doc, pc, event);
    case kToolDrawPoly:
      return COrvModelApp::DrawPoly(doc, pc, event);
    case kToolPartsMove:
      return COrvModelApp::Parts(doc, pc, event);
    default:
      return 0;
  }
}

}  // namespace

ModelToolExports& ModelTools() {
  static ModelToolExports exports{ToolExport, COrvModelApp::Select};
  return exports;
}

int CallModelTool(int tool, void* doc, CPC* pc, int event) { return ModelTools().tool(tool, doc, pc, event); }
