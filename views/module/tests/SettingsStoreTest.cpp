/*
 * Checks how settings travel between the registry, the state record and the folder list.
 * LoadSettings lays the stored record, then the separate texts, over the defaults and writes the
 * record back; SaveSettings stores record, folders and time if the key exists. Further tests cover
 * the OpenGL mode word and the picture size. Each fixture test gets its own registry and home
 * folder, and the key is absent until the test creates it.
 */
#include "views/module/SettingsStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <vector>

#include "platform/os/Time.h"
#include "testing/TempHome.h"
#include "testing/TempRegistry.h"

namespace {

using orv::RegistryKey;

class SettingsStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    // A fixed zone keeps the local time texts independent of the machine; tzset makes the C
    // library take it up.
    setenv("TZ", "Asia/Tokyo", 1);
    tzset();
  }

  RegistryKey CreateKey() { return *RegistryKey::Create(kVessaroKey); }

  TempRegistry m_registry;
  TempHome m_home;
};

TEST_F(SettingsStoreTest, WithoutTheKeyDefaultsStandAndNothingIsWritten) {
  COrvState state;
  // Zero marks a time that was not filled in, so the check against before can tell.
  state.m_time = 0;
  ModuleFolders folders;
  const std::time_t before = std::time(nullptr);
  LoadSettings(std::nullopt, "", state, folders);

  EXPECT_EQ(state.m_paper, 1);
  EXPECT_EQ(state.m_resolution, 100);
  EXPECT_EQ(state.m_imageWidth, 1169);
  EXPECT_EQ(state.m_imageHeight, 827);
  // m_time holds the low 32 bits of the time, and going through uint32_t keeps a value past
  // January 2038 from turning negative.
  EXPECT_GE(static_cast<std::time_t>(static_cast<uint32_t>(state.m_time)), before);
  EXPECT_EQ(state.m_meshAngle, 5.0);
  EXPECT_EQ(folders.parts, "\\Parts");
  EXPECT_EQ(folders.document, m_home.Path().string()) << "no documents folder: the home folder";
  EXPECT_EQ(folders.shape, m_home.Path().string());

  EXPECT_EQ(SaveSettings(state, folders), 0);
  EXPECT_FALSE(RegistryKey::Open(kVessaroKey));
}

TEST_F(SettingsStoreTest, FoldersDeriveFromTheInstallDirectoryUnlessStored) {
  RegistryKey key = CreateKey();
  key.SetString("TextureDirectory", "/srv/textures");
  key.SetString("IWPImageDirectory", "/home/u/plans");
  key.SetString("ShapeDirectory", "/srv/drawings");

  std::filesystem::create_directories(m_home.Path() / "Documents");

  COrvState state;
  ModuleFolders folders;
  LoadSettings(key, "/opt/vessaro", state, folders);
  // The file dialogs start among the user's own files, not in the library.
  EXPECT_EQ(folders.document, (m_home.Path() / "Documents").string());
  EXPECT_EQ(folders.shape, "/srv/drawings") << "a stored folder stays";
  EXPECT_EQ(folders.textureImage, "/opt/vessaro");
  EXPECT_EQ(folders.lampWeb, "/opt/vessaro");
  EXPECT_EQ(folders.parts, "/opt/vessaro\\Parts");
  EXPECT_EQ(folders.material, "/opt/vessaro\\Material");
  EXPECT_EQ(folders.texture, "/srv/textures");
  EXPECT_EQ(folders.lamp, "/opt/vessaro\\Lamp");
  EXPECT_EQ(folders.underlayImage, "/home/u/plans");
}

