#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/controls/DateTimeCtrl.h"
#include "platform/dialogs/controls/ListControls.h"
#include "platform/dialogs/controls/ScrollControls.h"
#include "platform/dialogs/testing/DialogDriver.h"
#include "platform/dialogs/testing/UserInput.h"
#include "platform/dialogs/tests/SampleDialogs.h"

using namespace orv;
using namespace sample;

namespace controls_test {

TEST(ControlsTest, SpinsScrollBarsListViewsAndPickersReportTheUser) {
  CCtlDlg dialog;
  ModalScript script;
  script.Then("sample::CCtlDlg", [&](DialogDriver& d) {
    d.Spin(kLengthSpin, -1);
    EXPECT_EQ(d.Text(kLength), "1");  // the handler holds it at 1
    d.Spin(kLengthSpin, 1);
    d.Spin(kLengthSpin, 1);
    EXPECT_EQ(d.Text(kLength), "3");

    auto* bar = static_cast<CScrollBar*>(d.Find(kBar));
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(d.Position(kBar), 10);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);  // the handler ignores pages
    EXPECT_EQ(d.Position(kBar), 10);
    EXPECT_EQ(dialog.barCodes, (std::vector<int>{SB_LINEDOWN, SB_ENDSCROLL, SB_PAGEDOWN, SB_ENDSCROLL}));

    static_cast<CListCtrl*>(d.Find(kRows))->SetSelected(0);
    EXPECT_EQ(dialog.chosen, -1);  // the program's choice is not reported
    d.Choose(kRows, 1);
    EXPECT_EQ(dialog.chosen, 1);

    d.SetTime(kDate, CTime(2024, 12, 24, 12, 0, 0));
    EXPECT_EQ(dialog.dateChanges, 1);
    d.Click(IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(script.Problems().empty());
  EXPECT_EQ(dialog.length, 3);
  EXPECT_EQ(dialog.date.GetMonth(), 12);
  EXPECT_EQ(dialog.date.GetDay(), 24);
}

TEST(ControlsTest, ChildDialogsLoseTheirWindowWithTheirParentButNotTheirLife) {
  CCtlDlg dialog;
  CRowDlg row;
  ModalScript script;
  script.Then("sample::CCtlDlg", [&](DialogDriver& d) {
    row.Create(d.Find(kHolder));
    EXPECT_TRUE(row.HasWindow());
    EXPECT_TRUE(row.isVisibleTo(&d.Window()));
    EXPECT_EQ(row.GetItemText(kLength), "ﾗﾝﾌﾟ");
    d.Click(IDOK);
  });
  dialog.DoModal();
  EXPECT_FALSE(row.HasWindow());
  EXPECT_EQ(row.parent(), nullptr);
}

TEST(ControlsTest, AWholeDateOrTimeTypedOverAllOfAPickersTextReplacesIt) {
  using Shows = CDateTimeCtrl::Shows;
  const CTime start(2024, 6, 21, 9, 30, 15);
  const struct {
    Shows shows;
    const char* typed;
    CTime expected;
  } cases[] = {
      {Shows::kTime, "12:00:00", CTime(2024, 6, 21, 12, 0, 0)},
      {Shows::kTime, "9:05:00", CTime(2024, 6, 21, 9, 5, 0)},
      {Shows::kTime, "23:59:58", CTime(2024, 6, 21, 23, 59, 58)},
      {Shows::kDate, "2025/03/04", CTime(2025, 3, 4, 9, 30, 15)},
      {Shows::kDate, "2025/12/31", CTime(2025, 12, 31, 9, 30, 15)},
  };
  for (const auto& c : cases) {
    CDateTimeCtrl picker(c.shows);
    picker.SetTime(start);
    picker.show();
    // All of it chosen with Ctrl+A, then the keys as a keyboard gives them:
    // a separator may need Shift held, which comes as a key of its own.
    QKeyEvent all(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QString(QChar(1)));
    QApplication::sendEvent(&picker, &all);
    for (const QChar ch : QString::fromLatin1(c.typed)) {
      const bool shifted = ch == ':';
      if (shifted) {
        QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
        QApplication::sendEvent(&picker, &shift);
      }
      // Digits and the separators have key codes equal to their characters.
      QKeyEvent press(QEvent::KeyPress, ch.unicode(), shifted ? Qt::ShiftModifier : Qt::NoModifier, QString(ch));
      QApplication::sendEvent(&picker, &press);
    }
    EXPECT_EQ(picker.GetTime().GetTime(), c.expected.GetTime()) << c.typed;
  }
}

// A user's click into a part of a picker's text (the month of a date, the
// minutes of a time) chooses that part whole: the digits typed next replace
// it. A second click into the chosen part keeps it chosen.
TEST(ControlsTest, AClickIntoAPickersPartChoosesItForTheDigitsTyped) {
  using Shows = CDateTimeCtrl::Shows;
  const CTime start(2024, 6, 21, 12, 0, 0);
  const struct {
    Shows shows;
    int position;  // a character of the part clicked, from the start of the text
    int clicks;
    const char* typed;
    CTime expected;
  } cases[] = {
      {Shows::kDate, 6, 1, "03", CTime(2024, 3, 21, 12, 0, 0)},
      {Shows::kDate, 9, 2, "25", CTime(2024, 6, 25, 12, 0, 0)},
      {Shows::kDate, 1, 1, "2031", CTime(2031, 6, 21, 12, 0, 0)},
      {Shows::kTime, 4, 1, "45", CTime(2024, 6, 21, 12, 45, 0)},
      {Shows::kTime, 0, 1, "9", CTime(2024, 6, 21, 9, 0, 0)},
  };
  for (const auto& c : cases) {
    CDateTimeCtrl picker(c.shows);
    picker.SetTime(start);
    picker.show();
    QLineEdit* edit = picker.findChild<QLineEdit*>();
    for (int i = 0; i < c.clicks; ++i) UserClick(*edit, c.position);
    UserType(*edit, QString::fromLatin1(c.typed));
    EXPECT_EQ(picker.GetTime().GetTime(), c.expected.GetTime()) << edit->text().toStdString();
  }
}

// A digit that the chosen part cannot take is not dropped without a word:
// the message names the part and its range, and the part is chosen again
// for the digits typed next.
TEST(ControlsTest, ADigitAPickersPartCannotTakeIsRefusedWithItsRange) {
  using Shows = CDateTimeCtrl::Shows;
  const CTime start(2024, 6, 21, 9, 30, 15);
  const struct {
    Shows shows;
    int position;
    const char* typed;
    const char* message;
    const char* retyped;
    CTime expected;
  } cases[] = {
      {Shows::kDate, 9, "32", "「日」には 1 から 30 までの整数を入力してください。", "30",
       CTime(2024, 6, 30, 9, 30, 15)},
      {Shows::kTime, 0, "25", "「時」には 0 から 23 までの整数を入力してください。", "20",
       CTime(2024, 6, 21, 20, 30, 15)},
  };
  for (const auto& c : cases) {
    ModalScript script;
    CDateTimeCtrl picker(c.shows);
    picker.SetTime(start);
    picker.show();
    QLineEdit* edit = picker.findChild<QLineEdit*>();
    UserClick(*edit, c.position);
    UserType(*edit, QString::fromLatin1(c.typed));
    EXPECT_EQ(script.Messages(), std::vector<std::string>{c.message}) << c.typed;
    UserType(*edit, QString::fromLatin1(c.retyped));
    EXPECT_EQ(picker.GetTime().GetTime(), c.expected.GetTime()) << edit->text().toStdString();
  }
}

}  // namespace controls_test
