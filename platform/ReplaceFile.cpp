/*
 * Saves a file by writing a temporary one in the same directory and renaming it over the target.
 * Both savers reserve the temporary name the same way and remove that file on each failure after
 * it was made; one hands the writer a stdio stream, the other a storing archive.
 */
#include "platform/ReplaceFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Archive.h"

namespace orv {
namespace {

constexpr mode_t kCreateMode = 0666;
constexpr int kTempNameAttempts = 100;

// A new file beside `path` that nobody else uses; -1 when none can be made.
int CreateFileBeside(const std::string& path, std::string& tempPath) {
  for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
    tempPath = path + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(attempt);
    // O_EXCL makes the open fail if the name exists, so a file of another save is never taken
    // over. Only that failure moves on to the next number; any other error ends the search at
    // once.
    int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kCreateMode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

std::FILE* OpenFileBeside(const std::string& path, std::string& tempPath) {
  int fd = CreateFileBeside(path, tempPath);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, "wb");
  if (!file) {
    ::close(fd);
    std::remove(tempPath.c_str());
  }
  return file;
}

}  // namespace

bool WriteFileReplacing(const std::string& path, const std::function<bool(std::FILE*)>& write) {
  std::string tempPath;
  std::FILE* file = OpenFileBeside(path, tempPath);
  if (!file) return false;
  bool written = false;
  try {
    written = write(file);
  } catch (...) {
    std::fclose(file);
    std::remove(tempPath.c_str());
    throw;
  }
  // fclose comes first in the condition so that the file is closed even when the writer reported
  // failure. Its result counts because buffered data may fail to reach the disk only here.
  written = std::fclose(file) == 0 && written;
  if (written && std::rename(tempPath.c_str(), path.c_str()) == 0) return true;
  std::remove(tempPath.c_str());
  return false;
}

bool SaveArchiveReplacing(const std::string& path, const std::function<void(CArchive&)>& write) {
  std::string tempPath;
  int fd = CreateFileBeside(path, tempPath);
  if (fd < 0) return false;
  ::close(fd);
  CFile file;
  // The name is already reserved by the empty file created above; modeCreate opens that file again
  // and truncates it.
  if (!file.Open(tempPath, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) {
    std::remove(tempPath.c_str());
    return false;
  }
  try {
    CArchive ar(&file, CArchive::store);
    write(ar);
    // The archive is closed before the file, because closing it writes out what its buffer still
    // holds.
    ar.Close();
    file.Close();
  } catch (...) {
    file.Abort();
    std::remove(tempPath.c_str());
    throw;
  }
  if (std::rename(tempPath.c_str(), path.c_str()) == 0) return true;
  std::remove(tempPath.c_str());
  return false;
}

}  // namespace orv
