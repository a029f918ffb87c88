// The rebuild of a document after reading: the structure is rebuilt from the
// walls and columns as after an edit, and what the file stored for the
// rooms' panels moves onto the rebuilt panels, also where a room is formed
// anew because its walls no longer close where the file says.
#include <algorithm>
#include <set>
#include <vector>

#include "core/geometry/primitives/Line.h"
#include "model/document/doc/FaceFinishText.h"
#include "model/document/doc/ModelDoc.h"
#include "model/elements/faces/panels/LinPnl.h"
#include "model/elements/faces/panels/PanelBase.h"
#include "model/elements/sections/sections/Slp.h"
#include "model/elements/structure/columns/Column.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/elements/structure/walls/Wall.h"
#include "model/io/ModelFile.h"
#include "platform/ui/MessageBox.h"

namespace {

// The mesh points of a section as read, which carry its edit lines.
struct SectionBackup {
  CSlp* section;
  std::vector<CVector3D> points;
};

std::vector<SectionBackup> SaveBackups(const std::vector<CSlp*>& sections) {
  std::vector<SectionBackup> backups;
  for (CSlp* section : sections) {
    SectionBackup& backup = backups.emplace_back(SectionBackup{section, {}});
    for (int i = 0; i < section->m_vertices.GetSize(); ++i) backup.points.push_back(*section->m_vertices.GetAt(i));
  }
  return backups;
}

// Puts the points back where the rebuild left the mesh as it was, and lets
// the edit lines follow them.
void RestoreBackups(const std::vector<SectionBackup>& backups) {
  for (const SectionBackup& backup : backups) {
    CVector3DAry& vertices = backup.section->m_vertices;
    if (static_cast<size_t>(vertices.GetSize()) != backup.points.size()) continue;
    for (int i = 0; i < vertices.GetSize(); ++i) *vertices.GetAt(i) = backup.points[static_cast<size_t>(i)];
    backup.section->UpdateLines();
  }
}

constexpr char kStoredPanelsLost[] =
    "部屋の形が変わったため、面の名前・質感・ﾃｸｽﾁｬ・部品の一部を元の場所に戻せませんでした。";

// The live face of the rooms that covers a stored face's place: it runs
// along the stored segment's line and holds its midpoint. Where two do (the
// touching sides of two columns, running opposite ways), the one not taken
// yet that its loop runs the way the stored loop ran the segment, else the
// first. Null when none does.
CLinPnl* FindLiveFaceCovering(const std::vector<CRoom*>& rooms, const CVector2D& from, const CVector2D& to,
                              const std::set<const CLinPnl*>& taken) {
  const CVector2D middle = CLine2D(from, to).GetPoint(0.5);
  CLinPnl* first = nullptr;
  for (const CRoom* room : rooms) {
    for (int l = 0; l < room->GetLoopCount(); ++l) {
      const CRomLop& loop = *room->GetLoop(l);
      const int n = loop.GetCount();
      for (int i = 0; i < n; ++i) {
        CLinPnl* face = loop.GetPnl(i);
        const CLine2D line(face->GetStart(), face->GetEnd());
        if (!line.IsValid() || !line.IsNear(middle)) continue;
        if (!line.IsNearLine(from) || !line.IsNearLine(to)) continue;
        const bool sameWay = (*loop.GetPoint((i + 1) % n) - *loop.GetPoint(i)).Dot(to - from) > 0.0;
        if (sameWay && taken.count(face) == 0) return face;
        if (first == nullptr) first = face;
      }
    }
  }
  return first;
}

// What the stored rooms that did not bind read moves onto the rooms formed
// in their places: each stored face onto the face that covers its place, the
// room's own data and surfaces onto the room that took most of its faces.
// Every live panel and room takes one stored one at most. Returns how many
// stored panels found no place; the stored rooms drop what is left.
// A stored room is not kept as read: its outline runs where no wall stands
// now, and the room formed from the walls in its place would lie over it, two
// floors and ceilings on one area, both drawn, listed and lit.
int CarryUnboundRooms(const std::vector<CRoom*>& unbound, const std::vector<CRoom*>& formed) {
  std::set<const CLinPnl*> takenFaces;
  std::set<const CRoom*> takenRooms;
  int unplaced = 0;
  for (CRoom* stored : unbound) {
    // Faces taken by each formed room, in the order the rooms were formed.
    std::vector<int> votes(formed.size(), 0);
    for (int l = 0; l < stored->GetLoopCount(); ++l) {
      const CRomLop& loop = *stored->GetLoop(l);
      const int n = loop.GetCount();
      for (int i = 0; i < n; ++i) {
        CLinPnl* face = FindLiveFaceCovering(formed, *loop.GetPoint(i), *loop.GetPoint((i + 1) % n), takenFaces);
        if (face == nullptr || !takenFaces.insert(face).second) {
          ++unplaced;
          continue;
        }
        face->TakeStored(*loop.GetPnl(i));
        const auto at = std::find(formed.begin(), formed.end(), face->m_pRoom);
        if (at != formed.end()) ++votes[static_cast<size_t>(at - formed.begin())];
      }
    }
    CRoom* room = nullptr;
    int most = 0;
    for (size_t r = 0; r < formed.size(); ++r) {
      CRoom* candidate = formed[r];
      if (votes[r] <= most || takenRooms.count(candidate) != 0 || candidate->IsOuter() != stored->IsOuter()) continue;
      room = candidate;
      most = votes[r];
    }
    if (room != nullptr) {
      takenRooms.insert(room);
      unplaced += room->TakeStoredRoom(*stored);
    } else {
      unplaced += static_cast<int>(stored->m_storedFloor.size() + stored->m_storedCeiling.size());
    }
    stored->DropStored();
  }
  return unplaced;
}

}  // namespace

