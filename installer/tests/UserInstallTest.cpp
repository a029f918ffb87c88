/*
 * Installs a small library from a temporary folder and checks the copied files, the stored paths
 * and the return codes. The fixture points XDG_DATA_HOME into that folder, so UserDataFolder, and
 * with it InstallForUser, works there and not in the real data folder. Between runs the tests
 * change file times, stored values or files to show what a repeated install replaces and what it
 * keeps.
 */
#include "installer/UserInstall.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/os/Registry.h"
#include "player/desktop/page/InstalledPageFiles.h"
#include "player/desktop/page/PageSettings.h"
#include "testing/TempFolder.h"
#include "testing/TempRegistry.h"
#include "views/module/SettingsStore.h"

namespace {

namespace fs = std::filesystem;
using orv::RegistryKey;

void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  // The temporary stream closes at the end of the statement, so the text is in the file before the
  // next step reads it or sets its time.
  std::ofstream(file) << text;
}

// A missing file reads as empty text, just like an empty one, so absence is checked with
// fs::exists instead.
std::string Read(const fs::path& file) {
  std::ostringstream text;
  text << std::ifstream(file).rdbuf();
  return text.str();
}

// A build's library folder: the library's folders and the build's own files.
class UserInstallTest : public testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_DATA_HOME", (m_folder.Path() / "data").c_str(), 1);
    // Two files to install, then two that must stay behind: one in CMakeFiles and one lying
    // directly in the library folder.
    Write(Build() / "DEFAULT" / "床.kvc", "floor");
    Write(Build() / "Parts" / "chairs" / "chair.kve", "chair");
    Write(Build() / "CMakeFiles" / "rules.ninja", "build");
    Write(Build() / "generated.stamp", "");
    Write(Guide(), "<html>guide</html>");
  }
  void TearDown() override { unsetenv("XDG_DATA_HOME"); }

  fs::path Build() const { return m_folder.Path() / "build" / "library"; }
  fs::path Guide() const { return m_folder.Path() / "Vessaro.html"; }
  // Must match UserDataFolder() / "library" under the XDG_DATA_HOME set in SetUp.
  fs::path Installed() const { return m_folder.Path() / "data" / "vessaro" / "library"; }
  fs::path InstalledTemplate() const { return Installed() / kvv::kPageFilesFolder / kvv::kPageTemplateName; }
  static std::string StoredTemplate() {
    kvv::PageSettings settings;
    kvv::ReadPageSettings(settings);
    return settings.templatePath;
  }

  TempRegistry m_registry;
  TempFolder m_folder{"install"};
};

TEST_F(UserInstallTest, FirstInstallCopiesTheLibraryIntoTheDataFolderAndStoresItsPlaces) {
  Write(Build() / kvv::kPageFilesFolder / kvv::kPageTemplateName, "<KVV_PARAM>");
  ASSERT_EQ(InstallForUser(Build(), Guide()), "");

  EXPECT_EQ(Read(Installed() / "DEFAULT" / "床.kvc"), "floor");
  EXPECT_EQ(Read(Installed() / "Parts" / "chairs" / "chair.kve"), "chair");
  EXPECT_EQ(Read(Installed() / kGuideFileName), "<html>guide</html>");
  EXPECT_EQ(Read(InstalledTemplate()), "<KVV_PARAM>");
  EXPECT_FALSE(fs::exists(Installed() / "CMakeFiles"));
  EXPECT_FALSE(fs::exists(Installed() / "generated.stamp"));
  auto key = RegistryKey::Open(kVessaroKey);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->GetString(kInstallDirectoryValue), Installed().string());
  EXPECT_EQ(key->GetString(kHelpFileValue), (Installed() / kGuideFileName).string());
  EXPECT_TRUE(RegistryKey::Open(orv::kSuiteSharedKey));
  EXPECT_TRUE(RegistryKey::Open(orv::kViewerSettingsKey));
  EXPECT_EQ(StoredTemplate(), InstalledTemplate().string()) << "the page command finds its template";
}

