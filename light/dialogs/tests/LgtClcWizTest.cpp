/*
 * Walks the light calculation wizard page by page and checks what it writes into the CLightSetup
 * it was given. The pages run through quality, switches, date and time, north direction and window
 * choice, with templates 1011 to 1015 in that order. The daylight switch on the second page
 * decides whether the third and fourth are visited. The record is written on Finish and left alone
 * on Cancel. Most tests start from GivenSetup, so a change can be told from a value that merely
 * passed through.
 */
#include "light/dialogs/LgtClcWiz.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QLineEdit>

#include "light/app/ExportGuard.h"
#include "light/app/LightApp.h"
#include "light/calc/LightSetup.h"
#include "light/dialogs/Compass.h"
#include "light/dialogs/InstallLightDialogs.h"
#include "light/dialogs/tests/DragCompass.h"
#include "platform/dialogs/testing/DialogDriver.h"
#include "platform/dialogs/testing/UserInput.h"

namespace lgt_clc_wiz_test {

using namespace orv;
using namespace lgt;
using namespace drag_compass;

constexpr char kWizard[] = "lgt::CLgtClcWiz";

// Daylight is on, so that all five pages are visited unless a script switches it off.
CLightSetup GivenSetup() {
  CLightSetup setup;
  setup.quality = 1;
  setup.useDaylight = 1;
  setup.useDimming = 0;
  setup.dateTime = static_cast<int32_t>(CTime(2026, 3, 20, 10, 30, 0).GetTime());
  setup.northAngle = 12.5;
  setup.windowMode = CLightSetup::kOpenAndCalculate;
  return setup;
}

// The cast is not checked, so this may be used only while the driver's window is the wizard's
// property sheet.
int ActiveTemplate(DialogDriver& d) { return static_cast<CPropertySheet&>(d.Window()).GetActivePage()->TemplateId(); }

// The angle is compared exactly and not within a tolerance, which is what lets a test notice an
// angle rounded to its displayed text. A field missing from this list could change unnoticed.
bool SameSetup(const CLightSetup& a, const CLightSetup& b) {
  return a.quality == b.quality && a.useDaylight == b.useDaylight && a.useDimming == b.useDimming &&
         a.dateTime == b.dateTime && a.northAngle == b.northAngle && a.windowMode == b.windowMode;
}

// InstallLightDialogs runs ahead of every test here, so the dialogs are in place before OpenLgtWiz
// is called.
class LgtClcWizTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallLightDialogs(); }
  // A fault inside the script ends the export quietly: it must not go unseen.
  void TearDown() override { EXPECT_EQ(Exports().Take(), ""); }
};

TEST_F(LgtClcWizTest, WithDaylightEveryPageIsVisitedAndFinishWritesTheSetup) {
  CLightSetup setup = GivenSetup();
  const CTime later(2026, 8, 1, 15, 0, 0);
  ModalScript script;
  script.Then(kWizard, [&later](DialogDriver& d) {
    EXPECT_EQ(ActiveTemplate(d), 1011);
    // The slider position is the quality plus 3: quality 1 stands at 4, and the drag to 6 below is
    // stored as 3.
    EXPECT_EQ(d.Position(CLgtClcLvlPag::kQuality), 4);
    // Either way of barring Back on the first page passes, whether the button is hidden or
    // disabled.
    EXPECT_FALSE(d.IsShown(ID_WIZBACK) && d.IsEnabled(ID_WIZBACK));
    d.Drag(CLgtClcLvlPag::kQuality, 6);
    d.Click(ID_WIZNEXT);
    EXPECT_EQ(ActiveTemplate(d), 1012);
    d.Click(CLgtClcSwtPag::kDimming);
    d.Click(ID_WIZNEXT);
    EXPECT_EQ(ActiveTemplate(d), 1013);
    // Only the date control is set, yet the hour has to arrive as well: the setup is expected to
    // end at 15:00 and not at the given 10:30.
    d.SetTime(CLgtClcTimPag::kDate, later);
    d.Click(ID_WIZNEXT);
    EXPECT_EQ(ActiveTemplate(d), 1014);
    EXPECT_EQ(d.Text(CLgtClcDirPag::kAngle), "12.5");
    auto& compass = *dynamic_cast<CCompassCtrl*>(d.Find(CLgtClcDirPag::kCompass));
    // The angle is counted from the top of the compass, so a drag from the centre to the right
    // gives 90.
    DragCompass(compass, Centre(compass), RightOf(compass));
    EXPECT_EQ(d.Text(CLgtClcDirPag::kAngle), "90.0");
    d.Click(ID_WIZNEXT);
    EXPECT_EQ(ActiveTemplate(d), 1015);
    EXPECT_EQ(d.Checked(CLgtClcWdwPag::kOpenAndCalculate), 1);
    d.Click(CLgtClcWdwPag::kNoWindow);
    d.Click(ID_WIZFINISH);
  });
  EXPECT_EQ(COrvLightApp::OpenLgtWiz(&setup), 1);
  EXPECT_TRUE(script.Problems().empty());
  EXPECT_EQ(setup.quality, 3);
  EXPECT_EQ(setup.useDaylight, 1);
  EXPECT_EQ(setup.useDimming, 1);
  EXPECT_EQ(CTime(setup.dateTime), later);
  EXPECT_EQ(setup.northAngle, 90.0);
  EXPECT_EQ(setup.windowMode, CLightSetup::kNoWindow);
}

