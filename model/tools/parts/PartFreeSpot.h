#pragma once

class CAttach;
class CModelDoc;

// A part pasted onto a panel without a point (from the scene tree) is placed
// at the middle of the panel's outline, where a table or a bed often stands
// already. This moves such a placement to the spot of the panel nearest the
// middle where its footprint, turned and set back from a near edge as a drop
// there would place it (TurnToNearestWall), lies inside the outline and clear
// of the footprints of the parts placed there. True when it stands clear,
// where it stood or where it went, and when there is nothing to judge it by
// (a part without a box, a panel without an outline): it stays where it
// stood; false leaves it where it stood, when the panel has no such spot.
bool MoveClearOfParts(CModelDoc* doc, CAttach* attach);
