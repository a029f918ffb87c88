#pragma once

#include "core/geometry/primitives/Matrix.h"

namespace kvv {

class CKvvRC;

// The placement handles of a selected part node's frame, a handle size on
// the screen: with the selected highlight its three axis lines in red,
// green and blue, each with its handle; then the line or the handle that the
// context's handle-state word names, again in the highlight colour.
void DrawAxes(const CMatrix3D& frame, CKvvRC& rc);
// The dimmed handles, only with the highlight bits exactly the selected one:
// the three axes with their handles in dark red, green and blue.
void DrawAxesDim(const CMatrix3D& frame, CKvvRC& rc);

}  // namespace kvv
