#pragma once

#include <memory>

#include "core/geometry/primitives/Vector.h"

class CAttach;
class CModelDoc;
class CPC;
class CPln;
class CPrtMovRec;
class CPrtRotRec;

// Host tool kinds of PartsEx.
inline constexpr int kPartsMoveKind = 233;
inline constexpr int kPartsTurnKind = 234;

// The placement moved to the world point on its panel, turned first
// towards the panel's nearest edge when asked; null (the placement where it
// was) when it does not hold there.
std::unique_ptr<CPrtMovRec> BuildPartMoveRecord(CModelDoc* doc, CAttach* attach, const CVector3D& point,
                                                bool turnToEdge);
// The placement turned to the angle in degrees.
std::unique_ptr<CPrtRotRec> BuildPartTurnRecord(CModelDoc* doc, CAttach* attach, double degrees);

// The move and turn tools of the selected placement on its panel.
int PartMoveTool(CModelDoc* doc, CPC* pc, int event);
int PartTurnTool(CModelDoc* doc, CPC* pc, int event);
// The tool the selection and the mode bytes choose, as the Parts export
// runs it; PartsEx with its kind.
int PartsTool(CModelDoc* doc, CPC* pc, int event);
int PartsExTool(CModelDoc* doc, CPC* pc, int event, int kind);
