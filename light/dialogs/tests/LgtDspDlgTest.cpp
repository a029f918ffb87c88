/*
 * Tests the display mapping dialog: brightness, gamma, contrast, the three colour balances and the
 * ambient scale. Each script works on the controls of a dialog opened by OpenDisplay, and the
 * checks then read the document's CLgtDsp and ambient fields. Apply and OK both write to the
 * document; Cancel only drops what has not been applied. The colour fields edit highlight, midtone
 * or shadow, or all three through the whole, which shows 0 while they differ, so much of the
 * testing is about telling that shown 0 from a colour the user gave.
 */
#include "light/dialogs/LgtDspDlg.h"

#include <gtest/gtest.h>

#include <vector>

#include "light/dialogs/tests/LitRoom.h"
#include "platform/dialogs/testing/DialogDriver.h"

namespace lgt_dsp_dlg_test {

using namespace orv;
using namespace lgt;
using lit_room::LitRoom;

constexpr char kDialog[] = "lgt::CLgtDspDlg";

// Highlight and shadow balances that differ, so that the whole shows 0.
CLgtDsp& DifferingBalances(LitRoom& lit) {
  // This refers to the record inside the room's document, so the room must outlive the result. The
  // midtone is not set here.
  CLgtDsp& display = lit.doc->clc->display;
  display.highlight = CColor(0.2f, 0.3f, 0.4f);
  display.shadow = CColor(0.1f, 0.1f, 0.1f);
  return display;
}

TEST(LgtDspDlgTest, TheDefaultMappingOpensOnItsSliderPositions) {
  LitRoom lit;
  CLgtDsp& display = lit.doc->clc->display;
  display = CLgtDsp();
  ModalScript script;
  script.Then(kDialog, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(CLgtDspDlg::kBrightnessEdit), "10000");
    // The brightness slider is logarithmic. The positions tested fit 10 to the power position / 5:
    // position 20 gives 10000, position 10 gives 100, and position 3 gives 3.98, shown as 4.
    EXPECT_EQ(d.Position(CLgtDspDlg::kBrightnessSlider), 20);
    EXPECT_EQ(d.Text(CLgtDspDlg::kGammaEdit), "2");
    EXPECT_EQ(d.Position(CLgtDspDlg::kGammaSlider), 10);
    EXPECT_EQ(d.Text(CLgtDspDlg::kContrastEdit), "50");
    EXPECT_EQ(d.Position(CLgtDspDlg::kContrastSlider), 10);
    EXPECT_EQ(d.Text(CLgtDspDlg::kRedEdit), "0");
    EXPECT_EQ(d.Checked(CLgtDspDlg::kAll), 1);
    d.Type(CLgtDspDlg::kBrightnessEdit, "3");
    d.Click(CLgtDspDlg::kHighlight);  // reads the controls and sets the sliders
    EXPECT_EQ(d.Position(CLgtDspDlg::kBrightnessSlider), 2);
    d.Drag(CLgtDspDlg::kBrightnessSlider, 3);
    EXPECT_EQ(d.Text(CLgtDspDlg::kBrightnessEdit), "4");
    d.Click(IDOK);
  });
  EXPECT_EQ(COrvLightApp::OpenDisplay(lit.handle), 1);
  EXPECT_TRUE(script.Problems().empty());
  // The record holds the inverse of the brightness shown: 10000 / 4 = 2500. It also shows that the
  // rounded 4 is used and not 3.98.
  EXPECT_DOUBLE_EQ(display.exposure, 10000.0 / 4.0);
  EXPECT_EQ(lit.doc->state.modified, 1);
}

