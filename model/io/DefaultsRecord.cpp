#include "model/io/DefaultsRecord.h"

#include "model/columns/Column.h"
#include "model/doc/ModelDoc.h"
#include "platform/Archive.h"

namespace {

// Until rooms write their own settings: the stored part of the room record.
void WriteRoomDef(CArchive& ar, const CRoomDef& def) {
  ar << def.m_reservedLength1 << def.m_reservedLength2 << def.m_skirtingOn << def.m_corniceOn
     << def.m_skirtingHeight << def.m_skirtingThickness << def.m_corniceHeight << def.m_corniceThickness;
}

void ReadRoomDef(CArchive& ar, CRoomDef& def) {
  ar >> def.m_reservedLength1 >> def.m_reservedLength2 >> def.m_skirtingOn >> def.m_corniceOn >>
      def.m_skirtingHeight >> def.m_skirtingThickness >> def.m_corniceHeight >> def.m_corniceThickness;
}

}  // namespace

void WriteBeamDef(CArchive& ar, const CBeamDef& def) {
  ar << def.m_width << def.m_height << def.m_offsetA << def.m_offsetB;
}

void ReadBeamDef(CArchive& ar, CBeamDef& def) {
  CBeamDef read;
  ar >> read.m_width >> read.m_height >> read.m_offsetA >> read.m_offsetB;
  def = read;
}

void WriteHolDef(CArchive& ar, const CHolDef& def) {
  ar << def.m_kind << def.m_fitToBack << def.m_removeEdges << def.m_depth;
}

void ReadHolDef(CArchive& ar, CHolDef& def) {
  CHolDef read;
  ar >> read.m_kind >> read.m_fitToBack >> read.m_removeEdges >> read.m_depth;
  def = read;
}

void WriteDocDefaults(CArchive& ar, const CModelDoc& doc) {
  ar << doc.m_wallDef.m_thickness;
  WriteColumnDef(ar, doc.m_columnDef);
  WriteBeamDef(ar, doc.m_beamDef);
  WriteHolDef(ar, doc.m_holDef);
  WriteRoomDef(ar, doc.m_roomDef);
}

void ReadDocDefaults(CArchive& ar, CModelDoc& doc) {
  double thickness = 0.0;
  CColumnDef column;
  CBeamDef beam;
  CHolDef hole;
  CRoomDef room(doc.m_roomDef);
  ar >> thickness;
  ReadColumnDef(ar, column);
  ReadBeamDef(ar, beam);
  ReadHolDef(ar, hole);
  ReadRoomDef(ar, room);
  doc.m_wallDef.m_thickness = thickness;
  doc.m_columnDef = column;
  doc.m_beamDef = beam;
  doc.m_holDef = hole;
  doc.m_roomDef = room;
}
