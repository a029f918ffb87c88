#pragma once

#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/primitives/Vector.h"

class CEditMng;
class CPC;

// Where the pointer of a tool meets the part's box or a drag plane.
namespace edt {

// The nearest point of the part's box faces under the pointer (front or
// back); false when the pointer misses the box.
bool HitPartBox(CEditMng* doc, CPC* pc, CVector3D* point);
// Where the view ray through the pointer meets the plane through `origin`
// with the normal. A ray parallel to the plane, or a plane behind the eye
// (nearer than the tolerance along the ray), is a miss: false, and *point
// left as it was.
bool CutDragPlane(const CPC& pc, const CVector3D& origin, const CVector3D& normal, CVector3D* point);
// The turn by the angle (radians) about the line through `origin` along
// `axis`, to be applied after a placement (p' = p·M).
CMatrix3D TurnAbout(const CVector3D& origin, const CVector3D& axis, double angle);
// The signed angle from u to v seen along n: positive when u × v points
// along n.
double SignedAngle(const CVector3D& u, const CVector3D& v, const CVector3D& n);

}  // namespace edt
