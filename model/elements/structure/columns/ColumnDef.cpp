/*
 * Writes and reads a column's settings as four pairs, each mark byte directly before its side's
 * distance.
 */
#include "model/elements/structure/columns/ColumnDef.h"

#include "platform/io/Archive.h"

void CColumnDef::Write(CArchive& ar) const {
  for (size_t i = 0; i < m_sides.size(); ++i) ar << m_marks[i] << m_sides[i];
}

void CColumnDef::Read(CArchive& ar) {
  CColumnDef read;
  for (size_t i = 0; i < read.m_sides.size(); ++i) ar >> read.m_marks[i] >> read.m_sides[i];
  *this = read;
}
