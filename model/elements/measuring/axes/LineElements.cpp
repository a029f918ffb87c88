/*
 * Finds what stands on a reference line and re-places it after a move. The caller collects
 * elements with pointers to their points, shifts the points through those pointers, and hands the
 * elements to MoveOnLine, which places walls and columns from their already changed coordinates.
 * Planes of a type other than kTypeBasPln do both steps through their own attachments.
 */
#include "model/elements/measuring/axes/LineElements.h"

#include "model/context/ModelContext.h"
#include "model/elements/reference/planes/Axs.h"
#include "model/elements/reference/planes/Pln.h"
#include "model/elements/structure/columns/Column.h"
#include "model/elements/structure/walls/Wall.h"

// Appends without clearing, and on the main plane the result looks at the whole lists, so pass
// them in empty. The pointers lead into the walls and columns and are good just as long as those
// live.
int CollectOnLine(CPln& plane, CModelContext* doc, const CAxs* line, std::vector<CElement*>& elements,
                  std::vector<CVector2D*>& points) {
  if (plane.m_type != kTypeBasPln) return plane.CollectAttachments(line, elements, points);
  if (doc == nullptr || line == nullptr) return 0;
  for (CWall* wall : doc->GetWalls()) {
    if (!wall->IsAlive()) continue;
    const bool start = line->IsOnAxis(wall->m_line.start) != 0;
    const bool end = line->IsOnAxis(wall->m_line.end) != 0;
    if (!start && !end) continue;
    elements.push_back(wall);
    // A wall lying along the line adds one element but two points, so the lists do not match index
    // by index.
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

int MoveOnLine(CPln& plane, CModelContext* doc, const std::vector<CElement*>& elements) {
  if (plane.m_type != kTypeBasPln) return plane.MoveAttachments(elements);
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
  // Gets the whole list, null entries included. Without a document the elements are placed but
  // nothing is rebuilt.
  if (doc != nullptr) doc->RebuildAfterEdit(elements);
  return 1;
}
