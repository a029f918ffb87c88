/*
 * Keeps the local and world matrices and the boxes of objects and surfaces in agreement. The Cal
 * matrix functions go from transform fields to local and then world matrix, the Mod ones from
 * world back to local. For objects both end in SetObjMtx, which carries the change down the tree,
 * parents before children. Boxes go the other way, from points up to surfaces and objects, and are
 * not refreshed when a matrix changes.
 */
#include "edit/import/geometry/tables/GomPlace.h"

#include "edit/import/geometry/math/FncMtx.h"

CMatrix3D TransformMatrix(const Transform& trn) {
  CMatrix3D m;
  // Moving the centre to the origin first makes scale and rotation act about it. With centre
  // (1,0,0), scale 2 and no rotation or translation, (1,0,0) stays and (2,0,0) goes to (3,0,0).
  m.Translate(-trn.cen);
  SclMtx(trn.scl.x, trn.scl.y, trn.scl.z, m, m);
  m.RotateX(trn.rot.x);
  m.RotateY(trn.rot.y);
  m.RotateZ(trn.rot.z);
  m.Translate(trn.cen);
  m.Translate(trn.mov);
  return m;
}

void CalSrfMtx(SRF* srf) {
  if (!IsSrf(srf)) return;
  srf->loc = TransformMatrix(srf->trn);
  // Reads the parent's world matrix as stored, so the parent must be up to date first.
  srf->wld = srf->parent != nullptr ? srf->loc * srf->parent->wld : srf->loc;
}

void CalObjMtx(OBJ* obj) {
  if (!IsObj(obj)) return;
  obj->loc = TransformMatrix(obj->trn);
  obj->wld = obj->parent != nullptr ? obj->loc * obj->parent->wld : obj->loc;
  SetObjMtx(obj);
}

namespace {

CMatrix3D Relative(const CMatrix3D& world, const OBJ* parent) {
  if (parent == nullptr) return world;
  CMatrix3D inverse;
  parent->wld.Inverse(inverse);
  // Undoes world = local x parent's world. With pure shifts along x, a world shift of 5 under a
  // parent shift of 3 gives a local shift of 2.
  return world * inverse;
}

}  // namespace

void ModSrfMtx(SRF* srf) {
  if (IsSrf(srf)) srf->loc = Relative(srf->wld, srf->parent);
}

void ModObjMtx(OBJ* obj) {
  if (!IsObj(obj)) return;
  obj->loc = Relative(obj->wld, obj->parent);
  SetObjMtx(obj);
}

void SetObjMtx(OBJ* obj) {
  if (!IsObj(obj)) return;
  for (SRF* srf : obj->srf) srf->wld = srf->loc * obj->wld;
  for (OBJ* child : obj->obj) {
    // Must be set before the recursion, which multiplies the grandchildren's local matrices by it.
    child->wld = child->loc * obj->wld;
    SetObjMtx(child);
  }
}

void CalSrfBox(SRF* srf) {
  if (!IsSrf(srf)) return;
  srf->box.Reset();
  for (const CVector3D& p : srf->pp) srf->box.Extend(p);
  if (srf->IsPolygonForm()) return;
  // A Bezier curve or patch lies within the hull of its control points, so including them makes
  // the box enclose the shape, though perhaps loosely.
  for (const SRF_SEG& seg : srf->seg) {
    srf->box.Extend(seg.c1);
    srf->box.Extend(seg.c2);
  }
  for (const SRF_PRM& prm : srf->prm) {
    for (const SRF_PAT& pat : prm.pat) {
      for (const CVector3D& p : pat.in) srf->box.Extend(p);
    }
  }
}

void AdjSrfBox(SRF* srf) {
  if (!IsSrf(srf)) return;
  CalSrfBox(srf);
  srf->trn.cen = (srf->loc.Transform(srf->box.min) + srf->loc.Transform(srf->box.max)) * 0.5;
  // This can only enlarge the parent's box; CalObjBox is what shrinks it again.
  if (srf->parent != nullptr) srf->parent->box.Extend(srf->box, &srf->loc);
}

void CalObjBox(OBJ* obj) {
  if (!IsObj(obj)) return;
  obj->box.Reset();
  for (OBJ* child : obj->obj) {
    if (IsHidden(child->lyr)) continue;
    // Children are recomputed before their boxes are read. Surface boxes below are used as stored,
    // so CalSrfBox must have run after a change of points.
    CalObjBox(child);
    obj->box.Extend(child->box, &child->loc);
  }
  for (const SRF* srf : obj->srf) {
    if (!IsHidden(srf->lyr)) obj->box.Extend(srf->box, &srf->loc);
  }
}

void AdjObjBox(OBJ* obj) {
  if (!IsObj(obj)) return;
  CalObjBox(obj);
  obj->trn.cen = (obj->wld.Transform(obj->box.min) + obj->wld.Transform(obj->box.max)) * 0.5;
}
