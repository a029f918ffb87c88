#pragma once

#include <cstdint>
#include <vector>

#include "edit/import/geometry/records/GomRecords.h"

// The faces of a polygon set by its kind, as vertex index lists: triangles
// and quadrilaterals from the index list, the strip's quadrilaterals
// (k, k+2, k+3, k+1), the fan's triangles (0, k+1, k+2), the grid's cells
// and the general polygons by their corner counts. Faces naming a vertex the
// set does not have, or running past its index list, are left out.
std::vector<std::vector<int32_t>> GetPgnFaces(const SRF_PGN& set);
// The cells of a patch grid, row by row.
std::vector<std::vector<int32_t>> GetGridFaces(const PatGrid& grid);
