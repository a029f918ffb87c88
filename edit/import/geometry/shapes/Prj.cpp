/*
 * Computes texture coordinates by carrying each vertex into the projection's frame and scaling the
 * result by the projection's width and height. PrjSrf refreshes the projection matrix and then
 * walks the polygon sets or patch grids, while PrjSrfPat handles one grid with the matrix as it is
 * stored. Sphere and Cylinder first leave angles or heights in u and v, which ScaleAngles then
 * converts in place. Without a projection, grids take their coordinates from grid position and
 * polygon sets go through FitBox.
 */
#include "edit/import/geometry/shapes/Prj.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/geometry/primitives/Tolerance.h"
#include "edit/import/geometry/math/FncMtx.h"
#include "edit/import/geometry/math/FncVct.h"
#include "edit/import/geometry/shapes/PgnFaces.h"

namespace {

constexpr double kPi = std::numbers::pi;
// Face angle of a fitted box projection.
constexpr double kFittedBoxAngle = kPi / 4.0;

// The vertices and faces one projection maps.
struct Target {
  std::vector<SRF_VTX>* vtx;
  std::vector<std::vector<int32_t>> faces;
};

// Works on a copy because GetMtxScl takes its matrix by non-const reference, and srf.wld must keep
// its scale.
double MeanScale(const CMatrix3D& m) {
  CMatrix3D copy = m;
  double mean = 1.0;
  GetMtxScl(copy, &mean);
  return mean;
}

CVector3D Position(const SRF_VTX& v) { return {v.x, v.y, v.z}; }

void Parallel(const SRF& srf, const SRF_PRJ& prj, Target& t) {
  const double s = MeanScale(srf.wld);
  const double w = s * prj.prm[0];
  const double h = s * prj.prm[1];
  // A vanishing width or height would divide by zero, so the vertices keep the coordinates they
  // had.
  if (std::fabs(w) < kTolerance || std::fabs(h) < kTolerance) return;
  for (SRF_VTX& v : *t.vtx) {
    const CVector3D q = prj.mtx.Transform(Position(v));
    // The frame's origin lands at 0.5: with w = 2, q.x = -1 gives 0 and q.x = 1 gives 1.
    v.u = static_cast<float>((q.x + w / 2.0) / w);
    v.v = static_cast<float>((q.y + h / 2.0) / h);
  }
}

void Box(const SRF& srf, const SRF_PRJ& prj, Target& t) {
  const double s = MeanScale(srf.wld);
  const double w = s * prj.prm[0];
  const double h = s * prj.prm[1];
  if (std::fabs(w) < kTolerance || std::fabs(h) < kTolerance) return;
  // prm[2] is an angle, and its sine is the least normal component that selects a plane. At 45
  // degrees the limit is about 0.707, so a normal (0.577, 0.577, 0.577) reaches it on no axis and
  // takes the last branch. The z test comes first and wins when x qualifies too.
  const double limit = std::sin(prj.prm[2]);
  for (SRF_VTX& v : *t.vtx) {
    const CVector3D q = prj.mtx.Transform(Position(v));
    CVector3D n = CVector3D(v.nx, v.ny, v.nz).Rotated(prj.mtx);
    NrmVct(n);
    if (std::fabs(n.z) >= limit) {
      v.u = static_cast<float>((q.x + w / 2.0) / w);
      v.v = static_cast<float>((q.y + h / 2.0) / h);
    } else if (std::fabs(n.x) >= limit) {
      v.u = static_cast<float>((w / 2.0 - q.z) / w);
      v.v = static_cast<float>((q.y + h / 2.0) / h);
    } else {
      v.u = static_cast<float>((q.x + w / 2.0) / w);
      v.v = static_cast<float>((h / 2.0 - q.z) / h);
    }
  }
}

// The longitude of q about the y axis, or the undefined marker on the axis.
double Longitude(const CVector3D& q) {
  if (std::fabs(q.z) > kTolerance) {
    double u = std::atan(q.x / q.z);
    // atan covers only half a turn, so points with negative z are moved by half a turn to the side
    // of their x. For x = 1, z = -1, atan gives -π/4 and the result is 3π/4.
    if (q.z < 0.0) u += q.x >= 0.0 ? kPi : -kPi;
    return u;
  }
  if (std::fabs(q.x) <= kTolerance) return kPrjUndefined;
  return q.x > 0.0 ? kPi / 2.0 : -kPi / 2.0;
}

void ScaleAngles(Target& t, double w, double h) {
  // The seam test compares raw radians with π, so it has to run before the scaling below.
  for (const auto& face : t.faces) FixPrjSeam(*t.vtx, face);
  for (SRF_VTX& v : *t.vtx) {
    // The marker must stay above the limit to be recognised later, so it is not scaled. v is
    // scaled for marked vertices too, which turns the 0 set with a seam or centre mark into 0.5.
    if (v.u < kPrjUndefinedLimit) v.u = static_cast<float>((v.u + w / 2.0) / w);
    v.v = static_cast<float>((v.v + h / 2.0) / h);
  }
}

void Sphere(const SRF_PRJ& prj, Target& t) {
  const double w = prj.prm[0];
  const double h = prj.prm[1];
  if (std::fabs(w) < kTolerance || std::fabs(h) < kTolerance) return;
  for (SRF_VTX& v : *t.vtx) {
    const CVector3D q = prj.mtx.Transform(Position(v));
    const double r = q.Length();
    if (r > kTolerance) {
      // Rounding can push q.y / r just past 1, where asin would return NaN, hence the clamp.
      v.v = static_cast<float>(std::asin(std::clamp(q.y / r, -1.0, 1.0)));
      v.u = static_cast<float>(Longitude(q));
    } else {
      v.u = kPrjUndefined;
      v.v = 0.0f;
    }
  }
  ScaleAngles(t, w, h);
}

void Cylinder(const SRF& srf, const SRF_PRJ& prj, Target& t) {
  const double w = prj.prm[0];
  // Only the height follows the surface's scale; the width is an angle about the axis, which
  // uniform scaling leaves alone.
  const double h = MeanScale(srf.wld) * prj.prm[1];
  // Without a width or height there is nothing to scale to.
  if (std::fabs(w) < kTolerance || std::fabs(h) < kTolerance) return;
  for (SRF_VTX& v : *t.vtx) {
    const CVector3D q = prj.mtx.Transform(Position(v));
    v.u = static_cast<float>(Longitude(q));
    v.v = static_cast<float>(q.y);
  }
  ScaleAngles(t, w, h);
}

// Faces of a polygon set as the seam fix sees them: only their vertex sets
// matter, and strips go as triangles (k, k+1, k+2).
std::vector<std::vector<int32_t>> SeamFaces(const SRF_PGN& set) {
  if (set.kind != kPgnStrip) return GetPgnFaces(set);
  std::vector<std::vector<int32_t>> faces;
  for (int32_t k = 0; k + 2 < static_cast<int32_t>(set.vtx.size()); ++k) faces.push_back({k, k + 1, k + 2});
  return faces;
}

void Project(const SRF& srf, const SRF_PRJ& prj, Target& t) {
  switch (prj.kind) {
    case kPrjParallel:
      Parallel(srf, prj, t);
      break;
    case kPrjSphere:
      Sphere(prj, t);
      break;
    case kPrjCylinder:
      Cylinder(srf, prj, t);
      break;
    case kPrjBox:
      Box(srf, prj, t);
      break;
    default:
      break;
  }
}

void GridByPosition(PatGrid& g) {
  // Both divisors below would be zero for a single column or row. A 3 by 5 grid gives its vertex 7
  // (row 1, column 2) the coordinates (0.5, 0.5).
  if (g.rows < 2 || g.cols < 2) return;
  for (int32_t i = 0; i < g.rows; ++i) {
    for (int32_t j = 0; j < g.cols; ++j) {
      SRF_VTX& v = g.vtx[static_cast<size_t>(i * g.cols + j)];
      v.u = static_cast<float>(static_cast<double>(j) / (g.cols - 1));
      v.v = static_cast<float>(static_cast<double>(i) / (g.rows - 1));
    }
  }
}

// Fits a box projection to the surface: centred on its box, its plane across
// the two largest extents of the box, the surface's scale removed.
void FitBox(SRF& srf) {
  if (srf.prj == nullptr) srf.prj = std::make_unique<SRF_PRJ>();
  SRF_PRJ& prj = *srf.prj;
  const CVector3D centre = srf.box.GetCenter().Rotated(srf.wld);
  CMatrix3D frame = srf.wld;
  GetMtxScl(frame, nullptr);
  const CVector3D size = srf.box.max - srf.box.min;
  double width = size.x;
  double height = size.y;
  // The xy plane is kept unless the product of its extents vanishes. A box of size (2, 0, 4) is
  // turned about x and gets width 2 and height 4; if x times z vanishes as well, the turn is about
  // y and the width comes from z.
  if (std::fabs(size.x * size.y) < kTolerance) {
    if (std::fabs(size.x * size.z) >= kTolerance) {
      frame.RotateX(-kPi / 2.0);
      height = size.z;
    } else {
      frame.RotateY(-kPi / 2.0);
      width = size.z;
    }
  }
  frame.Translate(centre);
  GetMtxAgl(frame, &prj.rot);
  prj.pos = frame.GetOrigin();
  // These sizes are in the surface's own units, because Box multiplies them by the mean scale of
  // srf.wld.
  prj.prm[0] = width;
  prj.prm[1] = height;
  prj.prm[2] = kFittedBoxAngle;
  prj.extra = 1.0;
  CMatrix3D inverse;
  frame.Inverse(inverse);
  // Combining srf.wld with the inverse frame lets vertices go from surface coordinates to
  // projection coordinates in one transform.
  prj.mtx = srf.wld * inverse;
}

void ProjectSet(SRF& srf, SRF_PGN& set) {
  Target t{&set.vtx, {}};
  if (srf.prj != nullptr && srf.prj->kind != kPrjNone) {
    if (srf.prj->kind == kPrjSphere || srf.prj->kind == kPrjCylinder) t.faces = SeamFaces(set);
    Project(srf, *srf.prj, t);
    return;
  }
  FitBox(srf);
  // The box kind is set on a copy only. The stored projection keeps its kind, so the next set, or
  // the next PrjSrf, fits the box afresh instead of treating it as an assigned projection.
  SRF_PRJ fitted = *srf.prj;
  fitted.kind = kPrjBox;
  Project(srf, fitted, t);
}

void ProjectGrid(SRF& srf, PatGrid& g) {
  if (srf.prj == nullptr || srf.prj->kind == kPrjNone) {
    GridByPosition(g);
    return;
  }
  Target t{&g.vtx, {}};
  // Only the angle projections have a seam, so the other kinds go without a face list.
  if (srf.prj->kind == kPrjSphere || srf.prj->kind == kPrjCylinder) t.faces = GetGridFaces(g);
  Project(srf, *srf.prj, t);
}

// Needs srf.prj to be set. It derives the matrix from the stored rotation and position, so changes
// to those or to srf.wld take effect at the next PrjSrf.
void RebuildMatrix(SRF& srf) {
  SRF_PRJ& prj = *srf.prj;
  CMatrix3D frame;
  frame.RotateX(prj.rot.x);
  frame.RotateY(prj.rot.y);
  frame.RotateZ(prj.rot.z);
  frame.Translate(prj.pos);
  CMatrix3D inverse;
  frame.Inverse(inverse);
  prj.mtx = srf.wld * inverse;
}

}  // namespace