TEST_F(SettingsStoreTest, ShortRecordFillsOnlyItsFirstBytesAndIsWrittenBackAsRead) {
  COrvState stored;
  stored.m_drawRange = 5000;
  stored.m_gridSpacing = 50;  // beyond the stored part
  const auto image = stored.ToBytes();
  RegistryKey key = CreateKey();
  // The first 24 bytes include m_drawRange but not m_gridSpacing, so 5000 arrives while the
  // spacing stays at its default of 100, not the stored 50.
  key.SetBinary("", std::vector<uint8_t>(image.begin(), image.begin() + 24));

  COrvState state;
  ModuleFolders folders;
  LoadSettings(key, "", state, folders);
  EXPECT_EQ(state.m_drawRange, 5000);
  EXPECT_EQ(state.m_gridSpacing, 100);
  EXPECT_EQ(key.GetBinary("")->size(), 24u);

  ASSERT_EQ(SaveSettings(state, folders), 1);
  const auto saved = key.GetBinary("");
  ASSERT_EQ(saved->size(), COrvState::kSize);
  COrvState reread;
  reread.FromBytes(saved->data(), saved->size());
  EXPECT_EQ(reread.m_drawRange, 5000);
  EXPECT_EQ(reread.m_gridSpacing, 100);
}

TEST_F(SettingsStoreTest, RecordLongerThan200BytesIsNotReadAndDefaultsAreWritten) {
  COrvState stored;
  stored.m_drawRange = 5000;
  const auto image = stored.ToBytes();
  std::vector<uint8_t> longer(image.begin(), image.end());
  // One byte over kSize is enough for the whole record to be passed over, so m_drawRange shows the
  // default 20000 and not 5000.
  longer.push_back(0);
  RegistryKey key = CreateKey();
  key.SetBinary("", longer);

  COrvState state;
  ModuleFolders folders;
  LoadSettings(key, "", state, folders);
  EXPECT_EQ(state.m_drawRange, 20000);
  EXPECT_EQ(key.GetBinary("")->size(), COrvState::kSize);
}

TEST_F(SettingsStoreTest, SiteTextsOverrideTheRecordAndTextsWithoutANumberGiveDefaults) {
  COrvState stored;
  stored.m_latitude = 43.0;
  stored.m_longitude = 141.3;
  const auto image = stored.ToBytes();
  RegistryKey key = CreateKey();
  key.SetBinary("", std::vector<uint8_t>(image.begin(), image.end()));
  // Three texts beside the record: one without a number gives the default 139.7 instead of the
  // record's 141.3, one gives its leading number 8.5, and one the default 5.0.
  key.SetString("Longitude", "");
  key.SetString("GMT", "8.5 hours");
  key.SetString("MeshAngle", "abc");

  COrvState state;
  ModuleFolders folders;
  LoadSettings(key, "", state, folders);
  EXPECT_EQ(state.m_latitude, 43.0) << "a missing text keeps the record's value";
  EXPECT_EQ(state.m_longitude, 139.7);
  EXPECT_EQ(state.m_timeZone, 8.5);
  EXPECT_EQ(state.m_meshAngle, 5.0);
}

TEST_F(SettingsStoreTest, SaveAndLoadGiveBackTheFoldersAndTheSecond) {
  CreateKey();
  COrvState state;
  state.m_time = static_cast<int32_t>(CTime(2002, 7, 15, 12, 0, 0).To32());
  state.m_jpegQuality = 55;
  // The values follow the members' declaration order. Loading with /other below shows that stored
  // folders win over derived ones.
  ModuleFolders folders{"/d", "/s", "/ti", "/lw", "/p", "/m", "/t", "/l", "/u"};
  ASSERT_EQ(SaveSettings(state, folders), 1);
  EXPECT_EQ(RegistryKey::Open(kVessaroKey)->GetString("Time"), "2002:07:15:12:00:00");

  COrvState loaded;
  ModuleFolders reloaded;
  LoadSettings(RegistryKey::Open(kVessaroKey), "/other", loaded, reloaded);
  EXPECT_EQ(loaded.m_time, state.m_time);
  EXPECT_EQ(loaded.m_jpegQuality, 55);
  EXPECT_EQ(reloaded.underlayImage, "/u");
  EXPECT_EQ(reloaded.parts, "/p");
  EXPECT_EQ(reloaded.document, "/d");
}

