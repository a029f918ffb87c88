/*
 * Exercises the page writer from its text building up to the files on disk, and the storing of its
 * settings in the registry. The parameter tests compare strings without touching a file. The
 * writing tests set up a template and a viewer path in a temporary folder, call WritePage, then
 * read back what lies beside the viewer path and note whether the callback ran. The viewer file
 * itself is never created, since only its name is used.
 */
#include "player/desktop/page/PageWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/os/Registry.h"
#include "testing/TempFolder.h"
#include "testing/TempRegistry.h"

namespace {

using kvv::PageSettings;

std::string ReadAll(const std::filesystem::path& path) {
  // Binary mode keeps the "\r\n" of the PARAM lines and all other bytes unchanged on every
  // platform.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const std::filesystem::path& path, const std::string& text) {
  // The stream is a temporary, so the file is flushed and closed before the function returns.
  std::ofstream(path, std::ios::binary) << text;
}

TEST(PageWriterTest, ParametersFollowTheSwitchesAndTheValueMode) {
  // Only popup and the mode differ from the defaults, so the numbers expected below are those of
  // the default steps.
  PageSettings given;
  given.popup = 0;
  given.valueMode = PageSettings::kGiven;
  EXPECT_EQ(kvv::PageParameters(given, "room.kvv"),
            "\t<PARAM NAME=\"Source\" VALUE=\"room.kvv\">"
            "\r\n\t<PARAM NAME=\"Popup\" VALUE=\"off\">"
            "\r\n\t<PARAM NAME=\"FOVY\" VALUE=\"75\">"
            "\r\n\t<PARAM NAME=\"HighPosition\" VALUE=\"1400\">"
            "\r\n\t<PARAM NAME=\"LowPosition\" VALUE=\"900\">"
            "\r\n\t<PARAM NAME=\"CollisionRange\" VALUE=\"150\">");

  PageSettings plain;
  EXPECT_EQ(kvv::PageParameters(plain, "room.kvv"), "\t<PARAM NAME=\"Source\" VALUE=\"room.kvv\">");
  plain.valueMode = 7;  // neither automatic nor given
  EXPECT_EQ(kvv::PageParameters(plain, "room.kvv"), "\t<PARAM NAME=\"Source\" VALUE=\"room.kvv\">");

  PageSettings automatic;
  automatic.valueMode = PageSettings::kAutomatic;
  automatic.menu = automatic.frame = automatic.navigation = automatic.reflection = automatic.pick = 0;
  // Popup is the one switch left on here; its line is not looked for.
  const std::string text = kvv::PageParameters(automatic, "room.kvv");
  for (const char* line : {"Menu\" VALUE=\"off", "Frame\" VALUE=\"off", "Navigation\" VALUE=\"off",
                           "Reflection\" VALUE=\"off", "Pick\" VALUE=\"off", "HighPosition\" VALUE=\"auto",
                           "LowPosition\" VALUE=\"auto", "CollisionRange\" VALUE=\"auto"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
  // The automatic mode covers the two positions and the collision range, but writes no field of
  // view.
  EXPECT_EQ(text.find("FOVY"), std::string::npos);
}

TEST(PageWriterTest, TheSourceNameIsWrittenInCodePage932WithMarkupCharactersEscaped) {
  const std::string text = kvv::PageParameters(PageSettings{}, "居間\"><script>&.kvv");
  // Each of the two Japanese characters becomes two bytes, 8B 8F and 8A D4, and the markup
  // characters after them become entities.
  EXPECT_EQ(text, "\t<PARAM NAME=\"Source\" VALUE=\"\x8b\x8f\x8a\xd4&quot;&gt;&lt;script&gt;&amp;.kvv\">");
}

TEST(PageWriterTest, ThePageIsWrittenBesideTheViewerFileWithEveryMarkerReplaced) {
  TempFolder folder;
  const std::filesystem::path page = folder.Path() / "page.htm";
  // The length 44 is needed because a plain literal would end at the zero byte: 36 characters of
  // page, the zero and 7 characters that must not reach the output.
  Write(page, std::string("<html><KVV_PARAM>|<KVV_PARAM></html>\0ignored", 44));
  PageSettings settings;
  settings.templatePath = page.string();
  std::string opened;
  const std::string viewer = (folder.Path() / "room.kvv").string();
  ASSERT_TRUE(kvv::WritePage(settings, viewer, false, [&](const std::string& path) { opened = path; }));
  EXPECT_EQ(opened, (folder.Path() / "room.htm").string());
  const std::string line = "\t<PARAM NAME=\"Source\" VALUE=\"room.kvv\">";
  EXPECT_EQ(ReadAll(folder.Path() / "room.htm"), "<html>" + line + "|" + line + "</html>");

  // A template without the marker is copied as it is.
  Write(page, "<html></html>");
  // This also covers an empty callback and the replacing of a longer page: nothing of the first
  // page may remain behind the new text.
  ASSERT_TRUE(kvv::WritePage(settings, viewer, false, {}));
  EXPECT_EQ(ReadAll(folder.Path() / "room.htm"), "<html></html>");
}

TEST(PageWriterTest, ThePageControlsFilesAreCopiedBesideThePage) {
  TempFolder folder;
  const std::filesystem::path web = folder.Path() / "web";
  const std::filesystem::path site = folder.Path() / "site";
  std::filesystem::create_directories(web);
  std::filesystem::create_directories(site);
  const std::filesystem::path page = folder.Path() / "page.htm";
  Write(page, "<KVV_PARAM>");
  PageSettings settings;
  settings.templatePath = page.string();
  const std::string viewer = (site / "room.kvv").string();
  // Each file holds its own name as content, so a mixed-up copy would show.
  for (const char* name : kvv::kPlayerWebFiles) Write(web / name, name);
  // A script already beside the page must be replaced, not kept and not taken as an error.
  Write(site / "vessaro-viewer.js", "old");
  std::string opened;
  ASSERT_TRUE(kvv::WritePage(
      settings, viewer, false, [&](const std::string& path) { opened = path; }, web.string()));
  EXPECT_EQ(opened, (site / "room.htm").string());
  for (const char* name : kvv::kPlayerWebFiles) EXPECT_EQ(ReadAll(site / name), name);
  EXPECT_FALSE(std::filesystem::exists(site / kvv::kPlayerGuide)) << "no guide among the page files";

  // The guide and its pictures go with them when the page files hold them:
  // the link of the page's property dialog opens it.
  Write(web / kvv::kPlayerGuide, "guide");
  std::filesystem::create_directories(web / kvv::kPlayerGuidePictures);
  Write(web / kvv::kPlayerGuidePictures / "new.jpg", "picture");
  // The scripts and the page exist from the first call, so this also shows that writing a second
  // time works.
  ASSERT_TRUE(kvv::WritePage(settings, viewer, false, {}, web.string()));
  EXPECT_EQ(ReadAll(site / kvv::kPlayerGuide), "guide");
  EXPECT_EQ(ReadAll(site / kvv::kPlayerGuidePictures / "new.jpg"), "picture");

  // A missing file of the control: the page is not opened.
  std::filesystem::remove(web / "vessaro-viewer.js");
  opened.clear();
  // The copying comes after the page is written, so the callback is what tells this failure from a
  // success.
  EXPECT_FALSE(kvv::WritePage(
      settings, viewer, false, [&](const std::string& path) { opened = path; }, web.string()));
  EXPECT_TRUE(opened.empty());
}

TEST(PageWriterTest, NothingIsWrittenWhenThePageCannotBeMade) {
  TempFolder folder;
  const std::filesystem::path page = folder.Path() / "page.htm";
  Write(page, "<KVV_PARAM>");
  PageSettings settings;
  const auto never = [](const std::string&) { ADD_FAILURE() << "opened"; };
  // No template is set yet, so even the mere check answers false.
  EXPECT_FALSE(kvv::WritePage(settings, (folder.Path() / "room.kvv").string(), true, never));
  settings.templatePath = page.string();
  // With a template set the check answers true, yet it neither writes the page nor calls back.
  EXPECT_TRUE(kvv::WritePage(settings, (folder.Path() / "room.kvv").string(), true, never));
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "room.htm"));

  const std::string noExtension = (folder.Path() / "my.folder" / "room").string();
  std::filesystem::create_directories(folder.Path() / "my.folder");
  // Three separate causes: no extension in the file's own name, a URL, and a folder that does not
  // exist, where the page cannot be opened for writing.
  for (const std::string& viewer :
       {noExtension, std::string("http://127.0.0.1/room.kvv"), (folder.Path() / "missing" / "room.kvv").string()}) {
    EXPECT_FALSE(kvv::WritePage(settings, viewer, false, never)) << viewer;
  }
  // This is the name that would result if the dot of "my.folder" were taken for the extension's.
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "my.htm"));
  settings.templatePath = (folder.Path() / "missing.htm").string();
  EXPECT_FALSE(kvv::WritePage(settings, (folder.Path() / "room.kvv").string(), false, never));
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "room.htm"));
}

