/*
 * Appends the page files folder to the install directory read from the registry, without checking
 * that the folder exists.
 */
#include "player/desktop/page/InstalledPageFiles.h"

#include <optional>

#include "platform/io/Path.h"
#include "platform/os/Registry.h"
#include "views/module/SettingsStore.h"

namespace kvv {

std::string InstalledPageFiles() {
  const std::optional<orv::RegistryKey> key = orv::RegistryKey::Open(kVessaroKey);
  const std::optional<std::string> install = key ? key->GetString(kInstallDirectoryValue) : std::nullopt;
  // Without this, an empty directory would give the bare folder name, a relative path.
  if (!install || install->empty()) return {};
  return (orv::NativePath(*install) / kPageFilesFolder).string();
}

}  // namespace kvv
