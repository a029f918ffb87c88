/*
 * Passes a wall's thickness to and from an archive as a single double.
 */
#include "model/elements/structure/walls/WallDef.h"

#include "platform/io/Archive.h"

void CWallDef::Write(CArchive& ar) const { ar << m_thickness; }

void CWallDef::Read(CArchive& ar) {
  double thickness = 0.0;
  ar >> thickness;
  m_thickness = thickness;
}
