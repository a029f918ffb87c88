#pragma once

#include <array>

#include "edit/import/geometry/records/GomRecords.h"
#include "edit/import/geometry/shapes/Bez.h"

// Points, segments and patches shared within a surface, and its orientation.

// The first point within the tolerance in every coordinate, else a new one
// (the box extended); its index, or -1 for an invalid surface.
int AddSrfPnt(SRF* srf, const CVector3D& p);
// The first equal segment (with `match`: all four control points, either
// way; without: the end points of segments of no sharpness), else a new
// one; its index, with *dir 1 for the same direction and 0 for reversed.
int AddSrfSeg(SRF* srf, const BezCurve& c, int match, uint8_t* dir);
// A new patch of the group bounded by the four curves; with `derive` its
// inner control points follow from them. Null for an invalid group.
SRF_PAT* AddSrfPat(SRF_PRM* prm, const std::array<BezCurve, 4>& c, const std::array<int, 4>& match, int derive);
// Inner control points of a straight segment at the thirds of its chord.
void SetSegLin(const SRF* srf, SRF_SEG* seg);
// Reverses the surface's orientation, rebuilding its display data with
// `rebuild`.
void RvsSrf(SRF* srf, int rebuild);
