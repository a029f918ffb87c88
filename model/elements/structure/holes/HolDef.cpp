/*
 * Streams the shape settings in one fixed field order, which Write and Read must share.
 */
#include "model/elements/structure/holes/HolDef.h"

#include "platform/io/Archive.h"

void CHolDef::Write(CArchive& ar) const { ar << m_kind << m_fitToBack << m_removeEdges << m_depth; }

void CHolDef::Read(CArchive& ar) {
  CHolDef read;
  ar >> read.m_kind >> read.m_fitToBack >> read.m_removeEdges >> read.m_depth;
  *this = read;
}
