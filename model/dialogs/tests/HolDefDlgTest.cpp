/*
 * Checks the hole defaults dialog through OpenDef: scripted clicks and typing run while the modal
 * call blocks, then the document's m_holDef is compared with what OK stored or Cancel left alone.
 */
#include <gtest/gtest.h>

#include "model/dialogs/settings/surfaces/HolDefDlg.h"
#include "model/dialogs/tests/DialogFixture.h"

using namespace orv;
using mdl::CHolDefDlg;

namespace {

constexpr const char* kHolDefDlg = "mdl::CHolDefDlg";

using HolDefDlgTest = DialogTest;

TEST_F(HolDefDlgTest, TheKindEnablesThePenetrationSwitchesWhichKeepTheirMarks) {
  // Set before the dialog opens, so that the switch has a mark to keep once it is disabled.
  doc->m_holDef.m_fitToBack = 1;
  ModalScript script;
  script.Then(kHolDefDlg, [](DialogDriver& d) {
    EXPECT_EQ(d.Checked(CHolDefDlg::kPenetrate), 1);
    EXPECT_TRUE(d.IsEnabled(CHolDefDlg::kFitToBack));
    EXPECT_TRUE(d.IsEnabled(CHolDefDlg::kRemoveEdges));
    EXPECT_EQ(d.Position(CHolDefDlg::kDepthSlider), 2);
    d.Click(CHolDefDlg::kRemoveEdges);
    // Choosing the recess disables the fit-to-back switch without clearing it; OK later stores
    // both marks along with the new kind.
    d.Click(CHolDefDlg::kRecess);
    EXPECT_FALSE(d.IsEnabled(CHolDefDlg::kFitToBack));
    EXPECT_EQ(d.Checked(CHolDefDlg::kFitToBack), 1);
    d.Type(CHolDefDlg::kDepth, "1234");
    d.Click(IDAPPLY);
    EXPECT_EQ(d.Text(CHolDefDlg::kDepth), "1234");
    EXPECT_EQ(d.Position(CHolDefDlg::kDepthSlider), 20);
    // The drag overwrites the typed 1234: step 3 writes 150 into the field, and that is the depth
    // OK stores.
    d.Drag(CHolDefDlg::kDepthSlider, 3);
    EXPECT_EQ(d.Text(CHolDefDlg::kDepth), "150");
    d.Click(IDOK);
  });
  EXPECT_EQ(COrvModelApp::OpenDef(doc, COrvModelApp::kDefHole), 1);
  EXPECT_TRUE(script.Problems().empty());
  const CHolDef& def = doc->m_holDef;
  EXPECT_EQ(def.m_kind, CHolDef::kRecess);
  EXPECT_EQ(def.m_fitToBack, 1);
  EXPECT_EQ(def.m_removeEdges, 1);
  EXPECT_EQ(def.m_depth, 150);
}

TEST_F(HolDefDlgTest, CancelAndRefusedDepthLeaveTheDefaults) {
  ModalScript script;
  script
      .Then(kHolDefDlg,
            [](DialogDriver& d) {
              d.Click(CHolDefDlg::kProtrude);
              d.Type(CHolDefDlg::kDepth, "-1");
              d.Click(IDOK);
              EXPECT_TRUE(d.Window().isVisible());
              // Opens a second modal dialog inside this step, so the next step runs before this
              // click returns. That dialog is closed with OK, yet Cancel here must still drop the
              // new material name.
              d.Click(CHolDefDlg::kMaterial);
              d.Click(IDCANCEL);
            })
      .Then("mdl::CMtlDlg", [](DialogDriver& d) {
        d.Type(230, "漆喰");
        d.Click(IDOK);
      });
  const std::string material = Default(CModelDoc::kMtlDrawing).GetName();
  COrvModelApp::OpenDef(doc, COrvModelApp::kDefHole);
  EXPECT_TRUE(script.Problems().empty());
  EXPECT_EQ(script.Messages(),
            std::vector<std::string>{"「凹凸の寸法」には 0 から 100000 までの数値を入力してください。"});
  EXPECT_EQ(doc->m_holDef.m_kind, CHolDef::kPenetrate);
  EXPECT_EQ(doc->m_holDef.m_depth, CHolDef::kDefaultDepth);
  EXPECT_EQ(Default(CModelDoc::kMtlDrawing).GetName(), material);
}

}  // namespace
