#pragma once

#include <memory>

#include "core/geometry/primitives/Line.h"

class CModelDoc;
class CPC;
class CUndoRec;
class CWall;
class CWallLineRec;
class CWallRectRec;

// The wall tools, driven by the tool events (ToolSupport.h); non-zero when
// the views must be redrawn.
// Single or continuous walls; a segment that continues a wall extends it.
int WallTool(CModelDoc* doc, CPC* pc, int event);
// Four walls around a rectangle, cutting and splitting the walls they meet.
int WallRectTool(CModelDoc* doc, CPC* pc, int event);
// Drags the selected wall by its body or either end.
int WallMoveTool(CModelDoc* doc, CPC* pc, int event);

// The applied record of a new wall on the segment, or of the extension of
// the wall it continues; null when it builds nothing or the structure would
// be invalid (then the model is as before).
std::unique_ptr<CUndoRec> BuildWallRecord(CModelDoc* doc, const CLine2D& segment);
// The wall the segment continues: its index + 1 with the merged line; 0 for
// a new wall (merged is the segment); -1 when the segment is too short or
// lies on a wall.
int FindWallJoin(CModelDoc* doc, const CLine2D& segment, CLine2D& merged);
// The applied record of the rectangle with the diagonal from corner A to B.
std::unique_ptr<CWallRectRec> BuildWallRectRecord(CModelDoc* doc, const CLine2D& diagonal);
// The wall dragged by a handle (40 body, 41 start, 42 end) to the point.
std::unique_ptr<CWallLineRec> BuildWallMoveRecord(CModelDoc* doc, CWall* wall, const CVector2D& point, int handle);
std::unique_ptr<CWallLineRec> BuildWallLineRecord(CModelDoc* doc, CWall* wall, const CLine2D& line);

// Status texts of the wall and rectangle tools by code (ToolTextKind).
void WallStatus(CModelDoc* doc, int code, const CLine2D* segment, int isNew);
void WallRectStatus(CModelDoc* doc, int code, const CLine2D* diagonal);
