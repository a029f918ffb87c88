/*
 * Keeps a per-thread chain of the records being read, linked through m_outer with the innermost in
 * t_current.
 */
#include "platform/io/ArchiveRecord.h"

#include "platform/io/Archive.h"

namespace {

thread_local ArchiveRecordScope* t_current = nullptr;

int64_t PositionOf(const CArchive& ar) {
  try {
    return static_cast<int64_t>(ar.GetPosition());
  } catch (...) {
    return -1;
  }
}

}  // namespace

// Only the pointer to the record's text is kept, so the text must outlive the scope.
ArchiveRecordScope::ArchiveRecordScope(const CArchive& ar, const char* record)
    : m_record(record), m_start(PositionOf(ar)), m_outer(t_current) {
  t_current = this;
}

// Correct only when scopes end in reverse order, as local variables do.
ArchiveRecordScope::~ArchiveRecordScope() { t_current = m_outer; }

const ArchiveRecordScope* ArchiveRecordScope::Current() { return t_current; }

void ArchiveRecordScope::NameCurrent(const std::string& name) {
  if (t_current != nullptr) t_current->m_name = name;
}
