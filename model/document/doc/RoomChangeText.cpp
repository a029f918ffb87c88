#include "model/document/doc/RoomChangeText.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/scene/attach/Attach.h"
#include "model/document/doc/ModelDoc.h"
#include "model/document/state/StatusText.h"
#include "model/document/undo/UndoRec.h"
#include "model/elements/faces/panels/PanelBase.h"
#include "model/elements/faces/panels/RomPnl.h"
#include "model/elements/structure/beams/Beam.h"
#include "model/elements/structure/rooms/Room.h"

namespace {

constexpr char kJoined[] = "部屋を結合しました: ";
constexpr char kDropped[] = "壁が閉じなくなった部屋を外しました: ";
constexpr char kUndoBringsBack[] = "。元に戻すと戻ります。";
constexpr char kMovedFinishes[] = "分かれた部屋へ床・天井の仕上げが移りました: ";
constexpr char kLeftFinishes[] = "床・天井の仕上げを外しました: ";

std::string Listed(const char* opening, const std::vector<std::string>& names) {
  std::string text = opening;
  for (size_t i = 0; i < names.size(); ++i) text += (i == 0 ? "" : ", ") + names[i];
  return text;
}

// The live surfaces of a floor or ceiling plate.
std::vector<const CPanelBase*> LiveSurfaces(const CRomPlt& plate) {
  std::vector<const CPanelBase*> live;
  for (const CContainer* surface : plate.m_surfaces) {
    if (surface->IsAlive()) live.push_back(static_cast<const CPanelBase*>(surface));
  }
  return live;
}

// A floor or ceiling finish the user gave: a pattern, a material other than
// the document's default for the plate, a mesh setting or a work plane of
// its own.
bool WearsDesignedFinish(const CModelDoc& doc, const CRomPlt& plate, const CPanelBase& surface) {
  const CMaterial* home = doc.GetDefaultMaterial(plate.IsFloor() ? CModelDoc::kMtlFloor : CModelDoc::kMtlCeiling);
  return surface.m_pTexture != nullptr || surface.m_pMaterial != home || surface.m_pPlane != nullptr ||
         !surface.m_attr.IsEqual(CPgnAttr());
}

const CRoom* AsInnerRoom(const CTreeElm* element) {
  if (element == nullptr || element->m_category != kCategoryRom) return nullptr;
  const auto* room = static_cast<const CRoom*>(element);
  return room->IsOuter() ? nullptr : room;
}

std::string NameOf(const CRoom& room) { return room.GetTreeInfo()->GetName(); }

// The names of the rooms an edit joined, "" when it joined none.
std::string JoinedText(const CUndoRec& rec) {
  std::string text;
  for (const std::vector<std::string>& names : FindJoinedRooms(rec.m_removed, rec.m_added)) {
    text += text.empty() ? kJoined : " / " + std::string(kJoined);
    for (size_t i = 0; i < names.size(); ++i) text += (i == 0 ? "" : ", ") + names[i];
  }
  return text;
}

// The removed inner rooms whose places no added inner room took over: no
// new room they stood in shares a face with them (a moved wall takes the
// face of the room it closed into rooms that room never stood in); and a
// removed outer room that no new room took over when finishes or doors and
// windows left with its faces (the last closed loop opened, or the walls no
// longer close anywhere), as nothing else tells of those.
std::vector<const CRoom*> DroppedRooms(const CUndoRec& rec) {
  std::vector<const CRoom*> made;
  std::vector<const CRoom*> madeOuter;
  for (const CTreeElm* element : rec.m_added) {
    if (element == nullptr || element->m_category != kCategoryRom || !element->IsAlive()) continue;
    const auto* room = static_cast<const CRoom*>(element);
    (room->IsOuter() ? madeOuter : made).push_back(room);
  }
  const auto replaced = [](const std::vector<const CRoom*>& rooms, const CRoom& room) {
    return std::any_of(rooms.begin(), rooms.end(), [&](const CRoom* other) {
      return other->CountSharedFaces(room) > 0 && (room.IsOuter() || StoodWhere(room, *other));
    });
  };
  std::vector<const CRoom*> dropped;
  for (const CTreeElm* element : rec.m_removed) {
    if (element == nullptr || element->m_category != kCategoryRom || element->IsAlive()) continue;
    const auto* room = static_cast<const CRoom*>(element);
    if (!room->IsOuter() && !replaced(made, *room)) dropped.push_back(room);
    if (room->IsOuter() && !replaced(made, *room) && !replaced(madeOuter, *room) &&
        (room->LostDesignedFaceFinish() || !room->StrandedPlacements().empty()))
      dropped.push_back(room);
  }
  return dropped;
}

// What the user gave the room besides its name and parts: a floor or
// ceiling surface that wears a pattern, a material other than the
// document's default for it, a mesh setting or a work plane of its own; a
// section of its own; settings other than the document's room defaults; a
// designed finish on a face that left with the room.
bool HoldsWhatTheUserGave(const CModelDoc& doc, const CRoom& room) {
  const auto finished = [&doc](const CRomPlt& plate) {
    if (plate.GetSlope(1) != nullptr) return true;
    const std::vector<const CPanelBase*> surfaces = LiveSurfaces(plate);
    return std::any_of(surfaces.begin(), surfaces.end(),
                       [&](const CPanelBase* surface) { return WearsDesignedFinish(doc, plate, *surface); });
  };
  return finished(room.m_floor) || finished(room.m_ceiling) || !room.m_def.IsEqual(doc.GetRoomDefaults()) ||
         room.LostDesignedFaceFinish();
}

// The live rooms of the name.
std::vector<const CRoom*> RoomsNamed(const CModelDoc& doc, const std::string& name) {
  std::vector<const CRoom*> rooms;
  for (const CRoom* room : doc.GetRooms()) {
    if (room->IsAlive() && !room->IsOuter() && NameOf(*room) == name) rooms.push_back(room);
  }
  return rooms;
}

// Whether a live surface of the plate of that kind (floor or ceiling) in one
// of the rooms wears the finish.
bool Wears(const std::vector<const CRoom*>& rooms, bool floor, const CPanelBase& finish) {
  return std::any_of(rooms.begin(), rooms.end(), [&](const CRoom* room) {
    const std::vector<const CPanelBase*> surfaces = LiveSurfaces(floor ? room->m_floor : room->m_ceiling);
    return std::any_of(surfaces.begin(), surfaces.end(),
                       [&](const CPanelBase* surface) { return surface->WearsSameFinish(finish); });
  });
}

// The floors and ceilings of rooms formed anew whose designed finishes no
// room of their name wears any more: a wall across the room left the
// surfaces that wore them in a room of its own ("居間の天井" in `moved`), or
// no new surface lies mostly where they lay, so none took them over (in
// `dropped`). A room that went under another name is told as joined or
// dropped instead, and so is a room in `gone`.
void FindLeftFinishes(const CModelDoc& doc, const CUndoRec& rec, const std::vector<const CRoom*>& gone,
                      std::vector<std::string>& moved, std::vector<std::string>& dropped) {
  std::vector<const CRoom*> made;
  for (const CTreeElm* element : rec.m_added) {
    const CRoom* room = AsInnerRoom(element);
    if (room != nullptr && room->IsAlive()) made.push_back(room);
  }
  const auto add = [](std::vector<std::string>& names, const std::string& name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  };
  for (const CTreeElm* element : rec.m_removed) {
    const CRoom* old = AsInnerRoom(element);
    if (old == nullptr || old->IsAlive() || std::find(gone.begin(), gone.end(), old) != gone.end()) continue;
    const std::vector<const CRoom*> named = RoomsNamed(doc, NameOf(*old));
    if (named.empty()) continue;
    for (const CRomPlt* plate : {&old->m_floor, &old->m_ceiling}) {
      const bool floor = plate->IsFloor();
      for (const CPanelBase* surface : LiveSurfaces(*plate)) {
        if (!WearsDesignedFinish(doc, *plate, *surface) || Wears(named, floor, *surface)) continue;
        add(Wears(made, floor, *surface) ? moved : dropped, NameOf(*old) + (floor ? "の床" : "の天井"));
      }
    }
  }
  // A room that stays, its floor or ceiling cut anew by its section: a
  // surface the edit replaced whose designed finish no live surface of the
  // plate wears any more (the new cut joined its place to a surface that
  // keeps a finish of its own) left that finish behind.
  for (const CTreeElm* element : rec.m_removed) {
    if (element == nullptr || element->IsAlive()) continue;
    if (element->m_type != kTypeFlrPnl && element->m_type != kTypeCelPnl) continue;
    const auto* surface = static_cast<const CRomPnl*>(element);
    const CRomPlt* plate = surface->m_pPlate;
    if (plate == nullptr || plate->m_pRoom == nullptr || !plate->m_pRoom->IsAlive()) continue;
    if (!WearsDesignedFinish(doc, *plate, *surface)) continue;
    const std::vector<const CPanelBase*> live = LiveSurfaces(*plate);
    if (std::any_of(live.begin(), live.end(), [&](const CPanelBase* kept) { return kept->WearsSameFinish(*surface); }))
      continue;
    add(dropped, NameOf(*plate->m_pRoom) + (plate->IsFloor() ? "の床" : "の天井"));
  }
}

// How many of the parts taken out stood on the room's floor or ceiling.
int PartsOf(const CRoom& room, const std::vector<const CAttach*>& takenOut) {
  std::unordered_set<const CTreeElm*> surfaces;
  for (const CRomPlt* plate : {&room.m_floor, &room.m_ceiling})
    surfaces.insert(plate->m_surfaces.begin(), plate->m_surfaces.end());
  int parts = 0;
  for (const CAttach* attach : takenOut) parts += surfaces.count(attach->GetCarrier()) != 0 ? 1 : 0;
  return parts;
}

// The doors and windows that no live room holds any more on live faces of
// removed rooms that new rooms went on in (a new room took the room's place
// but not the face they stand on): no room shows or keeps them, so they
// left with the change all the same. Those taken out are counted already,
// and those on the faces of a deleted wall left with it.
int StrandedInReplacedRooms(const CUndoRec& rec, const std::vector<const CRoom*>& dropped,
                            const std::vector<const CAttach*>& takenOut) {
  std::unordered_set<const CAttach*> stranded;
  for (const CTreeElm* element : rec.m_removed) {
    if (element == nullptr || element->m_category != kCategoryRom || element->IsAlive()) continue;
    const auto* room = static_cast<const CRoom*>(element);
    if (std::find(dropped.begin(), dropped.end(), room) != dropped.end()) continue;
    for (const CAttach* attach : room->StrandedPlacements()) {
      if (attach->GetCarrier()->IsAlive() && std::find(takenOut.begin(), takenOut.end(), attach) == takenOut.end()) {
        stranded.insert(attach);
      }
    }
  }
  return static_cast<int>(stranded.size());
}

}  // namespace

