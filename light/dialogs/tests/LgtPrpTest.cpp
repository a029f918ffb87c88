/*
 * Drives the lighting settings sheet and its detail dialog by script, then compares the document
 * and its calculation with what the script entered. A ModalScript must have its handlers queued
 * before the dialog is opened, because the opening call returns only when the dialog has closed;
 * the handlers run inside that call, and Problems and Messages are read afterwards. LitRoom
 * supplies the open document for the tests that go through COrvLightApp, while the compass drawing
 * and weather tests build their widget or dialog directly.
 */
#include "light/dialogs/LgtPrp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QColor>
#include <QImage>
#include <QPoint>

#include "light/calc/QualityPreset.h"
#include "light/dialogs/Compass.h"
#include "light/dialogs/DaylightPreview.h"
#include "light/dialogs/tests/DragCompass.h"
#include "light/dialogs/tests/LitRoom.h"
#include "light/scene/SceneCopy.h"
#include "platform/dialogs/testing/DialogDriver.h"

namespace lgt_prp_test {

using namespace orv;
using namespace lgt;
using namespace drag_compass;
using lit_room::LitRoom;

// Handlers are matched to dialogs by these class name strings, so they have to follow a rename of
// either class.
constexpr char kSheet[] = "lgt::CLgtPrp";
constexpr char kDetail[] = "lgt::CLgtClcDtlDlg";

TEST(LgtPrpTest, OkWithoutChangesKeepsTheSettingsAndPlacesTheSunAgain) {
  LitRoom lit;
  CLgtClc& calc = *lit.doc->clc;
  // If OK read the angle back from the unchanged text, 15.04 would come back as 15.0 and the
  // comparison with the earlier setup would fail.
  lit.doc->state.setup.northAngle = 15.04;  // shown to its tenth
  const CLightSetup before = lit.doc->state.setup;
  const float spacing = calc.uniformSpacing;
  const int32_t stopMode = calc.stopMode;
  const float threshold = calc.energyThreshold;
  // Moves the lamp off its place, so that the position check after OK shows a new placement and
  // not one left from the preparation.
  lit.doc->sunLamp->m_position = CVector3F(0, 0, 0);
  {
    // The braces end this script before the next one is made, so the Cancel run and the OK run
    // each have their own handler and their own list of problems.
    ModalScript script;
    script.Then(kSheet, [](DialogDriver& d) { d.Click(IDCANCEL); });
    COrvLightApp::OpenLgtPrp(lit.handle);
    EXPECT_TRUE(script.Problems().empty());
    EXPECT_EQ(lit.doc->state.modified, 0) << "Cancel changes nothing";
  }
  ModalScript script;
  script.Then(kSheet, [](DialogDriver& d) {
    d.ChoosePage(1);
    EXPECT_EQ(d.Checked(CLgtCndPag::kEnergyRadio), 1);
    EXPECT_EQ(d.Text(CLgtCndPag::kEnergyEdit), "50");
    d.ChoosePage(2);
    EXPECT_EQ(d.Text(CLgtDirPag::kAngle), "15.0");
    d.Click(IDOK);
  });
  COrvLightApp::OpenLgtPrp(lit.handle);
  EXPECT_TRUE(script.Problems().empty());
  const CLightSetup& after = lit.doc->state.setup;
  EXPECT_EQ(after.quality, before.quality);
  EXPECT_EQ(after.useDaylight, 0);
  EXPECT_EQ(after.dateTime, before.dateTime);
  EXPECT_EQ(after.northAngle, before.northAngle);
  EXPECT_EQ(calc.uniformSpacing, spacing);
  EXPECT_EQ(calc.stopMode, stopMode);
  EXPECT_EQ(calc.energyThreshold, threshold);
  CLamp placed;
  // The expected position is computed from 15.04 and not from the 15.0 in the field, so it also
  // shows which angle the placement used.
  PlaceDaylight(placed, nullptr, lit_room::NoonInJune(), 15.04, 1.0f);
  EXPECT_EQ(lit.doc->sunLamp->m_position, placed.m_position) << "the sun is placed again";
  EXPECT_EQ(lit.doc->state.modified, 1);
}

TEST(LgtPrpTest, ThePagesValuesReachTheDocumentOnOk) {
  LitRoom lit;
  CLgtClc& calc = *lit.doc->clc;
  const auto extent = static_cast<float>(lit.doc->state.sceneBox.GetMaxSize());
  ModalScript script;
  script.Then(kSheet, [](DialogDriver& d) {
    EXPECT_EQ(d.Position(CLgtClcPag::kQuality), 3);
    // Slider positions are not quality numbers: position 5 reaches the document as quality 2, and
    // that number selects the patch size and precision checked after the run.
    d.Drag(CLgtClcPag::kQuality, 5);
    EXPECT_EQ(d.Checked(CLgtClcPag::kDaylight), 0);
    d.Click(CLgtClcPag::kDaylight);
    d.Click(CLgtClcPag::kDimming);

    d.ChoosePage(1);
    d.Type(CLgtCndPag::kEnergyEdit, "150");
    d.Click(ID_APPLY_NOW);  // refused: above 100 %
    // The field and the stored threshold are complements: 80 typed here puts the slider at 8 and
    // is stored as 100 - 80 = 20.
    d.Type(CLgtCndPag::kEnergyEdit, "80");
    d.Click(CLgtCndPag::kCountRadio);
    EXPECT_FALSE(d.IsEnabled(CLgtCndPag::kEnergySlider)) << "only the chosen row is in use";
    d.Type(CLgtCndPag::kCountEdit, "0");
    d.Click(ID_APPLY_NOW);  // refused: the count is below 1
    EXPECT_EQ(d.Text(CLgtCndPag::kCountEdit), "0");
    // 500 lies beyond the slider's top value of 100, so the slider stops at its last position, 19.
    // The document must still receive 500, which means the typed number is kept and not the one
    // the slider stands for.
    d.Type(CLgtCndPag::kCountEdit, "500");
    d.Click(ID_APPLY_NOW);
    EXPECT_EQ(d.Position(CLgtCndPag::kCountSlider), 19);
    EXPECT_EQ(d.Position(CLgtCndPag::kEnergySlider), 8);
    // Choosing the energy row again makes it the stop mode, yet the count accepted while the other
    // row was chosen is still stored as the iteration limit.
    d.Click(CLgtCndPag::kEnergyRadio);

    d.ChoosePage(2);
    auto* compass = dynamic_cast<CCompassCtrl*>(d.Find(CLgtDirPag::kCompass));
    // A failed ASSERT returns from this lambda only; the test body goes on after the sheet ends.
    ASSERT_NE(compass, nullptr);
    DragCompass(*compass, Centre(*compass), Below(*compass));
    EXPECT_EQ(d.Text(CLgtDirPag::kAngle), "180.0");
    d.Click(IDOK);
  });
  COrvLightApp::OpenLgtPrp(lit.handle);
  EXPECT_TRUE(script.Problems().empty());
  // Each message names its field.
  EXPECT_EQ(script.Messages(),
            (std::vector<std::string>{"「ｴﾈﾙｷﾞｰ指定」には 0 から 100 までの数値を入力してください。",
                                      "「回数指定」には 1 から 100000 までの整数を入力してください。"}));
  const CLightSetup& setup = lit.doc->state.setup;
  EXPECT_EQ(setup.quality, 2);
  EXPECT_EQ(calc.uniformSpacing, GetPatchSize(extent, 2)) << "the quality's presets";
  EXPECT_EQ(calc.directPrecision, GetDirectPrecision(2));
  EXPECT_EQ(setup.useDaylight, 1);
  EXPECT_EQ(calc.sunOn, 1);
  EXPECT_EQ(calc.skyOn, 1);
  EXPECT_EQ(setup.useDimming, 0);
  EXPECT_EQ(calc.dimming, 0);
  EXPECT_EQ(calc.stopMode, CLgtClc::kStopEnergy);
  EXPECT_FLOAT_EQ(calc.energyThreshold, 20.0f);
  EXPECT_EQ(calc.iterationLimit, 500);
  EXPECT_EQ(setup.northAngle, 180.0);
  const DaylightPreview south = PreviewDaylight(lit_room::NoonInJune(), 180.0, 1.0f);
  EXPECT_FLOAT_EQ(lit.doc->sunLamp->m_intensity, south.sunIlluminance) << "the sun of the new north angle";
}

TEST(LgtPrpTest, TheCompassSetsWholeDegreesFromTheDragAndTypedAnglesKeepTheirDecimals) {
  LitRoom lit;
  ModalScript script;
  script.Then(kSheet, [](DialogDriver& d) {
    d.ChoosePage(2);
    auto& compass = *dynamic_cast<CCompassCtrl*>(d.Find(CLgtDirPag::kCompass));
    struct Case {
      QPoint at;
      const char* shown;
    };
    // The text is padded to four characters, hence the blank before 0.0. A press on the centre has
    // no direction and reads 90.0, the same as the right side, instead of keeping the 270.0 of the
    // case before it.
    for (const Case& c : {Case{Above(compass), " 0.0"}, Case{RightOf(compass), "90.0"}, Case{Below(compass), "180.0"},
                          Case{LeftOf(compass), "270.0"}, Case{Centre(compass), "90.0"}}) {
      DragCompass(compass, c.at, c.at);
      EXPECT_EQ(d.Text(CLgtDirPag::kAngle), c.shown);
      EXPECT_FALSE(compass.IsDragging());
    }
    // Ten to the right and 17 up is about 30.5 degrees clockwise from the top, so a drag that kept
    // the raw angle would fail the whole degree check.
    const QPoint offAxis(compass.width() / 2 + 10, compass.height() / 2 - 17);
    DragCompass(compass, Centre(compass), offAxis);
    EXPECT_EQ(compass.North(), std::round(compass.North())) << "a drag sets whole degrees";
    d.Type(CLgtDirPag::kAngle, "33.25");
    EXPECT_DOUBLE_EQ(compass.North(), 33.25);
    d.Type(CLgtDirPag::kAngle, "north");
    EXPECT_DOUBLE_EQ(compass.North(), 33.25) << "text without a number leaves the angle";
    // Left so, the field is refused, as an angle off the compass is.
    d.Click(IDOK);
    // Each refused OK adds one message and leaves the sheet open: one for the text without a
    // number and one for 999, which makes the two equal messages expected after the run.
    d.Type(CLgtDirPag::kAngle, "999");
    d.Click(IDOK);
    EXPECT_TRUE(d.Window().isVisible());
    d.Type(CLgtDirPag::kAngle, "33.25");
    d.Click(IDOK);
  });
  COrvLightApp::OpenLgtPrp(lit.handle);
  EXPECT_TRUE(script.Problems().empty());
  EXPECT_EQ(script.Messages(), std::vector<std::string>(2, "「角度」には 0 から 360 までの数値を入力してください。"));
  EXPECT_DOUBLE_EQ(lit.doc->state.setup.northAngle, 33.25);
}

// The compass shows the work plane's red axis to the right and its green
// axis up, and the grey needle pointing along the north angle, clockwise
// from the green axis.
TEST(LgtPrpTest, TheCompassDrawsItsAxesAndTheNeedleTowardsNorth) {
  CCompassCtrl compass;
  compass.resize(100, 100);
  const QPoint centre(50, 50);
  // Grabs the widget anew for each sample, so a pixel read after SetNorth shows the needle's
  // current direction.
  const auto at = [&compass](const QPoint& p) { return compass.grab().toImage().pixelColor(p); };
  compass.SetNorth(0.0);
  EXPECT_EQ(at(centre + QPoint(40, 0)), QColor(Qt::red));
  struct Case {
    double north;
    QPoint towards;  // a step of the tip's direction on the screen
  };
  // Screen y grows downwards, so north 0, which points up, is the step (0, -1), and 180 is (0, 1).
  for (const Case& c : {Case{0.0, {0, -1}}, Case{90.0, {1, 0}}, Case{180.0, {0, 1}}, Case{270.0, {-1, 0}}}) {
    SCOPED_TRACE(c.north);
    compass.SetNorth(c.north);
    // Samples 30 pixels from the centre on both sides: the blade must reach that far towards north
    // and the tail must not reach it on the other side, which tells a needle from its reverse.
    EXPECT_EQ(at(centre + c.towards * 30), QColor(Qt::gray)) << "the needle's blade";
    EXPECT_NE(at(centre - c.towards * 30), QColor(Qt::gray)) << "the tail is short";
  }
  compass.SetNorth(90.0);
  EXPECT_EQ(at(centre + QPoint(0, -40)), QColor(Qt::green)) << "the green axis where the needle is not";
}

TEST(LgtPrpTest, TheDetailDialogEditsTheWorkingCopyAndClearingDaylightTurnsSunAndSkyOff) {
  LitRoom lit;
  // LitRoom leaves setup.useDaylight at 0; with these two flags set, the detail dialog still shows
  // its daylight box checked.
  lit.doc->clc->sunOn = lit.doc->clc->skyOn = 1;
  lit.doc->clc->subdivThreshold = 0.85f;
  ModalScript script;
  script.Then(kSheet, [](DialogDriver& d) {
    // This click opens the detail dialog, whose handler below runs to its end before the click
    // returns. The IDOK that follows therefore closes the sheet.
    d.Click(CLgtClcPag::kDetails);
    d.Click(IDOK);
  });
  script.Then(kDetail, [](DialogDriver& d) {
    EXPECT_EQ(d.Checked(CLgtClcDtlDlg::kDaylight), 1);
    EXPECT_EQ(d.Position(CLgtClcDtlDlg::kThreshold), 1);
    d.Type(CLgtClcDtlDlg::kSunIlluminance, "900001");
    d.Click(IDOK);  // refused
    // Typed but not yet accepted by an OK, so the click on the daylight box throws it away. The
    // refused 900001 is not retyped either, and still only one message is expected.
    d.Type(CLgtClcDtlDlg::kMinSpacing, "77");
    d.Click(CLgtClcDtlDlg::kDaylight);
    EXPECT_EQ(d.Checked(CLgtClcDtlDlg::kSun), 0);
    EXPECT_EQ(d.Checked(CLgtClcDtlDlg::kSky), 0);
    EXPECT_FALSE(d.IsEnabled(CLgtClcDtlDlg::kSunIlluminance));
    EXPECT_FALSE(d.IsEnabled(CLgtClcDtlDlg::kSkyColor));
    EXPECT_FALSE(d.IsEnabled(CLgtClcDtlDlg::kWeather));
    EXPECT_NE(d.Text(CLgtClcDtlDlg::kMinSpacing), "77") << "a check box shows the stored values again";
    // Checking daylight switches sun and sky on together; it clears itself only when the second of
    // the two is switched off, as the next clicks show.
    d.Click(CLgtClcDtlDlg::kDaylight);
    EXPECT_EQ(d.Checked(CLgtClcDtlDlg::kSun), 1);
    d.Click(CLgtClcDtlDlg::kSun);
    EXPECT_EQ(d.Checked(CLgtClcDtlDlg::kDaylight), 1) << "the sky is still on";
    d.Click(CLgtClcDtlDlg::kSky);
    EXPECT_EQ(d.Checked(CLgtClcDtlDlg::kDaylight), 0);
    d.Click(IDOK);
  });
  COrvLightApp::OpenLgtPrp(lit.handle);
  EXPECT_TRUE(script.Problems().empty());
  EXPECT_EQ(script.Messages().size(), 1u) << "the sun's range message";
  EXPECT_EQ(lit.doc->state.setup.useDaylight, 0);
  EXPECT_EQ(lit.doc->clc->sunOn, 0);
  EXPECT_EQ(lit.doc->clc->skyOn, 0);
  // The slider is not touched: 0.85 is shown at position 1, position 1 stands for 0.8, and
  // accepting the dialog stores that.
  EXPECT_FLOAT_EQ(lit.doc->clc->subdivThreshold, 0.8f) << "values between tenths are not kept";
}

TEST(LgtPrpTest, TheWeatherSliderRecomputesSunAndSkyForTheDateAndDirection) {
  // Runs the dialog without a document, so the values it would otherwise be handed, the date and
  // north angle among them, are set on its fields first.
  CLgtClcDtlDlg dialog;
  dialog.m_daylight = dialog.m_sunOn = dialog.m_skyOn = 1;
  dialog.m_minSpacing = dialog.m_uniformSpacing = 100.0f;
  dialog.m_dateTime = lit_room::NoonInJune();
  dialog.m_northAngle = 30.0;
  ModalScript script;
  script.Then(kDetail, [](DialogDriver& d) {
    EXPECT_EQ(d.Position(CLgtClcDtlDlg::kWeather), 10);
    d.Drag(CLgtClcDtlDlg::kWeather, 0);
    d.Click(IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(script.Problems().empty());
  const DaylightPreview overcast = PreviewDaylight(lit_room::NoonInJune(), 30.0, 0.0f);
  EXPECT_EQ(dialog.m_clearness, 0.0f);
  EXPECT_NEAR(dialog.m_sunIlluminance, overcast.sunIlluminance, 0.0005f);
  EXPECT_NEAR(dialog.m_skyIlluminance, overcast.skyIlluminance, 0.0005f);
  EXPECT_EQ(dialog.m_skyColor.GetRGB(), overcast.skyColor.GetRGB()) << "quantised to 8 bits";
  // GetRGB could hide a colour that was not rounded, so the stored component itself must be a
  // whole number of 255ths.
  EXPECT_FLOAT_EQ(dialog.m_skyColor.r * 255.0f, std::round(dialog.m_skyColor.r * 255.0f));
}

TEST(LgtPrpTest, UnknownDocumentsAndMissingElementsOpenNoDialog) {
  LitRoom lit;
  int other = 0;
  // With no handler queued, a dialog that opened would be reported in Problems. The address of a
  // plain int stands for a handle that is no open document.
  ModalScript script;  // no dialog may run
  COrvLightApp::OpenLgtPrp(&other);
  EXPECT_EQ(COrvLightApp::OpenDisplay(&other), 0);
  COrvLightApp::OpenShapePrp(lit.handle, nullptr);
  COrvLightApp::OpenShapePrp(&other, lit.desk);
  EXPECT_TRUE(script.Problems().empty());
  EXPECT_EQ(lit.doc->state.modified, 0);
}

}  // namespace lgt_prp_test
