#pragma once

#include <memory>

#include "core/geometry/primitives/Vector.h"

class CModelDoc;
class CPC;
class CRomPlt;
class CSlp;
class CSlpAglRec;
class CSlpChgRec;
class CSlpEdg;
class CSlpEdgAddRec;
class CSlpEdgMovRec;
class CSlpFrmAddRec;
class CSlpHgtRec;

// The section a section tool works on: a selected room plate's own section
// or the common one it follows, the ground section for the main plane, or a
// selected section; null for any other selection.
CSlp* GetTargetSection(CModelDoc* doc, CRomPlt** plate = nullptr);

// The section tools, driven by the tool events (ToolSupport.h).
// Adds edit lines to a stepped section, edit frames to a raised one.
int SlopeEdgeAddTool(CModelDoc* doc, CPC* pc, int event);
// Moves a picked edit line, or changes the height (a face picked) or the
// angle (the handle picked) of the section.
int SlopeEdgeMoveTool(CModelDoc* doc, CPC* pc, int event);
int EditLineMoveTool(CModelDoc* doc, CPC* pc, int event);
int SectionHeightTool(CModelDoc* doc, CPC* pc, int event);
int SectionAngleTool(CModelDoc* doc, CPC* pc, int event);
// Replaces the target section of the active document by a new one of the
// preset, pushed at once; 1 when it did.
int SlopeChangeTool(CModelDoc* doc, int preset);

// The applied records; null when the section refuses the change.
// With height null the line takes the surface's height at the position.
std::unique_ptr<CSlpEdgAddRec> BuildEditLineRecord(CModelDoc* doc, CSlp* section, double position,
                                                   const double* height);
std::unique_ptr<CSlpFrmAddRec> BuildEditFrameRecord(CModelDoc* doc, CSlp* section, const CVector3D& point);
// A refused move names why in `refusal` when given.
std::unique_ptr<CSlpEdgMovRec> BuildEditLineMoveRecord(CModelDoc* doc, CSlpEdg* line, double position, double height,
                                                       const char** refusal = nullptr);
std::unique_ptr<CSlpHgtRec> BuildSectionHeightRecord(CModelDoc* doc, CSlp* section, double height);
std::unique_ptr<CSlpAglRec> BuildSectionAngleRecord(CModelDoc* doc, CSlp* section, double angle);
