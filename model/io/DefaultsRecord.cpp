#include "model/io/DefaultsRecord.h"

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

void WriteDocDefaults(CArchive& ar, const CModelDoc& doc) {
  doc.m_wallDef.Write(ar);
  doc.m_columnDef.Write(ar);
  doc.m_beamDef.Write(ar);
  doc.m_holDef.Write(ar);
  WriteRoomDef(ar, doc.m_roomDef);
}

void ReadDocDefaults(CArchive& ar, CModelDoc& doc) {
  CWallDef wall(doc.m_wallDef);
  CColumnDef column(doc.m_columnDef);
  CBeamDef beam(doc.m_beamDef);
  CHolDef hole(doc.m_holDef);
  CRoomDef room(doc.m_roomDef);
  wall.Read(ar);
  column.Read(ar);
  beam.Read(ar);
  hole.Read(ar);
  ReadRoomDef(ar, room);
  doc.m_wallDef = wall;
  doc.m_columnDef = column;
  doc.m_beamDef = beam;
  doc.m_holDef = hole;
  doc.m_roomDef = room;
}
