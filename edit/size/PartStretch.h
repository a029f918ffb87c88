#pragma once

#include "core/geometry/primitives/Vector.h"

class CEditMng;

// Resizing the edited part: along each axis only the length outside its
// fixed areas stretches, through the part's stretch map.
namespace edt {

// 1 when the map lets the axis (0, 1, 2) go from one length to the other.
int StretchTest(const CEditMng& doc, int axis, double from, double to);
// Stretches the shapes, groups and attachment positions along the axis to
// the length and maps the axis's fixed ranges with them; 0 when the map
// refuses the length.
int StretchAxis(CEditMng& doc, int axis, double length);
// The part made `size` long on every axis it has an extent on; a flat axis
// stays flat. 0 and the part unchanged when any axis refuses.
int Resize(CEditMng& doc, const CVector3D& size);
// The part's stretch map rebuilt on its box, centred, with its fixed lists.
void RebuildStretch(CEditMng& doc);

}  // namespace edt