TEST(LgtDspDlgTest, ApplyWritesAtOnceAndCancelKeepsWhatWasApplied) {
  LitRoom lit;
  CLgtDsp& display = lit.doc->clc->display;
  // A copy, taken before the dialog opens, because Apply colours the vertices again in place.
  const std::vector<uint8_t> before = lit.FloorColors();
  ModalScript script;
  script.Then(kDialog, [](DialogDriver& d) {
    d.Type(CLgtDspDlg::kContrastEdit, "80");
    d.Type(CLgtDspDlg::kGammaEdit, "11");
    d.Click(CLgtDspDlg::kApply);  // refused: gamma above 10
    d.Type(CLgtDspDlg::kGammaEdit, "1.5");
    d.Click(CLgtDspDlg::kHighlight);
    // A colour step is worth 5 percent, so position 10 shows 50 and is stored as 0.5.
    d.Drag(CLgtDspDlg::kRedSlider, 10);
    EXPECT_EQ(d.Text(CLgtDspDlg::kRedEdit), "50");
    d.Click(CLgtDspDlg::kApply);
    d.Click(IDCANCEL);
  });
  // The result tells how the dialog was closed and not whether anything was written: Cancel gives
  // 0 even though Apply has changed the document.
  EXPECT_EQ(COrvLightApp::OpenDisplay(lit.handle), 0);
  EXPECT_TRUE(script.Problems().empty());
  EXPECT_EQ(script.Messages().size(), 1u) << "the gamma's range message";
  EXPECT_DOUBLE_EQ(display.contrast, 0.8);
  EXPECT_DOUBLE_EQ(display.gamma, 1.5);
  EXPECT_FLOAT_EQ(display.highlight.r, 0.5f);
  EXPECT_FLOAT_EQ(display.midtone.r, 0.0f) << "only the chosen part";
  EXPECT_NE(lit.FloorColors(), before) << "the vertices were coloured again";
  EXPECT_EQ(lit.doc->state.redrawRequest, 1);
  EXPECT_EQ(lit.doc->state.modified, 1);
}

TEST(LgtDspDlgTest, ResetClearsTheBalancesShownAndCancelAfterItChangesNothing) {
  LitRoom lit;
  CLgtDsp& display = DifferingBalances(lit);
  ModalScript script;
  script.Then(kDialog, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(CLgtDspDlg::kGreenEdit), "0") << "the parts differ, so all three show 0";
    d.Click(CLgtDspDlg::kHighlight);
    EXPECT_EQ(d.Text(CLgtDspDlg::kGreenEdit), "30");
    d.Click(CLgtDspDlg::kReset);
    EXPECT_EQ(d.Text(CLgtDspDlg::kGreenEdit), "0");
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(COrvLightApp::OpenDisplay(lit.handle), 0);
  EXPECT_TRUE(script.Problems().empty());
  // Reset had cleared the field to 0, but only in the dialog, so the record still holds 0.3.
  EXPECT_FLOAT_EQ(display.highlight.g, 0.3f);
  EXPECT_EQ(lit.doc->state.modified, 0);

  ModalScript all;
  all.Then(kDialog, [](DialogDriver& d) {
    // The dialog opens on the whole again, so position 4, or 20 percent, goes to all three parts.
    d.Drag(CLgtDspDlg::kBlueSlider, 4);
    d.Click(IDOK);
  });
  EXPECT_EQ(COrvLightApp::OpenDisplay(lit.handle), 1);
  for (const CColor& part : {display.highlight, display.midtone, display.shadow}) {
    // Only blue was moved, but a colour given to the whole takes the other fields along as they
    // stand: the highlight's red of 0.2 becomes the 0 that was shown.
    EXPECT_FLOAT_EQ(part.r, 0.0f);
    EXPECT_FLOAT_EQ(part.b, 0.2f) << "a colour slider of the whole sets all three parts";
  }
}

