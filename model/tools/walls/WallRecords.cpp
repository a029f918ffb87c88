/*
 * Takes wall creations, centre line changes and rectangles back and forth through the undo
 * history. A record is built with its change already made in the document, so the Do overrides
 * touch no geometry and only see to names and tree entries. Undo and Redo run the base record
 * first, then set the withdrawn marks or lines, mark the room panels, and pass the touched walls
 * to a single rebuild. That rebuild has to come last, as it works from the marks and lines just
 * set.
 */
#include "model/tools/walls/WallRecords.h"

#include <algorithm>

#include "model/document/doc/ModelDoc.h"
#include "model/document/state/StatusText.h"
#include "model/elements/structure/columns/Column.h"
#include "model/elements/structure/walls/Wall.h"
#include "model/tools/common/RecordSupport.h"

void SetWithdrawn(CElement* element, bool withdrawn) {
  const uint8_t removed = withdrawn ? 1 : 0;
  if (element->m_type == kTypeWal) {
    auto* wall = static_cast<CWall*>(element);
    wall->m_removed = removed;
    wall->CStructElm::SetWithdrawn(withdrawn);
  } else if (element->m_type == kTypeClm) {
    auto* column = static_cast<CColumn*>(element);
    column->m_removed = removed;
    column->CStructElm::SetWithdrawn(withdrawn);
  }
  // Alive in both directions: a withdrawn element has to live on until the next rebuild takes it
  // out.
  element->SetAlive(true);
}

void CWallLines::Add(const CModelDoc& doc, CWall* wall, const CLine2D& line) {
  // Only the first call keeps the places: by the second, a wall has already moved. Add each wall
  // once, because Apply runs forward and a repeated wall would end on its intermediate line
  // instead of its first one.
  if (walls.empty()) carried.KeepLive(doc.m_walls, doc.m_columns);
  walls.push_back(wall);
  oldLines.push_back(wall->m_line);
  newLines.push_back(line);
  wall->SetLine(line);
}

bool CWallLines::Holds(const CElement* element) const {
  return std::find(walls.begin(), walls.end(), element) != walls.end();
}

void CWallLines::Apply(bool newLine) const {
  const std::vector<CLine2D>& lines = newLine ? newLines : oldLines;
  if (!newLine) carried.PutBack();
  for (size_t i = 0; i < walls.size(); ++i) walls[i]->SetLine(lines[i]);
}

// Compares the recorded lines, not where the walls stand now. A record without walls counts as
// unchanged.
bool CWallLines::IsUnchanged() const {
  for (size_t i = 0; i < walls.size(); ++i) {
    if (!oldLines[i].IsEqual(newLines[i])) return false;
  }
  return true;
}

CWallNewRec::~CWallNewRec() {
  FreeDeadAdded();
  FreeDeadElements(m_walls);
}

// Redo queues the walls again but assigns no names, so naming belongs to this first run alone.
void CWallNewRec::Do(CModelDoc* doc) {
  CUndoRec::Do(doc);
  for (CWall* wall : m_walls) {
    wall->AssignName();
    doc->m_state.QueueAdd(wall, 0);
  }
}

int CWallNewRec::Undo(CModelDoc* doc) {
  CUndoRec::Undo(doc);
  for (CWall* wall : m_walls) {
    SetWithdrawn(wall, true);
    doc->m_state.QueueDelete(wall, 0);
  }
  MarkRoomPanels(m_removed);
  doc->RebuildAfterEdit(AsElements(m_walls));
  ShowOperation(doc, *this, kToolTextUndone);
  doc->UpdateActive(0);
  return 1;
}

int CWallNewRec::Redo(CModelDoc* doc) {
  CUndoRec::Redo(doc);
  for (CWall* wall : m_walls) {
    SetWithdrawn(wall, false);
    doc->m_state.QueueAdd(wall, 0);
  }
  MarkRoomPanels(m_added);
  doc->RebuildAfterEdit(AsElements(m_walls));
  return 1;
}

void CWallNewRec::Hide(int hide) { HideElements(m_walls, hide, m_hidden); }

// Nothing is queued for the tree, since the walls exist before and after the change.
int CWallLineRec::Undo(CModelDoc* doc) {
  CUndoRec::Undo(doc);
  m_lines.Apply(false);
  MarkRoomPanels(m_removed);
  doc->RebuildAfterEdit(AsElements(m_lines.walls));
  doc->UpdateActive(SelectsMoved(doc) ? 1 : 0);
  return 1;
}

int CWallLineRec::Redo(CModelDoc* doc) {
  CUndoRec::Redo(doc);
  m_lines.Apply(true);
  MarkRoomPanels(m_added);
  doc->RebuildAfterEdit(AsElements(m_lines.walls));
  doc->UpdateActive(SelectsMoved(doc) ? 1 : 0);
  return 1;
}

bool CWallLineRec::SelectsMoved(const CModelDoc* doc) const {
  // The first selected element alone decides. The empty test must stay in front, because front()
  // on an empty vector is undefined.
  const std::vector<CElement*>& selection = doc->m_state.m_selection;
  return !selection.empty() && m_lines.Holds(selection.front());
}

void CWallLineRec::Hide(int hide) { HideElements(m_lines.walls, hide, m_hidden); }

CWallRectRec::~CWallRectRec() {
  // The walls it withdrew are not its own: their creation records or the
  // document free them.
  FreeDeadAdded();
  FreeDeadElements(m_walls);
}

std::vector<CElement*> CWallRectRec::GetElements() const {
  std::vector<CElement*> elements = AsElements(m_walls);
  for (CWall* wall : m_replaced) elements.push_back(wall);
  for (CWall* wall : m_changed.walls) elements.push_back(wall);
  return elements;
}

// The cut-back walls in m_changed are not queued: they stay in the tree and only their lines
// differ.
void CWallRectRec::Do(CModelDoc* doc) {
  CUndoRec::Do(doc);
  for (CWall* wall : m_replaced) doc->m_state.QueueDelete(wall, 0);
  for (CWall* wall : m_walls) {
    wall->AssignName();
    doc->m_state.QueueAdd(wall, 0);
  }
}

// New walls go out, replaced ones come back and old lines return before the one rebuild, so it
// never meets the rectangle together with the walls it replaced.
int CWallRectRec::Undo(CModelDoc* doc) {
  CUndoRec::Undo(doc);
  for (CWall* wall : m_walls) {
    SetWithdrawn(wall, true);
    doc->m_state.QueueDelete(wall, 0);
  }
  for (CWall* wall : m_replaced) {
    SetWithdrawn(wall, false);
    doc->m_state.QueueAdd(wall, 0);
  }
  m_changed.Apply(false);
  MarkRoomPanels(m_removed);
  doc->RebuildAfterEdit(GetElements());
  ShowOperation(doc, *this, kToolTextUndone);
  doc->UpdateActive(0);
  return 1;
}

int CWallRectRec::Redo(CModelDoc* doc) {
  CUndoRec::Redo(doc);
  for (CWall* wall : m_walls) {
    SetWithdrawn(wall, false);
    doc->m_state.QueueAdd(wall, 0);
  }
  for (CWall* wall : m_replaced) {
    SetWithdrawn(wall, true);
    doc->m_state.QueueDelete(wall, 0);
  }
  m_changed.Apply(true);
  MarkRoomPanels(m_added);
  doc->RebuildAfterEdit(GetElements());
  return 1;
}

// Hides the new walls only; replaced and cut-back walls are left as they are.
void CWallRectRec::Hide(int hide) { HideElements(m_walls, hide, m_hidden); }
