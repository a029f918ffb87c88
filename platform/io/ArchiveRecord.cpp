#include "platform/io/ArchiveRecord.h"

#include "platform/io/Archive.h"

namespace {

thread_local const ArchiveRecordScope* t_current = nullptr;

}  // namespace

ArchiveRecordScope::ArchiveRecordScope(const CArchive& ar, const char* record)
    : m_archive(ar), m_record(record), m_outer(t_current) {
  t_current = this;
}

ArchiveRecordScope::~ArchiveRecordScope() { t_current = m_outer; }

const ArchiveRecordScope* ArchiveRecordScope::Current() { return t_current; }

int64_t ArchiveRecordScope::Position() const {
  try {
    return static_cast<int64_t>(m_archive.GetPosition());
  } catch (...) {
    return -1;
  }
}
