/*
 * Stores a document's defaults records in an archive and reads them back. The order of the calls
 * is the file format, so both functions must keep the same one.
 */
#include "model/io/DefaultsRecord.h"

#include "model/document/doc/ModelDoc.h"
#include "platform/io/Archive.h"

void WriteDocDefaults(CArchive& ar, const CModelDoc& doc) {
  doc.m_wallDef.Write(ar);
  doc.m_columnDef.Write(ar);
  doc.m_beamDef.Write(ar);
  doc.m_holDef.Write(ar);
  doc.m_roomDef.Write(ar);
}

void ReadDocDefaults(CArchive& ar, CModelDoc& doc) {
  // Reading goes into copies, so an exception from any Read leaves before the assignments and the
  // document keeps its old records.
  CWallDef wall(doc.m_wallDef);
  CColumnDef column(doc.m_columnDef);
  CBeamDef beam(doc.m_beamDef);
  CHolDef hole(doc.m_holDef);
  CRoomDef room(doc.m_roomDef);
  wall.Read(ar);
  column.Read(ar);
  beam.Read(ar);
  hole.Read(ar);
  room.Read(ar);
  doc.m_wallDef = wall;
  doc.m_columnDef = column;
  doc.m_beamDef = beam;
  doc.m_holDef = hole;
  doc.m_roomDef = room;
}
