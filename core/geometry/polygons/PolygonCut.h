#pragma once

#include "core/geometry/polygons/CutLoop.h"

// Cutting of plane outlines with holes into faces of three or four corners,
// using only the loops' own points. A face list is an array of *capacity face
// records holding *faceCount faces, owned by the caller (see FaceList); the
// routines append to it. A loop they cannot cut yields no faces.

// Cuts loops[numbers[0 .. n-1]]: outlines and their holes in any order, in
// either direction; islands inside holes are outlines of their own.
void CutPgn(int n, const int* numbers, const lop* loops, int* capacity, int* faceCount, lop** faces);
// Copies the usable loops into valid[0 .. *validCount-1], each counter-clockwise,
// drops degenerate ones, and orders them by area with every hole directly after
// its outline: parent[i] is the outline of hole i, -1 for an outline. valid,
// parent and order need room for n entries; the caller frees the copies.
// False when a copy could not be allocated (nothing is left to free then).
bool ChkLopInc(int n, const int* numbers, const lop* loops, int* validCount, lop* valid, int* parent, int* order);
// Cuts valid[group[0]] with the holes valid[group[1 .. k-1]].
void KitCutPgn(int k, const int* group, const lop* valid, int* capacity, int* faceCount, lop** faces);
// Cuts a counter-clockwise loop with counter-clockwise holes inside it.
void KitCutCmpPgn(const lop* outer, int holeCount, const lop* holes, int* capacity, int* faceCount, lop** faces);
// Cuts a counter-clockwise loop without holes.
void KitCutSmpPgn(const lop* loop, int* capacity, int* faceCount, lop** faces);
