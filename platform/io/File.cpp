/*
 * Wraps a C stdio stream in a file object whose failures surface as CFileException. Open turns the
 * flags into a POSIX descriptor and then into the stream that the other operations share, so
 * written bytes may wait in its buffer until a Flush, Seek or Close. Close reports a failure of
 * that last write, while Abort, which the destructor and a reopening go through, drops it.
 */
#include "platform/io/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace {

constexpr unsigned kAccessMask = CFile::modeWrite | CFile::modeReadWrite;
constexpr mode_t kCreateMode = 0666;

int OpenFlagsFor(unsigned flags) {
  int os = 0;
  switch (flags & kAccessMask) {
    case CFile::modeWrite:
      os = O_WRONLY;
      break;
    case CFile::modeReadWrite:
      os = O_RDWR;
      break;
    default:
      os = O_RDONLY;
      break;
  }
  if (flags & CFile::modeCreate) {
    os |= O_CREAT;
    if (!(flags & CFile::modeNoTruncate)) os |= O_TRUNC;
  }
  return os | O_CLOEXEC;
}

// fdopen does not truncate even for "wb", so O_TRUNC from OpenFlagsFor alone decides whether old
// content survives.
const char* StreamModeFor(unsigned flags) {
  switch (flags & kAccessMask) {
    case CFile::modeWrite:
      return "wb";
    case CFile::modeReadWrite:
      return "r+b";
    default:
      return "rb";
  }
}

}  // namespace

CFile::CFile(const std::string& path, unsigned flags) {
  CFileException error;
  if (!Open(path, flags, &error)) throw error;
}

CFile::~CFile() { Abort(); }

bool CFile::Open(const std::string& path, unsigned flags, CFileException* error) {
  Abort();
  m_path = path;
  int fd = ::open(path.c_str(), OpenFlagsFor(flags), kCreateMode);
  if (fd >= 0) {
    struct stat st {};
    // A directory can be opened read-only, so it is turned away here; EISDIR becomes the cause
    // badPath.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
      ::close(fd);
      errno = EISDIR;
      fd = -1;
    }
  }
  if (fd >= 0) {
    m_stream = ::fdopen(fd, StreamModeFor(flags));
    if (!m_stream) ::close(fd);
  }
  if (m_stream) return true;
  if (error) *error = CFileException(CFileException::CauseFromErrno(errno), errno, path);
  return false;
}

void CFile::ThrowErrno(int error) const { throw CFileException(CFileException::CauseFromErrno(error), error, m_path); }

uint32_t CFile::Read(void* buffer, uint32_t count) {
  if (!m_stream) ThrowErrno(EBADF);
  size_t n = std::fread(buffer, 1, count, m_stream);
  if (n < count && std::ferror(m_stream)) {
    std::clearerr(m_stream);
    ThrowErrno(EIO);
  }
  return static_cast<uint32_t>(n);
}

void CFile::Write(const void* buffer, uint32_t count) {
  if (!m_stream) ThrowErrno(EBADF);
  if (count == 0) return;
  // fwrite need not set errno, so it is zeroed first and EIO stands in when it stays 0.
  errno = 0;
  if (std::fwrite(buffer, 1, count, m_stream) != count) {
    int error = errno ? errno : EIO;
    std::clearerr(m_stream);
    ThrowErrno(error);
  }
}

// On a modeReadWrite file, C stdio requires a Seek between a Read and a following Write, and a
// Seek or Flush between a Write and a following Read.
uint64_t CFile::Seek(int64_t offset, SeekPosition from) {
  if (!m_stream) ThrowErrno(EBADF);
  static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  if (::fseeko(m_stream, offset, kWhence[from]) != 0) ThrowErrno(errno);
  return GetPosition();
}

uint64_t CFile::GetPosition() const {
  if (!m_stream) ThrowErrno(EBADF);
  off_t pos = ::ftello(m_stream);
  if (pos < 0) ThrowErrno(errno);
  return static_cast<uint64_t>(pos);
}

uint64_t CFile::GetLength() const {
  if (!m_stream) ThrowErrno(EBADF);
  // fstat sees only what has left the buffer, so the length would otherwise miss recent writes.
  if (std::fflush(m_stream) != 0) ThrowErrno(errno);
  struct stat st {};
  if (::fstat(::fileno(m_stream), &st) != 0) ThrowErrno(errno);
  return static_cast<uint64_t>(st.st_size);
}

void CFile::SetLength(uint64_t length) {
  if (!m_stream) ThrowErrno(EBADF);
  // Bytes still buffered would otherwise be written after the cut and could lengthen the file
  // again.
  if (std::fflush(m_stream) != 0) ThrowErrno(errno);
  if (::ftruncate(::fileno(m_stream), static_cast<off_t>(length)) != 0) ThrowErrno(errno);
}

void CFile::Flush() {
  if (!m_stream) return;
  if (std::fflush(m_stream) != 0) ThrowErrno(errno);
}

void CFile::Close() {
  if (!m_stream) return;
  std::FILE* stream = m_stream;
  // fclose ends the stream even when it fails, so the pointer is cleared first: a throw then
  // leaves the file closed, and the destructor does not close it twice.
  m_stream = nullptr;
  if (std::fclose(stream) != 0) ThrowErrno(errno);
}

void CFile::Abort() {
  if (!m_stream) return;
  std::fclose(m_stream);
  m_stream = nullptr;
}

// Takes the stream over: Close, Abort or the destructor closes it unless Detach gives it back
// first.
void CFile::Attach(std::FILE* stream, const std::string& path) {
  Abort();
  m_stream = stream;
  m_path = path;
}

std::FILE* CFile::Detach() { return std::exchange(m_stream, nullptr); }