TEST(LgtDspDlgTest, DifferingBalancesSurviveTheWholeViewUntilAColourIsGiven) {
  LitRoom lit;
  CLgtDsp& display = DifferingBalances(lit);
  ModalScript script;
  script.Then(kDialog, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(CLgtDspDlg::kRedEdit), "0");
    d.Drag(CLgtDspDlg::kBrightnessSlider, 10);
    // Apply is clicked while the whole shows 0 for parts that differ. It must write the brightness
    // without copying those zeros into the balances.
    d.Click(CLgtDspDlg::kApply);
    d.Click(CLgtDspDlg::kHighlight);
    EXPECT_EQ(d.Text(CLgtDspDlg::kGreenEdit), "30") << "the highlight kept its balance";
    d.Click(CLgtDspDlg::kAll);
    d.Click(IDOK);
  });
  EXPECT_EQ(COrvLightApp::OpenDisplay(lit.handle), 1);
  EXPECT_TRUE(script.Problems().empty());
  // Slider position 10 is a brightness of 100, and 10000 / 100 = 100.
  EXPECT_DOUBLE_EQ(display.exposure, 100.0);
  EXPECT_FLOAT_EQ(display.highlight.b, 0.4f);
  EXPECT_FLOAT_EQ(display.midtone.b, 0.0f);
  EXPECT_FLOAT_EQ(display.shadow.b, 0.1f);
}

// Under the whole, zeros the user types are a colour given, not the 0 shown
// for differing parts: they clear all three balances. Typing dropped by
// choosing a part again gives nothing.
TEST(LgtDspDlgTest, ZerosTypedIntoTheWholeAreGivenAndClearAllThreeBalances) {
  struct Case {
    const char* name;
    std::vector<int> typed;  // the colour fields typed "0" into
    int end;                 // the button clicked after the typing
    bool cleared;
  };
  const Case cases[] = {
      {"typed, OK", {CLgtDspDlg::kRedEdit, CLgtDspDlg::kGreenEdit, CLgtDspDlg::kBlueEdit}, IDOK, true},
      {"one typed, applied", {CLgtDspDlg::kGreenEdit}, CLgtDspDlg::kApply, true},
      {"typed, then the whole chosen again", {CLgtDspDlg::kRedEdit}, CLgtDspDlg::kAll, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LitRoom lit;
    CLgtDsp& display = DifferingBalances(lit);
    ModalScript script;
    script.Then(kDialog, [&c](DialogDriver& d) {
      for (const int field : c.typed) d.Type(field, "0");
      d.Click(c.end);
      // Apply and the choice of a part leave the dialog open, so it still needs an OK to close.
      // After the dropped typing, that OK must not clear anything either.
      if (c.end != IDOK) d.Click(IDOK);
    });
    EXPECT_EQ(COrvLightApp::OpenDisplay(lit.handle), 1);
    EXPECT_TRUE(script.Problems().empty());
    EXPECT_FLOAT_EQ(display.highlight.g, c.cleared ? 0.0f : 0.3f);
    EXPECT_FLOAT_EQ(display.shadow.r, c.cleared ? 0.0f : 0.1f);
    EXPECT_FLOAT_EQ(display.shadow.b, c.cleared ? 0.0f : 0.1f);
  }
}

TEST(LgtDspDlgTest, TheAmbientRowFollowsItsCheck) {
  LitRoom lit;
  lit.doc->clc->ambientOn = 0;
  ModalScript script;
  script.Then(kDialog, [](DialogDriver& d) {
    EXPECT_FALSE(d.IsEnabled(CLgtDspDlg::kAmbientSlider));
    d.Click(CLgtDspDlg::kAmbientOn);
    EXPECT_TRUE(d.IsEnabled(CLgtDspDlg::kAmbientEdit));
    d.Type(CLgtDspDlg::kAmbientEdit, "5");
    // The whole is already chosen, so this click serves to have the controls read and the sliders
    // set from the typed values.
    d.Click(CLgtDspDlg::kAll);
    EXPECT_EQ(d.Position(CLgtDspDlg::kAmbientSlider), 20) << "held at its right end";
    d.Click(IDOK);
  });
  EXPECT_EQ(COrvLightApp::OpenDisplay(lit.handle), 1);
  EXPECT_EQ(lit.doc->clc->ambientOn, 1);
  // Only the slider stops at its end. The typed 5 is beyond what it can show and is still stored
  // in full.
  EXPECT_FLOAT_EQ(lit.doc->clc->ambientScale, 5.0f);
}

}  // namespace lgt_dsp_dlg_test
