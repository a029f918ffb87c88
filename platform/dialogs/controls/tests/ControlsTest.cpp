#include <gtest/gtest.h>

#include <QLineEdit>

#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/controls/DateTimeCtrl.h"
#include "platform/dialogs/controls/ListControls.h"
#include "platform/dialogs/controls/ScrollControls.h"
#include "platform/dialogs/testing/DialogDriver.h"

using namespace orv;

namespace controls_test {

constexpr int kLength = 10;
constexpr int kLengthSpin = 11;
constexpr int kBar = 12;
constexpr int kRows = 13;
constexpr int kDate = 14;
constexpr int kHolder = 15;

// A spin that never goes below 1 mm, a scroll bar that moves by whole rows
// (10) and never past 30, a list view and a date picker.
class CCtlDlg : public CDialog {
  Q_OBJECT
 public:
  CCtlDlg()
      : CDialog(DialogTemplate{.id = 3,
                               .caption = "部品",
                               .width = 160,
                               .height = 120,
                               .controls = {
                                   {ControlKind::kEdit, kLength, "", 5, 5, 40, 12},
                                   {ControlKind::kSpin, kLengthSpin, "", 46, 5, 10, 12},
                                   {ControlKind::kScrollBar, kBar, "", 140, 5, 10, 60, kVertical},
                                   {ControlKind::kListView, kRows, "", 5, 22, 100, 40},
                                   {ControlKind::kDatePicker, kDate, "", 5, 68, 70, 12},
                                   {ControlKind::kPicture, kHolder, "", 5, 84, 100, 30, kFrame},
                                   {ControlKind::kDefaultButton, IDOK, "OK", 110, 100, 45, 14},
                               }}) {
    OnSelChange(kRows, [this] { chosen = Item<CListCtrl>(kRows)->GetSelectedIndex(); });
    OnChanged(kDate, [this] { ++dateChanges; });
  }

  double length = 1;
  int chosen = -1;
  int dateChanges = 0;
  CTime date{2024, 6, 21, 12, 0, 0};
  std::vector<int> barCodes;

 protected:
  bool OnInitDialog() override {
    Item<CScrollBar>(kBar)->SetScrollRange(0, 30);
    Item<CSpinButtonCtrl>(kLengthSpin)->SetRange32(0, 100);
    auto* rows = Item<CListCtrl>(kRows);
    QImage swatch(16, 16, QImage::Format_RGB32);
    swatch.fill(Qt::red);
    rows->SetImageList({swatch});
    for (const char* name : {"平面投影", "6面投影"}) {
      rows->InsertItem(rows->GetItemCount(), name, 0);
    }
    return CDialog::OnInitDialog();
  }
  void DoDataExchange(CDataExchange& dx) override {
    dx.Text(kLength, length, 1, 100000);
    dx.Time(kDate, date);
  }
  bool OnDeltaPos(int id, int /*pos*/, int delta) override {
    if (id == kLengthSpin) {
      UpdateData(true);
      length = std::max(1.0, length + delta);
      UpdateData(false);
    }
    return true;
  }
  void OnVScroll(int code, int pos, int id) override {
    if (id != kBar) {
      return;
    }
    barCodes.push_back(code);
    auto* bar = Item<CScrollBar>(kBar);
    const int now = bar->GetScrollPos();
    const int next = code == SB_LINEDOWN ? now + 10 : code == SB_LINEUP ? now - 10 : code == SB_THUMBTRACK ? pos : now;
    bar->SetScrollPos(std::clamp(next, 0, 30));
  }
};

TEST(ControlsTest, SpinsScrollBarsListViewsAndPickersReportTheUser) {
  CCtlDlg dialog;
  ModalScript script;
  script.Then("controls_test::CCtlDlg", [&](DialogDriver& d) {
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

// A row dialog made as a child window inside another dialog.
class CRowDlg : public CDialog {
  Q_OBJECT
 public:
  CRowDlg()
      : CDialog(DialogTemplate{
            .id = 4, .width = 80, .height = 15, .controls = {{ControlKind::kLabel, kLength, "ﾗﾝﾌﾟ", 2, 3, 70, 8}}}) {}
};

TEST(ControlsTest, ChildDialogsLoseTheirWindowWithTheirParentButNotTheirLife) {
  CCtlDlg dialog;
  CRowDlg row;
  ModalScript script;
  script.Then("controls_test::CCtlDlg", [&](DialogDriver& d) {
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

}  // namespace controls_test

#include "ControlsTest.moc"