TEST_F(SettingsStoreTest, UnreadableTimeTextGivesTheCurrentTime) {
  // Too few fields, no numbers, and a full date before 1970 fail alike.
  for (const char* text : {"2002:07:15", "garbage", "1900:01:01:00:00:00"}) {
    RegistryKey key = CreateKey();
    key.SetString("Time", text);
    COrvState state;
    state.m_time = 0;
    ModuleFolders folders;
    const std::time_t before = std::time(nullptr);
    LoadSettings(key, "", state, folders);
    EXPECT_GE(static_cast<std::time_t>(static_cast<uint32_t>(state.m_time)), before) << text;
  }
}

TEST_F(SettingsStoreTest, OpenGLModeWord) {
  EXPECT_EQ(GetOpenGLMode(), 1) << "no key";
  EXPECT_EQ(SetOpenGLMode(0xF1), 0);
  RegistryKey key = CreateKey();
  EXPECT_EQ(GetOpenGLMode(), 0x21) << "no value";

  // The first number picks software, 2, or hardware, 1; the next four switch the flag bits.
  // Numbers left out keep what a missing text gives, which is the 0x20 flag: "1" alone is 2 + 0x20
  // = 0x22.
  const struct {
    const char* text;
    int mode;
  } cases[] = {{"1 0 0 0 0", 2}, {"0 1 1 1 1", 0xF1}, {"1", 0x22}, {"0 0 0 0 0", 1}, {"x", 0x21}};
  for (const auto& c : cases) {
    key.SetString("OpenGL", c.text);
    EXPECT_EQ(GetOpenGLMode(), c.mode) << c.text;
  }

  EXPECT_EQ(SetOpenGLMode(0xF1), 1);
  EXPECT_EQ(key.GetString("OpenGL"), "0 1 1 1 1");
  EXPECT_EQ(SetOpenGLMode(0x32), 1);
  EXPECT_EQ(key.GetString("OpenGL"), "1 1 1 0 0");
  EXPECT_EQ(GetOpenGLMode(), 0x32);
}

// Sizes are the long and short sides in millimetres over 25.4 times the resolution, rounded: A4 at
// 100 dpi is 297 / 25.4 * 100 = 1169.3 by 826.8, so 1169 x 827. An unknown paper becomes 1 and a
// resolution of 1000 becomes 600. By pixels, one bad side replaces both, and 1 and 10000 still
// pass.
TEST(UpdateImageSizeTest, PaperAndResolutionOrPixels) {
  const struct {
    int byPaper, paper, resolution, width, height;
    int paperOut, resolutionOut, widthOut, heightOut;
  } cases[] = {
      {1, 1, 100, 0, 0, 1, 100, 1169, 827},    {1, 2, 150, 0, 0, 2, 150, 2480, 1754},
      {1, 3, 200, 0, 0, 3, 200, 2024, 1433},   {1, 4, 300, 0, 0, 4, 300, 4299, 3035},
      {1, 1, 600, 0, 0, 1, 600, 7016, 4961},   {1, 7, 1000, 5, 5, 1, 600, 7016, 4961},
      {1, 0, 0, 0, 0, 1, 100, 1169, 827},      {0, 2, 150, 0, 480, 2, 150, 1169, 827},
      {0, 2, 150, 640, 480, 2, 150, 640, 480}, {0, 0, 0, 10000, 1, 0, 0, 10000, 1},
      {0, 0, 0, 10001, 480, 0, 0, 1169, 827},
  };
  for (const auto& c : cases) {
    // Copies, because UpdateImageSize corrects its arguments in place.
    int paper = c.paper, resolution = c.resolution, width = c.width, height = c.height;
    UpdateImageSize(c.byPaper, paper, resolution, width, height);
    EXPECT_EQ(paper, c.paperOut);
    EXPECT_EQ(resolution, c.resolutionOut);
    EXPECT_EQ(width, c.widthOut) << c.paper << " " << c.resolution;
    EXPECT_EQ(height, c.heightOut);
  }
}

}  // namespace
