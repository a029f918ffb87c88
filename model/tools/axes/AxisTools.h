#pragma once

#include <memory>

#include "core/geometry/primitives/Line.h"

class CAxs;
class CAxsAddRec;
class CAxsMovFreRec;
class CAxsMovRec;
class CModelDoc;
class CPC;
class CPln;

// The reference-line tools, driven by the tool events (ToolSupport.h).
// Adding works on the work plane of the selection; moving on the selected
// line of the tool's kind. A vertical or horizontal line drags the walls
// and columns that stand on it.
int AxisAddTool(CModelDoc* doc, CPC* pc, int event, int type);
int AxisAddFreeTool(CModelDoc* doc, CPC* pc, int event);
int AxisMoveTool(CModelDoc* doc, CPC* pc, int event, int type);
int AxisMoveFreeTool(CModelDoc* doc, CPC* pc, int event);

// The applied records; null when the plane refuses the line or the place.
std::unique_ptr<CAxsAddRec> BuildAxisAddRecord(CModelDoc* doc, CPln* plane, int type, double position);
std::unique_ptr<CAxsAddRec> BuildAxisAddFreeRecord(CModelDoc* doc, CPln* plane, const CLine2D& segment);
// Refused outside the open interval between the line's neighbours, and when
// the rooms cannot be formed around the moved walls.
std::unique_ptr<CAxsMovRec> BuildAxisMoveRecord(CModelDoc* doc, CAxs* line, double position);
// The next step of a drag applied on from the pending move of the same line
// (its bound elements moved on to the position): 1 when the pending move
// took it on; 0 for a position outside the line's range, which changes
// nothing; -1 when only a move from the start gives the plan it must have
// (the move replaced more than rooms, or the rooms fail there), with the
// pending move left as it was.
int ContinueAxisMove(CModelDoc* doc, CAxsMovRec& pending, double position);
std::unique_ptr<CAxsMovFreRec> BuildAxisMoveFreeRecord(CModelDoc* doc, CAxs* line, const CLine2D& segment, int handle);
