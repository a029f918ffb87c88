/*
 * Copies the built library and the user guide into the user's data folder, then records their
 * places in the registry store. InstallForUser drives the steps in that order, so a path is stored
 * only once the copying has succeeded, and it turns the first failure into a message without
 * taking back what was done. A repeated run keeps the user's choices: file times decide what is
 * copied, and a stored help file or template that still exists is left alone.
 */
#include "installer/UserInstall.h"

#include <cstdlib>
#include <system_error>

#include "platform/os/Registry.h"
#include "player/desktop/page/InstalledPageFiles.h"
#include "player/desktop/page/PageSettings.h"
#include "views/module/Install.h"
#include "views/module/SettingsStore.h"

namespace fs = std::filesystem;

namespace {

// What the build keeps in the library's folder besides the library itself.
constexpr char kBuildFolder[] = "CMakeFiles";

// Copies one file unless the target is at least as new; false on failure.
bool CopyIfNewer(const fs::path& from, const fs::path& to, int& copied) {
  std::error_code error;
  // `!error` must stand last: a failed time lookup on the source yields the smallest time, which
  // would make the copy look current. With it the copy is tried and reports the failure.
  if (fs::exists(to, error) && fs::last_write_time(to, error) >= fs::last_write_time(from, error) && !error) {
    return true;
  }
  fs::create_directories(to.parent_path(), error);
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
  if (error) return false;
  // The copy carries the source's time, so that the next run sees it as current.
  fs::last_write_time(to, fs::last_write_time(from, error), error);
  ++copied;
  return !error;
}

}  // namespace

// A relative or empty XDG_DATA_HOME counts as unset; without HOME the path starts at the working
// directory.
fs::path UserDataFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && *data == '/') return fs::path(data) / "vessaro";
  const char* home = std::getenv("HOME");
  return fs::path(home != nullptr ? home : ".") / ".local" / "share" / "vessaro";
}

int CopyLibrary(const fs::path& source, const fs::path& target) {
  int copied = 0;
  std::error_code error;
  // A source that cannot be opened gives an empty loop with `error` set, hence -1 rather than 0.
  for (const fs::directory_entry& folder : fs::directory_iterator(source, error)) {
    if (!folder.is_directory() || folder.path().filename() == kBuildFolder) continue;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder.path(), error)) {
      if (!entry.is_regular_file()) continue;
      // Keeps the path below the source: Parts/chairs/chair.kve lands in
      // target/Parts/chairs/chair.kve.
      if (!CopyIfNewer(entry.path(), target / fs::relative(entry.path(), source), copied)) return -1;
    }
  }
  return error ? -1 : copied;
}

int HelpFileIfMissing(const std::string& guide) {
  if (auto key = orv::RegistryKey::Open(kVessaroKey)) {
    const std::optional<std::string> stored = key->GetString(kHelpFileValue);
    if (stored && !stored->empty() && fs::exists(*stored)) return 0;
  }
  auto key = orv::RegistryKey::Create(kVessaroKey);
  return key && key->SetString(kHelpFileValue, guide) ? 1 : -1;
}

int PageTemplateIfMissing(const std::string& pageTemplate) {
  kvv::PageSettings settings;
  // The write below takes the whole settings object, so it is filled from the store first and only
  // the path is changed.
  kvv::ReadPageSettings(settings);
  if (!settings.templatePath.empty() && fs::exists(settings.templatePath)) return 0;
  settings.templatePath = pageTemplate;
  return kvv::WritePageSettings(settings) == 1 ? 1 : -1;
}

std::string InstallForUser(const fs::path& library, const fs::path& guide) {
  const fs::path target = UserDataFolder() / "library";
  if (CopyLibrary(library, target) < 0) return "cannot copy the library into " + target.string();
  const fs::path installedGuide = target / kGuideFileName;
  int copied = 0;
  if (!CopyIfNewer(guide, installedGuide, copied)) return "cannot copy the user guide to " + installedGuide.string();
  const fs::path pageTemplate = target / kvv::kPageFilesFolder / kvv::kPageTemplateName;
  // The programs keep settings in these keys but never make them.
  if (InstallDirectoryIfMissing(target.string()) < 0 || HelpFileIfMissing(installedGuide.string()) < 0 ||
      !orv::RegistryKey::Create(orv::kSuiteSharedKey) || !orv::RegistryKey::Create(orv::kViewerSettingsKey) ||
      PageTemplateIfMissing(pageTemplate.string()) < 0) {
    return "cannot write " + orv::RegistryFile().string();
  }
  return {};
}
