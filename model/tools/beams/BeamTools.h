#pragma once

#include <memory>

#include "core/geometry/primitives/Vector.h"

class CBeam;
class CBemAddRec;
class CBemMovRec;
class CContainer;
class CModelDoc;
class CPC;

// The host's tool id of the horizontal beam tool; any other id draws
// perpendicular beams.
inline constexpr int kCmdBeamHorizontal = 208;

// A beam made on the wall or column surface at the world point, its
// placement drawn as an outline until committed; null with the failure text
// when the surface refuses it.
std::unique_ptr<CBemAddRec> BuildBeamRecord(CModelDoc* doc, CContainer* panel, CVector3D point, int horizontal);
// The selected beam moved to the world point, limited to its carrier; null
// (the beam where it was) when its placement does not hold there.
std::unique_ptr<CBemMovRec> BuildBeamMoveRecord(CModelDoc* doc, CBeam* beam, CVector3D point);

// The create tool: beams on the surface under the pointer or on the
// selected surface plane at the typed point.
int BeamCreateTool(CModelDoc* doc, CPC* pc, int event);
// The move tool of the selected beam over its carrier.
int BeamMoveTool(CModelDoc* doc, CPC* pc, int event);
// The move tool in move mode, else the create tool.
int BeamTool(CModelDoc* doc, CPC* pc, int event);

// Forgets that a beam was made since the create tool began: dragging a
// material or pattern starts a new round.
void ResetBeamCommit();
