#pragma once

#include "core/geometry/polygons/CutLoop.h"
#include "core/geometry/primitives/Vector.h"

// Plane geometry tests of the polygon-cutting routines, with absolute
// tolerances in model units (millimetres).

// Where a point lies against a loop (ChkPntInLop).
inline constexpr int kPntOutside = -1;
inline constexpr int kPntOnLoop = 0;
inline constexpr int kPntInside = 1;

// How two segments meet (CrsSegSeg).
inline constexpr int kCrsShared = -1;  // an end point of the first lies on an end of the second
inline constexpr int kCrsNone = 0;
inline constexpr int kCrsPoint = 1;    // they cross or touch in one point
inline constexpr int kCrsOverlap = 2;  // collinear and overlapping

// What to do with a quad (ChkQadCnv).
inline constexpr int kQadConvex = -1;   // keep it as one face
inline constexpr int kQadTriangle = 0;  // only the triangle at the corner counts
inline constexpr int kQadSplit = 1;     // two triangles, split at the corner

// The box of a segment widened by the margin CrsSegSeg allows: segments whose
// boxes do not meet are kCrsNone without further work.
struct SegmentBox {
  static constexpr double kMargin = 0.0001;

  SegmentBox(const CVector2D& a, const CVector2D& b)
      : x0((a.x < b.x ? a.x : b.x) - kMargin),
        y0((a.y < b.y ? a.y : b.y) - kMargin),
        x1((a.x < b.x ? b.x : a.x) + kMargin),
        y1((a.y < b.y ? b.y : a.y) + kMargin) {}
  bool Meets(const SegmentBox& o) const { return !(x1 < o.x0 || o.x1 < x0 || y1 < o.y0 || o.y1 < y0); }

  double x0, y0, x1, y1;
};

// The distance of two points.
double GetPntDst(const CVector2D& a, const CVector2D& b);
// The signed area of a loop of n points, positive when it runs counter-clockwise.
double GetLopArea(int n, const CVector2D* p);
// kPntOnLoop when (x, y) is within 0.01 of a point or on an edge, else
// kPntInside or kPntOutside by its winding angle; an empty loop has nothing inside.
int ChkPntInLop(double x, double y, int n, const CVector2D* p);
// The relation of segments a0-a1 and b0-b1 into *code: kCrsShared with the
// shared end in out[0], kCrsPoint with the crossing in out[0], kCrsOverlap
// with the overlap's ends in out[0] and out[1], or kCrsNone.
void CrsSegSeg(const CVector2D& a0, const CVector2D& a1, const CVector2D& b0, const CVector2D& b1, int* code,
               CVector2D out[2]);
// True when the bridge from point v of holes[h] to point o of the outer loop
// crosses or overlaps an edge of the outer loop or of a hole; edges at either
// end of the bridge do not count.
bool ChkBrgCrs(const lop* outer, int holeCount, const lop* holes, int o, int h, int v);
// Classifies a quad by the turn at each corner: kQadConvex, kQadTriangle with
// the triangle's first corner, or kQadSplit with the corner to split at.
int ChkQadCnv(const CVector2D p[4], int* corner);
