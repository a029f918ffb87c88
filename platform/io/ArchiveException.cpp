/*
 * Builds the message of an archive error from its cause or a reader's own reason, the record being
 * read and the file name. The record comes from the innermost ArchiveRecordScope at the moment of
 * construction.
 */
#include "platform/io/ArchiveException.h"

#include <utility>

#include "platform/io/ArchiveRecord.h"
#include "platform/io/FileException.h"

namespace {

const char* CauseText(int cause) {
  switch (cause) {
    case CArchiveException::readOnly:
      return "読み込み中のﾌｧｲﾙには書き込めません";
    case CArchiveException::endOfFile:
      return "ﾌｧｲﾙが途中で終わっています";
    case CArchiveException::writeOnly:
      return "書き込み中のﾌｧｲﾙからは読み込めません";
    case CArchiveException::badIndex:
      return "ﾌｧｲﾙの中の数か番号が正しくありません";
    case CArchiveException::badClass:
      return "ﾌｧｲﾙに不明な種類のﾃﾞｰﾀがあります";
    case CArchiveException::badSchema:
      return "ﾌｧｲﾙに正しくないﾃﾞｰﾀがあります";
    default:
      return "ﾌｧｲﾙの読み書きでｴﾗｰが発生しました";
  }
}

}  // namespace

CArchiveException::CArchiveException(int cause, std::string fileName)
    : m_cause(cause), m_strFileName(std::move(fileName)), m_reason(CauseText(cause)) {
  // The scope ends while the exception travels up, so its details are copied here.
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
  // The constructor has already composed a message from the cause's text; it is built again with
  // the new reason.
  refusal.Compose();
  return refusal;
}

// Starts afresh on each call and leaves out unknown parts. Position 0 is a real start, only
// negative ones are unknown.
void CArchiveException::Compose() {
  m_message = m_reason;
  if (!m_record.empty()) {
    m_message += " (" + m_record + "のﾃﾞｰﾀ";
    if (!m_name.empty()) m_message += " \"" + m_name + "\"";
    if (m_position >= 0) m_message += " : " + std::to_string(m_position) + " ﾊﾞｲﾄ目から";
    m_message += ")";
  }
  if (!m_strFileName.empty()) m_message += " : " + m_strFileName;
}

std::string ReadFailureReason(const std::exception& error) {
  if (dynamic_cast<const CArchiveException*>(&error) != nullptr ||
      dynamic_cast<const CFileException*>(&error) != nullptr) {
    return error.what();
  }
  return CauseText(CArchiveException::badSchema);
}
