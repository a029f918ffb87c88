#include "model/props/RomPrpRec.h"

#include "model/document/doc/FloorStands.h"
#include "model/document/doc/ModelDoc.h"
#include "model/document/doc/RoomRecut.h"
#include "model/elements/sections/sections/Slp.h"
#include "model/elements/structure/rooms/Room.h"

namespace {

// The room takes the settings without the dialog's changed bytes, which
// belong to the change, and rebuilds its mouldings.
void TakeRoomSettings(CRoom& room, const CRoomDef& def) {
  CRoomDef settings = def;
  settings.m_floorSlpChanged = 0;
  settings.m_ceilingSlpChanged = 0;
  room.SetDef(settings);
  room.UpdateMolding(1, 1);
}

}  // namespace

CRomPrpRec::CRomPrpRec(CRoom* room, const CRoomDef& oldDef, const CRoomDef& newDef) : CPrpRec("部屋の設定変更") {
  m_changed.push_back(room);
  m_old.push_back(std::make_unique<CRoomDef>(oldDef));
  m_new.push_back(std::make_unique<CRoomDef>(newDef));
}

void CRomPrpRec::SwitchSection(CRomPlt& plate, int kind, double height) {
  SectionSwitch change{&plate, nullptr};
  if (plate.m_pSlp == nullptr) {
    CModelDoc* doc = ModelDocOf(plate.m_pRoom->m_pDoc);
    change.held = std::make_unique<CEvnSlp>(doc != nullptr ? &doc->m_basPln : nullptr, height, kind);
  }
  m_sections.push_back(std::move(change));
}

void CRomPrpRec::ExchangeSections() {
  for (SectionSwitch& change : m_sections) {
    std::swap(change.plate->m_pSlp, change.held);
    if (change.plate->m_pSlp != nullptr) change.plate->m_pSlp->SetAlive(true);
    if (change.held != nullptr) change.held->SetAlive(false);
  }
}

int CRomPrpRec::ApplySections(CModelDoc* doc) {
  m_told = RecutRooms(doc, m_changed, m_removed, m_added);
  return 1;
}

void CRomPrpRec::TakeSettings(const CRoomDef& def) {
  for (CRoom* room : m_changed) {
    if (!room->m_def.IsEqual(def)) TakeRoomSettings(*room, def);
  }
}

void CRomPrpRec::Do(CModelDoc* doc) {
  CUndoRec::Do(doc);
  QueueReplaced(doc, true);
  ShowDone(doc);
  if (!m_told.empty()) doc->m_state.AppendStatusText(m_told);
}

int CRomPrpRec::Undo(CModelDoc* doc) {
  // Noted before the record brings its surfaces back or takes them out; the
  // parts and beams the switch took out stand again where they stood.
  const CFloorStands stands(*doc, DroppedPlacements(m_removed));
  if (!CUndoRec::Undo(doc)) return 0;
  // The settings go back also when a section switch came with them.
  TakeSettings(*m_old.front());
  if (!m_sections.empty()) {
    ExchangeSections();
    doc->RebuildSections();
    stands.Follow();
    doc->UpdateDisplay(1);
    QueueReplaced(doc, false);
  }
  ShowUndone(doc);
  return 1;
}

int CRomPrpRec::Redo(CModelDoc* doc) {
  // Noted before the record brings its surfaces back or takes them out.
  const CFloorStands stands(*doc);
  if (!CUndoRec::Redo(doc)) return 0;
  TakeSettings(*m_new.front());
  if (!m_sections.empty()) {
    ExchangeSections();
    doc->RebuildSections();
    stands.Follow();
    doc->UpdateDisplay(1);
    QueueReplaced(doc, true);
  }
  ShowRedone(doc);
  return 1;
}

void CRomPrpRec::HandOverSections(std::vector<std::unique_ptr<CSlp>>& kept) {
  for (SectionSwitch& entry : m_sections) {
    if (entry.held != nullptr) kept.push_back(std::move(entry.held));
  }
}

int ChangeRoomDef(CModelDoc* doc, CRoom* room, const CRoomDef& def) {
  const bool switched = def.m_floorSlpChanged != 0 || def.m_ceilingSlpChanged != 0;
  const bool differs = !room->m_def.IsEqual(def);
  if (!differs && !switched) return 0;
  auto rec = std::make_unique<CRomPrpRec>(room, room->m_def, def);
  if (differs) TakeRoomSettings(*room, def);
  if (switched) {
    if (def.m_floorSlpChanged) rec->SwitchSection(room->m_floor, CModelDoc::kSlpFloor, CModelDoc::kFloorHeight);
    if (def.m_ceilingSlpChanged) {
      rec->SwitchSection(room->m_ceiling, CModelDoc::kSlpCeiling, CModelDoc::kCeilingHeight);
    }
    rec->ExchangeSections();
    rec->ApplySections(doc);
  }
  doc->Commit(std::move(rec));
  return 1;
}
