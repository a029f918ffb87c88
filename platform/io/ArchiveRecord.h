#pragma once

#include <cstdint>
#include <string>

class CArchive;

// Names the record a reader is reading for as long as the scope lives, so
// that an archive error raised inside it says which record was being read,
// its own name once the reader has read it, and the byte of the file where
// the record starts. Scopes nest on the reading thread; the innermost names
// the record.
class ArchiveRecordScope {
 public:
  ArchiveRecordScope(const CArchive& ar, const char* record);
  ~ArchiveRecordScope();

  ArchiveRecordScope(const ArchiveRecordScope&) = delete;
  ArchiveRecordScope& operator=(const ArchiveRecordScope&) = delete;

  // The innermost record being read on this thread, or null.
  static const ArchiveRecordScope* Current();
  // Gives the innermost record the name its reader has just read; nothing
  // outside every record.
  static void NameCurrent(const std::string& name);

  const char* Record() const { return m_record; }
  const std::string& Name() const { return m_name; }
  // The byte of the file where the record starts, or -1 when the file cannot say.
  int64_t Start() const { return m_start; }

 private:
  const char* m_record;
  std::string m_name;
  int64_t m_start;
  ArchiveRecordScope* m_outer;
};
