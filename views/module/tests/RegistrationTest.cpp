/*
 * Checks what the module writes to the class registry and removes again. DllRegisterServer stores
 * the type library and the entries listed by ModuleClasses, and DllUnregisterServer takes the
 * registration back. The tests run on a temporary registry.
 */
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
  // Looks each class up from its ProgID, the way a program that knows just the name reaches the
  // class id.
  for (const ControlRegistration& entry : ModuleClasses()) {
    EXPECT_EQ(RegistryKey::Open(std::string("HKEY_CLASSES_ROOT\\") + entry.progId + "\\CLSID")->GetString(""),
              entry.classId);
  }
  EXPECT_FALSE(RegistryKey::Open("HKEY_LOCAL_MACHINE\\SOFTWARE\\Quorvane\\Vessaro")) << "only class entries";

  EXPECT_EQ(DllUnregisterServer(), S_OK);
  EXPECT_FALSE(RegistryKey::Open(kTypeLib));
  EXPECT_EQ(DllUnregisterServer(), S_OK) << "entries already gone count as removed";
}

// The library browser control and its property page are found by class id.
TEST(RegistrationTest, TheLibraryControlAndItsPageAreRegisteredByClassId) {
  TempRegistry registry;
  ASSERT_EQ(DllRegisterServer(), S_OK);
  struct Case {
    const char* classId;
    const char* progId;
    const char* typeName;
  };
  const Case cases[] = {
      {"{FD11FC78-3566-11D2-8013-00C04F7A9C5D}", "ORVVIEW.ImageCtrl.1", "Image Control"},
      {"{FD11FC79-3566-11D2-8013-00C04F7A9C5D}", "ORVVIEW.ImagePropPage.1", "Image Property Page"},
  };
  // This is the opposite way, from class id to ProgID, and the literals catch a change of the
  // identifiers that comparing with ModuleClasses would miss.
  for (const Case& c : cases) {
    const std::string key = std::string("HKEY_CLASSES_ROOT\\CLSID\\") + c.classId;
    ASSERT_TRUE(RegistryKey::Open(key)) << c.progId;
    EXPECT_EQ(RegistryKey::Open(key)->GetString(""), c.typeName);
    EXPECT_EQ(RegistryKey::Open(key + "\\ProgID")->GetString(""), c.progId);
  }
}

TEST(RegistrationTest, AStoreThatCannotBeWrittenFailsAtTheTypeLibrary) {
  TempRegistry registry;
  std::ofstream(registry.Folder() / "file") << "x";
  setenv("VESSARO_CONFIG_DIR", (registry.Folder() / "file" / "config").c_str(), 1);
  // The store lies below a plain file, so the first write fails; the type library's error shows
  // that it is written before the classes.
  EXPECT_EQ(DllRegisterServer(), SELFREG_E_TYPELIB);
}

}  // namespace
