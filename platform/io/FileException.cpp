#include "platform/io/FileException.h"

#include <cerrno>
#include <cstring>

namespace {

const char* CauseText(int cause) {
  switch (cause) {
    case CFileException::fileNotFound:
      return "file not found";
    case CFileException::badPath:
      return "bad path";
    case CFileException::tooManyOpenFiles:
      return "too many open files";
    case CFileException::accessDenied:
      return "access denied";
    case CFileException::invalidFile:
      return "invalid file";
    case CFileException::badSeek:
      return "bad seek";
    case CFileException::hardIO:
      return "input/output error";
    case CFileException::diskFull:
      return "disk full";
    case CFileException::endOfFile:
      return "end of file";
    default:
      return "file error";
  }
}

}  // namespace

CFileException::CFileException(int cause, int osError, std::string fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(std::move(fileName)) {
  m_message = CauseText(cause);
  if (osError != 0) m_message += std::string(" (") + std::strerror(osError) + ")";
  if (!m_strFileName.empty()) m_message += ": " + m_strFileName;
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
