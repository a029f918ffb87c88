/*
 * Builds the error that file operations throw, together with its Japanese message. CauseFromErrno
 * reduces an errno value to a cause; the constructor then joins the cause's text, the errno and
 * the path. The result is stored in the exception, so what() only hands out a pointer and has
 * nothing to allocate.
 */
#include "platform/io/FileException.h"

#include <cerrno>
#include <string>

namespace {

const char* CauseText(int cause) {
  switch (cause) {
    case CFileException::fileNotFound:
      return "ﾌｧｲﾙが見つかりません";
    case CFileException::badPath:
      return "ﾊﾟｽが正しくありません";
    case CFileException::tooManyOpenFiles:
      return "開いているﾌｧｲﾙが多すぎます";
    case CFileException::accessDenied:
      return "ﾌｧｲﾙにｱｸｾｽできません";
    case CFileException::invalidFile:
      return "ﾌｧｲﾙが正しくありません";
    case CFileException::badSeek:
      return "ﾌｧｲﾙの位置を移動できません";
    case CFileException::hardIO:
      return "ﾌｧｲﾙの入出力でｴﾗｰが発生しました";
    case CFileException::diskFull:
      return "ﾃﾞｨｽｸ容量が不足しています";
    case CFileException::endOfFile:
      return "ﾌｧｲﾙが途中で終わっています";
    default:
      return "ﾌｧｲﾙのｴﾗｰです";
  }
}

}  // namespace

// A zero errno or an empty path leaves its part of the message out; fileNotFound with errno 2 and
// path a.kve ends in "(ｼｽﾃﾑｴﾗｰ 2) : a.kve".
CFileException::CFileException(int cause, int osError, std::string fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(std::move(fileName)) {
  m_message = CauseText(cause);
  // The system's own words only: the number of the system's error, not its
  // English text.
  if (osError != 0) m_message += " (ｼｽﾃﾑｴﾗｰ " + std::to_string(osError) + ")";
  // fileName has been moved from by now, so the member is read instead.
  if (!m_strFileName.empty()) m_message += " : " + m_strFileName;
}

int CFileException::CauseFromErrno(int error) {
  switch (error) {
    case 0:
      return none;
    case ENOENT:
      return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EISDIR:
      return badPath;
    case EMFILE:
    case ENFILE:
      return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
      return accessDenied;
    case EBADF:
      return invalidFile;
    // CMemFile::Seek raises EINVAL for a negative or overflowing target; EINVAL from other calls
    // reads as badSeek too.
    case ESPIPE:
    case EINVAL:
      return badSeek;
    case ENOSPC:
    case EDQUOT:
      return diskFull;
    case EIO:
      return hardIO;
    default:
      return genericException;
  }
}