std::string RoomChangeText(const CModelDoc& doc, const CUndoRec& rec) {
  std::vector<const CAttach*> takenOut;
  for (const CTreeElm* element : rec.m_removed) {
    if (element != nullptr && element->m_type == kTypePnlAtc) takenOut.push_back(static_cast<const CAttach*>(element));
    // A beam that leaves with its face or with the room it spanned is told as a part.
    if (element != nullptr && element->m_type == kTypeBem) {
      if (const CAttach* placed = static_cast<const CBeam*>(element)->m_pAttach) takenOut.push_back(placed);
    }
  }
  std::vector<std::string> told;
  if (std::string joined = JoinedText(rec); !joined.empty()) told.push_back(std::move(joined));
  std::string dropped;
  int partsOfDropped = 0;
  const std::vector<const CRoom*> droppedRooms = DroppedRooms(rec);
  for (const CRoom* room : droppedRooms) {
    const int parts = PartsOf(*room, takenOut);
    partsOfDropped += parts;
    // The doors and windows on its faces that no room holds any more left
    // with it too, though they stay on their walls.
    const int left = parts + static_cast<int>(room->StrandedPlacements().size());
    if (left == 0 && NameOf(*room) == CRoom::kDefaultName && !HoldsWhatTheUserGave(doc, *room)) continue;
    dropped += dropped.empty() ? kDropped : ", ";
    dropped += NameOf(*room);
    if (left > 0) dropped += " (部品 " + std::to_string(left) + " 個)";
  }
  if (!dropped.empty()) told.push_back(dropped + kUndoBringsBack);
  std::vector<std::string> moved;
  std::vector<std::string> left;
  FindLeftFinishes(doc, rec, droppedRooms, moved, left);
  if (!moved.empty()) told.push_back(Listed(kMovedFinishes, moved) + kUndoBringsBack);
  if (!left.empty()) told.push_back(Listed(kLeftFinishes, left) + kUndoBringsBack);
  const int others = static_cast<int>(takenOut.size()) - partsOfDropped +
                     StrandedInReplacedRooms(rec, droppedRooms, takenOut);
  if (others > 0) told.push_back(std::to_string(others) + kPartsLeftOutText);
  std::string text;
  for (const std::string& piece : told) text += (text.empty() ? "" : " ") + piece;
  return text;
}
