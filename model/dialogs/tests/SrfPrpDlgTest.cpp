/*
 * Drives the surface settings dialog with scripted clicks and checks what reaches the panel's
 * level and its mesh division flag. The slider counts from 0 while the level starts at -5, so a
 * position is the level plus 5. The tests cover OK with a change, OK without one and Cancel, and
 * look at the return value, the undo records and the panel afterwards.
 */
#include <gtest/gtest.h>

#include "model/dialogs/settings/surfaces/SrfPrpDlg.h"
#include "model/dialogs/tests/DialogFixture.h"
#include "model/elements/reference/planes/SurfacePln.h"

using namespace orv;
using mdl::CSrfPrpDlg;

namespace {

constexpr const char* kSrfPrpDlg = "mdl::CSrfPrpDlg";

class SrfPrpDlgTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    CWall* wall = AddWall(0, 0, 4000, 0);
    ASSERT_FALSE(wall->m_right.GetPanels().empty());
    // The wall's side owns the panel and this pointer only borrows it. The tests read it again
    // after OK and Undo, so they count on both leaving the same panel object in place.
    panel = wall->m_right.GetPanels().front().get();
  }

  CWalPnl* panel = nullptr;
};

TEST_F(SrfPrpDlgTest, TickingTheSwitchEnablesTheSliderAndOkChangesTheLevel) {
  panel->m_attr.flags = CPgnAttr::kTwoSided;  // a bit the dialog does not show
  panel->m_attr.SetLevel(-5);
  ModalScript script;
  script.Then(kSrfPrpDlg, [](DialogDriver& d) {
    EXPECT_EQ(d.Checked(CSrfPrpDlg::kDivision), 0);
    EXPECT_FALSE(d.IsEnabled(CSrfPrpDlg::kSlider));
    EXPECT_FALSE(d.IsEnabled(CSrfPrpDlg::kCoarse));
    EXPECT_FALSE(d.IsEnabled(CSrfPrpDlg::kFine));
    EXPECT_EQ(d.Position(CSrfPrpDlg::kSlider), 0);
    d.Click(CSrfPrpDlg::kDivision);
    EXPECT_TRUE(d.IsEnabled(CSrfPrpDlg::kSlider));
    EXPECT_TRUE(d.IsEnabled(CSrfPrpDlg::kFine));
    // Ticking the switch only enables the controls; the slider stays where the level put it, -5 +
    // 5 = 0.
    EXPECT_EQ(d.Position(CSrfPrpDlg::kSlider), 0);
    // Position 8 stands for level 8 - 5 = 3, which is checked once the dialog has closed.
    d.Drag(CSrfPrpDlg::kSlider, 8);
    d.Click(IDOK);
  });
  EXPECT_EQ(COrvModelApp::OpenPrp(doc, panel, nullptr), 1);
  EXPECT_TRUE(script.Problems().empty());
  EXPECT_EQ(panel->m_attr.level, 3);
  // The whole value is compared, not just the division bit, so losing the two-sided bit on the way
  // through the dialog would fail here.
  EXPECT_EQ(panel->m_attr.flags, CPgnAttr::kTwoSided | CPgnAttr::kMeshDivision);
  EXPECT_EQ(doc->m_state.m_statusText, "【面の設定変更】");
  // A single Undo has to bring back both the level and the flag, as they were changed by one OK.
  COrvModelApp::Undo(doc);
  EXPECT_EQ(panel->m_attr.level, -5);
  EXPECT_EQ(panel->m_attr.flags, CPgnAttr::kTwoSided);
}

TEST_F(SrfPrpDlgTest, UntickingKeepsTheLevelAndCancelKeepsEverything) {
  panel->m_attr.SetMeshDivision(1);
  panel->m_attr.SetLevel(5);
  {
    ModalScript script;
    script.Then(kSrfPrpDlg, [](DialogDriver& d) {
      EXPECT_EQ(d.Position(CSrfPrpDlg::kSlider), 10);
      d.Drag(CSrfPrpDlg::kSlider, 2);
      d.Click(IDCANCEL);
    });
    EXPECT_EQ(COrvModelApp::OpenPrp(doc, panel, nullptr), 0);
    // Had the cancelled drag to 2 been taken, the level would now be 2 - 5 = -3.
    EXPECT_EQ(panel->m_attr.level, 5);
  }
  ModalScript script;
  script.Then(kSrfPrpDlg, [](DialogDriver& d) {
    d.Click(CSrfPrpDlg::kDivision);
    d.Click(IDOK);
  });
  // The panel's work plane stands for the panel.
  CWalPln plane(panel);
  EXPECT_EQ(COrvModelApp::OpenPrp(doc, &plane, nullptr), 1);
  EXPECT_EQ(panel->m_attr.level, 5);
  EXPECT_EQ(panel->m_attr.flags & CPgnAttr::kMeshDivision, 0);
}

TEST_F(SrfPrpDlgTest, OkWithoutAChangeMakesNoRecord) {
  ModalScript script;
  script.Then(kSrfPrpDlg, [](DialogDriver& d) { d.Click(IDOK); });
  // OK on untouched controls returns 0, the same as Cancel, and leaves the undo history empty.
  EXPECT_EQ(COrvModelApp::OpenPrp(doc, panel, nullptr), 0);
  EXPECT_EQ(doc->GetUndoCount(), 0);
}

}  // namespace
