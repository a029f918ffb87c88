/*
 * Checks what ReadRegValue returns and what it leaves in the caller's text, for strings, numbers,
 * binary data and missing values, and that reading neither changes the registry file nor needs
 * write access to it. Each test sets up a TempRegistry before it creates a key.
 */
#include "shell/app/RegValue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/os/Registry.h"
#include "testing/TempRegistry.h"
#include "views/module/SettingsStore.h"

namespace {

// A missing or empty file gives empty text, as no character is then inserted.
std::string FileText(const std::filesystem::path& file) {
  std::ostringstream text;
  text << std::ifstream(file).rdbuf();
  return text.str();
}

TEST(RegValueTest, TextsAndNumbersAreReadAndMissingOnesGiveEmptyText) {
  TempRegistry registry;
  auto key = orv::RegistryKey::Create(kVessaroKey);
  key->SetString("HelpFile", "/usr/share/vessaro/Vessaro.html");
  key->SetDword("Version", 258);
  key->SetBinary("Blob", {1, 2});
  key->SetString("Long", std::string(1023, 'x'));
  // One character more than the value before it: 1023 are read, 1024 are refused.
  key->SetString("TooLong", std::string(1024, 'x'));
  const struct {
    const char* key;
    const char* value;
    bool read;
    std::string text;
  } cases[] = {
      {kVessaroKey, "HelpFile", true, "/usr/share/vessaro/Vessaro.html"},
      {kVessaroKey, "Version", true, "258"},
      {kVessaroKey, "Long", true, std::string(1023, 'x')},
      {kVessaroKey, "TooLong", false, ""},
      {kVessaroKey, "Missing", false, ""},
      {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Quorvane\\Other", "HelpFile", false, ""},
      // Another type leaves the text as the caller passed it.
      {kVessaroKey, "Blob", true, "as passed"},
  };
  for (const auto& c : cases) {
    // Filled beforehand, so that a refused read is seen to clear the text and the binary value to
    // leave it alone.
    std::string text = "as passed";
    EXPECT_EQ(ReadRegValue(c.key, c.value, text), c.read) << c.value;
    EXPECT_EQ(text, c.text) << c.value;
  }
}

TEST(RegValueTest, ReadingWritesNothingAndCreatesNoKey) {
  TempRegistry registry;
  orv::RegistryKey::Create(kVessaroKey)->SetString("Version", "1.00");
  // Comparing the whole file shows a write under any key, not just under the two that are read.
  const std::string before = FileText(orv::RegistryFile());
  std::string text;
  EXPECT_TRUE(ReadRegValue(kVessaroKey, "Version", text));
  EXPECT_FALSE(ReadRegValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\Quorvane\\Missing", "Version", text));
  EXPECT_EQ(FileText(orv::RegistryFile()), before);
  EXPECT_FALSE(orv::RegistryKey::Open("HKEY_LOCAL_MACHINE\\SOFTWARE\\Quorvane\\Missing"));
}

TEST(RegValueTest, AStoreThatMayNotBeWrittenIsStillRead) {
  TempRegistry registry;
  orv::RegistryKey::Create(kVessaroKey)->SetString("HelpFile", "/guide.html");
  std::filesystem::permissions(orv::RegistryFile(), std::filesystem::perms::owner_read);
  std::string text;
  EXPECT_TRUE(ReadRegValue(kVessaroKey, "HelpFile", text));
  EXPECT_EQ(text, "/guide.html");
  std::filesystem::permissions(orv::RegistryFile(), std::filesystem::perms::owner_all);
}

}  // namespace
