/*
 * Exercises the dialog base class through sample dialogs: loading members into controls,
 * validating and taking them back, scroll reports, enabling, nesting, repeated runs and placement.
 * A test sets members, queues steps on a ModalScript and calls DoModal, which runs the steps and
 * returns the ending code; the members, messages and problems are examined afterwards. The script
 * must exist before DoModal, because it installs itself for its lifetime.
 */
#include "platform/dialogs/Dialog.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>

#include "platform/dialogs/DialogFont.h"
#include "platform/dialogs/controls/ScrollControls.h"
#include "platform/dialogs/testing/DialogDriver.h"
#include "platform/dialogs/tests/SampleDialogs.h"
#include "platform/ui/CommonDialogs.h"

using namespace orv;
using namespace sample;

namespace {

// ModalScript compares this with the running dialog's class name, so it must include the
// namespace.
constexpr const char* kSmpDlg = "sample::CSmpDlg";

TEST(DialogTest, LoadsTheMembersRunsTheScriptAndTakesTheFieldsOnOk) {
  CSmpDlg dialog;
  dialog.name = "壁1";
  dialog.width = 150;
  dialog.count = 3;
  dialog.shape = 1;
  dialog.kind = 2;
  ModalScript script;
  script.Then(kSmpDlg, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(kName), "壁1");
    EXPECT_EQ(d.Text(kWidth), "150");
    // The slider works in tenths of the width: 150 stands at 15.
    EXPECT_EQ(d.Position(kWidthSlider), 15);
    EXPECT_EQ(d.Checked(kShapeFirst + 1), 1);
    EXPECT_EQ(d.Text(kKind), "床");
    EXPECT_FALSE(d.IsEnabled(kFrameWidth));
    d.Type(kName, "床2");
    // The blanks around the number are ignored when the field is read, giving 12.5.
    d.Type(kWidth, " 12.5 ");
    d.Click(kShapeFirst + 2);
    d.Click(kFinishFirst + 1);
    d.Choose(kKind, 1);
    d.Click(IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(script.Problems().empty());
  EXPECT_EQ(dialog.name, "床2");
  EXPECT_EQ(dialog.width, 12.5);
  EXPECT_EQ(dialog.shape, 2);
  EXPECT_EQ(dialog.finish, 1);  // the second group keeps its own choice
  EXPECT_EQ(dialog.kind, 1);
  // The dialog object outlives its window, which is why its members can still be read here.
  EXPECT_FALSE(dialog.HasWindow());
}

// Each case breaks one rule: 0.5 lies below the minimum, 1e999 does not fit a double and is
// refused as no number, 2.5 is not whole, and 100 exceeds 99.
TEST(DialogTest, RefusedFieldsShowTheirMessageAndKeepTheDialogOpen) {
  const struct {
    int id;
    const char* text;
    const char* message;
  } cases[] = {
      {kWidth, "0.5", "1 から 100000 までの数値を入力してください。"},
      {kWidth, "abc", "数値を入力してください。"},
      {kWidth, "", "数値を入力してください。"},
      {kWidth, "1e999", "数値を入力してください。"},
      {kCount, "2.5", "整数を入力してください。"},
      {kCount, "100", "1 から 99 までの整数を入力してください。"},
  };
  for (const auto& c : cases) {
    // A fresh dialog and script for each case keep the message count at exactly one.
    CSmpDlg dialog;
    dialog.name = "壁";
    dialog.width = 150;
    dialog.count = 3;
    ModalScript script;
    script.Then(kSmpDlg, [&](DialogDriver& d) {
      d.Type(c.id, c.text);
      d.Click(IDOK);
      EXPECT_TRUE(d.Window().isVisible()) << c.text;
      EXPECT_EQ(d.Window().focusWidget(), d.Find(c.id)) << c.text;
      // Cancel does not validate, so the bad text still in the field causes no second message.
      d.Click(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(script.Messages().size(), 1u) << c.text;
    EXPECT_EQ(script.Messages()[0], c.message);
    // The refused member keeps its value.
    EXPECT_EQ(dialog.width, 150);
    EXPECT_EQ(dialog.count, 3);
    EXPECT_EQ(dialog.name, "壁");
  }
}

// A field the user never typed in (left empty for a mixed selection) is no
// one's mistake: it keeps its member, and the fields typed are read back and
// taken on OK without a word.
TEST(DialogTest, AFieldTheUserNeverTypedInIsNotRefused) {
  CLiveDlg dialog;
  // Depth keeps its value of 50 while its field starts empty, which is what lets OK meet an empty
  // number field.
  dialog.depthMixed = true;
  ModalScript script;
  script.Then("sample::CLiveDlg", [](DialogDriver& d) {
    EXPECT_EQ(d.Text(kDepth), "");
    d.MouseClick(kSide);
    d.Type(kSide, "2");
    // Type replaces the whole text, so the two calls give the readings 2 and 20, as the previews
    // show.
    d.Type(kSide, "20");
    EXPECT_EQ(d.Window().focusWidget(), d.Find(kSide));
    d.MouseClick(IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(script.Messages().empty());
  EXPECT_EQ(dialog.previews, (std::vector<double>{2, 20}));
  EXPECT_EQ(dialog.side, 20);
  EXPECT_EQ(dialog.depth, 50);
}

// While the user types, a refusal is said once for its text and only for the
// field typed in, whose keys stay there; OK says it again and shows the
// refused field. Once the field was taken, the same text is said again.
TEST(DialogTest, TypingSaysARefusalOnceAndLeavesTheKeysWhereTheUserTypes) {
  CLiveDlg dialog;
  ModalScript script;
  const std::string range = "1 から 1000 までの数値を入力してください。";
  script.Then("sample::CLiveDlg", [&](DialogDriver& d) {
    d.MouseClick(kSide);
    d.Type(kSide, "5000");
    // The same text again is a second change but must not produce a second message.
    d.Type(kSide, "5000");
    EXPECT_EQ(script.Messages(), std::vector<std::string>{range});
    EXPECT_EQ(d.Window().focusWidget(), d.Find(kSide));
    // The side still holds 5000 while depth is typed. Its refusal is not repeated, and the focus
    // is not pulled back to it.
    d.MouseClick(kDepth);
    d.Type(kDepth, "3");
    d.Type(kDepth, "30");
    EXPECT_EQ(script.Messages().size(), 1u);
    EXPECT_EQ(d.Window().focusWidget(), d.Find(kDepth)) << "the keys stay in the field typed in";
    d.MouseClick(IDOK);
    EXPECT_TRUE(d.Window().isVisible());
    EXPECT_EQ(script.Messages().size(), 2u);
    EXPECT_EQ(d.Window().focusWidget(), d.Find(kSide)) << "OK shows the refused field";
    // Accepting 500 clears the memory of the refusal, so 5000 is reported anew. That makes three
    // messages: the first typing, OK, and this one.
    d.Type(kSide, "500");
    d.Type(kSide, "5000");
    EXPECT_EQ(script.Messages(), (std::vector<std::string>{range, range, range}));
    d.Type(kSide, "600");
    d.MouseClick(IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  // Neither the refused 5000 nor the depth typed beside it led to a preview.
  EXPECT_EQ(dialog.previews, (std::vector<double>{500, 600}));
  EXPECT_EQ(dialog.side, 600);
  EXPECT_EQ(dialog.depth, 30);
}

TEST(DialogTest, SliderDragsAreReportedAsScrollsAndProgramMovesAreNot) {
  CSmpDlg dialog;
  dialog.width = 100;
  dialog.count = 1;
  ModalScript script;
  script.Then(kSmpDlg, [&](DialogDriver& d) {
    // Position 7 sets the width to 70. One drag reports tracking, the final position and the end
    // of the scroll, in that order.
    d.Drag(kWidthSlider, 7);
    EXPECT_EQ(d.Text(kWidth), "70");
    EXPECT_EQ(dialog.scrollCodes, (std::vector<int>{SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL}));
    d.Type(kWidth, "160");
    d.Click(IDAPPLY);  // moves the slider from the program
    EXPECT_EQ(d.Position(kWidthSlider), 16);
    // Still the three codes from the drag: the move from 7 to 16 made by Apply added none.
    EXPECT_EQ(dialog.scrollCodes.size(), 3u);
    d.Click(IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.width, 160);
}

TEST(DialogTest, ApplyTakesTheFieldsWithoutClosingAndCancelKeepsWhatWasApplied) {
  CSmpDlg dialog;
  dialog.width = 100;
  dialog.count = 1;
  ModalScript script;
  script.Then(kSmpDlg, [](DialogDriver& d) {
    d.Type(kWidth, "250");
    d.Click(IDAPPLY);
    EXPECT_TRUE(d.Window().isVisible());
    d.Type(kWidth, "300");
    // The 300 typed after Apply is discarded, while the 250 already applied stays although the
    // dialog ends with Cancel.
    d.Window().reject();  // Escape and the close box
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.applied, 1);
  EXPECT_EQ(dialog.width, 250);
}

TEST(DialogTest, EnablingRulesAreFollowedAndTheDriverCannotReachDisabledControls) {
  CSmpDlg dialog;
  dialog.count = 1;
  dialog.width = 10;
  ModalScript script;
  script.Then(kSmpDlg, [](DialogDriver& d) {
    // The frame width is disabled until its check box is on, so the same Type call fails here and
    // succeeds after the click.
    EXPECT_THROW(d.Type(kFrameWidth, "5"), std::runtime_error);
    d.Click(kFrameOn);
    EXPECT_TRUE(d.IsEnabled(kFrameWidth));
    d.Type(kFrameWidth, "5");
    // Eleven characters are typed and the last is cut off. The limit counts characters and not
    // bytes, as these take three bytes each in UTF-8.
    d.Type(kName, "あいうえおかきくけこさ");  // the field takes at most 10
    // Three states, stepped as BS_AUTO3STATE steps them.
    d.Click(kMixed);
    EXPECT_EQ(d.Checked(kMixed), 1);
    d.Click(kMixed);
    EXPECT_EQ(d.Checked(kMixed), 2);
    d.Click(IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.frameOn, 1);
  EXPECT_EQ(dialog.frameWidth, 5);
  EXPECT_EQ(dialog.name, "あいうえおかきくけこ");
  EXPECT_EQ(dialog.mixed, 2);
}

// Text left in a field that was then disabled can be neither mended nor
// meant: OK passes it by without a word and its member keeps its value.
TEST(DialogTest, BadTextLeftInADisabledFieldDoesNotBlockOk) {
  CSmpDlg dialog;
  dialog.count = 1;
  dialog.width = 10;
  dialog.frameWidth = 20;
  ModalScript script;
  script.Then(kSmpDlg, [](DialogDriver& d) {
    d.Click(kFrameOn);
    d.Type(kFrameWidth, "abc");
    // The second click switches the frame off again and disables the field with "abc" still in it.
    d.Click(kFrameOn);
    ASSERT_FALSE(d.IsEnabled(kFrameWidth));
    d.Click(IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(script.Messages().empty());
  EXPECT_EQ(dialog.frameOn, 0);
  EXPECT_EQ(dialog.frameWidth, 20);
}

TEST(DialogTest, NestedDialogsTakeTheNextStepsAndTheColourDialogItsResponder) {
  CSmpDlg dialog;
  dialog.name = "見本";
  dialog.width = 10;
  dialog.count = 1;
  // The responder replaces the colour dialog, so it uses up no step of the script; returning true
  // stands for OK.
  SetColorDialogResponder([](ColorDialogRequest& request) {
    EXPECT_TRUE(request.fullOpen);
    request.color = RGB(10, 20, 30);
    return true;
  });
  ModalScript script;
  script
      .Then(kSmpDlg,
            [](DialogDriver& d) {
              // This click runs the nested dialog to its end before returning, so the second step
              // is carried out in the middle of the first.
              d.Click(kSample);
              d.Click(kColor);
              d.Click(IDOK);
            })
      .Then("sample::CSmpSubDlg", [](DialogDriver& d) {
        EXPECT_EQ(d.Text(kName), "見本");
        d.Click(IDOK);
      });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  // ModalScript looks after the modal hook and the message box responder but not this one, so it
  // has to be reset by hand.
  SetColorDialogResponder({});
  EXPECT_TRUE(script.Problems().empty());
  EXPECT_EQ(dialog.samplesEdited, 1);
  EXPECT_EQ(dialog.color, RGB(10, 20, 30));
}

TEST(DialogTest, ASecondRunStartsAfresh) {
  CSmpDlg dialog;
  dialog.width = 10;
  dialog.count = 1;
  ModalScript script;
  for (int run = 0; run < 2; ++run) {
    script.Then(kSmpDlg, [](DialogDriver& d) {
      EXPECT_EQ(d.Selection(kKind), 0);
      // Controls surviving from the first run would raise this count, and entries added twice or a
      // kept choice could shift the selection.
      EXPECT_EQ(d.Window().findChildren<QLineEdit*>().size(), 4);
      d.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
  }
  EXPECT_EQ(dialog.initialised, 2);
  EXPECT_TRUE(script.Problems().empty());
}

TEST(DialogTest, UnexpectedAndUnendedDialogsAreReported) {
  CSmpDlg dialog;
  {
    // A script without steps treats the first dialog as unexpected and cancels it, hence IDCANCEL.
    // The block ends this script before the next one installs itself.
    ModalScript script;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(script.Problems().size(), 1u);
    EXPECT_EQ(script.Problems()[0], "sample::CSmpDlg ran unexpectedly");
  }
  ModalScript script;
  // The first step returns without ending its dialog, which makes DoModal answer -1 and write to
  // stderr. The second step has no dialog to run in, and it alone appears among the problems.
  script.Then(kSmpDlg, [](DialogDriver&) {}).Then("sample::CSmpSubDlg", [](DialogDriver&) {});
  testing::internal::CaptureStderr();
  EXPECT_EQ(dialog.DoModal(), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("left open"), std::string::npos);
  EXPECT_EQ(script.Problems(), std::vector<std::string>{"step for sample::CSmpSubDlg never ran"});
}

TEST(DialogTest, TemplatesArePlacedInDialogUnitsOfTheJapaneseFont) {
  CSmpDlg dialog;
  dialog.width = 10;
  dialog.count = 1;
  ModalScript script;
  script.Then(kSmpDlg, [&](DialogDriver& d) {
    const QFontInfo font(d.Window().font());
    EXPECT_EQ(font.family(), "IPAPGothic");
    EXPECT_TRUE(QFontMetrics(d.Window().font()).inFontUcs4(U'寸'));
    // The base units come from the dialog's font, so template sizes are converted with the running
    // dialog's units and not with fixed pixel numbers.
    const DialogBaseUnits base = dialog.BaseUnits();
    EXPECT_EQ(d.Window().size(), QSize(DialogUnitsToPixelsX(220, base), DialogUnitsToPixelsY(150, base)));
    // The control's template rectangle, mapped by the dialog itself, must equal the geometry it
    // was given.
    EXPECT_EQ(d.Find(kName)->geometry(), dialog.MapDialogRect(50, 7, 100, 12));
    d.Click(IDCANCEL);
  });
  dialog.DoModal();
}

TEST(DialogTest, DialogsLaidOutByQtLayoutsWorkAlike) {
  CSmpLayoutDlg dialog;
  dialog.note = "下書き";
  ModalScript script;
  // The driver finds controls by identifier, so the same calls work without a template.
  script.Then("sample::CSmpLayoutDlg", [](DialogDriver& d) {
    EXPECT_EQ(d.Text(kName), "下書き");
    d.Type(kName, "清書");
    d.Click(IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.note, "清書");
}

TEST(DialogFontTest, SystemFontsMapToTheInstalledJapaneseFonts) {
  EXPECT_EQ(QFontInfo(DialogFont("ＭＳ Ｐゴシック", 9)).family(), "IPAPGothic");
  EXPECT_EQ(QFontInfo(DialogFont("ＭＳ ゴシック", 9)).family(), "IPAGothic");
  // Nine points at 96 dots per inch are 9 * 96 / 72 = 12 pixels.
  EXPECT_EQ(DialogFont("ＭＳ Ｐゴシック", 9).pixelSize(), 12);
}

}  // namespace
