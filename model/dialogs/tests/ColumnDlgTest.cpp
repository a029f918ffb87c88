/*
 * Drives the column dialogs through scripted modal runs and checks what reaches the document. Each
 * test queues its steps in a ModalScript, then opens the dialog through OpenDef (the defaults) or
 * OpenPrp (a placed column); the steps run inside that call, so checks on the stored result follow
 * it. The defaults dialog writes to m_columnDef on OK alone, while the settings dialog changes the
 * column on Apply too and leaves one undo record.
 */
#include <gtest/gtest.h>

#include "model/dialogs/settings/columns/ColumnDefDlg.h"
#include "model/dialogs/settings/columns/ColumnDlg.h"
#include "model/dialogs/tests/DialogFixture.h"

using namespace orv;
using mdl::CColumnDefDlg;
using mdl::CColumnDlg;
using mdl::CColumnSizeDlg;

namespace {

constexpr const char* kColumnDefDlg = "mdl::CColumnDefDlg";
constexpr const char* kColumnDlg = "mdl::CColumnDlg";

using ColumnDlgTest = DialogTest;

TEST_F(ColumnDlgTest, DefaultsSlidersMarksAndStore) {
  // The sides cover exact steps and values between them: 400 and 800 are steps 16 and 24, 1250
  // lies halfway from 1000 to 1500 and goes up to step 29, and 4750 goes up to the last step, 36,
  // which the reversed slider D shows as 0.
  doc->m_columnDef.m_sides = {400, 800, 1250, 4750};
  doc->m_columnDef.m_marks = {1, 0, 0, 0};
  ModalScript script;
  script.Then(kColumnDefDlg, [&](DialogDriver& d) {
    EXPECT_EQ(d.Position(CColumnSizeDlg::kSliderA), 16);
    // Vertical sliders stand reversed: longer distances at the top.
    EXPECT_EQ(d.Position(CColumnSizeDlg::kSliderB), 36 - 24);
    EXPECT_EQ(d.Position(CColumnSizeDlg::kSliderC), 29);
    EXPECT_EQ(d.Position(CColumnSizeDlg::kSliderD), 0);
    const auto& ids = CColumnDefDlg::kIds;
    EXPECT_EQ(d.Checked(ids.checks[0]), 1);
    EXPECT_TRUE(d.IsShown(ids.pictures[0]));
    EXPECT_FALSE(d.IsShown(ids.pictures[2]));
    d.Click(ids.checks[2]);
    EXPECT_TRUE(d.IsShown(ids.pictures[2]));
    d.Click(ids.checks[0]);
    EXPECT_FALSE(d.IsShown(ids.pictures[0]));

    d.Type(CColumnDefDlg::kSideA, "1500");
    d.Click(IDAPPLY);
    EXPECT_EQ(d.Position(CColumnSizeDlg::kSliderA), 29);
    // Apply moves the slider to the typed 1500 (step 29), but the document keeps 400 until OK.
    EXPECT_EQ(doc->m_columnDef.m_sides[0], 400);
    // B and D are reversed, so 0 means step 36 (5000) and 36 means step 0 (50); C is not, so 24
    // gives 800.
    d.Drag(CColumnSizeDlg::kSliderB, 0);
    EXPECT_EQ(d.Text(CColumnDefDlg::kSideB), "5000");
    d.Drag(CColumnSizeDlg::kSliderD, 36);
    EXPECT_EQ(d.Text(CColumnDefDlg::kSideD), "50");
    d.Drag(CColumnSizeDlg::kSliderC, 24);
    EXPECT_EQ(d.Text(CColumnDefDlg::kSideC), "800");
    d.Click(IDOK);
  });
  EXPECT_EQ(COrvModelApp::OpenDef(doc, COrvModelApp::kDefColumn), 1);
  EXPECT_TRUE(script.Problems().empty());
  const std::array<double, 4> sides{1500, 5000, 800, 50};
  EXPECT_EQ(doc->m_columnDef.m_sides, sides);
  const std::array<uint8_t, 4> marks{0, 0, 1, 0};
  EXPECT_EQ(doc->m_columnDef.m_marks, marks);
  EXPECT_EQ(doc->m_state.m_modified, 1);
}

TEST_F(ColumnDlgTest, DefaultsCancelKeepsEverything) {
  const std::string material = Default(CModelDoc::kMtlColumn).GetName();
  ModalScript script;
  script
      .Then(kColumnDefDlg,
            [&](DialogDriver& d) {
              d.Type(CColumnDefDlg::kSideA, "700");
              // This click opens the material dialog inside the running step: the second script
              // step runs to its OK before the Cancel below, which must discard that material as
              // well.
              d.Click(CColumnDefDlg::kMaterial);
              d.Click(IDCANCEL);
            })
      .Then("mdl::CMtlDlg", [](DialogDriver& d) {
        d.Type(230, "石");
        d.Click(IDOK);
      });
  COrvModelApp::OpenDef(doc, COrvModelApp::kDefColumn);
  EXPECT_TRUE(script.Problems().empty());
  EXPECT_EQ(doc->m_columnDef.m_sides[0], CColumnDef::kDefaultSide);
  EXPECT_EQ(Default(CModelDoc::kMtlColumn).GetName(), material);
}

TEST_F(ColumnDlgTest, SettingsRenameAloneAndRefusedDistances) {
  CColumn* column = AddColumn(1000, 1000);
  ModalScript script;
  script.Then(kColumnDlg, [&](DialogDriver& d) {
    EXPECT_EQ(d.Text(CColumnDlg::kName), column->GetTreeInfo()->GetName());
    EXPECT_EQ(d.Text(CColumnDlg::kSideC), "400");
    d.Type(CColumnDlg::kSideD, "0");
    d.Click(IDOK);
    EXPECT_TRUE(d.Window().isVisible());
    // Back to the original 400, so the name is the only difference left at OK; a rename returns 0
    // and makes no undo record.
    d.Type(CColumnDlg::kSideD, "400");
    d.Type(CColumnDlg::kName, "大黒柱");
    d.Click(IDOK);
  });
  EXPECT_EQ(COrvModelApp::OpenPrp(doc, column, nullptr), 0);
  EXPECT_TRUE(script.Problems().empty());
  EXPECT_EQ(script.Messages(),
            std::vector<std::string>{"「寸法－D」には 1 から 100000 までの数値を入力してください。"});
  EXPECT_EQ(column->GetTreeInfo()->GetName(), "大黒柱");
  EXPECT_EQ(doc->GetUndoCount(), 0);
}

TEST_F(ColumnDlgTest, SettingsChangeIsOneUndoableRecordAlsoAfterApply) {
  CColumn* column = AddColumn(1000, 1000);
  // Cleared so that the 1 expected after Apply comes from the dialog.
  doc->m_state.m_treeUpdate = 0;
  ModalScript script;
  script.Then(kColumnDlg, [&](DialogDriver& d) {
    d.Type(CColumnDlg::kSideB, "600");
    d.Click(CColumnDlg::kIds.checks[1]);
    d.Click(IDAPPLY);
    EXPECT_EQ(doc->GetUndoCount(), 1);
    EXPECT_EQ(doc->m_state.m_redraw, 1);
    EXPECT_EQ(doc->m_state.m_treeUpdate, 1);
    d.Click(IDOK);
  });
  // Apply has already recorded the change, so OK finds nothing new: it returns 0 and the undo
  // count stays 1.
  EXPECT_EQ(COrvModelApp::OpenPrp(doc, column, nullptr), 0);
  EXPECT_TRUE(script.Problems().empty());
  ASSERT_EQ(doc->GetUndoCount(), 1);
  EXPECT_EQ(column->m_def.m_sides[1], 600);
  EXPECT_EQ(column->m_def.m_marks[1], 1);
  EXPECT_EQ(doc->m_state.m_statusText, "【柱の設定変更】");
  COrvModelApp::Undo(doc);
  EXPECT_EQ(column->m_def.m_sides[1], 400);
  EXPECT_EQ(column->m_def.m_marks[1], 0);
  EXPECT_EQ(column->m_center, CVector2D(1000, 1000));
  EXPECT_EQ(doc->m_state.m_statusText, "【柱の設定変更の取り消し】");
}

}  // namespace
