#pragma once

#include "edit/import/geometry/records/GomRecords.h"

// Records of the light values of patches, polygon sets and surfaces:
// created, extended, copied and freed with their owners.

// Creates or extends the patch's record for a u x v grid: in quad form or
// per cell, with the value sets the mode asks for (kRSSetA, kRSSetB).
void RSPatMalloc(SRF_PAT* pat, int u, int v, int quad, int mode);
// Creates the polygon set's record when absent and adds the value sets the
// mode asks for that it lacks, one value per vertex.
void RSPgnMalloc(SRF_PGN* pgn, int mode);
// Empties the patch's mesh record, or makes one, in mesh form.
void IniMshRS(SRF_PAT* pat);
void RSPatFree(SRF_PAT* pat);
void RSPgnFree(SRF_PGN* pgn);
void DelSrfRS(SRF* srf);

// Deep copies into the copy's record (nothing when the source has none). The
// copy keeps the source's values: no copy names a colour to fill them with.
void CpyPatRS(const SRF_PAT& from, SRF_PAT& to);
void CpyPgnRS(const SRF_PGN& from, SRF_PGN& to);
void CpySrfRS(const SRF& from, SRF& to);
