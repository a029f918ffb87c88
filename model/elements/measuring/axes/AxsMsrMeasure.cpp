// Measuring an element from the measuring line: the line itself stands with
// its plane, the measuring reads the walls, columns, beams and section edges
// it measures and so stands above them.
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

// Returns 1 when the element can be measured, otherwise 0. The old measure is cleared before the
// checks, so a null or refused element leaves the line without one. Given a document, the change
// is marked even then.
int CAxsMsr::Measure(CModelContext* doc, CElement* element) {
  m_hasMeasure = 0;
  m_dimension.SetAlive(false);
  m_pElement = nullptr;
  if (doc == nullptr) return 0;
  doc->MarkMeasureChanged();
  if (element == nullptr) return 0;
  CVector2D measured;
  double height = 0.0;
  switch (element->m_type) {
    case kTypeWal: {
      const CLine2D& line = static_cast<CWall*>(element)->m_line;
      if (!IsParallel(line, m_line)) return 0;
      // Points of a parallel line are all equally far from the measuring line, so taking the
      // middle affects where the dimension stands but not its length.
      measured = line.GetPoint(0.5);
      break;
    }
    case kTypeClm:
      if (!static_cast<CColumn*>(element)->GetMeasurePoint(m_line, 0, measured)) return 0;
      break;
    case kTypeBem:
      if (!static_cast<CBeam*>(element)->GetPlanePosition(measured)) return 0;
      break;
    case kTypeRomPlt:
    case kTypeEvnSlp:
    case kTypeZigSlp:
    case kTypeUneSlp: {
      // For these types the document's selected edge is measured, and its height lifts the
      // dimension; the other types leave the height at 0.
      const CSlpEdg* edge = doc->GetSelectedSlpEdge();
      if (edge == nullptr || !IsParallel(edge->m_line, m_line)) return 0;
      measured = edge->m_line.GetPoint(0.5);
      height = edge->m_height;
      break;
    }
    case kTypeAxsX:
    case kTypeAxsY:
    case kTypeAxsFre: {
      const CLine2D& line = static_cast<CAxs*>(element)->GetLine();
      if (!IsParallel(line, m_line)) return 0;
      measured = line.GetPoint(0.5);
      break;
    }
    case kTypePnlAtc:
      // The owner's inverse matrix goes along with the line, so m_pOwner must be set for this
      // type.
      measured = static_cast<CAttach*>(element)->GetMeasurePoint(m_line, &m_pOwner->m_inverse, 0);
      break;
    default:
      return 0;
  }
  m_pElement = element;
  m_measured = measured;
  m_height = height;
  // A line that is not alive keeps the element and the point but shows no dimension and leaves
  // m_hasMeasure at 0. The result is 1 all the same.
  if (!IsAlive()) return 1;
  m_distance = m_line.GetDistance(measured);
  m_foot = m_line.GetFoot(measured);
  m_dimension.Set(m_line, m_foot, measured, height);
  m_dimension.SetAlive(true);
  m_hasMeasure = 1;
  // The document gets the length without a sign, while m_distance keeps what GetDistance returned.
  doc->SetMeasuredLength(std::fabs(m_distance));
  return 1;
}
