#pragma once

#include "core/geometry/pictures/Color.h"

class CRC;

// What the parts editor's markers ask of the draw pass they are drawn in.
namespace edt {

// A highlight pass: the selection or the hover item is drawn.
bool IsHighlightPass(const CRC* rc);
// The selection's highlight pass (else the hover's).
bool IsSelectionPass(const CRC* rc);
// Red, green or blue for axis 0, 1 or 2.
const CColor& AxisColor(int axis);

}  // namespace edt
