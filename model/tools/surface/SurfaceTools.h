#pragma once

class CModelDoc;
class CPC;

// The surface-processing tools on the work plane of the selected surface:
// a rectangle or an ellipse dragged from corner to corner, a polygon clicked
// point by point. Without a selected surface every event answers 0.
int DrawRectTool(CModelDoc* doc, CPC* pc, int event);
int DrawCircleTool(CModelDoc* doc, CPC* pc, int event);
int DrawPolyTool(CModelDoc* doc, CPC* pc, int event);
// Penetrates the whole selected wall surface in one undoable step; 1 when
// it did.
int DrawThroughTool(CModelDoc* doc);