// Expects u in radians and indices that exist in `vtx`. A face that already holds an undefined
// vertex is left alone, so a vertex marked through one face also settles the other faces sharing
// it, and the order of faces matters.
void FixPrjSeam(std::vector<SRF_VTX>& vtx, const std::vector<int32_t>& face) {
  if (face.empty()) return;
  size_t hi = static_cast<size_t>(face[0]);
  size_t lo = hi;
  for (int32_t i : face) {
    const SRF_VTX& v = vtx[static_cast<size_t>(i)];
    if (v.u > kPrjUndefinedLimit) return;
    if (v.u > vtx[hi].u) hi = static_cast<size_t>(i);
    if (v.u < vtx[lo].u) lo = static_cast<size_t>(i);
  }
  const double f = vtx[hi].u;
  const double g = vtx[lo].u;
  // A face straddles the seam when its extreme longitudes have opposite signs and lie more than
  // half a turn apart.
  if (f * g >= 0.0 || f - g <= kPi) return;
  // Marks the extreme nearer to the seam. With f = 3.0 and g = -2.5 the distances to ±π are about
  // 0.14 and 0.64, so the higher one is marked; a tie marks the lower one.
  SRF_VTX& marked = kPi - f >= g + kPi ? vtx[lo] : vtx[hi];
  marked.u = kPrjUndefined;
  marked.v = 0.0f;
}

void PrjSrf(SRF* srf) {
  if (!IsSrf(srf)) return;
  if (srf->prj != nullptr && srf->prj->kind != kPrjNone) RebuildMatrix(*srf);
  for (SRF_PRM& prm : srf->prm) {
    if (srf->IsPolygonForm()) {
      for (SRF_PGN& set : prm.pgn) ProjectSet(*srf, set);
    } else {
      for (SRF_PAT& pat : prm.pat) {
        if (pat.dl_pgn != nullptr) ProjectGrid(*srf, *pat.dl_pgn);
      }
    }
  }
}

void PrjSrfPat(SRF_PAT* pat) {
  if (!IsPat(pat) || pat->dl_pgn == nullptr || pat->owner == nullptr || !IsSrf(pat->owner->owner)) return;
  ProjectGrid(*pat->owner->owner, *pat->dl_pgn);
}