void CModelFile::FinishLoad() {
  CModelDoc& doc = m_doc;
  const std::vector<SectionBackup> backups = SaveBackups(doc.GetSections());
  doc.ResetJoins();
  doc.UpdateColumnAry(doc.m_columns);
  doc.UpdateWallAry(doc.m_walls);
  doc.UpdateColumns();
  doc.UpdateWalls();
  // The rooms read take the rebuilt faces at their stored points and the
  // stored panel data; loops that no room took form rooms of their own.
  std::vector<CRoom*> loaded;
  for (CRoom* room : doc.m_rooms) {
    if (room->IsAlive() && room->HasStored()) loaded.push_back(room);
  }
  std::vector<CRoom*> unbound;
  int unplaced = doc.BindLoadedRooms(unbound);
  std::vector<CTreeElm*> removed;
  std::vector<CTreeElm*> added;
  doc.DetectRooms(removed);
  doc.UpdateStructureLists(removed, added);
  doc.CollectNewRooms(added);
  std::vector<CRoom*> formed;
  for (CTreeElm* element : added) {
    if (element->m_category != kCategoryRom) continue;
    auto* room = static_cast<CRoom*>(element);
    if (std::find(loaded.begin(), loaded.end(), room) == loaded.end()) formed.push_back(room);
  }
  unplaced += CarryUnboundRooms(unbound, formed);
  doc.RebuildSections();
  doc.HandOverSurfaces(removed, added);
  // The outlines stand now: what the panels carry is set up on them again;
  // a placement whose links no longer hold there is lost, and counted.
  for (CRoom* room : doc.m_rooms) {
    if (!room->IsAlive()) continue;
    std::vector<CContainer*> panels;
    room->GetPanelAry(panels);
    for (CContainer* panel : panels) unplaced += static_cast<CPanelBase*>(panel)->RebindAttachments();
  }
  doc.FinishRebuild(1);
  RestoreBackups(backups);
  // The first edit after opening tells of a finished wall end it covers, as
  // every later one does.
  doc.m_finishedEnds = FinishedEnds(doc);
  // Nothing the file holds is dropped without a word.
  if (unplaced > 0) orv::MessageBox(kStoredPanelsLost, {}, orv::MB_OK | orv::MB_ICONWARNING);
}
