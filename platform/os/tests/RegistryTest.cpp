/*
 * Checks the registry that is kept in an ini file, through the key handles that read and write it.
 * The fixture points the store at a temporary folder, so a test starts without the key it is about
 * to create. Tests write through one handle and often read through a second one opened by path,
 * which shows that the data reached the store and not just the handle. The store's location comes
 * from environment variables, which two of the tests change while they run.
 */
#include "platform/os/Registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "testing/TempRegistry.h"

namespace orv {
namespace {

constexpr char kKey[] = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Quorvane\\Vessaro";

class RegistryTest : public testing::Test {
 protected:
  TempRegistry m_registry;
};

TEST_F(RegistryTest, TheStoreFollowsTheConfigFolders) {
  // Copied into a string, because the setenv below may invalidate the pointer that getenv
  // returned.
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  EXPECT_EQ(RegistryFile(), m_registry.Folder() / "registry.ini");
  // Each variable is removed in turn to uncover the next fallback: VESSARO_CONFIG_DIR, then
  // XDG_CONFIG_HOME, then .config below HOME.
  unsetenv("VESSARO_CONFIG_DIR");
  setenv("XDG_CONFIG_HOME", "/tmp/xdg", 1);
  EXPECT_EQ(RegistryFile(), std::filesystem::path("/tmp/xdg/vessaro/registry.ini"));
  unsetenv("XDG_CONFIG_HOME");
  setenv("HOME", "/home/u", 1);
  EXPECT_EQ(RegistryFile(), std::filesystem::path("/home/u/.config/vessaro/registry.ini"));
  setenv("HOME", home.c_str(), 1);
}

TEST_F(RegistryTest, MissingKeyIsToldApartFromMissingValue) {
  EXPECT_FALSE(RegistryKey::Open(kKey));

  auto created = RegistryKey::Create(kKey);
  ASSERT_TRUE(created);
  auto key = RegistryKey::Open(kKey);
  ASSERT_TRUE(key) << "an empty key is kept";
  EXPECT_FALSE(key->GetString("InstallDirectory"));
  // The empty name stands for the key's default value, which a new key does not have.
  EXPECT_FALSE(key->GetType(""));

  // Parents of a key exist, its siblings do not.
  EXPECT_TRUE(RegistryKey::Open("HKEY_LOCAL_MACHINE\\SOFTWARE\\Quorvane"));
  EXPECT_FALSE(RegistryKey::Open("HKEY_LOCAL_MACHINE\\SOFTWARE\\Quorvane\\Velmarodine 2.0"));
}

TEST_F(RegistryTest, ValuesKeepTheirTypesAndBytesAcrossProcessesOfTheFile) {
  auto key = RegistryKey::Create(kKey);
  ASSERT_TRUE(key);
  std::vector<uint8_t> record(200);
  // 37 is odd, so the 200 bytes all differ; the first is 0, and i = 7 gives 259, stored as 3.
  for (size_t i = 0; i < record.size(); ++i) record[i] = static_cast<uint8_t>(i * 37);
  ASSERT_TRUE(key->SetBinary("", record));
  // Holds what an ini file could mistake for syntax: a semicolon, an equals sign, a comma, quotes,
  // a backslash and a trailing space, besides text outside ASCII.
  ASSERT_TRUE(key->SetString("InstallDirectory", "/home/ユーザ/Vessaro; a=b, \"c\"\\d "));
  ASSERT_TRUE(key->SetString("Empty", ""));
  // Above the largest signed 32-bit value, so a signed conversion on the way would show.
  ASSERT_TRUE(key->SetDword("Count", 0xFFFFFFFEu));
  ASSERT_TRUE(key->SetString("Number", "5"));

  auto reread = RegistryKey::Open(kKey);
  ASSERT_TRUE(reread);
  EXPECT_EQ(reread->GetBinary(""), record);
  EXPECT_EQ(reread->GetString("InstallDirectory"), "/home/ユーザ/Vessaro; a=b, \"c\"\\d ");
  EXPECT_EQ(reread->GetString("Empty"), "");
  EXPECT_EQ(reread->GetDword("Count"), 0xFFFFFFFEu);
  EXPECT_EQ(reread->GetType(""), REG_BINARY);
  EXPECT_EQ(reread->GetType("Count"), REG_DWORD);
  EXPECT_EQ(reread->GetType("Number"), REG_SZ);

  // A value read as another type is not there for that reader.
  EXPECT_FALSE(reread->GetDword("Number"));
  EXPECT_FALSE(reread->GetString("Count"));
  EXPECT_FALSE(reread->GetBinary("InstallDirectory"));
  EXPECT_FALSE(reread->GetString(""));
}

TEST_F(RegistryTest, TextThatDoesNotFitTheBufferCountsAsMissing) {
  auto key = RegistryKey::Create(kKey);
  ASSERT_TRUE(key);
  // The default limit counts the terminating null: 259 characters and the null fill 260, one more
  // character does not fit, and a limit of 261 lets it in again.
  ASSERT_TRUE(key->SetString("Fits", std::string(259, 'a')));
  ASSERT_TRUE(key->SetString("TooLong", std::string(260, 'a')));
  EXPECT_EQ(key->GetString("Fits")->size(), 259u);
  EXPECT_FALSE(key->GetString("TooLong"));
  EXPECT_EQ(key->GetString("TooLong", 261)->size(), 260u);
}

TEST_F(RegistryTest, MalformedNamesAreRefused) {
  EXPECT_FALSE(RegistryKey::Create(""));
  // A doubled backslash would make a key with an empty name.
  EXPECT_FALSE(RegistryKey::Create("HKEY_LOCAL_MACHINE\\\\SOFTWARE"));
  EXPECT_FALSE(RegistryKey::Create("HKEY_LOCAL_MACHINE\\a/b"));
  auto key = RegistryKey::Create(kKey);
  ASSERT_TRUE(key);
  for (const char* name : {"a/b", "a\\b", "@", "."}) {
    EXPECT_FALSE(key->SetString(name, "x")) << name;
    EXPECT_FALSE(key->GetString(name)) << name;
  }
}

TEST_F(RegistryTest, DeletingTheLastValueKeepsTheKey) {
  auto key = RegistryKey::Create(kKey);
  ASSERT_TRUE(key);
  ASSERT_TRUE(key->SetDword("OpenGL", 1));
  EXPECT_TRUE(key->DeleteValue("OpenGL"));
  // The second deletion finds nothing and says so by returning false.
  EXPECT_FALSE(key->DeleteValue("OpenGL"));
  EXPECT_FALSE(key->GetDword("OpenGL"));
  EXPECT_TRUE(RegistryKey::Open(kKey));
}

TEST_F(RegistryTest, DeletingAKeyTakesItsSubkeysAndLeavesItsNeighbours) {
  RegistryKey::Create("HKEY_CLASSES_ROOT\\TypeLib\\{A}\\1.0")->SetString("", "lib");
  RegistryKey::Create("HKEY_CLASSES_ROOT\\TypeLib\\{A}")->SetString("x", "y");
  // "{AB}" begins with the same characters as "{A}" without its closing brace, yet it is a
  // neighbour and has to survive the deletion.
  RegistryKey::Create("HKEY_CLASSES_ROOT\\TypeLib\\{AB}")->SetString("", "other");
  EXPECT_TRUE(RegistryKey::DeleteKey("HKEY_CLASSES_ROOT\\TypeLib\\{A}"));
  EXPECT_FALSE(RegistryKey::Open("HKEY_CLASSES_ROOT\\TypeLib\\{A}"));
  EXPECT_FALSE(RegistryKey::Open("HKEY_CLASSES_ROOT\\TypeLib\\{A}\\1.0"));
  EXPECT_EQ(RegistryKey::Open("HKEY_CLASSES_ROOT\\TypeLib\\{AB}")->GetString(""), "other");
  EXPECT_FALSE(RegistryKey::DeleteKey("HKEY_CLASSES_ROOT\\TypeLib\\{A}"));
}

TEST_F(RegistryTest, DamagedEntriesReadAsMissing) {
  {
    // The block closes the stream, so the text is on disk before the key is opened.
    std::ofstream ini(RegistryFile());
    ini << "[HKEY_LOCAL_MACHINE]\n"
        << "SOFTWARE\\Quorvane\\Vessaro\\Untyped=text\n"
        << "SOFTWARE\\Quorvane\\Vessaro\\OddHex=hex:abc\n"
        << "SOFTWARE\\Quorvane\\Vessaro\\BadHex=hex:zz\n"
        << "SOFTWARE\\Quorvane\\Vessaro\\LongDword=dword:123456789\n";
  }
  auto key = RegistryKey::Open(kKey);
  // The key still opens, since its entries are there; it is their values that cannot be read: no
  // type prefix, three hex digits that make no whole bytes, letters that are no hex digits, and
  // nine digits where 32 bits take eight.
  ASSERT_TRUE(key);
  EXPECT_FALSE(key->GetType("Untyped"));
  EXPECT_FALSE(key->GetString("Untyped"));
  EXPECT_FALSE(key->GetBinary("OddHex"));
  EXPECT_FALSE(key->GetBinary("BadHex"));
  EXPECT_FALSE(key->GetDword("LongDword"));
}

TEST_F(RegistryTest, WritesFailWhenTheStoreCannotBeWritten) {
  auto key = RegistryKey::Create(kKey);
  ASSERT_TRUE(key);
  // A folder below a plain file cannot be made, not even by root.
  std::ofstream(m_registry.Folder() / "file") << "x";
  // The handle was opened before this change, so its write fails only because the store's path is
  // looked up again for each write.
  setenv("VESSARO_CONFIG_DIR", (m_registry.Folder() / "file" / "config").c_str(), 1);
  EXPECT_FALSE(key->SetString("DocumentDirectory", "/tmp"));
  EXPECT_FALSE(RegistryKey::Create(kKey));
}

}  // namespace
}  // namespace orv
