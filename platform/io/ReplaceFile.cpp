#include "platform/io/ReplaceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/io/Archive.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

constexpr mode_t kCreateMode = 0666;
constexpr mode_t kPermissionBits = 07777;
constexpr int kTempNameAttempts = 100;
// As many links as the kernel follows in one path before it answers ELOOP.
constexpr int kMaxLinksFollowed = 40;

// The file a save to `path` replaces: a symbolic link stays, the file it
// points to (through any chain of links) is replaced. None for a loop.
std::optional<fs::path> FinalTarget(const std::string& path) {
  fs::path target = path;
  for (int followed = 0; followed <= kMaxLinksFollowed; ++followed) {
    std::error_code error;
    if (!fs::is_symlink(target, error)) return target;
    const fs::path link = fs::read_symlink(target, error);
    if (error) return std::nullopt;
    target = link.is_absolute() ? link : target.parent_path() / link;
  }
  return std::nullopt;
}

// Gives the new file the owner, group and permissions of the file it replaces.
bool KeepPermissions(int fd, const fs::path& target) {
  struct stat old {};
  if (::stat(target.c_str(), &old) != 0) return errno == ENOENT;
  struct stat made {};
  if (::fstat(fd, &made) != 0) return false;
  if (made.st_uid != old.st_uid || made.st_gid != old.st_gid) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
      // Only root may give a file to another user, and only a member to its
      // group: the saved file is then the saver's own, as a new file would be.
    }
  }
  // After fchown, which clears the set-id bits.
  return ::fchmod(fd, old.st_mode & kPermissionBits) == 0;
}

// A new file beside `target` that nobody else uses, with the target's
// permissions; null when none can be made.
std::FILE* OpenFileBeside(const fs::path& target, std::string& tempPath) {
  int fd = -1;
  for (int attempt = 0; attempt < kTempNameAttempts && fd < 0; ++attempt) {
    tempPath = target.string() + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(attempt);
    fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kCreateMode);
    if (fd < 0 && errno != EEXIST) return nullptr;
  }
  if (fd < 0) return nullptr;
  std::FILE* file = KeepPermissions(fd, target) ? ::fdopen(fd, "wb") : nullptr;
  if (!file) {
    ::close(fd);
    std::remove(tempPath.c_str());
  }
  return file;
}

// Writes the stream's buffer out and waits until the disk holds the data.
bool SyncToDisk(std::FILE* file) {
  return std::fflush(file) == 0 && std::ferror(file) == 0 && ::fsync(::fileno(file)) == 0;
}

// Makes the rename itself last: the folder's entry is on the disk too.
bool SyncFolderOf(const fs::path& target) {
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  // File systems that cannot sync a folder answer EINVAL; their rename is as
  // lasting as it gets there.
  const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
  ::close(fd);
  return synced;
}

}  // namespace

bool WriteFileReplacing(const std::string& path, const std::function<bool(std::FILE*)>& write) {
  const std::optional<fs::path> target = FinalTarget(path);
  if (!target) return false;
  std::string tempPath;
  std::FILE* file = OpenFileBeside(*target, tempPath);
  if (!file) return false;
  bool written = false;
  try {
    written = write(file);
  } catch (...) {
    std::fclose(file);
    std::remove(tempPath.c_str());
    throw;
  }
  written = written && SyncToDisk(file);
  written = std::fclose(file) == 0 && written;
  if (written && std::rename(tempPath.c_str(), target->c_str()) == 0) return SyncFolderOf(*target);
  std::remove(tempPath.c_str());
  return false;
}

bool SaveArchiveReplacing(const std::string& path, const std::function<void(CArchive&)>& write) {
  return WriteFileReplacing(path, [&](std::FILE* stream) {
    CFile file;
    file.Attach(stream, path);
    // The stream stays the caller's, also when the writer throws.
    struct HandBack {
      CFile& file;
      ~HandBack() { file.Detach(); }
    } handBack{file};
    CArchive ar(&file, CArchive::store);
    try {
      write(ar);
    } catch (...) {
      ar.Abort();
      throw;
    }
    ar.Close();
    return true;
  });
}

}  // namespace orv
