#include "model/document/doc/RoomChangeText.h"

#include <string>
#include <unordered_set>
#include <vector>

#include "core/scene/attach/Attach.h"
#include "model/document/doc/ModelDoc.h"
#include "model/document/state/StatusText.h"
#include "model/document/undo/UndoRec.h"
#include "model/elements/faces/panels/PanelBase.h"
#include "model/elements/structure/beams/Beam.h"
#include "model/elements/structure/rooms/Room.h"

namespace {

constexpr char kJoined[] = "部屋を結合しました: ";
constexpr char kDropped[] = "壁が閉じなくなった部屋を外しました: ";
constexpr char kUndoBringsBack[] = "。元に戻すと戻ります。";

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
// new room shares a face with them.
std::vector<const CRoom*> DroppedRooms(const CUndoRec& rec) {
  std::vector<const CRoom*> made;
  for (const CTreeElm* element : rec.m_added) {
    const CRoom* room = AsInnerRoom(element);
    if (room != nullptr && room->IsAlive()) made.push_back(room);
  }
  std::vector<const CRoom*> dropped;
  for (const CTreeElm* element : rec.m_removed) {
    const CRoom* room = AsInnerRoom(element);
    if (room == nullptr || room->IsAlive()) continue;
    bool replaced = false;
    for (const CRoom* other : made) replaced = replaced || other->CountSharedFaces(*room) > 0;
    if (!replaced) dropped.push_back(room);
  }
  return dropped;
}

// What the user gave the room besides its name and parts: a floor or
// ceiling surface that wears a pattern, a material other than the
// document's default for it, a mesh setting or a work plane of its own; a
// section of its own; settings other than the document's room defaults.
bool HoldsWhatTheUserGave(const CModelDoc& doc, const CRoom& room) {
  const auto finished = [&doc](const CRomPlt& plate, CModelDoc::DefaultMaterial which) {
    if (plate.GetSlope(1) != nullptr) return true;
    for (const CContainer* surface : plate.m_surfaces) {
      if (!surface->IsAlive()) continue;
      if (surface->m_pTexture != nullptr || surface->m_pMaterial != doc.GetDefaultMaterial(which)) return true;
      const auto* panel = static_cast<const CPanelBase*>(surface);
      if (panel->m_pPlane != nullptr || !panel->m_attr.IsEqual(CPgnAttr())) return true;
    }
    return false;
  };
  return finished(room.m_floor, CModelDoc::kMtlFloor) || finished(room.m_ceiling, CModelDoc::kMtlCeiling) ||
         !room.m_def.IsEqual(doc.GetRoomDefaults());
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
  for (const CRoom* room : DroppedRooms(rec)) {
    const int parts = PartsOf(*room, takenOut);
    partsOfDropped += parts;
    if (parts == 0 && NameOf(*room) == CRoom::kDefaultName && !HoldsWhatTheUserGave(doc, *room)) continue;
    dropped += dropped.empty() ? kDropped : ", ";
    dropped += NameOf(*room);
    if (parts > 0) dropped += " (部品 " + std::to_string(parts) + " 個)";
  }
  if (!dropped.empty()) told.push_back(dropped + kUndoBringsBack);
  const int others = static_cast<int>(takenOut.size()) - partsOfDropped;
  if (others > 0) told.push_back(std::to_string(others) + kPartsLeftOutText);
  std::string text;
  for (const std::string& piece : told) text += (text.empty() ? "" : " ") + piece;
  return text;
}
