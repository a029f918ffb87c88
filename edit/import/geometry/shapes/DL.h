#pragma once

#include "edit/import/geometry/records/GomRecords.h"

// Display data of patch-form surfaces: the line of every boundary segment,
// the two middle iso-curves of every patch and its grid of vertices with
// normals, which the part conversion turns into faces.

// Patch classes by the shape of the four boundary segments.
enum PatClass {
  kPatBicubic = 10,
  kPatRuledRows = 11,     // ruled between s0 and s1
  kPatRuledColumns = 12,  // ruled between s2 and s3
  kPatFlat = 13,
  kPatBicubicCollapsed = 20,
  kPatRuledRowsCollapsed = 21,
  kPatRuledColumnsCollapsed = 22,
  kPatFlatCollapsed = 23,
  kPatPoint2 = 30,  // two degenerate sides
  kPatPoint = 40,   // three or four degenerate sides
};

// Builds the segment's line when it has none.
void GetSrfSegDL(SRF* srf, SRF_SEG* seg);
// The class of the patch; 0 when its segments are not all on its surface.
int ChkPat(const SRF_PAT& pat);
// The patch's grid; rows and cols 0 when the patch cannot be built.
PatGrid GetSrfPatPgnDL(const SRF_PAT& pat);
// The number of vertices the patch's grid will hold, without building it.
int GetPatGridSize(const SRF_PAT& pat);
// Appends the patch's outline records and the end word to `buffer`.
void GetPatLin(const SRF_PAT& pat, DispList& buffer);
// Builds the outline (outline flag) and the grid (grid flag); without the
// keep flag a rebuilt grid of the same size keeps its texture coordinates.
void GetSrfPatDL(SRF_PAT* pat, int outline, int grid, int keep);
// Every patch of a patch-form group, keeping nothing.
void GetSrfPrmDL(SRF_PRM* prm);
// Every group and segment of a patch-form surface.
void GetSrfDL(SRF* srf);
