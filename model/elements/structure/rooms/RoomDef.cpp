/*
 * Copies, compares and stores a room's settings, with each of the four methods covering its own
 * selection of fields, so a new field has to be considered in each.
 */
#include "model/elements/structure/rooms/RoomDef.h"

#include "platform/io/Archive.h"

// The owner is left out, so settings can pass between rooms while each keeps its own.
CRoomDef& CRoomDef::operator=(const CRoomDef& other) {
  m_kind = other.m_kind;
  m_reservedLength1 = other.m_reservedLength1;
  m_reservedLength2 = other.m_reservedLength2;
  m_skirtingOn = other.m_skirtingOn;
  m_corniceOn = other.m_corniceOn;
  m_floorSlpChanged = other.m_floorSlpChanged;
  m_ceilingSlpChanged = other.m_ceilingSlpChanged;
  m_skirtingHeight = other.m_skirtingHeight;
  m_skirtingThickness = other.m_skirtingThickness;
  m_corniceHeight = other.m_corniceHeight;
  m_corniceThickness = other.m_corniceThickness;
  return *this;
}

// The two section-changed flags are not compared; settings differing only there are equal.
bool CRoomDef::IsEqual(const CRoomDef& other) const {
  return m_kind == other.m_kind && m_reservedLength1 == other.m_reservedLength1 &&
         m_reservedLength2 == other.m_reservedLength2 && m_skirtingOn == other.m_skirtingOn &&
         m_corniceOn == other.m_corniceOn && m_skirtingHeight == other.m_skirtingHeight &&
         m_skirtingThickness == other.m_skirtingThickness && m_corniceHeight == other.m_corniceHeight &&
         m_corniceThickness == other.m_corniceThickness;
}

// The kind and the section-changed flags are not stored. Read must take the fields in this same
// order.
void CRoomDef::Write(CArchive& ar) const {
  ar << m_reservedLength1 << m_reservedLength2 << m_skirtingOn << m_corniceOn << m_skirtingHeight << m_skirtingThickness
     << m_corniceHeight << m_corniceThickness;
}

void CRoomDef::Read(CArchive& ar) {
  // Into a copy first: a record cut short leaves the settings as they were.
  CRoomDef read(*this);
  // Fields outside the record keep their present values, since the copy started from them.
  ar >> read.m_reservedLength1 >> read.m_reservedLength2 >> read.m_skirtingOn >> read.m_corniceOn >>
      read.m_skirtingHeight >> read.m_skirtingThickness >> read.m_corniceHeight >> read.m_corniceThickness;
  *this = read;
}
