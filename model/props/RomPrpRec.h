#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/elements/structure/rooms/RoomDef.h"
#include "model/props/PrpRec.h"

class CRomPlt;
class CRoom;
class CSlp;

// 【部屋の設定変更】: a room's skirting and cornice settings before and after,
// and, for each plate whose use of the common section was switched, the
// section it had and the one it has: a flat section of its own replaces the
// common one, or the common one replaces its own. The record holds
// whichever of the two the plate does not, and frees it with itself.
class CRomPrpRec : public CPrpRec {
 public:
  CRomPrpRec(CRoom* room, const CRoomDef& oldDef, const CRoomDef& newDef);

  void Do(CModelDoc* doc) override;
  int Undo(CModelDoc* doc) override;
  int Redo(CModelDoc* doc) override;
  void HandOverSections(std::vector<std::unique_ptr<CSlp>>& kept) override;

  // Switches the plate between the common section and a flat one of its
  // own (made here when it has none) and keeps the other one.
  void SwitchSection(CRomPlt& plate, int kind, double height);
  // The plates exchange their sections with the record; the sections they
  // now have come alive, the others die.
  void ExchangeSections();
  // Cuts the room's surfaces again from its sections (RecutRooms): the dead
  // and new surfaces go to the record's lists, with the parts and beams that
  // no longer fit, which undo puts back. 1.
  int ApplySections(CModelDoc* doc);

  std::vector<CRoom*> m_changed;
  std::vector<std::unique_ptr<CRoomDef>> m_old;
  std::vector<std::unique_ptr<CRoomDef>> m_new;

 private:
  struct SectionSwitch {
    CRomPlt* plate;
    std::unique_ptr<CSlp> held;  // the section the plate does not have now
  };

  // The room takes the settings and rebuilds its mouldings when they differ
  // from its own.
  void TakeSettings(const CRoomDef& def);

  std::vector<SectionSwitch> m_sections;
  // What the switch said of the parts no new surface took, said again after
  // the record's own text.
  std::string m_told;
};

// The room takes the settings as one undoable record: its skirting and
// cornice, and the switch of its floor or ceiling between the common section
// and one of its own for each changed byte set. 0 when the settings equal
// the room's and no changed byte is set; else 1.
int ChangeRoomDef(CModelDoc* doc, CRoom* room, const CRoomDef& def);
