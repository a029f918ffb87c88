#pragma once

#include <cstdint>

class CArchive;

// Names the record a reader is reading for as long as the scope lives, so
// that an archive error raised inside it says which record was being read
// and at which byte of the file. Scopes nest on the reading thread; the
// innermost names the record.
class ArchiveRecordScope {
 public:
  ArchiveRecordScope(const CArchive& ar, const char* record);
  ~ArchiveRecordScope();

  ArchiveRecordScope(const ArchiveRecordScope&) = delete;
  ArchiveRecordScope& operator=(const ArchiveRecordScope&) = delete;

  // The innermost record being read on this thread, or null.
  static const ArchiveRecordScope* Current();

  const char* Record() const { return m_record; }
  // The archive's position in its file, or -1 when the file cannot say.
  int64_t Position() const;

 private:
  const CArchive& m_archive;
  const char* m_record;
  const ArchiveRecordScope* m_outer;
};
