/*
 * Measures one element from the measuring line. The type of the element decides which of its
 * points is taken; a line-like element must run parallel to the measuring line and gives its
 * midpoint. The old result is wiped first, then the new one goes into the line as point, foot,
 * distance and dimension, and the document gets the length.
 */
#include "model/elements/measuring/axes/MeasureFromLine.h"

#include <cmath>

#include "core/scene/attach/Attach.h"
#include "model/context/ModelContext.h"
#include "model/elements/reference/planes/AxsMsr.h"
#include "model/elements/reference/planes/Pln.h"
#include "model/elements/sections/sections/SlpEdg.h"
#include "model/elements/structure/beams/Beam.h"
#include "model/elements/structure/columns/Column.h"
#include "model/elements/structure/walls/Wall.h"

namespace {

bool IsParallel(const CLine2D& a, const CLine2D& b) { return !a.IsNotParallel(b); }

}  // namespace

int MeasureFromLine(CAxsMsr& line, CModelContext* doc, CElement* element) {
  // Cleared before the first check, so that each early return leaves no old measurement standing.
  line.m_hasMeasure = 0;
  line.m_dimension.SetAlive(false);
  line.m_pElement = nullptr;
  if (doc == nullptr) return 0;
  doc->MarkMeasureChanged();
  if (element == nullptr) return 0;
  const CLine2D& along = line.GetLine();
  CVector2D measured;
  double height = 0.0;
  switch (element->m_type) {
    case kTypeWal: {
      const CLine2D& wall = static_cast<CWall*>(element)->m_line;
      if (!IsParallel(wall, along)) return 0;
      measured = wall.GetPoint(0.5);
      break;
    }
    case kTypeClm:
      if (!static_cast<CColumn*>(element)->GetMeasurePoint(along, 0, measured)) return 0;
      break;
    case kTypeBem:
      if (!static_cast<CBeam*>(element)->GetPlanePosition(measured)) return 0;
      break;
    case kTypeRomPlt:
    case kTypeEvnSlp:
    case kTypeZigSlp:
    case kTypeUneSlp: {
      // The element only tells the kind here; the edge measured is the one selected in the
      // document, and without a selection there is nothing to measure.
      const CSlpEdg* edge = doc->GetSelectedSlpEdge();
      if (edge == nullptr || !IsParallel(edge->m_line, along)) return 0;
      measured = edge->m_line.GetPoint(0.5);
      height = edge->m_height;
      break;
    }
    case kTypeAxsX:
    case kTypeAxsY:
    case kTypeAxsFre: {
      const CLine2D& other = static_cast<CAxs*>(element)->GetLine();
      if (!IsParallel(other, along)) return 0;
      measured = other.GetPoint(0.5);
      break;
    }
    case kTypePnlAtc:
      measured = static_cast<CAttach*>(element)->GetMeasurePoint(along, &line.m_pOwner->m_inverse, 0);
      break;
    default:
      return 0;
  }
  line.m_pElement = element;
  line.m_measured = measured;
  line.m_height = height;
  // A line that is not alive still takes the element, point and height, but foot, distance and
  // dimension are not worked out.
  if (!line.IsAlive()) return 1;
  line.m_distance = along.GetDistance(measured);
  line.m_foot = along.GetFoot(measured);
  line.m_dimension.Set(along, line.m_foot, measured, height);
  line.m_dimension.SetAlive(true);
  line.m_hasMeasure = 1;
  // The document gets the length without its sign: -250 in m_distance becomes 250 here.
  doc->SetMeasuredLength(std::fabs(line.m_distance));
  return 1;
}
