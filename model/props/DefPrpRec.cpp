/*
 * Changes the settings of a wall, column or beam as one undoable step. Each change function
 * returns 0 for equal settings; otherwise it builds the record while the element still has its old
 * state, changes the element, then commits the record or undoes it on the spot. It returns 1 in
 * both cases. Walls and columns are judged by ApplyLineMove and keep their state before and after
 * for undo and redo, while a beam is judged by its placement's links.
 */
#include "model/props/DefPrpRec.h"

#include <string>
#include <utility>

#include "core/scene/attach/Attach.h"
#include "model/document/doc/ModelDoc.h"
#include "model/elements/structure/beams/Beam.h"
#include "model/elements/structure/columns/Column.h"
#include "model/elements/structure/walls/Wall.h"

namespace {

constexpr char kWallOperation[] = "壁の設定変更";
constexpr char kColumnOperation[] = "柱の設定変更";
constexpr char kBeamOperation[] = "梁の設定変更";

// The beam builds its footprint, faces and links again from its settings
// where its placement stands.
void PlaceBeamAgain(CBeam* beam) {
  if (beam->m_pAttach != nullptr) beam->SetupAttach(beam->m_pAttach, 0);
}

// Applies the change, rebuilds the structure and commits the record, or
// undoes it when the rebuild refuses the change.
template <class Rec, class Element>
int CommitStructureChange(CModelDoc* doc, std::unique_ptr<Rec> rec, Element* element) {
  const std::vector<CElement*> changed{element};
  // The record is moved away only after acceptance, so on refusal it is still owned here and can
  // undo itself.
  if (doc->ApplyLineMove(nullptr, changed, rec->m_removed, rec->m_added)) {
    doc->Commit(std::move(rec));
  } else {
    rec->Undo(doc);
  }
  return 1;
}

}  // namespace

template <class Element, class Def>
void CDefPrpRec<Element, Def>::Rebuild(CModelDoc* doc) {
  doc->RebuildAfterEdit(std::vector<CElement*>(m_changed.begin(), m_changed.end()));
}

// The template's members are defined in this source file, so a pair used from other sources needs
// its line here to link.
template class CDefPrpRec<CWall, CWallDef>;
template class CDefPrpRec<CColumn, CColumnDef>;
template class CDefPrpRec<CBeam, CBeamDef>;

template <class Element, class Def>
CCarrierPrpRec<Element, Def>::CCarrierPrpRec(std::string operation, Element* element, const Def& oldDef,
                                             const Def& newDef)
    : CDefPrpRec<Element, Def>(std::move(operation), element, oldDef, newDef) {
  // Kept before the caller changes the element, so Undo also has its state on a record whose Do
  // never ran.
  m_before.Keep(*element);
}

template <class Element, class Def>
void CCarrierPrpRec<Element, Def>::Do(CModelDoc* doc) {
  CDefPrpRec<Element, Def>::Do(doc);
  // Kept after the base Do, so that Redo can put back the state the change led to.
  m_left.Keep(*this->m_changed.front());
}

template <class Element, class Def>
int CCarrierPrpRec<Element, Def>::Undo(CModelDoc* doc) {
  m_before.PutBack();
  return CDefPrpRec<Element, Def>::Undo(doc);
}

template <class Element, class Def>
int CCarrierPrpRec<Element, Def>::Redo(CModelDoc* doc) {
  m_left.PutBack();
  return CDefPrpRec<Element, Def>::Redo(doc);
}

template class CCarrierPrpRec<CWall, CWallDef>;
template class CCarrierPrpRec<CColumn, CColumnDef>;

CWalPrpRec::CWalPrpRec(CWall* wall, const CWallDef& oldDef, const CWallDef& newDef)
    : CCarrierPrpRec(kWallOperation, wall, oldDef, newDef) {}

void CWalPrpRec::Apply(CWall* wall, const CWallDef& def) { wall->SetThickness(def); }

CClmPrpRec::CClmPrpRec(CColumn* column, const CColumnDef& oldDef, const CColumnDef& newDef)
    : CCarrierPrpRec(kColumnOperation, column, oldDef, newDef) {}

void CClmPrpRec::Apply(CColumn* column, const CColumnDef& def) {
  column->BuildOutline(def);
  // The column's own centre and angle go back in, so the new outline is set where the column
  // already stands.
  column->SetPos(column->m_center, column->m_angle);
}

CBemPrpRec::CBemPrpRec(CBeam* beam, const CBeamDef& oldDef, const CBeamDef& newDef)
    : CDefPrpRec(kBeamOperation, beam, oldDef, newDef) {}

void CBemPrpRec::Apply(CBeam* beam, const CBeamDef& def) {
  beam->SetShape(def);
  PlaceBeamAgain(beam);
}

// A beam refreshes the panels of its placement instead of calling RebuildAfterEdit; the rooms
// follow once, after the loop.
void CBemPrpRec::Rebuild(CModelDoc* doc) {
  for (CBeam* beam : m_changed) {
    if (beam->m_pAttach != nullptr) beam->m_pAttach->UpdatePanels(1);
  }
  doc->UpdateRooms(0);
}

int ChangeWallDef(CModelDoc* doc, CWall* wall, const CWallDef& def) {
  if (wall->m_def.IsEqual(def)) return 0;
  auto rec = std::make_unique<CWalPrpRec>(wall, wall->m_def, def);
  wall->SetThickness(def);
  return CommitStructureChange(doc, std::move(rec), wall);
}

int ChangeColumnDef(CModelDoc* doc, CColumn* column, const CColumnDef& def) {
  if (column->m_def.IsEqual(def)) return 0;
  auto rec = std::make_unique<CClmPrpRec>(column, column->m_def, def);
  column->BuildOutline(def);
  return CommitStructureChange(doc, std::move(rec), column);
}

int ChangeBeamDef(CModelDoc* doc, CBeam* beam, const CBeamDef& def) {
  if (beam->m_def.IsEqual(def)) return 0;
  auto rec = std::make_unique<CBemPrpRec>(beam, beam->m_def, def);
  beam->SetShape(def);
  PlaceBeamAgain(beam);
  // PlaceBeamAgain has to run first, since the links checked here must belong to the new size. A
  // beam without a placement takes the undo branch.
  if (beam->m_pAttach != nullptr && beam->m_pAttach->CheckLinks()) {
    doc->Commit(std::move(rec));
    beam->m_pAttach->UpdatePanels(1);
    doc->UpdateRooms(0);
  } else {
    rec->Undo(doc);
  }
  return 1;
}
