// The steps of the document's structure rebuild that belong to the rooms.
// Room formation is not built yet: a document whose walls or columns would
// have to form rooms cannot be made valid, so the tools refuse such changes.
#include "model/columns/Column.h"
#include "model/doc/ModelDoc.h"
#include "model/rooms/Room.h"
#include "model/walls/Wall.h"

int CModelDoc::DetectRooms(std::vector<CTreeElm*>& /*removedOut*/) {
  for (const CWall* wall : m_walls) {
    if (wall->IsAlive() && !wall->IsWithdrawn()) return 0;
  }
  for (const CColumn* column : m_columns) {
    if (column->IsAlive() && !column->IsWithdrawn()) return 0;
  }
  return 1;
}

void CModelDoc::CollectNewRooms(std::vector<CTreeElm*>& /*addedOut*/) {}

void CModelDoc::HandOverSurfaces(const std::vector<CTreeElm*>& /*removed*/, const std::vector<CTreeElm*>& /*added*/) {}

void CModelDoc::NotifyRooms(const std::vector<CTreeElm*>& /*removed*/, const std::vector<CTreeElm*>& /*added*/) {}

void CModelDoc::RebuildRoomSurfaces() {}
