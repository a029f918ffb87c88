/*
 * Makes deep copies of surfaces and of whole object trees. CpyCplSrf fills a new surface record
 * from its source, regenerates the display data and then puts the source's texture coordinates on
 * the new grids. CpyCplObj finds a free name, attaches the new object and then copies its visible
 * children, by recursion, and its visible surfaces.
 */
#include "edit/import/geometry/tables/GomCopy.h"

#include <vector>

#include "edit/import/geometry/radiosity/Radiosity.h"
#include "edit/import/geometry/shapes/DL.h"
#include "edit/import/geometry/tables/GomObj.h"
#include "edit/import/geometry/tables/GomPlace.h"
#include "edit/import/geometry/tables/GomStr.h"
#include "edit/import/geometry/tables/GomTable.h"

namespace {

void CopyGroups(const SRF& from, SRF& to) {
  SRF_PRM* groups = CreSrfPrm(&to, static_cast<int>(from.prm.size()), 0);
  for (size_t g = 0; groups != nullptr && g < from.prm.size(); ++g) {
    const SRF_PRM& src = from.prm[g];
    SRF_PRM& dst = to.prm[g];
    dst.form = src.form;
    dst.prm = src.prm;
    dst.f = src.f;
    // The form flag decides which list a group uses: polygon sets are copied with their vertices,
    // while patches take over only their segment references, directions and `in`, plus what
    // CpyPatRS carries across.
    if (src.form) {
      SRF_PGN* sets = CreSrfPgn(&dst, static_cast<int>(src.pgn.size()));
      for (size_t i = 0; sets != nullptr && i < src.pgn.size(); ++i) {
        const SRF_PGN& a = src.pgn[i];
        SRF_PGN& b = sets[i];
        b.kind = a.kind;
        b.rows = a.rows;
        b.cols = a.cols;
        b.n = a.n;
        b.num = a.num;
        b.pgn = a.pgn;
        b.vtx = a.vtx;
        CpyPgnRS(a, b);
      }
    } else {
      SRF_PAT* pats = CreSrfPat(&dst, static_cast<int>(src.pat.size()));
      for (size_t i = 0; pats != nullptr && i < src.pat.size(); ++i) {
        pats[i].seg = src.pat[i].seg;
        pats[i].dir = src.pat[i].dir;
        pats[i].in = src.pat[i].in;
        CpyPatRS(src.pat[i], pats[i]);
      }
    }
  }
}

// The copy's patch grids take the source's texture coordinates.
void CopyGridCoords(const SRF& from, SRF& to) {
  for (size_t g = 0; g < from.prm.size() && g < to.prm.size(); ++g) {
    for (size_t i = 0; i < from.prm[g].pat.size() && i < to.prm[g].pat.size(); ++i) {
      const PatGrid* a = from.prm[g].pat[i].dl_pgn.get();
      PatGrid* b = to.prm[g].pat[i].dl_pgn.get();
      // Coordinates are matched by position in the vertex list, so grids of different sizes, or
      // patches lacking a grid on either side, are passed over.
      if (a == nullptr || b == nullptr || a->vtx.size() != b->vtx.size()) continue;
      for (size_t k = 0; k < a->vtx.size(); ++k) {
        b->vtx[k].u = a->vtx[k].u;
        b->vtx[k].v = a->vtx[k].v;
      }
    }
  }
}

}  // namespace

SRF* CpyCplSrf(const SRF* srf, int name, int box) {
  if (!IsSrf(srf)) return nullptr;
  SRF* copy = CreSrf();
  copy->dpy = srf->dpy;
  copy->form = srf->form;
  copy->mtl = srf->mtl;
  copy->f = srf->f;
  copy->attr = srf->attr;
  if (!box) copy->box = srf->box;
  copy->trn = srf->trn;
  // With `name` set, the copy keeps its source's name and joins the same parent. Without it the
  // copy stays unattached, and the caller has to name and attach it, as CpyCplObj does.
  if (name) {
    copy->nam = srf->nam;
    if (srf->parent != nullptr) AddItmToObj(srf->parent, nullptr, copy);
  }
  copy->pp = srf->pp;
  // Copied field by field to leave out the display line `dl`, which GetSrfDL builds for the new
  // surface.
  for (const SRF_SEG& s : srf->seg) {
    SRF_SEG& t = copy->seg.emplace_back();
    t.kind = s.kind;
    t.div = s.div;
    t.start = s.start;
    t.end = s.end;
    t.c1 = s.c1;
    t.c2 = s.c2;
  }
  copy->edg = srf->edg;
  CopyGroups(*srf, *copy);
  CpySrfRS(*srf, *copy);
  // Has to wait until the points, segments and groups are in place, because the box is computed
  // from the copy itself.
  if (box) CalSrfBox(copy);
  GetSrfDL(copy);
  // Must follow GetSrfDL, since the copy's patch grids do not exist before it.
  CopyGridCoords(*srf, *copy);
  CalSrfMtx(copy);
  return copy;
}

OBJ* CpyCplObj(const OBJ* obj, OBJ* parent, int box) {
  if (!IsObj(obj)) return nullptr;
  OBJ* target = parent != nullptr ? parent : obj->parent;
  std::optional<std::string> name = GetObjNewNam(target, obj->nam, kCopyNameTries);
  // Leaves before a slot is taken, so a failed name search adds nothing to the tree.
  if (!name) return nullptr;
  // Taken before the copy joins the tree, which may lie below the source.
  const std::vector<OBJ*> children = obj->obj;
  const std::vector<SRF*> surfaces = obj->srf;
  OBJ* copy = NewObjSlot();
  copy->nam = std::move(*name);
  copy->dpy = obj->dpy;
  copy->f = obj->f;
  copy->mtl = obj->mtl;
  if (!box) copy->box = obj->box;
  copy->trn = obj->trn;
  // The copy is attached before its matrix is calculated and before its children are copied, so
  // the parent link is already there for both.
  AddItmToObj(target, copy, nullptr);
  CalObjMtx(copy);
  for (const OBJ* child : children) {
    // A hidden child is skipped together with everything below it. The others receive this copy as
    // their parent, so their new names are sought there.
    if (!IsHidden(child->lyr)) CpyCplObj(child, copy, box);
  }
  for (const SRF* srf : surfaces) {
    if (IsHidden(srf->lyr)) continue;
    SRF* s = CpyCplSrf(srf, 0, box);
    SetSrfNam(copy, s);
    AddItmToObj(copy, nullptr, s);
    // CpyCplSrf calculated the matrix while the surface had no parent, so it is calculated again
    // now that the surface is attached.
    CalSrfMtx(s);
  }
  return copy;
}
