#include <algorithm>
#include <unordered_set>
#include <vector>

#include "core/scene/attach/Attach.h"
#include "core/scene/attach/AttachElm.h"
#include "core/scene/attach/Container.h"
#include "model/document/doc/ModelDoc.h"
#include "model/document/doc/WallIndexScope.h"
#include "model/elements/faces/panels/LinPnl.h"
#include "model/elements/reference/planes/Pln.h"
#include "model/elements/sections/sections/Slp.h"
#include "model/elements/structure/beams/Beam.h"
#include "model/elements/structure/columns/Column.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/elements/structure/walls/TrmPnl.h"
#include "model/elements/structure/walls/Wall.h"

namespace {

struct StructureParts {
  std::vector<CWall*> walls;
  std::vector<CColumn*> columns;
};

StructureParts SplitStructure(const std::vector<CElement*>& changed) {
  StructureParts parts;
  for (CElement* element : changed) {
    if (element == nullptr) continue;
    if (element->m_type == kTypeWal) parts.walls.push_back(static_cast<CWall*>(element));
    if (element->m_type == kTypeClm) parts.columns.push_back(static_cast<CColumn*>(element));
  }
  return parts;
}

// A beam whose carrying face is gone or dead leaves with the structure.
bool HasLostCarrier(const CBeam* beam) { return beam->m_pCarrier == nullptr || !beam->m_pCarrier->IsAlive(); }

// The parts on the face that hold on every face they cut.
void AddHoldingPlacements(const CContainer& face, std::vector<CAttach*>& holding) {
  for (CAttach* attach : face.GetAttaches()) {
    if (attach->GetCarrier() != &face || !attach->IsNotBeam() || !attach->IsAlive()) continue;
    if (attach->CheckLinks() != 0) holding.push_back(attach);
  }
}
void AddHoldingPlacements(const CSidePlt& plate, std::vector<CAttach*>& holding) {
  for (const auto& panel : plate.GetPanels()) AddHoldingPlacements(*panel, holding);
}

// The doors, windows and other parts on the faces of the walls and columns
// that hold on every face they cut. A free end's face counts too: a thinner
// wall narrows it under what it carries.
std::vector<CAttach*> HoldingFacePlacements(const std::vector<CWall*>& walls, const std::vector<CColumn*>& columns) {
  std::vector<CAttach*> holding;
  for (const CWall* wall : walls) {
    if (!wall->IsAlive()) continue;
    for (const CWalPlt* plate : {&wall->m_right, &wall->m_left}) AddHoldingPlacements(*plate, holding);
    for (const CTrmPnl* face : {&wall->m_startFace, &wall->m_endFace}) AddHoldingPlacements(*face, holding);
  }
  for (const CColumn* column : columns) {
    if (!column->IsAlive()) continue;
    for (const CClmPlt& plate : column->m_plates) AddHoldingPlacements(plate, holding);
  }
  return holding;
}

// A part on the face across a wall's free end that the change closed: the
// wall stays but the face is gone, and nothing carries the part elsewhere.
bool LostItsEndFace(const CAttach& attach) {
  const CTreeElm* carrier = attach.GetCarrier();
  if (carrier == nullptr || carrier->m_type != kTypeTrmPnl || carrier->IsAlive()) return false;
  const CWall* wall = static_cast<const CTrmPnl*>(carrier)->m_pWall;
  return wall != nullptr && wall->IsAlive() && attach.m_pElm != nullptr && attach.m_pElm->IsAlive();
}

// The placements that the wall and column faces of the new rooms carry,
// for the faces that stay with the change. What a new room's floors and
// ceilings or a new face carry is freed with them, with the change.
struct CarriedBefore {
  CContainer* panel;
  std::vector<CAttach*> attaches;
};
std::vector<CarriedBefore> CarriedByStayingFaces(const std::vector<CTreeElm*>& added) {
  const std::unordered_set<const CTreeElm*> addedSet(added.begin(), added.end());
  const auto isAdded = [&addedSet](const CTreeElm* element) {
    return element != nullptr && addedSet.count(element) != 0;
  };
  std::vector<CarriedBefore> carried;
  for (CTreeElm* element : added) {
    const auto* room = element->m_category == kCategoryRom ? dynamic_cast<const CPanelHolder*>(element) : nullptr;
    if (room == nullptr) continue;
    std::vector<CContainer*> panels;
    room->GetHeldPanels(panels);
    for (CContainer* panel : panels) {
      auto* face = dynamic_cast<CLinPnl*>(panel);
      if (face == nullptr || face->m_state == CPanelBase::kStateNew || isAdded(face)) continue;
      if (isAdded(face->GetOwner(CLinPnl::kOwnerWall)) || isAdded(face->GetOwner(CLinPnl::kOwnerColumn))) continue;
      carried.push_back({face, face->GetAttaches()});
    }
  }
  return carried;
}

// A placement handed over onto a face that stays is made by the change:
// listed with what it added, the change's undo takes it off again and its
// redo puts it back, as for one handed over onto a new panel.
void ListHandedOntoStayingFaces(const std::vector<CarriedBefore>& carried, std::vector<CTreeElm*>& added) {
  std::unordered_set<const CTreeElm*> listed(added.begin(), added.end());
  for (const CarriedBefore& before : carried) {
    for (CAttach* attach : before.panel->GetAttaches()) {
      if (attach->GetCarrier() != before.panel || !attach->CElement::IsAlive()) continue;
      if (std::find(before.attaches.begin(), before.attaches.end(), attach) != before.attaches.end()) continue;
      if (listed.insert(attach).second) added.push_back(attach);
    }
  }
}

}  // namespace