TEST_F(UserInstallTest, OnlyMissingOrOlderFilesAreCopiedAgain) {
  // The floor and the chair make 2. The second run gives 0 because each copy carries its source's
  // time, and equal times count as current.
  ASSERT_EQ(CopyLibrary(Build(), Installed()), 2);
  EXPECT_EQ(CopyLibrary(Build(), Installed()), 0);

  // The user's newer copy stays; a newer build file replaces an older copy.
  Write(Installed() / "Parts" / "chairs" / "chair.kve", "mine");
  Write(Build() / "DEFAULT" / "床.kvc", "new floor");
  // The times are set an hour apart because files written in quick succession could carry equal
  // times, and the floor would then not be copied.
  const auto now = fs::file_time_type::clock::now();
  fs::last_write_time(Installed() / "Parts" / "chairs" / "chair.kve", now + std::chrono::hours(1));
  fs::last_write_time(Installed() / "DEFAULT" / "床.kvc", now - std::chrono::hours(1));

  EXPECT_EQ(CopyLibrary(Build(), Installed()), 1);
  EXPECT_EQ(Read(Installed() / "DEFAULT" / "床.kvc"), "new floor");
  EXPECT_EQ(Read(Installed() / "Parts" / "chairs" / "chair.kve"), "mine");
}

TEST_F(UserInstallTest, StoredPlacesOfTheUserStayAndAMissingGuideOrPageTemplateIsReplaced) {
  // The install directory stays although the test never makes that folder; gone.html is never
  // written either, but a help file must exist to be kept.
  RegistryKey::Create(kVessaroKey)->SetString(kInstallDirectoryValue, "/home/u/library");
  RegistryKey::Create(kVessaroKey)->SetString(kHelpFileValue, (m_folder.Path() / "gone.html").string());

  ASSERT_EQ(InstallForUser(Build(), Guide()), "");

  auto key = RegistryKey::Open(kVessaroKey);
  EXPECT_EQ(key->GetString(kInstallDirectoryValue), "/home/u/library");
  EXPECT_EQ(key->GetString(kHelpFileValue), (Installed() / kGuideFileName).string());

  key->SetString(kHelpFileValue, Guide().string());
  EXPECT_EQ(HelpFileIfMissing((Installed() / kGuideFileName).string()), 0);
  EXPECT_EQ(RegistryKey::Open(kVessaroKey)->GetString(kHelpFileValue), Guide().string());

  // The user's own page template stays while it is there.
  const fs::path mine = m_folder.Path() / "mine.htm";
  Write(mine, "<KVV_PARAM>");
  // InstallForUser has made this key above, so the result of Open is used unchecked.
  RegistryKey::Open(orv::kSuiteSharedKey)->SetString("PageTemplate", mine.string());
  EXPECT_EQ(PageTemplateIfMissing(InstalledTemplate().string()), 0);
  EXPECT_EQ(StoredTemplate(), mine.string());
  fs::remove(mine);
  EXPECT_EQ(PageTemplateIfMissing(InstalledTemplate().string()), 1);
  EXPECT_EQ(StoredTemplate(), InstalledTemplate().string());
}

TEST(UserDataFolderTest, FollowsXdgDataHomeElseTheHomeFolder) {
  // Held as a string, since setenv may invalidate the pointer getenv gave. EXPECT carries on after
  // a failure, so HOME is still put back at the end.
  const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
  setenv("XDG_DATA_HOME", "/x/data", 1);
  EXPECT_EQ(UserDataFolder(), fs::path("/x/data/vessaro"));
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", "/home/u", 1);
  EXPECT_EQ(UserDataFolder(), fs::path("/home/u/.local/share/vessaro"));
  setenv("HOME", home.c_str(), 1);
}

}  // namespace
