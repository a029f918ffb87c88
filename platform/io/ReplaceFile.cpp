#include "platform/io/ReplaceFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <optional>
#include <string_view>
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

constexpr std::string_view kTempInfix = ".tmp";

// The name of the new file that process `pid` writes, on its attempt, before
// it renames it over `target`.
std::string TempPathBeside(const fs::path& target, pid_t pid, int attempt) {
  return target.string() + std::string(kTempInfix) + std::to_string(pid) + "_" + std::to_string(attempt);
}

// A decimal number as std::to_string writes it: digits only, no leading zero.
template <typename Number>
std::optional<Number> WrittenNumber(std::string_view text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  if (text.size() > 1 && text.front() == '0') return std::nullopt;
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The process whose new file beside `target` is named `name`; none for any
// other name.
std::optional<pid_t> WriterOfTempFile(std::string_view name, std::string_view target) {
  if (name.size() <= target.size() + kTempInfix.size() || name.substr(0, target.size()) != target) return std::nullopt;
  name.remove_prefix(target.size());
  if (name.substr(0, kTempInfix.size()) != kTempInfix) return std::nullopt;
  name.remove_prefix(kTempInfix.size());
  const size_t underscore = name.find('_');
  if (underscore == std::string_view::npos || !WrittenNumber<int>(name.substr(underscore + 1))) return std::nullopt;
  const std::optional<pid_t> pid = WrittenNumber<pid_t>(name.substr(0, underscore));
  if (!pid || *pid <= 0) return std::nullopt;
  return pid;
}

// Whether no process of that id runs any more (one of another user still
// runs: the kernel then refuses the question with EPERM).
bool ProcessEnded(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

// Removes the new files that writers of `target` left beside it when they
// ended before renaming them (killed, or the power went): their saves are
// over. The files of a process that still runs, this one among them, stay:
// it may be saving now.
void RemoveFilesOfEndedSaves(const fs::path& target) {
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const std::string name = target.filename().string();
  const pid_t self = ::getpid();
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    const std::optional<pid_t> writer = WriterOfTempFile(entry->path().filename().native(), name);
    if (!writer || *writer == self || !ProcessEnded(*writer)) continue;
    std::error_code kind;
    if (entry->symlink_status(kind).type() == fs::file_type::regular) ::unlink(entry->path().c_str());
  }
}

// A new file beside `target` that nobody else uses, with the target's
// permissions; null when none can be made.
std::FILE* OpenFileBeside(const fs::path& target, std::string& tempPath) {
  int fd = -1;
  for (int attempt = 0; attempt < kTempNameAttempts && fd < 0; ++attempt) {
    tempPath = TempPathBeside(target, ::getpid(), attempt);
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
  if (written && std::rename(tempPath.c_str(), target->c_str()) == 0) {
    const bool synced = SyncFolderOf(*target);
    RemoveFilesOfEndedSaves(*target);
    return synced;
  }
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
