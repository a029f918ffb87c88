#pragma once

#include <array>

#include "core/geometry/primitives/Line.h"
#include "core/geometry/primitives/Loop.h"
#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/primitives/Vector.h"

class CCamera;

namespace kvv {

class CKvvRC;

using Triangle = std::array<CVector3D, 3>;

// The length of a handle that keeps one size on the screen: a share of the
// view's width at the camera's scale distance.
double HandleSize(const CCamera& camera);
// The lines of placement handles, each placed by the matrix when one is given.
void DrawLine(const CLine3D& segment, CKvvRC& rc, const CMatrix3D* matrix);
void DrawLoop(const CLoop3D& loop, CKvvRC& rc, const CMatrix3D* matrix);
// A filled triangle with its normal; scaled keeps it one size on the screen.
void DrawTriangle(const Triangle& triangle, CKvvRC& rc, bool scaled, const CMatrix3D* matrix);
// The triangle of a constant screen size: the tip stays, the base centre
// comes a handle size from it towards the given base centre, the base
// corners a third of that to either side along the given base.
Triangle ScaleTriangle(const CCamera& camera, const Triangle& triangle);

}  // namespace kvv