int CModelDoc::RebuildStructure(const std::vector<CElement*>& changed, std::vector<CTreeElm*>& removedOut,
                                std::vector<CTreeElm*>& addedOut) {
  const StructureParts parts = SplitStructure(changed);
  const std::vector<CAttach*> placedOnFaces = HoldingFacePlacements(m_walls, m_columns);
  // The beams that hold on their faces before the change.
  std::vector<CBeam*> holding;
  for (CBeam* beam : m_beams) {
    if (beam->IsAlive() && beam->m_pAttach != nullptr && beam->m_pAttach->CheckLinks() != 0) holding.push_back(beam);
  }
  const CWallIndexScope byPlace(*this);
  ResetJoins();
  UpdateColumnAry(parts.columns);
  UpdateWallAry(parts.walls);
  UpdateColumns();
  UpdateWalls();
  const int valid = DetectRooms(removedOut);
  UpdateStructureLists(removedOut, addedOut);
  std::vector<CBeam*> lost;
  for (CBeam* beam : m_beams) {
    if (!beam->IsAlive() || !HasLostCarrier(beam)) continue;
    beam->SetAlive(false);
    lost.push_back(beam);
  }
  CollectNewRooms(addedOut);
  RebuildSections();
  // A beam whose face a new join cut in two stays on the part that holds
  // its place, once the faces have their outlines; the others leave.
  for (CBeam* beam : lost) {
    beam->SetAlive(true);
    if (beam->MoveToFaceAtItsPlace()) continue;
    beam->SetAlive(false);
    removedOut.push_back(beam);
  }
  std::vector<CAttach*> refused;
  const std::vector<CarriedBefore> carried = CarriedByStayingFaces(addedOut);
  HandOverSurfaces(removedOut, addedOut, &refused);
  ListHandedOntoStayingFaces(carried, addedOut);
  // A part that no new floor, ceiling or wall face took (its room was
  // dropped, it no longer reaches its place, a wall now meets the wall where
  // a door stands) leaves the model with the change, not left on the surface
  // or face that is gone; undo brings it back.
  for (CAttach* attach : refused) {
    attach->SetAlive(false);
    removedOut.push_back(attach);
  }
  // What the faces carry follows them as undo and redo place it: doors and
  // windows move with their wall, beams reach to the faces they span to.
  MarkAttachmentsMoved();
  // A beam that the change leaves with nothing to reach to (the room it
  // spanned was opened, its far wall taken away) no longer holds on its face:
  // it leaves with the change, as reading the file would drop it, and undo
  // brings it back.
  for (CBeam* beam : holding) {
    if (!beam->IsAlive() || beam->m_pAttach == nullptr || beam->m_pAttach->CheckLinks() != 0) continue;
    beam->SetAlive(false);
    removedOut.push_back(beam);
  }
  // Likewise a part on a face that stayed but no longer holds it: a door or
  // window that a wall now meets where the opening cuts through to the
  // wall's other side, a shelf on a column face made narrower than it, a
  // part on a free wall end's face that a thinner wall no longer spans.
  // Reading the file would drop it, so it leaves with the change, told in
  // the status bar. So does a part on a free end's face that a wall or
  // column now closes: the face is gone with its wall still standing.
  for (CAttach* attach : placedOnFaces) {
    if (!attach->CElement::IsAlive()) continue;
    if (attach->IsAlive() ? attach->CheckLinks() != 0 : !LostItsEndFace(*attach)) continue;
    attach->SetAlive(false);
    removedOut.push_back(attach);
  }
  return valid;
}

