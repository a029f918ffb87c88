#pragma once

class CAttach;
class CContainer;
class CModelDoc;
class CVector3D;

// Gives the placement the world point and its position on the carrying
// panel: along a side panel (with the distance to its nearer end) or in a
// beam face's plane.
void SetPanelPoint(CAttach* attach, const CVector3D& point);
// Places the placement on its carrying panel at its point and angle
// (PlaceOnPanel); true when the element took it and its links hold there.
bool PlaceHolds(CModelDoc* doc, CAttach* attach);
// The floor's or ceiling's outline keeps out of the placement's footprint
// on it: none of its corners lies inside the footprint and none of its edges
// crosses the footprint's, beyond the tolerance (a part set back against a
// wall touches the outline along its back). Every corner of a footprint may stand on the
// surface while a wall drawn into the room, notched into the outline,
// reaches in between them: the part would stand in the wall. True on other
// panels. The tools that put, turn, scale or re-part a placement ask it: a
// recut floor and a read file keep the corner test, so stored homes open as
// before.
bool KeepsOutlineOut(const CAttach& attach, CContainer& panel);
// Lists a placement that is redone last on its carrier again, where it was
// put when made: the undone placement kept its place in the list while the
// steps undone before it listed their placements anew behind it, and the
// file writes the list's order.
void ListLastOnCarrier(CAttach* attach);
