#pragma once

#include "edit/import/geometry/records/GomRecords.h"
#include "edit/import/srf/SrfStream.h"

// The light-value blocks of library surface files: per surface (from
// version 2.7), per patch and per polygon set (from 1.7). Each returns 1, or
// 0 on a short read or a value the layout does not allow.

// Subdivision codes of mesh cells above this have no tree size.
inline constexpr int kRSCellCodeMax = 8;

int ReadSrfRS(SrfStream& in, SRF* srf);
int ReadPatRS(SrfStream& in, SRF_PAT* pat);
int ReadPgnRS(SrfStream& in, SRF_PGN* set);
// Makes the patch's record in quad form when the patch is a flat
// quadrilateral, else per cell, for u x v values (from its grid without
// `size`); a record of the other form is rebuilt with `check`.
void RSGetPatMem(SRF_PAT* pat, int check, int size, int mode, int u, int v);
