/*
 * Stores one attachment's record, its tree info, kind, outline flag and geometry, between two
 * markers, and reads it back in the same field order. The element, carrier and links are not in
 * it; the list reader sets the first two afterwards.
 */
#include "core/scene/attach/Attach.h"

#include "core/geometry/ArcVersion.h"
#include "core/scene/element/TreeInfo.h"
#include "platform/io/Archive.h"

CArchive& operator<<(CArchive& ar, const CAttach& attach) {
  ar << CAttach::kRecordMarker << kArcRecordEnd;
  ar << *attach.GetTreeInfo();
  ar << attach.m_kind << attach.m_outline;
  ar << attach.m_placement << attach.m_offset << attach.m_position;
  ar << attach.m_angle << attach.m_depth;
  ar << CAttach::kRecordMarker;
  return ar;
}

CArchive& operator>>(CArchive& ar, CAttach& attach) {
  // Everything is read into locals first, so a read that throws part-way leaves the attachment
  // unchanged.
  uint8_t marker = 0;
  int32_t recordEnd = 0;
  CTreeInfo info;
  int8_t kind = 0;
  uint8_t outline = 0;
  CMatrix3D placement;
  CVector2D offset;
  CVector3D position;
  double angle = 0.0;
  double depth = 0.0;
  // The markers and the end are read past.
  ar >> marker >> recordEnd;
  ar >> info;
  ar >> kind >> outline;
  ar >> placement >> offset >> position;
  ar >> angle >> depth;
  SkipRecordClose(ar);

  CTreeInfo* own = attach.GetTreeInfo();
  own->SetName(info.GetName());
  own->SetDisplay(info.GetDisplay());
  own->SetFlag(static_cast<char>(info.GetFlag()));
  attach.m_kind = kind;
  attach.m_outline = outline;
  attach.m_placement = placement;
  attach.m_offset = offset;
  attach.m_position = position;
  attach.m_angle = angle;
  attach.m_depth = depth;
  // The scale is not in the record and has to be derived again from the placement.
  attach.m_scale = placement.GetAxisScale();
  return ar;
}
