/*
 * Looks for a stored install directory and writes the given folder only when none is found.
 */
#include "views/module/Install.h"

#include "platform/os/Registry.h"
#include "views/module/SettingsStore.h"

int InstallDirectoryIfMissing(const std::string& folder) {
  if (auto key = orv::RegistryKey::Open(kVessaroKey); key && key->GetType(kInstallDirectoryValue)) {
    return 0;
  }
  // Also reached when the key exists but lacks the value.
  auto key = orv::RegistryKey::Create(kVessaroKey);
  return key && key->SetString(kInstallDirectoryValue, folder) ? 1 : -1;
}
