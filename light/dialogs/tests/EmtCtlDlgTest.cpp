/*
 * Tests the dimming panel from the helper functions up to the windows. The first tests check
 * caption cutting and scroll arithmetic on plain numbers. The others build a LitRoom, open the
 * panel through COrvLightApp::OpenControll and work its rows as a user would, then compare the
 * lamp groups, the floor colours and the widgets. Several depend on the panel object outliving its
 * windows, so the order of closing, reopening and preparing matters.
 */
#include "light/dialogs/EmtCtlDlg.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "light/dialogs/tests/LitRoom.h"
#include "light/solver/driver/EmtTbl.h"
#include "platform/dialogs/Modal.h"
#include "platform/dialogs/controls/ScrollControls.h"
#include "platform/dialogs/testing/DialogDriver.h"
#include "platform/io/Encoding.h"
#include "platform/ui/CommonDialogs.h"

namespace emt_ctl_dlg_test {

using namespace orv;
using namespace lgt;
using lit_room::LitRoom;

// "a", fifteen two-byte characters, "b": 32 bytes, so the last 20 start on
// the second byte of a character.
const std::string kCutInside = "a" + [] {
  std::string s;
  for (int i = 0; i < 15; ++i) s += "間";
  return s;
}() + "b";

TEST(EmtCtlDlgTest, LongTabCaptionsAreCutOnACharacterBoundary) {
  const std::string bytes = Utf8ToCp932(kCutInside);
  ASSERT_EQ(bytes.size(), 32u);
  const std::string caption = TabCaption(kCutInside);
  // The last 20 of 32 bytes start at byte 12, the second half of the sixth two-byte character.
  // Without it nine whole characters and the "b" remain: 9 x 2 + 1 = 19 bytes.
  EXPECT_EQ(caption, "間間間間間間間間間b") << "the half character is left out, the rest is whole";
  EXPECT_EQ(Utf8ToCp932(caption).size(), 19u);
  EXPECT_EQ(TabCaptionWidth(caption), 19);

  struct Case {
    std::string name;
    std::string caption;
    int width;
  };
  const std::string thirty = "0123456789ABCDEFGHIJabcdefghij";
  // Width counts CP932 bytes, not characters: two wide characters make 4, while the 22 half-width
  // ones take a byte each and lose the first two.
  for (const Case& c : {Case{"居間", "居間", 4}, Case{thirty, "ABCDEFGHIJabcdefghij", 20},
                        Case{"ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆ", "ｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆ", 20}}) {
    EXPECT_EQ(TabCaption(c.name), c.caption) << c.name;
    EXPECT_EQ(TabCaptionWidth(TabCaption(c.name)), c.width) << c.name;
  }
}

TEST(EmtCtlDlgTest, RowsScrollByRowsAndJumpToTheEndsByPages) {
  // Ten rows of 20 exceed the frame of 180 by 20, and the expected overflow is 8 more than that.
  // Three rows fit, which gives 0 and not a negative number.
  EXPECT_EQ(RowOverflow(10, 20, 180), 28);
  EXPECT_EQ(RowOverflow(3, 20, 180), 0);
  struct Case {
    int code;
    int from;
    int to;
  };
  // The 13 passed below is the thumb's position, which counts for SB_THUMBTRACK alone among these
  // cases. Steps are held to the range: 20 + 20 stops at 28 and 10 - 20 at 0. SB_ENDSCROLL leaves
  // the position where it is.
  for (const Case& c :
       {Case{SB_PAGEDOWN, 0, 28}, Case{SB_PAGEUP, 20, 0}, Case{SB_LINEDOWN, 0, 20}, Case{SB_LINEDOWN, 20, 28},
        Case{SB_LINEUP, 10, 0}, Case{SB_THUMBTRACK, 0, 13}, Case{SB_BOTTOM, 0, 28}, Case{SB_ENDSCROLL, 7, 7}}) {
    EXPECT_EQ(ScrollTarget(c.code, c.from, 13, 0, 28, 20), c.to) << c.code;
  }
}

TEST(EmtCtlDlgTest, APanelHasARoomTabBeforeDaylightAndItsRowsSwitchAndDimTheLamp) {
  LitRoom lit(kCutInside);
  const std::vector<uint8_t> lit0 = lit.FloorColors();
  // With no floor colours the comparisons further down would prove nothing, and the loop over them
  // would pass without a single check.
  ASSERT_FALSE(lit0.empty());
  ASSERT_EQ(COrvLightApp::OpenControll(lit.handle, 0), 1);
  CEmtCtlDlg* panel = DimmingPanelOf(*lit.doc);
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->HasWindow());
  ASSERT_EQ(panel->GetPageCount(), 2);
  EXPECT_EQ(panel->m_pages[0]->m_caption, "間間間間間間間間間b");
  EXPECT_EQ(panel->m_pages[1]->m_caption, "昼光") << "daylight is the last tab";
  ASSERT_EQ(panel->m_pages[0]->m_rows.size(), 1u);
  ASSERT_EQ(panel->m_pages[1]->m_rows.size(), 1u) << "the sun, which has no room";

