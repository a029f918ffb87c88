/*
 * Runs the page settings dialog through kvv::EditPageSettings with scripted clicks, and checks
 * what ends up in the registry and in the caller's settings. The fixture fills the page settings
 * key with known values; a test queues a step in a ModalScript, calls EditPageSettings, and reads
 * the results once the dialog has closed. The step has to be queued before the call and has to end
 * the dialog with OK or Cancel, because the call returns only after that.
 */
#include "player/desktop/dialogs/PageSettingsDlg.h"

#include <gtest/gtest.h>

#include <QDialog>

#include <filesystem>

#include "platform/dialogs/testing/DialogDriver.h"
#include "platform/dialogs/testing/LayoutCheck.h"
#include "platform/dialogs/testing/Screenshot.h"
#include "platform/os/Registry.h"
#include "platform/ui/CommonDialogs.h"
#include "testing/TempRegistry.h"

namespace page_settings_dlg_test {

using namespace orv;
using kvv::CPageSettingsDlg;
using kvv::PageSettings;

class PageSettingsDlgTest : public ::testing::Test {
 protected:
  PageSettingsDlgTest() {
    // Members are built before this body runs, so m_registry is already in place when the key is
    // made.
    auto key = RegistryKey::Create(kvv::kPageSettingsKey);
    key->SetString("PageTemplate", "/home/user/pages/page.htm");
    // The first switch is the menu and the third the popup: clicking the menu alone turns this
    // into 0 1 0 1 1 1.
    key->SetString("PageSwitch", "1 1 0 1 1 1");
    // In order: value mode, then the steps for field of view, high eye, low eye and collision.
    // Step 3 shows as 30 + 3 * 15 = 75, step 28 as 28 * 50 = 1400 and step 18 as 18 * 50 = 900.
    key->SetString("PageParameter", "0 3 28 18 15");
  }
  static std::optional<std::string> Stored(const char* value) {
    return RegistryKey::Open(kvv::kPageSettingsKey)->GetString(value);
  }

  TempRegistry m_registry;
};

TEST_F(PageSettingsDlgTest, OkStoresTheDialogsValuesStartingFromTheStoredOnes) {
  PageSettings settings;  // the document's copy, older than the registry
  ModalScript script;
  script.Then("kvv::CPageSettingsDlg", [](DialogDriver& d) {
    EXPECT_EQ(d.Text(CPageSettingsDlg::kTemplate), "/home/user/pages/page.htm");
    EXPECT_EQ(d.Checked(CPageSettingsDlg::kPopup), 0);
    EXPECT_EQ(d.Checked(CPageSettingsDlg::kViewerDefaults), 1);
    EXPECT_EQ(d.Text(CPageSettingsDlg::kFovText), "75");
    EXPECT_EQ(d.Text(CPageSettingsDlg::kHighEyeText), "1400");
    // While the viewer's defaults are chosen the given values don't apply, so their controls stay
    // disabled until kGivenValues is clicked.
    EXPECT_FALSE(d.IsEnabled(CPageSettingsDlg::kFovSlider));
    EXPECT_FALSE(d.IsEnabled(CPageSettingsDlg::kFirstEndLabel));
    EXPECT_FALSE(d.IsShown(CPageSettingsDlg::kReflection));
    d.Click(CPageSettingsDlg::kGivenValues);
    EXPECT_TRUE(d.IsEnabled(CPageSettingsDlg::kFovSlider));
    EXPECT_TRUE(d.IsEnabled(CPageSettingsDlg::kLastEndLabel));
    d.Drag(CPageSettingsDlg::kFovSlider, 5);
    EXPECT_EQ(d.Text(CPageSettingsDlg::kFovText), "105");
    d.Drag(CPageSettingsDlg::kCollisionSlider, 20);
    EXPECT_EQ(d.Text(CPageSettingsDlg::kCollisionText), "200");
    d.Click(CPageSettingsDlg::kMenu);
    d.Click(IDOK);
  });
  EXPECT_TRUE(kvv::EditPageSettings(settings));
  EXPECT_TRUE(script.Problems().empty());
  EXPECT_EQ(settings.valueMode, PageSettings::kGiven);
  EXPECT_EQ(settings.fovStep, 5);
  EXPECT_EQ(settings.menu, 0);
  EXPECT_EQ(Stored("PageSwitch"), "0 1 0 1 1 1");
  // Mode 2 is kGiven. The two dragged steps go from 3 to 5 and from 15 to 20; the eye heights are
  // written back as they were read.
  EXPECT_EQ(Stored("PageParameter"), "2 5 28 18 20");
  EXPECT_EQ(Stored("PageTemplate"), "/home/user/pages/page.htm");
}

TEST_F(PageSettingsDlgTest, CancelChangesNothingAndResetKeepsTheTemplate) {
  PageSettings settings;
  ModalScript script;
  script.Then("kvv::CPageSettingsDlg", [](DialogDriver& d) {
    d.Click(CPageSettingsDlg::kGivenValues);
    d.Drag(CPageSettingsDlg::kHighEyeSlider, 40);
    d.Click(IDCANCEL);
  });
  EXPECT_FALSE(kvv::EditPageSettings(settings));
  EXPECT_EQ(Stored("PageParameter"), "0 3 28 18 15");
  EXPECT_EQ(settings.highEyeStep, PageSettings::kHighEyeStep);

  SetFileDialogResponder([](const FileDialogRequest& request) {
    EXPECT_EQ(request.initialDir, "/home/user/pages");
    return FileDialogResult{true, "/home/user/pages/other.html", 1};
  });
  script.Then("kvv::CPageSettingsDlg", [](DialogDriver& d) {
    d.Click(CPageSettingsDlg::kGivenValues);
    d.Drag(CPageSettingsDlg::kLowEyeSlider, 2);
    d.Click(CPageSettingsDlg::kBrowse);
    // Reset has to follow Browse here: it undoes the mode and the slider but must leave the
    // template just picked.
    d.Click(CPageSettingsDlg::kReset);
    EXPECT_EQ(d.Checked(CPageSettingsDlg::kViewerDefaults), 1);
    EXPECT_EQ(d.Checked(CPageSettingsDlg::kPopup), 1);
    EXPECT_EQ(d.Text(CPageSettingsDlg::kLowEyeText), "900");
    EXPECT_FALSE(d.IsEnabled(CPageSettingsDlg::kLowEyeSlider));
    d.Click(IDOK);
  });
  EXPECT_TRUE(kvv::EditPageSettings(settings));
  // The responder is set through a free function and would outlive this test, so it is cleared.
  SetFileDialogResponder({});
  EXPECT_TRUE(script.Problems().empty());
  EXPECT_EQ(Stored("PageTemplate"), "/home/user/pages/other.html");
  EXPECT_EQ(Stored("PageSwitch"), "1 1 1 1 1 1");
  EXPECT_EQ(Stored("PageParameter"), "0 3 28 18 15");
}

TEST_F(PageSettingsDlgTest, PageSettingsScreenshot) {
  PageSettings settings;
  ModalScript script;
  script.Then("kvv::CPageSettingsDlg", [](DialogDriver& d) {
    d.Click(CPageSettingsDlg::kGivenValues);
    EXPECT_TRUE(LayoutProblems(d.Window()).empty());
    EXPECT_TRUE(SaveScreenshot(d.Window(), std::filesystem::path(ORV_SCREENSHOT_DIR) / "viewer/page_settings.png"));
    d.Click(IDCANCEL);
  });
  kvv::EditPageSettings(settings);
  EXPECT_TRUE(script.Problems().empty());
}

}  // namespace page_settings_dlg_test
