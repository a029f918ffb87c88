/*
 * Writes an edited chair back into the table that holds it and checks which placements follow.
 * Each test builds the same two-document setup, scripts the confirm dialog's answer, calls
 * UpdateEdit and then reads the attachments' m_pElm, which shows the part a placement uses. The
 * dialog answers must be set before UpdateEdit, as the fixture hands them out during the call.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/scene/attach/Attach.h"
#include "core/scene/parts/Parts.h"
#include "edit/app/EditApp.h"
#include "edit/doc/EditMng.h"
#include "edit/tests/EditFixture.h"
#include "edit/tests/ScriptedDialogs.h"

namespace {

using edit_test::EditSettingsTest;

// A table part holding a chair placed twice; the chair is opened in a
// document of its own.
struct PlacedChair {
  // The raw pointers are taken before the table moves into the holder document, because `table`
  // can't be used after that. They stay usable since the holder keeps the same part objects.
  PlacedChair() {
    auto table = edit_test::MakeBoxPart("table", {1000, 600, 700});
    chair = parts_test::AddChild(*table, edit_test::MakeBoxPart("chair", {400, 400, 450}));
    first = parts_test::AttachToPart(*table, *chair, parts_test::Translation(0, 0, 700));
    second = parts_test::AttachToPart(*table, *chair, parts_test::Translation(500, 0, 700));
    holder = COrvEditApp::New(std::move(table));
    editor = COrvEditApp::Open(holder, first, chair);
    std::string name;
    edited = COrvEditApp::GetParts(COrvEditApp::GetEditMng(editor, name));
  }
  void* holder;
  int editor;
  CParts* chair;
  CParts* edited;
  CAttach* first;
  CAttach* second;
};

TEST_F(EditSettingsTest, WriteBackToOnePlacementUndoesAndRedoes) {
  PlacedChair placed;
  EXPECT_EQ(COrvEditApp::UpdateEdit(nullptr, placed.holder, placed.first, placed.chair, placed.edited), 1);
  // The choice is offered because a placement was passed; applyToAll is 0 by default, so the
  // second placement keeps the old chair.
  EXPECT_EQ(dialogs.shownConfirm.showApplyToAll, 1);
  CParts* copy = dynamic_cast<CParts*>(placed.first->m_pElm);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, placed.chair);
  EXPECT_EQ(placed.second->m_pElm, placed.chair);
  // The original chair stays child 0 and the copy is added behind it as child 1.
  EXPECT_EQ(COrvEditApp::GetParts(placed.holder)->m_children.GetIndex(copy), 1);
  EXPECT_EQ(COrvEditApp::GetState(placed.holder)->m_redraw, 1);
  ASSERT_EQ(COrvEditApp::Undo(placed.holder), 1);
  EXPECT_EQ(placed.first->m_pElm, placed.chair);
  // Undo takes the copy out of use but doesn't destroy it: the redo below puts the same pointer
  // back.
  EXPECT_FALSE(copy->IsAlive());
  EXPECT_EQ(COrvEditApp::GetState(placed.holder)->m_info, "【設置部品の編集の取り消し】");
  ASSERT_EQ(COrvEditApp::Redo(placed.holder), 1);
  EXPECT_EQ(placed.first->m_pElm, copy);
  EXPECT_EQ(COrvEditApp::GetState(placed.holder)->m_info, "【設置部品の編集のやり直し】");
}

TEST_F(EditSettingsTest, WriteBackToEveryPlacementIncludingLaterOnes) {
  PlacedChair placed;
  CParts* table = COrvEditApp::GetParts(placed.holder);
  // Attached after the chair was opened for editing, so the write-back must look up the placements
  // when it runs, not when the editor opens.
  CAttach* later = parts_test::AttachToPart(*table, *placed.chair, parts_test::Translation(0, 300, 700));
  dialogs.applyToAll = 1;
  EXPECT_EQ(COrvEditApp::UpdateEdit(nullptr, placed.holder, placed.first, placed.chair, placed.edited), 1);
  CElement* copy = placed.first->m_pElm;
  EXPECT_NE(copy, placed.chair);
  EXPECT_EQ(placed.second->m_pElm, copy);
  EXPECT_EQ(later->m_pElm, copy);
  // Undone and cut off by a new command: the copy leaves the table again.
  ASSERT_EQ(COrvEditApp::Undo(placed.holder), 1);
  EXPECT_EQ(later->m_pElm, placed.chair);
  COrvEditApp::FindDoc(placed.holder)->ClearUndo();
  // Dropping the undone command also removes its copy, so only the original chair is left.
  EXPECT_EQ(table->m_children.GetSize(), 1);
}

TEST_F(EditSettingsTest, WriteBackClosedOrCancelledChangesNothing) {
  PlacedChair placed;
  // A closed dialog answers 1 although nothing is written back, while a refused one below answers
  // 0.
  dialogs.closed = 1;
  EXPECT_EQ(COrvEditApp::UpdateEdit(nullptr, placed.holder, placed.first, placed.chair, placed.edited), 1);
  dialogs.closed = 0;
  dialogs.confirmOk = 0;
  EXPECT_EQ(COrvEditApp::UpdateEdit(nullptr, placed.holder, nullptr, placed.chair, placed.edited), 0);
  EXPECT_EQ(dialogs.shownConfirm.showApplyToAll, 0);
  EXPECT_EQ(placed.first->m_pElm, placed.chair);
  EXPECT_EQ(COrvEditApp::GetState(placed.holder)->m_canUndo, 0);
  // confirmOk is still 0 here, so the 1 shows that without a holder the dialog's refusal doesn't
  // decide the answer.
  EXPECT_EQ(COrvEditApp::UpdateEdit(nullptr, nullptr, placed.first, placed.chair, placed.edited), 1);
}

}  // namespace
