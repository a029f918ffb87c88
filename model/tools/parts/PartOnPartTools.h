#pragma once

class CModelDoc;
class CPC;

// The move and turn tools of the selected part or lamp placed on a part:
// moves in a plane through the picked point, turns by the pointer's
// sideways travel in 10-degree steps.
int PartOnPartMoveTool(CModelDoc* doc, CPC* pc, int event);
int PartOnPartTurnTool(CModelDoc* doc, CPC* pc, int event);