  CEmtRowDlg& row = *panel->m_pages[0]->m_rows[0];
  ASSERT_TRUE(row.HasWindow());
  DialogDriver d(row);
  EXPECT_EQ(d.Text(CEmtRowDlg::kName), "電球");
  EXPECT_EQ(d.Find(CEmtRowDlg::kName)->toolTip().toStdString(), "電球");
  EXPECT_EQ(d.Checked(CEmtRowDlg::kSwitch), 1);
  EXPECT_EQ(d.Position(CEmtRowDlg::kSlider), 10);

  // Cleared so that the 1 expected below can come from this click.
  lit.doc->state.redrawRequest = 0;
  d.Click(CEmtRowDlg::kSwitch);
  EXPECT_EQ(lit.BulbGroup().on, 0);
  EXPECT_EQ(lit.doc->clc->groups.LampFactor(lit.bulb), 0.0f);
  EXPECT_NE(lit.FloorColors(), lit0) << "the floor lost the lamp's light";
  EXPECT_EQ(lit.doc->state.redrawRequest, 1);
  d.Click(CEmtRowDlg::kSwitch);
  EXPECT_EQ(lit.BulbGroup().on, 1);
  // Light is taken away and added again, so each colour byte may differ by one from rounding.
  for (size_t i = 0; i < lit0.size(); ++i) EXPECT_NEAR(lit.FloorColors()[i], lit0[i], 1) << i;

  // The slider has ten steps for the full level, so position 7 means 0.7.
  d.Drag(CEmtRowDlg::kSlider, 7);
  EXPECT_FLOAT_EQ(lit.BulbGroup().value, 0.7f);
  // During a calculation the group must refuse both changes, and the controls must fall back to
  // the group's state instead of showing the refused input.
  lit.doc->state.calculating = 1;
  d.Click(CEmtRowDlg::kSwitch);
  d.Drag(CEmtRowDlg::kSlider, 2);
  EXPECT_EQ(lit.BulbGroup().on, 1) << "while the calculation runs the groups wait";
  EXPECT_FLOAT_EQ(lit.BulbGroup().value, 0.7f);
  EXPECT_EQ(d.Checked(CEmtRowDlg::kSwitch), 1);
  EXPECT_EQ(d.Position(CEmtRowDlg::kSlider), 7);
  lit.doc->state.calculating = 0;
  EXPECT_EQ(COrvLightApp::OpenControll(lit.handle, 0), 1) << "a second call while it is open does nothing";

  // Destroys the windows but not the objects, which is why the reference to the row can still be
  // used after the panel is opened again.
  panel->DestroyWindow();
  EXPECT_FALSE(row.HasWindow()) << "closing destroys only the windows";
  ASSERT_EQ(COrvLightApp::OpenControll(lit.handle, 0), 1);
  EXPECT_EQ(DimmingPanelOf(*lit.doc), panel);
  ASSERT_EQ(panel->GetPageCount(), 2);
  EXPECT_EQ(&row, panel->m_pages[0]->m_rows[0].get()) << "the rows are kept";
  EXPECT_EQ(DialogDriver(row).Position(CEmtRowDlg::kSlider), 7) << "and show the group's current level";

  // The old panel is gone after this call, so neither panel nor row may be used from here on.
  COrvLightApp::Prepare(lit.handle, nullptr);
  EXPECT_EQ(DimmingPanelOf(*lit.doc), nullptr) << "a new calculation takes the panel of the old one";
}

