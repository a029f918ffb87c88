#include "platform/io/ArchiveException.h"

#include <utility>

#include "platform/io/ArchiveRecord.h"

namespace {

const char* CauseText(int cause) {
  switch (cause) {
    case CArchiveException::readOnly:
      return "archive is loading, cannot write";
    case CArchiveException::endOfFile:
      return "unexpected end of archive";
    case CArchiveException::writeOnly:
      return "archive is storing, cannot read";
    case CArchiveException::badIndex:
      return "bad count or index in archive";
    case CArchiveException::badClass:
      return "unknown record kind in archive";
    case CArchiveException::badSchema:
      return "malformed record in archive";
    default:
      return "archive error";
  }
}

}  // namespace

CArchiveException::CArchiveException(int cause, std::string fileName)
    : m_cause(cause), m_strFileName(std::move(fileName)), m_reason(CauseText(cause)) {
  if (const ArchiveRecordScope* reading = ArchiveRecordScope::Current()) {
    m_record = reading->Record();
    m_name = reading->Name();
    m_position = reading->Start();
  }
  Compose();
}

CArchiveException CArchiveException::Refusal(int cause, std::string reason) {
  CArchiveException refusal(cause);
  refusal.m_reason = std::move(reason);
  refusal.Compose();
  return refusal;
}

void CArchiveException::Compose() {
  m_message = m_reason;
  if (!m_record.empty()) {
    m_message += " in the " + m_record + " record";
    if (!m_name.empty()) m_message += " \"" + m_name + "\"";
    if (m_position >= 0) m_message += " starting at byte " + std::to_string(m_position);
  }
  if (!m_strFileName.empty()) m_message += ": " + m_strFileName;
}
