// What the main plane reads of the walls and columns: the elements standing
// on a reference line that moves, and the wall centre lines that input
// points snap to. It stands above the walls and columns.
#include "model/context/ModelContext.h"
#include "model/elements/reference/planes/Axs.h"
#include "model/elements/reference/planes/BasPln.h"
#include "model/elements/structure/columns/Column.h"
#include "model/elements/structure/walls/Wall.h"

// The pointers lead into the walls themselves, not to copies, so they hold only while those walls
// exist. Dead walls are passed over.
std::vector<const CLine2D*> CBasPln::GetWallLines() const {
  std::vector<const CLine2D*> lines;
  if (m_pDoc == nullptr) return lines;
  for (const CWall* wall : m_pDoc->GetWalls()) {
    if (wall->IsAlive()) lines.push_back(&wall->m_line);
  }
  return lines;
}

// Collects what stands on the line, together with the addresses of the coordinates that lie on it:
// writing through a point changes the element itself. Both lists are appended to and judged whole
// at the end, so pass them in empty.
int CBasPln::CollectOnAxis(CModelContext* doc, const CAxs* line, std::vector<CElement*>& elements,
                           std::vector<CVector2D*>& points) {
  if (doc == nullptr || line == nullptr) return 0;
  for (CWall* wall : doc->GetWalls()) {
    if (!wall->IsAlive()) continue;
    const bool start = line->IsOnAxis(wall->m_line.start) != 0;
    const bool end = line->IsOnAxis(wall->m_line.end) != 0;
    // One end on the line is enough. A wall lying along the line adds one element but two points,
    // so the lists do not run in step.
    if (!start && !end) continue;
    elements.push_back(wall);
    if (start) points.push_back(&wall->m_line.start);
    if (end) points.push_back(&wall->m_line.end);
  }
  for (CColumn* column : doc->GetColumns()) {
    if (!column->IsAlive() || !line->IsOnAxis(column->m_center)) continue;
    elements.push_back(column);
    points.push_back(&column->m_center);
  }
  return !elements.empty() && !points.empty() ? 1 : 0;
}

int CBasPln::MoveOnAxis(CModelContext* doc, const std::vector<CElement*>& elements) {
  for (CElement* element : elements) {
    if (element == nullptr) continue;
    if (element->m_type == kTypeWal) {
      auto* wall = static_cast<CWall*>(element);
      wall->SetLine(wall->m_line);
    } else if (element->m_type == kTypeClm) {
      auto* column = static_cast<CColumn*>(element);
      column->SetPos(column->m_center, column->m_angle);
    }
  }
  // Rebuilt once, after the last element has its place.
  if (doc != nullptr) doc->RebuildAfterEdit(elements);
  return 1;
}
