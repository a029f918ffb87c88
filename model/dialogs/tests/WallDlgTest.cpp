/*
 * Checks what the wall defaults dialog and the dialog of a single wall write to the document, and
 * at which moment. Defaults stay in the dialog until OK and make no undo record. A wall's
 * thickness is written by Apply as well as by OK, each real change as a record of its own, while a
 * rename is written without one. Each test queues its script, makes the modal call and then
 * inspects the document, its undo count and the tree lists kept in its state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "model/dialogs/material/MtlDlg.h"
#include "model/dialogs/settings/walls/WallDefDlg.h"
#include "model/dialogs/settings/walls/WallDlg.h"
#include "model/dialogs/tests/DialogFixture.h"
#include "model/elements/structure/rooms/Room.h"

using namespace orv;
using mdl::CMtlDlg;

namespace {

constexpr const char* kWallDefDlg = "mdl::CWallDefDlg";
constexpr const char* kWallDlg = "mdl::CWallDlg";

using WallDlgTest = DialogTest;

TEST_F(WallDlgTest, DefaultsTakeTheThicknessOnlyOnOk) {
  ModalScript script;
  script.Then(kWallDefDlg, [&](DialogDriver& d) {
    EXPECT_EQ(d.Text(mdl::CWallDefDlg::kThickness), "150");
    // The slider's stops are not evenly spaced: 10 stands for 60, 19 for 150 and 20 for 200.
    EXPECT_EQ(d.Position(mdl::CWallDefDlg::kThicknessSlider), 19);
    d.Drag(mdl::CWallDefDlg::kThicknessSlider, 20);
    EXPECT_EQ(d.Text(mdl::CWallDefDlg::kThickness), "200");
    d.Drag(mdl::CWallDefDlg::kThicknessSlider, 10);
    EXPECT_EQ(d.Text(mdl::CWallDefDlg::kThickness), "60");
    // A typed value need not match a stop. 175 lies between stops 19 and 20; after Apply the
    // slider shows 20 while the text stays 175.
    d.Type(mdl::CWallDefDlg::kThickness, "175");
    d.Click(IDAPPLY);
    EXPECT_EQ(d.Text(mdl::CWallDefDlg::kThickness), "175");
    EXPECT_EQ(d.Position(mdl::CWallDefDlg::kThicknessSlider), 20);
    // In the defaults dialog Apply does not reach the document, which keeps 150 until OK.
    EXPECT_EQ(doc->m_wallDef.m_thickness, 150);
    d.Click(IDOK);
  });
  EXPECT_EQ(COrvModelApp::OpenDef(doc, COrvModelApp::kDefWall), 1);
  EXPECT_TRUE(script.Problems().empty());
  EXPECT_EQ(doc->m_wallDef.m_thickness, 175);
  // New defaults mark the document as modified but cannot be undone.
  EXPECT_EQ(doc->m_state.m_modified, 1);
  EXPECT_EQ(doc->GetUndoCount(), 0);
}

TEST_F(WallDlgTest, DefaultMaterialsChangeOnlyWhenTheDefaultsAreAccepted) {
  const std::string inner = Default(CModelDoc::kMtlInnerWall).GetName();
  const std::string outer = Default(CModelDoc::kMtlOuterWall).GetName();
  // The click opens the material dialog on top of the defaults dialog, so the second step of the
  // script runs before the OK or Cancel that follows this call.
  const auto renameOuter = [](DialogDriver& d) { d.Click(mdl::CWallDefDlg::kOuterMaterial); };
  const auto mtlDialog = [](DialogDriver& d) {
    d.Type(CMtlDlg::kName, "レンガ");
    d.Click(IDOK);
  };
  {
    ModalScript script;
    script
        .Then(kWallDefDlg,
              [&](DialogDriver& d) {
                renameOuter(d);
                d.Click(IDCANCEL);
              })
        .Then("mdl::CMtlDlg", mtlDialog);
    COrvModelApp::OpenDef(doc, COrvModelApp::kDefWall);
    EXPECT_TRUE(script.Problems().empty());
    // The material dialog itself was accepted with OK, yet cancelling the defaults dialog below it
    // throws the new name away.
    EXPECT_EQ(Default(CModelDoc::kMtlOuterWall).GetName(), outer);
    EXPECT_EQ(doc->m_state.m_modified, 0);
  }
  ModalScript script;
  script
      .Then(kWallDefDlg,
            [&](DialogDriver& d) {
              renameOuter(d);
              d.Click(IDOK);
            })
      .Then("mdl::CMtlDlg", mtlDialog);
  COrvModelApp::OpenDef(doc, COrvModelApp::kDefWall);
  EXPECT_TRUE(script.Problems().empty());
  EXPECT_EQ(Default(CModelDoc::kMtlOuterWall).GetName(), "レンガ");
  EXPECT_EQ(Default(CModelDoc::kMtlInnerWall).GetName(), inner);
  // The pictures stay with the dialog's copies.
  EXPECT_EQ(Default(CModelDoc::kMtlOuterWall).GetSample(), nullptr);
  EXPECT_EQ(doc->m_state.m_treeUpdateList.size(), 2u);
}

TEST_F(WallDlgTest, ARenameAloneMakesNoRecord) {
  CWall* wall = AddWall(0, 0, 4000, 0);
  ModalScript script;
  script.Then(kWallDlg, [&](DialogDriver& d) {
    EXPECT_EQ(d.Text(mdl::CWallDlg::kName), wall->GetTreeInfo()->GetName());
    EXPECT_EQ(d.Position(mdl::CWallDlg::kThicknessSlider), 19);
    d.Type(mdl::CWallDlg::kName, "北の壁");
    d.Click(IDOK);
  });
  // The return value is 0 although the name has changed: it does not count a rename as a change.
  EXPECT_EQ(COrvModelApp::OpenPrp(doc, wall, nullptr), 0);
  EXPECT_TRUE(script.Problems().empty());
  EXPECT_EQ(wall->GetTreeInfo()->GetName(), "北の壁");
  EXPECT_EQ(doc->m_state.m_treeDisplay, std::vector<CTreeElm*>{wall});
  EXPECT_EQ(doc->m_state.m_treeRebuild, 1);
  EXPECT_EQ(doc->GetUndoCount(), 0);
  // With no record there is nothing to take back, so Undo returns 0 and the new name stays.
  EXPECT_EQ(COrvModelApp::Undo(doc), 0);
  EXPECT_EQ(wall->GetTreeInfo()->GetName(), "北の壁");
}

TEST_F(WallDlgTest, RefusedThicknessKeepsTheDialogOpenAndCancelChangesNothing) {
  CWall* wall = AddWall(0, 0, 4000, 0);
  ModalScript script;
  script.Then(kWallDlg, [&](DialogDriver& d) {
    // 0 is just below the accepted range of 1 to 100000, so OK reports a message and leaves the
    // dialog open.
    d.Type(mdl::CWallDlg::kThickness, "0");
    d.Click(IDOK);
    EXPECT_TRUE(d.Window().isVisible());
    // A valid edit made after the refusal has to be dropped by Cancel too.
    d.Type(mdl::CWallDlg::kName, "取り消す");
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(COrvModelApp::OpenPrp(doc, wall, nullptr), 0);
  EXPECT_EQ(script.Messages(), std::vector<std::string>{"「厚さ」には 1 から 100000 までの数値を入力してください。"});
  EXPECT_EQ(wall->GetThickness(), 150);
  EXPECT_NE(wall->GetTreeInfo()->GetName(), "取り消す");
}

TEST_F(WallDlgTest, ThicknessChangeIsOneRecordAlsoAfterApply) {
  CWall* wall = AddWall(0, 0, 4000, 0);
  ModalScript script;
  script.Then(kWallDlg, [&](DialogDriver& d) {
    d.Drag(mdl::CWallDlg::kThicknessSlider, 20);
    EXPECT_EQ(d.Text(mdl::CWallDlg::kThickness), "200");
    d.Click(IDAPPLY);
    // These checks run while the dialog is still open: unlike in the defaults dialog, Apply
    // changes the wall and makes its record at once.
    EXPECT_EQ(doc->GetUndoCount(), 1);
    EXPECT_EQ(doc->m_state.m_redraw, 1);
    EXPECT_EQ(wall->GetThickness(), 200);
    d.Click(IDOK);
  });
  // OK finds nothing left to change after Apply and returns 0, so a 0 here does not mean that the
  // wall is as it was before the dialog opened.
  EXPECT_EQ(COrvModelApp::OpenPrp(doc, wall, nullptr), 0);
  EXPECT_TRUE(script.Problems().empty());
  ASSERT_EQ(doc->GetUndoCount(), 1);
  EXPECT_EQ(doc->m_state.m_statusText, "【壁の設定変更】");
  COrvModelApp::Undo(doc);
  EXPECT_EQ(wall->GetThickness(), 150);
  EXPECT_EQ(doc->m_state.m_statusText, "【壁の設定変更の取り消し】");
  COrvModelApp::Redo(doc);
  EXPECT_EQ(wall->GetThickness(), 200);
  EXPECT_EQ(doc->m_state.m_statusText, "【壁の設定変更のやり直し】");
}

// The host's tree takes the changes of one dialog once it has closed: the
// rooms that "適用" replaced leave the tree even when OK changes more.
TEST_F(WallDlgTest, TheTreeLosesTheRoomsThatEveryChangeOfTheDialogReplaced) {
  // The four walls close a loop of 4000 by 3000, so there is a room for the thickness changes to
  // replace.
  CWall* wall = AddWall(0, 0, 4000, 0);
  AddWall(4000, 0, 4000, 3000);
  AddWall(4000, 3000, 0, 3000);
  AddWall(0, 3000, 0, 0);
  std::vector<CRoom*> before;
  // The document's list can also hold rooms that are no longer alive; only the living ones can be
  // replaced by this dialog.
  std::copy_if(doc->m_rooms.begin(), doc->m_rooms.end(), std::back_inserter(before),
               [](const CRoom* room) { return room->IsAlive(); });
  doc->m_state.m_treeUpdate = 0;  // the host took the last batch
  ModalScript script;
  script.Then(kWallDlg, [&](DialogDriver& d) {
    // Two different values make two records, one from Apply (200) and one from OK (250), and OK
    // returns 1 because it still had something to change.
    d.Type(mdl::CWallDlg::kThickness, "200");
    d.Click(IDAPPLY);
    d.Type(mdl::CWallDlg::kThickness, "250");
    d.Click(IDOK);
  });
  EXPECT_EQ(COrvModelApp::OpenPrp(doc, wall, nullptr), 1);
  EXPECT_TRUE(script.Problems().empty());
  EXPECT_EQ(doc->GetUndoCount(), 2);
  const std::vector<CTreeElm*>& deleted = doc->m_state.m_treeDelete;
  size_t gone = 0;
  for (CRoom* room : before) {
    // A replaced room is no longer alive but can still be asked, so the old pointers remain usable
    // here.
    if (room->IsAlive()) continue;
    ++gone;
    EXPECT_NE(std::find(deleted.begin(), deleted.end(), room), deleted.end()) << room->GetTreeInfo()->GetName();
  }
  // Without this the test would pass unnoticed if no room had been replaced, since the loop would
  // then have checked nothing.
  EXPECT_GT(gone, 0u);
}

}  // namespace
