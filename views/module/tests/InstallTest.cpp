/*
 * Checks InstallDirectoryIfMissing through its return value and what the registry then holds: 1
 * when it wrote the folder, 0 when one was stored already, -1 when the store cannot be written.
 * Each test has a registry of its own.
 */
#include "views/module/Install.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/os/Registry.h"
#include "testing/TempRegistry.h"
#include "views/module/SettingsStore.h"

namespace {

using orv::RegistryKey;

TEST(InstallTest, WritesTheFolderOnlyWhenNoneIsStored) {
  TempRegistry registry;
  EXPECT_EQ(InstallDirectoryIfMissing("/build/library"), 1);
  EXPECT_EQ(RegistryKey::Open(kVessaroKey)->GetString(kInstallDirectoryValue), "/build/library");

  // A second call must not move an installed library, so the first folder stays.
  EXPECT_EQ(InstallDirectoryIfMissing("/other"), 0);
  EXPECT_EQ(RegistryKey::Open(kVessaroKey)->GetString(kInstallDirectoryValue), "/build/library");
}

TEST(InstallTest, AKeyWithoutTheFolderGetsItAndKeepsItsValues) {
  TempRegistry registry;
  RegistryKey::Create(kVessaroKey)->SetString("DocumentDirectory", "/home/u");
  EXPECT_EQ(InstallDirectoryIfMissing("/build/library"), 1);
  auto key = RegistryKey::Open(kVessaroKey);
  EXPECT_EQ(key->GetString(kInstallDirectoryValue), "/build/library");
  EXPECT_EQ(key->GetString("DocumentDirectory"), "/home/u");
}

TEST(InstallTest, AStoreThatCannotBeWrittenFails) {
  TempRegistry registry;
  std::ofstream(registry.Folder() / "file") << "x";
  // The store now lies below a plain file, where no folder can be made.
  setenv("VESSARO_CONFIG_DIR", (registry.Folder() / "file" / "config").c_str(), 1);
  EXPECT_EQ(InstallDirectoryIfMissing("/build/library"), -1);
}

}  // namespace
