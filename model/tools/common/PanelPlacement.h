#pragma once

class CAttach;
class CModelDoc;
class CVector3D;

// Gives the placement the world point and its position on the carrying
// panel: along a side panel (with the distance to its nearer end) or in a
// beam face's plane.
void SetPanelPoint(CAttach* attach, const CVector3D& point);
// Places the placement on its carrying panel at its point and angle
// (PlaceOnPanel); true when the element took it and its links hold there.
bool PlaceHolds(CModelDoc* doc, CAttach* attach);
// Lists a placement that is redone last on its carrier again, where it was
// put when made: the undone placement kept its place in the list while the
// steps undone before it listed their placements anew behind it, and the
// file writes the list's order.
void ListLastOnCarrier(CAttach* attach);
