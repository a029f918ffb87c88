// The steps of the document's structure rebuild that belong to the wall
// network. Joins, faces and panels are not built yet: walls and columns keep
// their centre lines and positions and get no panels.
#include "model/beams/Beam.h"
#include "model/columns/Column.h"
#include "model/doc/ModelDoc.h"
#include "model/walls/Wall.h"

void CModelDoc::ResetJoins() {
  for (CWall* wall : m_walls) {
    if (!wall->IsAlive() && wall->m_removed) continue;
    wall->m_changed = 0;
    wall->m_joined = 0;
  }
}

int CModelDoc::UpdateColumnAry(const std::vector<CColumn*>& /*columns*/) { return 1; }

int CModelDoc::UpdateWallAry(const std::vector<CWall*>& walls) {
  for (CWall* wall : walls) {
    if (!wall->IsAlive()) continue;
    wall->m_changed = 1;
    wall->m_joined = 1;
    if (wall->m_removed) wall->SetAlive(false);
  }
  return 1;
}

int CModelDoc::UpdateColumns() { return 1; }

int CModelDoc::UpdateWalls() {
  for (CWall* wall : m_walls) {
    if (wall->IsAlive() && wall->m_changed) wall->SetLine(wall->m_line);
  }
  return 1;
}

void CModelDoc::UpdateStructureLists(std::vector<CTreeElm*>& /*removedOut*/, std::vector<CTreeElm*>& /*addedOut*/) {}

void CModelDoc::FinishStructure() {}

void CModelDoc::MarkAttachmentsMoved() {}

void CModelDoc::BuildStructureOutlines() {}
