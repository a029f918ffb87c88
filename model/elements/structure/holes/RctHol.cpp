/*
 * Passes a rectangle's four corners to the shared base code. BuildLoops must precede Place, whose
 * call to Update reads m_endFlags.
 */
#include "model/elements/structure/holes/Hol.h"

CRctHol::CRctHol(CContainer* carrier) : CHol(kShapeRect, carrier) {}

int CRctHol::Rebuild(CAttach* attach, int flag) {
  const CVector2D& a = m_corners.start;
  const CVector2D& b = m_corners.end;
  const CVector2D centre = BuildLoops({{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}}, &m_endFlags);
  return Place(attach, flag, centre);
}

void CRctHol::Update(int /*force*/) { BuildFrames(m_endFlags); }
