#pragma once

#include <memory>

#include "core/geometry/primitives/Vector.h"

class CClmAddRec;
class CClmMovRec;
class CClmRotRec;
class CColumn;
class CModelDoc;
class CPC;

// The column tools, driven by the tool events (ToolSupport.h): the export
// chooses one by the tool-input record's mode bytes and the picked handle.
int ColumnTool(CModelDoc* doc, CPC* pc, int event);
int ColumnCreateTool(CModelDoc* doc, CPC* pc, int event);
int ColumnMoveTool(CModelDoc* doc, CPC* pc, int event);
// Turns the selected column in steps of 5 degrees by the pointer, or to a
// typed angle.
int ColumnRotateTool(CModelDoc* doc, CPC* pc, int event);

// The applied records; null where a column already stands or the rooms
// cannot be formed.
std::unique_ptr<CClmAddRec> BuildColumnRecord(CModelDoc* doc, const CVector2D& point);
// With followWalls the column turns to the wall whose centre line it lands on.
std::unique_ptr<CClmMovRec> BuildColumnMoveRecord(CModelDoc* doc, CColumn* column, const CVector2D& point,
                                                  int followWalls);
std::unique_ptr<CClmRotRec> BuildColumnTurnRecord(CModelDoc* doc, CColumn* column, double degrees);
// The angle of the pointer about the centre, from where the column was
// picked, added to the angle it had when the tool began, in 5-degree steps.
std::unique_ptr<CClmRotRec> BuildColumnRotateRecord(CModelDoc* doc, CColumn* column, const CVector3D& point);
