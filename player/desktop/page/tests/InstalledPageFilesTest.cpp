/*
 * Checks that the folder of page files is derived from the install directory in the registry, and
 * is empty while that value is missing or empty.
 */
#include "player/desktop/page/InstalledPageFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/os/Registry.h"
#include "player/desktop/page/PageWriter.h"
#include "testing/TempRegistry.h"
#include "views/module/SettingsStore.h"

namespace {

namespace fs = std::filesystem;

TEST(InstalledPageFilesTest, ThePageFilesAreTakenFromTheInstallDirectoryWhereTheBuildPutsThem) {
  TempRegistry registry;
  EXPECT_EQ(kvv::InstalledPageFiles(), "") << "no install directory stored";
  orv::RegistryKey::Create(kVessaroKey)->SetString(kInstallDirectoryValue, "");
  EXPECT_EQ(kvv::InstalledPageFiles(), "");

  // The tests' install directory is the generated library, as `make run` installs it.
  orv::RegistryKey::Create(kVessaroKey)->SetString(kInstallDirectoryValue, ORV_LIBRARY_DIR);
  // The folder is a fixed subfolder of the stored directory, and the template and the loader must
  // really exist there.
  const fs::path folder = kvv::InstalledPageFiles();
  EXPECT_EQ(folder, fs::path(ORV_LIBRARY_DIR) / kvv::kPageFilesFolder);
  EXPECT_TRUE(fs::is_regular_file(folder / kvv::kPageTemplateName));
  EXPECT_TRUE(fs::is_regular_file(folder / "vessaro-player.js"));
#ifdef ORV_WEB_BUILD
  // The whole list, with the viewer script, is expected only when ORV_WEB_BUILD is defined.
  for (const char* name : kvv::kPlayerWebFiles) EXPECT_TRUE(fs::is_regular_file(folder / name)) << name;
#endif
}

}  // namespace
