/*
 * Stores and loads the version record field by field. Both stream operators must list the fields
 * in the same order, or the values after a mismatch land in the wrong members.
 * ScopedDocumentRecord lends a record to the archive, and HasDocumentLevel consults it there.
 */
#include "core/geometry/ArcVersion.h"

#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"

CArcVersion MakeArcVersion(uint8_t kind, uint8_t version, uint8_t level) {
  CArcVersion record;
  record.SetAppVersion(kArcAppMajor, kArcAppMinor);
  record.SetFileVersion(kind, version);
  record.SetLevel(level);
  return record;
}

CArchive& operator<<(CArchive& ar, const CArcVersion& record) {
  ar << record.appMajor << record.appMinor << record.reserved2 << record.level;
  ar << record.fileKind << record.fileVersion << record.reserved6 << record.reserved7;
  return ar << record.reserved8 << record.reserved12;
}

CArchive& operator>>(CArchive& ar, CArcVersion& record) {
  ar >> record.appMajor >> record.appMinor >> record.reserved2 >> record.level;
  ar >> record.fileKind >> record.fileVersion >> record.reserved6 >> record.reserved7;
  return ar >> record.reserved8 >> record.reserved12;
}

void StoreArcVersion(CArchive& ar, const CArcVersion& record) { ar << record << kArcRecordEnd; }

CArcVersion LoadArcVersion(CArchive& ar) {
  CArcVersion record;
  int32_t end = 0;
  ar >> record >> end;
  return record;
}

void SkipRecordClose(CArchive& ar) {
  uint8_t close = 0;
  ar >> close;
}

bool HasDocumentLevel(const CArchive& ar) {
  // With kArcDocumentLevel at 1, a level 0 record compares as kLower and gives false, just like an
  // empty slot.
  return ar.m_pDocument != nullptr && ar.m_pDocument->CompareLevel(kArcDocumentLevel) != CArcVersion::kLower;
}

ScopedDocumentRecord::ScopedDocumentRecord(CArchive& ar, CArcVersion* record)
    : m_archive(ar), m_previous(ar.m_pDocument) {
  // Only the pointer is kept, so the record must outlive this scope; nested scopes must end in
  // reverse order.
  ar.m_pDocument = record;
}

ScopedDocumentRecord::~ScopedDocumentRecord() { m_archive.m_pDocument = m_previous; }
