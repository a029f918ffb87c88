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
// The end of a tool that moves or turns a placement: the pending change is
// taken back, the picked handle released and the placement no longer drawn
// as an outline.
void EndPlacementTool(CModelDoc* doc, CAttach* attach);
