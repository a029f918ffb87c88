#include "edit/import/geometry/tables/GomTable.h"

#include <algorithm>

#include "edit/import/geometry/tables/GomObj.h"

GomTables& Gom() {
  static GomTables tables;
  return tables;
}

namespace {

// Puts the record into the lowest free slot, growing the table by a step
// when every slot is taken, and returns the slot. `firstFree` is a slot below
// which all are taken; it moves past the slot filled.
template <typename Rec>
int TakeSlot(std::vector<std::unique_ptr<Rec>>& table, int& live, int& firstFree, std::unique_ptr<Rec> rec) {
  ++live;
  if (static_cast<int>(table.size()) < live) table.resize(table.size() + kTableStep);
  for (auto i = static_cast<size_t>(std::max(firstFree, 0)); i < table.size(); ++i) {
    if (table[i] == nullptr) {
      rec->id = static_cast<int32_t>(i);
      table[i] = std::move(rec);
      firstFree = static_cast<int>(i) + 1;
      return static_cast<int>(i);
    }
  }
  return -1;  // not reached: the live count never exceeds the slots
}

// Frees the record's slot; an empty table over one step is cut back to one.
template <typename Rec>
void FreeSlot(std::vector<std::unique_ptr<Rec>>& table, int& live, int& firstFree, const Rec* rec) {
  if (rec->id < 0 || rec->id >= static_cast<int>(table.size()) || table[rec->id].get() != rec) return;
  const size_t slot = static_cast<size_t>(rec->id);
  --live;
  table[slot].reset();
  firstFree = std::min(firstFree, static_cast<int>(slot));
  if (live < 1 && static_cast<int>(table.size()) > kTableStep) {
    table.clear();
    table.resize(kTableStep);
    firstFree = 0;
  }
}

// Appends n defaults to an array and fixes nothing else; the first new entry.
template <typename T>
T* Append(std::vector<T>& array, int n) {
  if (n <= 0) return nullptr;
  const size_t first = array.size();
  array.resize(first + static_cast<size_t>(n));
  return &array[first];
}

}  // namespace

OBJ* NewObjSlot() {
  auto rec = std::make_unique<OBJ>();
  OBJ* obj = rec.get();
  TakeSlot(Gom().TblObj, Gom().NumObj, Gom().freeObj, std::move(rec));
  return obj;
}

void FreeObjSlot(OBJ* obj) {
  if (!IsObj(obj)) return;
  GomTables& g = Gom();
  if (g.curObj == obj) g.curObj = nullptr;
  FreeSlot(g.TblObj, g.NumObj, g.freeObj, obj);
}

SRF* CreSrf() {
  auto rec = std::make_unique<SRF>();
  SRF* srf = rec.get();
  TakeSlot(Gom().TblSrf, Gom().NumSrf, Gom().freeSrf, std::move(rec));
  return srf;
}

void DelSrf(SRF* srf) {
  if (!IsSrf(srf)) return;
  if (srf->parent != nullptr) DelItmFmObj(srf->parent, nullptr, srf);
  // The record owns its arrays, display data, projection and light values.
  FreeSlot(Gom().TblSrf, Gom().NumSrf, Gom().freeSrf, srf);
}

void DelAllSrf() {
  GomTables& g = Gom();
  for (auto& slot : g.TblSrf) {
    if (slot != nullptr) {
      SRF* srf = slot.get();
      if (srf->parent != nullptr) DelItmFmObj(srf->parent, nullptr, srf);
      slot.reset();
    }
  }
  g.TblSrf.clear();
  g.NumSrf = 0;
  g.freeSrf = 0;
}

void DelAllObj() {
  GomTables& g = Gom();
  // Deleting the last record may cut the table back, so walk by index.
  for (size_t i = 0; i < g.TblObj.size(); ++i) {
    if (g.TblObj[i] != nullptr) DelObj(g.TblObj[i].get(), 0);
  }
  g.TblObj.clear();
  g.NumObj = 0;
  g.freeObj = 0;
  g.curObj = nullptr;
}

CVector3D* CreSrfPnt(SRF* srf, int n) { return IsSrf(srf) ? Append(srf->pp, n) : nullptr; }

SRF_SEG* CreSrfSeg(SRF* srf, int n, int div) {
  if (!IsSrf(srf)) return nullptr;
  SRF_SEG* first = Append(srf->seg, n);
  for (int i = 0; first != nullptr && i < n; ++i) first[i].div = static_cast<int8_t>(div);
  return first;
}

SRF_PRM* CreSrfPrm(SRF* srf, int n, int prm) {
  if (!IsSrf(srf)) return nullptr;
  const size_t old = srf->prm.size();
  SRF_PRM* first = Append(srf->prm, n);
  if (first == nullptr) return nullptr;
  for (size_t i = 0; i < srf->prm.size(); ++i) {
    SRF_PRM& group = srf->prm[i];
    if (i >= old) {
      group.form = srf->form;
      group.prm = static_cast<uint8_t>(prm);
      group.owner = srf;
    }
    // The groups moved: their items point at the new places.
    for (SRF_PAT& pat : group.pat) pat.owner = &group;
    for (SRF_PGN& pgn : group.pgn) pgn.owner = &group;
  }
  return &srf->prm[old];
}

SRF_PAT* CreSrfPat(SRF_PRM* prm, int n) {
  if (!IsPrm(prm)) return nullptr;
  SRF_PAT* first = Append(prm->pat, n);
  for (int i = 0; first != nullptr && i < n; ++i) first[i].owner = prm;
  return first;
}

SRF_PGN* CreSrfPgn(SRF_PRM* prm, int n) {
  if (!IsPrm(prm) || prm->form == 0) return nullptr;
  SRF_PGN* first = Append(prm->pgn, n);
  for (int i = 0; first != nullptr && i < n; ++i) first[i].owner = prm;
  return first;
}

SRF_EDG* CreSrfEdg(SRF* srf, int n) { return IsSrf(srf) ? Append(srf->edg, n) : nullptr; }
