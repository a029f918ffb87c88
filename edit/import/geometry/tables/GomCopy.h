#pragma once

#include "edit/import/geometry/records/GomRecords.h"

// Copies of surfaces and object trees within the tables.

// A copy of the surface; with `name` it takes the name and joins the
// source's object, without it stays unnamed and unattached. With `box` its
// box is recomputed, without it copied.
SRF* CpyCplSrf(const SRF* srf, int name, int box);
// A copy of the object and its visible sub-tree under `parent` (null: the
// source's parent), with a unique name there; null when none can be made.
OBJ* CpyCplObj(const OBJ* obj, OBJ* parent, int box);
