#pragma once

class CAttach;
class CModelDoc;
class CVector2D;

// A part pasted onto a panel without a point (from the scene tree) is placed
// at the middle of the panel's outline, where a table or a bed often stands
// already. This moves such a placement to the nearest spot of the panel where
// its footprint lies inside the outline and clear of the footprints of the
// parts placed there, turned as a drop there would turn it (facing: the part's
// vector to the back of its box, see CPanelBase::CalcAttachAngle). True when
// it stands clear, where it stood or where it went; false leaves it where it
// stood, when no spot near enough takes it.
bool MoveClearOfParts(CModelDoc* doc, CAttach* attach, const CVector2D& facing);