TEST(EmtCtlDlgTest, RowsBeyondTheFrameScrollInWholeRows) {
  constexpr int kLamps = 14;
  LitRoom lit("居間", kLamps);
  ASSERT_EQ(COrvLightApp::OpenControll(lit.handle, 0), 1);
  CEmtCtlPag& page = *DimmingPanelOf(*lit.doc)->m_pages[0];
  ASSERT_EQ(page.m_rows.size(), static_cast<size_t>(kLamps));
  auto* bar = page.Item<CScrollBar>(CEmtCtlPag::kScroll);
  const int frameHeight = page.GetDlgItem(CEmtCtlPag::kFrame)->height();
  // Computed from the real row and frame heights, since both depend on how the dialog units are
  // mapped to pixels.
  const int overflow = RowOverflow(kLamps, page.m_rowHeight, frameHeight);
  ASSERT_GT(overflow, 0) << "the rows do not fit the frame";
  EXPECT_FALSE(bar->isHidden());
  EXPECT_EQ(bar->maximum(), overflow);
  const int top = page.m_rows[1]->y();
  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  // One step is a whole row, or less when the overflow is smaller than a row.
  EXPECT_EQ(bar->GetScrollPos(), std::min(page.m_rowHeight, overflow));
  EXPECT_EQ(page.m_rows[1]->y(), top - bar->GetScrollPos());
  bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(bar->GetScrollPos(), overflow) << "a page goes to the end";
  bar->triggerAction(QAbstractSlider::SliderPageStepSub);
  EXPECT_EQ(page.m_rows[1]->y(), top);
}

TEST(EmtCtlDlgTest, AColourChosenForARowRecoloursItsGroup) {
  LitRoom lit;
  ASSERT_EQ(COrvLightApp::OpenControll(lit.handle, 0), 1);
  CEmtRowDlg& row = *DimmingPanelOf(*lit.doc)->m_pages[0]->m_rows[0];
  // Starts as true so that the check for false passes only if the responder really ran.
  bool expanded = true;
  const ColorDialogHandler previous = SetColorDialogResponder([&expanded](ColorDialogRequest& request) {
    expanded = request.fullOpen;
    request.color = RGB(255, 0, 0);
    return true;
  });
  DialogDriver(row).Click(CEmtRowDlg::kColor);
  // Put back at once, because the responder refers to a local variable of this test.
  SetColorDialogResponder(previous);
  EXPECT_FALSE(expanded);
  const CColor* base = lit.BulbGroup().GetBaseColor();
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->GetRGB(), RGB(255, 0, 0));
}

// A lamp's name shows whole in its row; one too long for the row ends in
// "…" and shows whole under the pointer.
TEST(EmtCtlDlgTest, LampNamesShowWholeOrEndInAnEllipsis) {
  LitRoom lit;
  const std::string floorLight = "フロアライト (アッパーライト)";
  // Set before the panel opens, so that the row's window is created with this name.
  lit.BulbGroup().name = floorLight;
  ASSERT_EQ(COrvLightApp::OpenControll(lit.handle, 0), 1);
  CEmtCtlDlg* panel = DimmingPanelOf(*lit.doc);
  CEmtRowDlg& row = *panel->m_pages[0]->m_rows[0];
  auto* label = qobject_cast<QLabel*>(row.GetDlgItem(CEmtRowDlg::kName));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text().toStdString(), floorLight);
  EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width()) << "the name is not cut";

  panel->DestroyWindow();
  std::string longName;
  for (int i = 0; i < 4; ++i) longName += floorLight;
  lit.BulbGroup().name = longName;
  ASSERT_EQ(COrvLightApp::OpenControll(lit.handle, 0), 1);
  // The label is looked up again, because the earlier one went with the destroyed window.
  label = qobject_cast<QLabel*>(row.GetDlgItem(CEmtRowDlg::kName));
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->text().endsWith(QChar(0x2026))) << label->text().toStdString();
  EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
  EXPECT_EQ(label->toolTip().toStdString(), longName);
}

// The panel is a window of the main window, above it; the main window may go
// first at the program's end, taking the panel with it.
TEST(EmtCtlDlgTest, ThePanelIsAWindowOfTheMainWindow) {
  LitRoom lit;
  // Allocated with new because the test itself deletes it, to play the main window going first.
  auto* main = new QWidget();
  QWidget* was = SetDialogOwner(main);
  ASSERT_EQ(COrvLightApp::OpenControll(lit.handle, 0), 1);
  CEmtCtlDlg* panel = DimmingPanelOf(*lit.doc);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->parentWidget(), main);
  EXPECT_TRUE(panel->isWindow());
  // The previous owner is restored before the deletion, so that no later dialog gets a deleted
  // widget as its parent.
  SetDialogOwner(was);
  delete main;
  // Qt deletes the panel as a child of the main window, and the document must no longer hand out a
  // pointer to it.
  EXPECT_EQ(DimmingPanelOf(*lit.doc), nullptr);
}

TEST(EmtCtlDlgTest, AnUnknownDocumentOpensNoPanel) {
  // A real document exists, so the refusal comes from the unknown handle and not from an empty
  // list.
  LitRoom lit;
  int other = 0;
  EXPECT_EQ(COrvLightApp::OpenControll(&other, 0), 0);
}

}  // namespace emt_ctl_dlg_test
