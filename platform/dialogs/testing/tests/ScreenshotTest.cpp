/*
 * Takes pictures of the sample dialog, property sheet and wizard as a real window system shows
 * them. Each scripted step passes its driver to a helper that checks the layout, saves a PNG,
 * reads it back and compares it with a stored image, and the step then cancels the dialog.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <QGuiApplication>
#include <QImage>

#include "platform/dialogs/testing/DialogDriver.h"
#include "platform/dialogs/testing/LayoutCheck.h"
#include "platform/dialogs/testing/Screenshot.h"
#include "platform/dialogs/tests/SampleDialogs.h"
#include "testing/ExpectedImage.h"

using namespace orv;
using namespace sample;

namespace screenshot_test {

const std::filesystem::path kShots = std::filesystem::path(ORV_SCREENSHOT_DIR) / "platform";

// Saves the window, and checks that its layout is sound, that the picture
// shows more than a blank and that it looks as expected.
void Shoot(DialogDriver& d, const std::string& name) {
  // front() is evaluated only when the expectation fails, so it is not called on an empty list.
  EXPECT_TRUE(LayoutProblems(d.Window()).empty()) << name << ": " << LayoutProblems(d.Window()).front();
  const std::filesystem::path file = kShots / (name + ".png");
  // ASSERT macros return from this helper alone; the calling step goes on and still cancels its
  // dialog.
  ASSERT_TRUE(SaveScreenshot(d.Window(), file)) << name;
  const QImage shot(QString::fromStdString(file.string()));
  ASSERT_FALSE(shot.isNull()) << name;
  EXPECT_GE(shot.width(), d.Window().width() - 2) << name;
  // Text and frames: a good share of the pixels differ from the background.
  int drawn = 0;
  // One pixel just inside the corner stands for the background. The threshold below is a fiftieth
  // of the area: a 400 x 300 picture needs more than 2400 differing pixels.
  const QRgb background = shot.pixel(1, 1);
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) {
      drawn += shot.pixel(x, y) != background;
    }
  }
  EXPECT_GT(drawn, shot.width() * shot.height() / 50) << name;
  EXPECT_TRUE(MatchesExpectedImage(shot, ExpectedImages(ORV_TEST_DATA) / (name + ".png"), kWindowTolerance));
}

TEST(ScreenshotTest, SampleDialogSheetAndWizardInRealWindows) {
  // On the off-screen platform SaveScreenshot would save the widget's own rendering, which is not
  // what this test is about.
  ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under xvfb-run";
  CSmpDlg dialog;
  dialog.name = "壁1";
  dialog.width = 150;
  dialog.count = 2;
  CShotPrp sheet(false);
  CShotPrp wizard(true);
  ModalScript script;
  // Steps are taken in the order of the DoModal calls below. The sheet and the wizard share one
  // class name, so swapping their calls would not be caught by the class check.
  script
      .Then("sample::CSmpDlg",
            [](DialogDriver& d) {
              Shoot(d, "sample_dialog");
              d.Click(IDCANCEL);
            })
      .Then("sample::CShotPrp",
            [](DialogDriver& d) {
              Shoot(d, "sample_sheet_1");
              // Page indexes start at 0, so this is the second page.
              d.ChoosePage(1);
              Shoot(d, "sample_sheet_2");
              d.Click(IDCANCEL);
            })
      .Then("sample::CShotPrp", [](DialogDriver& d) {
        Shoot(d, "sample_wizard_1");
        d.Click(ID_WIZNEXT);
        Shoot(d, "sample_wizard_2");
        d.Click(IDCANCEL);
      });
  dialog.DoModal();
  sheet.DoModal();
  wizard.DoModal();
  EXPECT_TRUE(script.Problems().empty());
}

}  // namespace screenshot_test
