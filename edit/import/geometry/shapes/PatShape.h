#pragma once

#include <array>
#include <vector>

#include "edit/import/geometry/records/GomRecords.h"

// Shape tests of boundary segments and patches.

// 1 when the segment is degenerate, divided less than twice, or its inner
// control points lie on its chord (unit directions within the tolerance).
int ChkSegLin(const SRF_SEG& seg, const std::vector<CVector3D>& points);
// 1 with the corners (s0's ends in the patch's direction, then s1's the
// other way) when the patch is a flat quadrilateral: all four segments
// straight, or light values of the surface already present.
int GetPatQuad(const SRF_PAT& pat, std::array<float, 12>& quad);
