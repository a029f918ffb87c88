// The steps of the document's structure rebuild that belong to the wall
// network: the update steps of the edited walls and columns, the rebuild of
// every wall and column they marked changed, and the hand-over of removed and
// added panels.
#include "model/document/doc/ModelDoc.h"
#include "model/elements/structure/columns/Column.h"
#include "model/elements/structure/walls/Wall.h"

namespace {

// Finds the walls at the column's sides again. A wall that came to a side or
// left it, or meets it otherwise now, takes its end faces from the side or
// from its neighbours instead: it is rebuilt in the same update, so that an
// update taking the change back also gives the wall back its ends.
void RefindColumnWalls(CColumn& column) {
  const auto walls = column.m_faceWalls;
  const auto front = column.m_front;
  const auto through = column.m_through;
  column.FindWalls();
  for (size_t side = 0; side < walls.size(); ++side) {
    CWall* wall = column.m_faceWalls[side];
    if (wall == walls[side] &&
        (wall == nullptr || (column.m_front[side] == front[side] && column.m_through[side] == through[side]))) {
      continue;
    }
    for (CWall* met : {walls[side], wall}) {
      if (met != nullptr && met->IsAlive()) met->m_changed = 1;
    }
  }
}

}  // namespace

void CModelDoc::ResetJoins() {
  for (CWall* wall : m_walls) {
    if (!wall->IsAlive() && wall->m_removed) continue;
    wall->m_changed = 0;
    wall->m_joined = 0;
    wall->m_right.m_changed = 0;
    wall->m_left.m_changed = 0;
  }
  for (CColumn* column : m_columns) {
    if (!column->IsAlive() && column->m_removed) continue;
    column->m_changed = 0;
    column->m_joined = 0;
    for (CClmPlt& plate : column->m_plates) plate.m_changed = 0;
  }
}

int CModelDoc::UpdateColumnAry(const std::vector<CColumn*>& columns) {
  for (CColumn* column : columns) column->UpdateJoins();
  return 1;
}

int CModelDoc::UpdateWallAry(const std::vector<CWall*>& walls) {
  for (CWall* wall : walls) wall->UpdateJoins();
  return 1;
}

int CModelDoc::UpdateColumns() {
  for (CColumn* column : m_columns) {
    if (!column->IsAlive() || !column->m_changed) continue;
    if (!column->m_joined) {
      column->SetPos(column->m_center, column->m_angle);
      RefindColumnWalls(*column);
    }
    column->BuildFaces();
  }
  return 1;
}

int CModelDoc::UpdateWalls() {
  for (CWall* wall : m_walls) {
    if (!wall->IsAlive() || !wall->m_changed || wall->m_joined) continue;
    wall->SetLine(wall->m_line);
    wall->FindJoins();
  }
  for (CWall* wall : m_walls) {
    if (!wall->IsAlive() || !wall->m_changed) continue;
    if (!wall->m_joined) wall->FindAllCrossings();
    wall->BuildFaces();
  }
  return 1;
}

void CModelDoc::UpdateStructureLists(std::vector<CTreeElm*>& removedOut, std::vector<CTreeElm*>& addedOut) {
  // Dead elements too: a wall or column removed in this update hands over
  // its panels here.
  for (CColumn* column : m_columns) {
    column->CollectRemoved(removedOut);
    column->CollectAdded(addedOut);
  }
  for (CWall* wall : m_walls) {
    wall->CollectRemoved(removedOut);
    wall->CollectAdded(addedOut);
  }
}

void CModelDoc::FinishStructure() {
  for (CColumn* column : m_columns) {
    if (column->IsAlive() && column->m_changed) column->ClearFaceStates();
  }
  for (CWall* wall : m_walls) {
    if (wall->IsAlive() && wall->m_changed) wall->ClearFaceStates();
  }
}

void CModelDoc::MarkAttachmentsMoved() {
  for (CWall* wall : m_walls) {
    if (wall->IsAlive()) wall->UpdateAttachPositions();
  }
  for (CColumn* column : m_columns) {
    if (column->IsAlive()) column->UpdateAttachPositions();
  }
}

void CModelDoc::BuildStructureOutlines() {
  for (CWall* wall : m_walls) wall->BuildOutlines();
  for (CColumn* column : m_columns) column->BuildOutlines();
}

int CModelDoc::CountUntracedWallFaces() const {
  int count = 0;
  for (const CWall* wall : m_walls) {
    for (const CLinPnl* face :
         {static_cast<const CLinPnl*>(&wall->m_startFace), static_cast<const CLinPnl*>(&wall->m_endFace)}) {
      if (face->IsAlive() && !face->m_visited) ++count;
    }
    for (const CWalPlt* plate : {&wall->m_right, &wall->m_left}) {
      for (const auto& panel : plate->GetPanels()) {
        if (panel->IsAlive() && !panel->m_visited) ++count;
      }
    }
  }
  return count;
}

int CModelDoc::CountUntracedColumnFaces() const {
  int count = 0;
  for (const CColumn* column : m_columns) {
    for (const CClmPlt& plate : column->m_plates) {
      for (const auto& panel : plate.GetPanels()) {
        if (panel->IsAlive() && !panel->m_visited) ++count;
      }
    }
  }
  return count;
}

void CModelDoc::MarkWallFacesTraced() {
  for (CWall* wall : m_walls) {
    for (CTrmPnl* face : {&wall->m_startFace, &wall->m_endFace}) {
      if (face->IsAlive()) face->m_visited = 1;
    }
    for (CWalPlt* plate : {&wall->m_right, &wall->m_left}) {
      for (const auto& panel : plate->GetPanels()) {
        if (panel->IsAlive()) panel->m_visited = 1;
      }
    }
  }
}

void CModelDoc::MarkColumnFacesTraced() {
  for (CColumn* column : m_columns) {
    for (CClmPlt& plate : column->m_plates) {
      for (const auto& panel : plate.GetPanels()) {
        if (panel->IsAlive()) panel->m_visited = 1;
      }
    }
  }
}
