#include "model/document/doc/RoomRecut.h"

#include <algorithm>

#include "core/scene/attach/Attach.h"
#include "core/scene/attach/AttachElm.h"
#include "model/document/doc/FloorStands.h"
#include "model/document/doc/ModelDoc.h"
#include "model/document/state/StatusText.h"
#include "model/elements/faces/panels/PanelBase.h"
#include "model/elements/structure/rooms/Room.h"

std::string RecutRooms(CModelDoc* doc, const std::vector<CRoom*>& rooms, std::vector<CTreeElm*>& removed,
                       std::vector<CTreeElm*>& added, const std::vector<const CSlp*>* sections) {
  std::vector<CTreeElm*> gone;
  std::vector<CTreeElm*> made;
  const CFloorStands stands(*doc);
  for (CRoom* room : rooms) {
    if (!room->IsAlive()) continue;
    room->SetState(CRoom::kStateChanged);
    std::vector<CTreeElm*> changed;
    room->UpdateSlopeMesh(changed, sections);
    for (CTreeElm* element : changed) (element->IsAlive() ? made : gone).push_back(element);
  }
  doc->ResetRoomStates();
  doc->RebuildSections();
  // What the replaced floor and ceiling surfaces carry moves to the new ones
  // that cover its place; the old placements stay behind for undo.
  int refused = 0;
  for (CTreeElm* element : gone) {
    if (auto* old = dynamic_cast<CPanelBase*>(element)) {
      refused += old->HandOverPlacements(made);
    } else if (auto* container = dynamic_cast<CContainer*>(element)) {
      container->BuildPlateCuts(made);
    }
  }
  // A part that no new surface takes stays with the replaced one, for undo
  // to bring back; the designer is told rather than left to find it gone.
  const std::string told = refused > 0 ? std::to_string(refused) + kPartsLeftOutText : std::string();
  if (!told.empty()) doc->m_state.SetStatusText(told);
  const std::vector<CAttach*> unfit = stands.Follow();
  doc->FinishRebuild(1);
  removed.insert(removed.end(), gone.begin(), gone.end());
  added.insert(added.end(), made.begin(), made.end());
  // Doors and windows that no longer fit their faces leave with the edit,
  // which names them; its undo puts them back. A beam that no longer fits
  // under the ceiling leaves whole, as reading the file would drop it.
  for (CAttach* attach : unfit) {
    if (std::find(removed.begin(), removed.end(), attach) == removed.end()) removed.push_back(attach);
    if (attach->IsNotBeam() || attach->m_pElm == nullptr || !attach->m_pElm->IsAlive()) continue;
    attach->m_pElm->SetAlive(false);
    removed.push_back(attach->m_pElm);
  }
  return told;
}
