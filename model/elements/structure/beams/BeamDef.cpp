/*
 * Saves and loads four beam lengths in one order that both directions must share.
 */
#include "model/elements/structure/beams/BeamDef.h"

#include "platform/io/Archive.h"

void CBeamDef::Write(CArchive& ar) const { ar << m_width << m_height << m_offsetA << m_offsetB; }

void CBeamDef::Read(CArchive& ar) {
  // An extraction that throws midway abandons only this local copy.
  CBeamDef read;
  ar >> read.m_width >> read.m_height >> read.m_offsetA >> read.m_offsetB;
  *this = read;
}
