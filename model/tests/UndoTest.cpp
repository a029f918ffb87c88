#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/document/undo/PendingRec.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/elements/structure/walls/Wall.h"
#include "model/tests/ModelFixture.h"
#include "model/tests/TestPanel.h"

namespace {

class UndoTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    doc = NewDoc(0);
  }
  CModelDoc* doc = nullptr;
};

// A panel that counts how often it was taken off its owner.
class OwnedPanel : public TestPanel {
 public:
  explicit OwnedPanel(int& removals) : TestPanel(0, 1000, 0, 2400), m_removals(removals) {}
  void RemoveFromOwner() override { ++m_removals; }

 private:
  int& m_removals;
};

}  // namespace

TEST_F(UndoTest, CommittingQueuesTheTreeChangesAndMarksTheDocument) {
  auto* wall = new CWall(CLine2D({0, 0}, {1000, 0}));
  auto* room = new CRoom();
  auto rec = std::make_unique<CUndoRec>();
  rec->m_removed = {wall, room};
  rec->m_added = {room};
  CUndoRec* committed = rec.get();
  doc->Commit(std::move(rec));
  const CModelState& state = doc->m_state;
  EXPECT_TRUE(committed->IsDone());
  EXPECT_EQ(doc->m_undoIndex, 1);
  EXPECT_EQ(state.m_treeUpdate, 1);
  EXPECT_EQ(state.m_treeDelete, (std::vector<CTreeElm*>{wall, room}));
  EXPECT_EQ(state.m_treeAdd, (std::vector<CTreeElm*>{room}));
  EXPECT_EQ(state.m_modified, 1);
  // Committing does not apply: the tool did that while the record was pending.
  EXPECT_TRUE(wall->IsAlive());
  committed->m_removed.clear();
  committed->m_added.clear();
}

TEST_F(UndoTest, UndoAndRedoFlipTheElementsAndTheirTreeEntries) {
  auto* removed = new CWall(CLine2D({0, 0}, {1000, 0}));
  auto* added = new CWall(CLine2D({0, 0}, {0, 1000}));
  auto rec = std::make_unique<CUndoRec>();
  rec->m_removed = {removed};
  rec->m_added = {added};
  doc->PushUndo(std::move(rec), 1);
  EXPECT_FALSE(removed->IsAlive());
  EXPECT_TRUE(added->IsAlive());
  EXPECT_EQ(doc->Undo(), 1);
  EXPECT_TRUE(removed->IsAlive());
  EXPECT_FALSE(added->IsAlive());
  // The wall comes back to the tree as structure; added elements leave only as rooms.
  EXPECT_EQ(doc->m_state.m_treeAdd, (std::vector<CTreeElm*>{removed}));
  EXPECT_TRUE(doc->m_state.m_treeDelete.empty());
  EXPECT_EQ(doc->Redo(), 1);
  EXPECT_FALSE(removed->IsAlive());
  EXPECT_TRUE(added->IsAlive());
  EXPECT_EQ(doc->m_state.m_treeDelete, (std::vector<CTreeElm*>{removed}));
}

// A save clears the mark; undoing or redoing a step afterwards changes what
// the file holds, so closing must ask again.
TEST_F(UndoTest, UndoAndRedoAfterASaveMarkTheDocumentModified) {
  doc->Commit(std::make_unique<RecordingRec>(log, 1));
  for (int (CModelDoc::*step)() : {&CModelDoc::Undo, &CModelDoc::Redo}) {
    doc->m_state.m_modified = 0;
    EXPECT_EQ((doc->*step)(), 1);
    EXPECT_EQ(doc->m_state.m_modified, 1);
  }
}

