#pragma once

#include <cstdint>

class CAttach;
class CModelDoc;
class CPC;

// Steps that the tools drawn from a start point share.

// The begin of such a tool: no start or end point, the values shown anew,
// no start yet; the work plane and snapping of the tool (BeginTool).
void ResetPointTool(CModelDoc* doc, CPC* pc, uint8_t planeSource);
// The pointer moving before the first click: any pending record goes, and
// the snapped point becomes the start point that the host shows; 0 when it
// did not change.
int TrackStartPoint(CModelDoc* doc, CPC* pc);
// The first click: the snapped point starts the shape, which has no extent
// yet, and the tool is started.
int ClickStartPoint(CModelDoc* doc, CPC* pc);
// The commit of a shape drawn from a start point: the next one starts anew.
int CommitPointTool(CModelDoc* doc);
// The end of such a tool: its points are forgotten with the pending change.
void EndPointTool(CModelDoc* doc);
// The cancel of any tool: the pending change is taken back and the cursor
// point no longer shown.
void CancelInput(CModelDoc* doc);
// The end of a tool that moves or turns a placement: the pending change is
// taken back, the picked handle released and the placement no longer drawn
// as an outline.
void EndPlacementTool(CModelDoc* doc, CAttach* attach);
