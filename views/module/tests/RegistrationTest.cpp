#include "views/module/Registration.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/os/Registry.h"
#include "testing/TempRegistry.h"

namespace {

using orv::RegistryKey;

constexpr char kTypeLib[] = "HKEY_CLASSES_ROOT\\TypeLib\\{FD11FC63-3566-11D2-8013-00C04F7A9C5D}\\1.0";

TEST(RegistrationTest, RegisterWritesTheTypeLibraryAndUnregisterRemovesIt) {
  TempRegistry registry;
  EXPECT_EQ(DllRegisterServer(), S_OK);
  EXPECT_EQ(RegistryKey::Open(kTypeLib)->GetString(""), "ORVVIEWLib");
  for (const ControlRegistration& entry : ModuleClasses()) {
    EXPECT_EQ(RegistryKey::Open(std::string("HKEY_CLASSES_ROOT\\") + entry.progId + "\\CLSID")->GetString(""),
              entry.classId);
  }
  EXPECT_FALSE(RegistryKey::Open("HKEY_LOCAL_MACHINE\\SOFTWARE\\Quorvane\\Vessaro")) << "only class entries";

  EXPECT_EQ(DllUnregisterServer(), S_OK);
  EXPECT_FALSE(RegistryKey::Open(kTypeLib));
  EXPECT_EQ(DllUnregisterServer(), S_OK) << "entries already gone count as removed";
}

TEST(RegistrationTest, AStoreThatCannotBeWrittenFailsAtTheTypeLibrary) {
  TempRegistry registry;
  std::ofstream(registry.Folder() / "file") << "x";
  setenv("VESSARO_CONFIG_DIR", (registry.Folder() / "file" / "config").c_str(), 1);
  EXPECT_EQ(DllRegisterServer(), SELFREG_E_TYPELIB);
}

}  // namespace