// The date and the time are set by clicking into their parts and typing.
TEST_F(LgtClcWizTest, TheDateAndTimeTakeDigitsTypedIntoThePartsClicked) {
  CLightSetup setup = GivenSetup();
  ModalScript script;
  script.Then(kWizard, [](DialogDriver& d) {
    d.Click(ID_WIZNEXT);
    d.Click(ID_WIZNEXT);
    ASSERT_EQ(ActiveTemplate(d), 1013);
    auto* date = d.Find(CLgtClcTimPag::kDate)->findChild<QLineEdit*>();
    auto* time = d.Find(CLgtClcTimPag::kTime)->findChild<QLineEdit*>();
    ASSERT_EQ(date->text(), "2026/03/20");
    ASSERT_EQ(time->text(), "10:30:00");
    // Character 6 lies in the month, which takes up characters 5 and 6 of the text, so typing 11
    // replaces the 03 and leaves year and day alone.
    UserClick(*date, 6);
    UserType(*date, "11");
    UserClick(*time, 0);
    // One digit is enough for the hour: 8 is taken as 08, and the minutes stay at 30.
    UserType(*time, "8");
    d.Click(ID_WIZNEXT);
    d.Click(ID_WIZNEXT);
    d.Click(ID_WIZFINISH);
  });
  EXPECT_EQ(COrvLightApp::OpenLgtWiz(&setup), 1);
  EXPECT_TRUE(script.Problems().empty());
  EXPECT_EQ(CTime(setup.dateTime), CTime(2026, 11, 20, 8, 30, 0));
}

// A typed north angle off the compass keeps the direction page and names
// the field's range; one on it is taken.
TEST_F(LgtClcWizTest, ANorthAngleOffTheCompassKeepsThePageWithItsRange) {
  CLightSetup setup = GivenSetup();
  ModalScript script;
  script.Then(kWizard, [](DialogDriver& d) {
    // Three steps lead from the quality page past the switches and the time to the direction page.
    for (int i = 0; i < 3; ++i) d.Click(ID_WIZNEXT);
    ASSERT_EQ(ActiveTemplate(d), 1014);
    d.Type(CLgtClcDirPag::kAngle, "999");
    d.Click(ID_WIZNEXT);
    EXPECT_EQ(ActiveTemplate(d), 1014);
    d.Type(CLgtClcDirPag::kAngle, "270");
    d.Click(ID_WIZNEXT);
    EXPECT_EQ(ActiveTemplate(d), 1015);
    d.Click(ID_WIZFINISH);
  });
  EXPECT_EQ(COrvLightApp::OpenLgtWiz(&setup), 1);
  EXPECT_TRUE(script.Problems().empty());
  EXPECT_EQ(script.Messages(), std::vector<std::string>{"「角度」には 0 から 360 までの数値を入力してください。"});
  EXPECT_EQ(setup.northAngle, 270.0);
}

TEST_F(LgtClcWizTest, WithoutDaylightTheDateAndDirectionPagesAreSkippedBothWays) {
  CLightSetup setup = GivenSetup();
  ModalScript script;
  script.Then(kWizard, [](DialogDriver& d) {
    d.Click(ID_WIZNEXT);
    d.Click(CLgtClcSwtPag::kDaylight);
    d.Click(ID_WIZNEXT);
    // From the switches the wizard goes straight to the last page, and Back must skip the same two
    // pages.
    EXPECT_EQ(ActiveTemplate(d), 1015);
    d.Click(ID_WIZBACK);
    EXPECT_EQ(ActiveTemplate(d), 1012);
    d.Click(ID_WIZNEXT);
    d.Click(ID_WIZFINISH);
  });
  EXPECT_EQ(COrvLightApp::OpenLgtWiz(&setup), 1);
  EXPECT_TRUE(script.Problems().empty());
  CLightSetup expected = GivenSetup();
  expected.useDaylight = 0;
  EXPECT_TRUE(SameSetup(setup, expected)) << "the date, time and north angle come back as given";
}

TEST_F(LgtClcWizTest, CancelAndANullRecordLeaveEverythingAsItWas) {
  CLightSetup setup = GivenSetup();
  ModalScript script;
  script.Then(kWizard, [](DialogDriver& d) {
    // Position 0 would be stored as quality -3, so a cancelled wizard that still wrote its pages
    // would show up in the comparison.
    d.Drag(CLgtClcLvlPag::kQuality, 0);
    d.Click(ID_WIZNEXT);
    d.Click(CLgtClcSwtPag::kDaylight);
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(COrvLightApp::OpenLgtWiz(&setup), 0);
  EXPECT_TRUE(script.Problems().empty());
  EXPECT_TRUE(SameSetup(setup, GivenSetup()));
  // A null record must answer 0, the same as a cancel.
  EXPECT_EQ(COrvLightApp::OpenLgtWiz(nullptr), 0);
}

TEST_F(LgtClcWizTest, FinishWithoutChangesGivesTheValuesBackAndTheQualityEndsSitAtTheSliderEnds) {
  for (const int quality : {-3, 3}) {
    CLightSetup setup = GivenSetup();
    setup.quality = quality;
    // The field shows one decimal, so reading its text back would turn 12.54 into 12.5. The page
    // must keep the original number as long as nobody edits the field.
    setup.northAngle = 12.54;  // shown as 12.5 on the direction page
    const CLightSetup given = setup;
    ModalScript script;
    script.Then(kWizard, [quality](DialogDriver& d) {
      EXPECT_EQ(d.Position(CLgtClcLvlPag::kQuality), quality < 0 ? 0 : 6);
      for (int i = 0; i < 4; ++i) d.Click(ID_WIZNEXT);
      d.Click(ID_WIZFINISH);
    });
    EXPECT_EQ(COrvLightApp::OpenLgtWiz(&setup), 1);
    EXPECT_TRUE(script.Problems().empty());
    EXPECT_TRUE(SameSetup(setup, given)) << quality;
  }
}

}  // namespace lgt_clc_wiz_test
