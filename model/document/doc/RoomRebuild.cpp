// The steps of the document's structure rebuild that belong to the rooms:
// forming and binding them, handing surfaces over, refreshing their state.
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "core/scene/attach/Container.h"
#include "model/document/doc/ModelDoc.h"
#include "model/elements/faces/panels/PanelBase.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/elements/structure/rooms/RoomFormation.h"

int CModelDoc::DetectRooms(std::vector<CTreeElm*>& removedOut) { return CRoomFormer(*this).Run(removedOut); }

bool CModelDoc::CollectNewRooms(std::vector<CTreeElm*>& addedOut) {
  bool any = false;
  for (CRoom* room : m_rooms) {
    if (!room->IsAlive() || room->GetState() != CRoom::kStateNew) continue;
    addedOut.push_back(room);
    any = true;
  }
  return any;
}

void CModelDoc::HandOverSurfaces(const std::vector<CTreeElm*>& removed, const std::vector<CTreeElm*>& added,
                                 std::vector<CAttach*>* refused) {
  // What the removed rooms' surfaces and the removed side panels carry moves
  // to the new panels that cover its place.
  for (CTreeElm* element : removed) {
    if (element->m_category == kCategoryRom) {
      static_cast<CRoom*>(element)->ReplaceAttachments(added, refused);
    } else if (auto* panel = element->m_category == kCategoryPltPnl ? dynamic_cast<CPanelBase*>(element) : nullptr) {
      // A door or window that no new side panel holds (a wall now meets the
      // wall where it stands) leaves with the change, as a part that no floor
      // takes does, rather than staying on the panel that went.
      if (refused != nullptr) {
        panel->HandOverPlacements(added, refused);
      } else {
        panel->BuildPlateCuts(added);
      }
    }
  }
  ResetRoomStates();
}

void CModelDoc::ResetRoomStates() {
  for (CRoom* room : m_rooms) {
    const uint8_t state = room->GetState();
    if (room->IsAlive() && state != CRoom::kStateNew && state != CRoom::kStateInvalid) {
      room->SetState(CRoom::kStateUnchanged);
    }
  }
}

void CModelDoc::NotifyRooms(const std::vector<CTreeElm*>& /*removed*/, const std::vector<CTreeElm*>& /*added*/) {
  for (CRoom* room : m_rooms) room->UpdateAttachments();
}

void CModelDoc::RebuildRoomSurfaces() {
  // Undo and redo bring rooms back and take others away without forming
  // them: the faces point to the live ones again.
  ForgetDeadRooms(*this);
  for (CRoom* room : m_rooms) {
    if (room->IsAlive()) room->AttachRoom();
  }
}

int CModelDoc::BindLoadedRooms(std::vector<CRoom*>& unbound) {
  const CFaceIndex faces(*this);
  std::unordered_set<const CLinPnl*> bound;
  int unplaced = 0;
  for (CRoom* room : m_rooms) {
    if (!room->IsAlive() || !room->HasStored()) continue;
    if (room->BindStored(faces, bound)) {
      // Surfaces the sections no longer cut.
      unplaced += static_cast<int>(room->m_storedFloor.size() + room->m_storedCeiling.size());
      room->DropStored();
      continue;
    }
    // Its walls no longer close where the file says: the room is formed
    // anew, and keeps what it read for the room formed in its place.
    room->SetAlive(false);
    unbound.push_back(room);
  }
  return unplaced;
}
