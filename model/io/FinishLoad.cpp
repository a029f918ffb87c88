// The rebuild of a document after reading: the structure is rebuilt from the
// walls and columns as after an edit, and what the file stored for the
// rooms' panels moves onto the rebuilt panels.
#include <vector>

#include "model/columns/Column.h"
#include "model/doc/ModelDoc.h"
#include "model/panels/PanelBase.h"
#include "model/rooms/Room.h"
#include "model/sections/Slp.h"
#include "model/walls/Wall.h"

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

}  // namespace

void CModelDoc::FinishLoad() {
  const std::vector<SectionBackup> backups = SaveBackups(GetSections());
  ResetJoins();
  UpdateColumnAry(m_columns);
  UpdateWallAry(m_walls);
  UpdateColumns();
  UpdateWalls();
  // The rooms read take the rebuilt faces at their stored points and the
  // stored panel data; loops that no room took form rooms of their own.
  BindLoadedRooms();
  std::vector<CTreeElm*> removed;
  std::vector<CTreeElm*> added;
  DetectRooms(removed);
  UpdateStructureLists(removed, added);
  CollectNewRooms(added);
  RebuildSections();
  HandOverSurfaces(removed, added);
  // The outlines stand now: what the panels carry is set up on them again.
  for (CRoom* room : m_rooms) {
    if (!room->IsAlive()) continue;
    std::vector<CContainer*> panels;
    room->GetPanelAry(panels, 0);
    for (CContainer* panel : panels) static_cast<CPanelBase*>(panel)->RebindAttachments();
  }
  FinishRebuild(1);
  RestoreBackups(backups);
}