int CModelDoc::RebuildAfterEdit(const std::vector<CElement*>& changed) {
  const StructureParts parts = SplitStructure(changed);
  const CWallIndexScope byPlace(*this);
  ResetJoins();
  UpdateColumnAry(parts.columns);
  UpdateWallAry(parts.walls);
  UpdateColumns();
  UpdateWalls();
  // Undo and redo bring rooms back and take others away: the faces point to
  // the rooms now in the model, and have their outlines, before what they
  // carry is placed again. A placement then cuts the ceilings and floors of
  // those rooms, not those of rooms that a discarded record frees together
  // with every placement they list.
  RebuildRoomSurfaces();
  RebuildSections();
  MarkAttachmentsMoved();
  FinishRebuild(1);
  return 1;
}

void CModelDoc::FinishRebuild(int withDisplay) {
  if (withDisplay) UpdateDisplay(0);
  FinishStructure();
}

void CModelDoc::RebuildSections() {
  const std::vector<CSlp*> sections = GetSections();
  for (CSlp* section : sections) section->PlaceVertices();
  BuildStructureOutlines();
  RebuildRoomSurfaces();
  for (CSlp* section : sections) section->RestoreVertices();
}

void CModelDoc::UpdateDisplay(int code) {
  for (CRoom* room : m_rooms) room->UpdateAll(code);
  for (CWall* wall : m_walls) wall->Update(code);
  for (CColumn* column : m_columns) column->Update(code);
  for (CBeam* beam : m_beams) beam->Update(code);
}

int CModelDoc::ApplyLineMove(CPln* planeOwner, const std::vector<CElement*>& changed,
                             std::vector<CTreeElm*>& removedOut, std::vector<CTreeElm*>& addedOut, int withDisplay) {
  int result = 1;
  bool structure = false;
  for (CElement* element : changed) {
    if (element == nullptr) continue;
    if (element->m_type == kTypeWal) {
      auto* wall = static_cast<CWall*>(element);
      wall->SetLine(wall->m_line);
      structure = true;
    } else if (element->m_type == kTypeClm) {
      auto* column = static_cast<CColumn*>(element);
      column->SetPos(column->m_center, column->m_angle);
      structure = true;
    }
  }
  if (planeOwner != nullptr && planeOwner->GetSurface() != nullptr) {
    std::vector<CElement*> attachments;
    for (CElement* element : changed) {
      if (element != nullptr && element->m_type == kTypePnlAtc) attachments.push_back(element);
    }
    if (!attachments.empty() && !planeOwner->MoveAttachments(attachments)) result = 0;
  }
  if (!structure) return result;
  // The faces are not all marked traced first: room formation sets the marks
  // anew on every pass, so a loop the move closed forms its room as reading
  // the file would.
  const int valid = RebuildStructure(changed, removedOut, addedOut);
  NotifyRooms(removedOut, addedOut);
  FinishRebuild(withDisplay);
  return valid;
}