TEST_F(UndoTest, DiscardedRecordsFreeOnlyTheirDeadAddedElements) {
  int removals = 0;
  auto* panel = new OwnedPanel(removals);
  auto* wall = new CWall(CLine2D({0, 0}, {1000, 0}));
  auto rec = std::make_unique<CUndoRec>();
  rec->m_added = {panel, wall};
  doc->PushUndo(std::move(rec), 1);
  doc->Undo();
  ASSERT_EQ(doc->m_walls.size(), 1u);
  doc->PushUndo(std::make_unique<CUndoRec>(), 1);  // the undone record goes
  EXPECT_EQ(removals, 1);
  EXPECT_TRUE(doc->m_walls.empty());  // the dead wall was freed and left its list
  EXPECT_EQ(doc->GetUndoCount(), 1);
}

TEST_F(UndoTest, DropUndoFoldsTheTopOfTheStack) {
  for (int i = 0; i < 4; ++i) doc->PushUndo(std::make_unique<RecordingRec>(log, i), 1);
  CUndoRec* second = doc->GetUndoRec(1);
  EXPECT_EQ(doc->DropUndo(second, 1), 1);
  EXPECT_EQ(doc->GetUndoCount(), 2);
  EXPECT_EQ(doc->m_undoIndex, 2);
  EXPECT_EQ(doc->DropUndo(second, 0), 1);
  EXPECT_EQ(doc->GetUndoCount(), 1);
  EXPECT_EQ(doc->m_undoIndex, 1);
  EXPECT_EQ(doc->DropUndo(second, 0), 0);  // gone already
  // Dropping from the redo tail leaves the applied records counted.
  doc->PushUndo(std::make_unique<RecordingRec>(log, 5), 1);
  doc->Undo();
  EXPECT_EQ(doc->DropUndo(doc->GetUndoRec(1), 0), 1);
  EXPECT_EQ(doc->m_undoIndex, 1);
  EXPECT_EQ(doc->Undo(), 1);
  EXPECT_EQ(doc->Undo(), 0);
}

TEST_F(UndoTest, ThePendingRecordIsReplacedReappliedAndCommitted) {
  EXPECT_EQ(ReplacePendingRec(doc, nullptr), 0);
  EXPECT_EQ(CancelPendingRec(doc), 0);
  EXPECT_EQ(ReplacePendingRec(doc, std::make_unique<RecordingRec>(log, 1)), 1);
  EXPECT_EQ(ReplacePendingRec(doc, std::make_unique<RecordingRec>(log, 2)), 1);
  EXPECT_EQ(log.destroyed, (std::vector<int>{1}));
  EXPECT_TRUE(log.undone.empty());  // replaced without undoing
  EXPECT_EQ(ReplacePendingRec(doc, nullptr), 0);
  EXPECT_EQ(log.redone, (std::vector<int>{2}));
  EXPECT_EQ(CommitPendingRec(doc), 1);
  EXPECT_EQ(GetPendingRec(), nullptr);
  EXPECT_EQ(doc->GetUndoCount(), 1);
  EXPECT_TRUE(doc->GetUndoRec(0)->IsDone());
}

namespace {

class WallRec : public CUndoRec {
 public:
  std::string GetOperationName() const override { return "壁の作成"; }
};

}  // namespace

TEST_F(UndoTest, UndoingACommittedRecordNamesItsOperation) {
  doc->m_state.m_statusText = "【壁の作成】 ";
  // A pending record undone while the pointer moves leaves the text alone.
  ReplacePendingRec(doc, std::make_unique<WallRec>());
  CancelPendingRec(doc);
  EXPECT_EQ(doc->m_state.m_statusText, "【壁の作成】 ");
  ReplacePendingRec(doc, std::make_unique<WallRec>());
  CommitPendingRec(doc);
  doc->m_state.m_info = 0;
  EXPECT_EQ(COrvModelApp::Undo(doc), 1);
  EXPECT_EQ(doc->m_state.m_statusText, "【壁の作成の取り消し】");
  EXPECT_EQ(doc->m_state.m_info, 1);
  EXPECT_EQ(COrvModelApp::Redo(doc), 1);
  EXPECT_EQ(doc->m_state.m_statusText, "【壁の作成のやり直し】");
}
