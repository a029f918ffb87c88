#pragma once

#include <vector>

#include "edit/import/geometry/records/GomRecords.h"

// Texture coordinates of surfaces from their projections: parallel, sphere,
// cylinder and box. Without a projection patch grids are parameterised by
// grid position and polygon sets get a box projection fitted to the surface.

// Marks a texture coordinate left undefined by an angle projection.
inline constexpr float kPrjUndefined = 1e30f;
inline constexpr float kPrjUndefinedLimit = 1e29f;

// All polygon sets or patch grids of the surface.
void PrjSrf(SRF* srf);
// One patch grid, by its surface's projection.
void PrjSrfPat(SRF_PAT* pat);
// Marks the seam-straddling vertex of one face of an angle projection.
void FixPrjSeam(std::vector<SRF_VTX>& vtx, const std::vector<int32_t>& face);