TEST(PageWriterTest, SettingsRoundTripThroughTheRegistryAndMalformedValuesGiveDefaults) {
  TempRegistry registry;
  PageSettings settings;
  settings.templatePath = "/tmp/page.htm";
  // Saving returns 0 and stores nothing until the key exists; after Create below the same call
  // returns 1.
  EXPECT_EQ(kvv::WritePageSettings(settings), 0);  // the key is not made
  EXPECT_FALSE(orv::RegistryKey::Open(kvv::kPageSettingsKey));

  auto key = orv::RegistryKey::Create(kvv::kPageSettingsKey);
  settings.popup = 0;
  settings.valueMode = PageSettings::kGiven;
  settings.fovStep = 6;
  EXPECT_EQ(kvv::WritePageSettings(settings), 1);
  // The order is menu, frame, popup, navigation, reflection, pick, so the third number is the
  // popup set to 0.
  EXPECT_EQ(key->GetString("PageSwitch"), "1 1 0 1 1 1");
  // The mode comes first, then the steps for field of view, high eye, low eye and collision.
  EXPECT_EQ(key->GetString("PageParameter"), "2 6 28 18 15");
  PageSettings read;
  kvv::ReadPageSettings(read);
  EXPECT_EQ(read.templatePath, "/tmp/page.htm");
  EXPECT_EQ(read.popup, 0);
  EXPECT_EQ(read.fovStep, 6);

  // Five numbers instead of six make the whole value invalid: popup returns to its default 1
  // instead of taking the 0 stored here or keeping the earlier one.
  key->SetString("PageSwitch", "0 0 0 0 0");
  key->SetString("PageParameter", "2 4 30 20 10");
  key->SetString("PageTemplate", std::string(260, 'x'));  // does not fit: missing
  kvv::ReadPageSettings(read);
  // The path is still the one from the earlier read, as an unusable template value leaves the
  // field alone.
  EXPECT_EQ(read.templatePath, "/tmp/page.htm");
  EXPECT_EQ(read.popup, 1);
  EXPECT_EQ(read.menu, 1);
  EXPECT_EQ(PageSettings::FovOfStep(read.fovStep), 90);
  // An eye step is worth 50 and a collision step 10: 30 gives 1500, 20 gives 1000 and 10 gives
  // 100.
  EXPECT_EQ(PageSettings::EyeOfStep(read.highEyeStep), 1500);
  EXPECT_EQ(PageSettings::EyeOfStep(read.lowEyeStep), 1000);
  EXPECT_EQ(PageSettings::CollisionOfStep(read.collisionStep), 100);

  key->SetString("PageParameter", "2 x");
  kvv::ReadPageSettings(read);
  // The leading 2 is readable, but one bad number discards the whole value, so the mode falls back
  // along with the steps.
  EXPECT_EQ(read.valueMode, PageSettings::kViewerDefaults);
  EXPECT_EQ(read.fovStep, PageSettings::kFovStep);
  EXPECT_EQ(read.collisionStep, PageSettings::kCollisionStep);
}

}  // namespace
