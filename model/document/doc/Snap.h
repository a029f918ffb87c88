#pragma once

#include "core/geometry/primitives/OptValue.h"

class CModelDoc;
class CPC;
class CPln;

// The input point of every tool: picks the work plane the pointer works on
// (by the pick context's plane source), snaps the pointer's point on it and
// leaves the snapped world point in the pick context. The point is in plane
// coordinates; its kind byte is the low byte of the snap code, 0 when the
// pointer missed the plane or no plane was found.
COptVector3D GetSnapPoint(CModelDoc* doc, CPC* pc, int polar);

// The work plane the pick context's plane source chooses; null when the
// chosen selection offers none.
CPln* ChoosePlane(CModelDoc* doc, const CPC* pc);
