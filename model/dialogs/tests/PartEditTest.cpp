/*
 * Checks what happens when the parts editor hands back an edited part. UpdateEdit asks in a
 * confirmation dialog whether to use it, then adds a copy to the document's part list and points
 * one placement, or all placements of the old part, at that copy. The change is one undo record,
 * which also governs whether the copy counts as alive. The fixture builds the old part, its
 * placement and the edited part that each test passes in.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/scene/parts/tests/PartsFixtures.h"
#include "model/dialogs/settings/PrtEdtDlg.h"
#include "model/dialogs/tests/DialogFixture.h"
#include "model/tests/BoxRoom.h"

using namespace orv;
using mdl::CPrtEdtDlg;

namespace {

constexpr const char* kPrtEdtDlg = "mdl::CPrtEdtDlg";

// A part of the document placed on a floor panel, and the part as the parts
// editor hands it back.
class PartEditTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    auto part = std::make_unique<CParts>();
    part->GetTreeInfo()->SetName("椅子");
    parts_test::SetFloorFootprint(*part, 200);
    oldPart = doc->m_parts.Append(std::move(part));
    auto attach = std::make_unique<CAttach>();
    attach->SetElement(oldPart, floor.get());
    attach->Place(floor->loop.normal, {500, 500, 0});
    // The placement is released only after this check, so on failure the unique_ptr still frees
    // it.
    ASSERT_EQ(oldPart->SetupAttach(attach.get(), 1), 1);
    placement = attach.release();  // the floor lists it
    // The edited part starts as a copy of the old one and then gets its own name and a larger
    // footprint, as an edit would leave it.
    edited = std::make_unique<CParts>(*oldPart);
    edited->GetTreeInfo()->SetName("椅子改");
    parts_test::SetFloorFootprint(*edited, 300);
  }

  // The floor takes its placement with it before the document's parts go.
  void TearDown() override {
    floor.reset();
    DialogTest::TearDown();
  }

  // Runs UpdateEdit with one step in the confirmation dialog.
  int Run(CAttach* at, const ModalScript::Step& step) {
    ModalScript script;
    script.Then(kPrtEdtDlg, step);
    // The fixture keeps ownership of the edited part, so UpdateEdit has to store a copy of its
    // own.
    const int result = COrvModelApp::UpdateEdit(nullptr, doc, at, oldPart, edited.get());
    EXPECT_TRUE(script.Problems().empty());
    return result;
  }

  std::unique_ptr<parts_test::Panel> floor = parts_test::Floor(5000);
  CParts* oldPart = nullptr;
  CAttach* placement = nullptr;
  std::unique_ptr<CParts> edited;
};

TEST_F(PartEditTest, OkPutsADatedCopyOnThePlacementAsOneRecord) {
  EXPECT_EQ(Run(placement,
                [](DialogDriver& d) {
                  // Applying to all is offered when the edit began at a placement; with a null
                  // placement the choice is hidden.
                  EXPECT_TRUE(d.IsShown(CPrtEdtDlg::kApplyToAll));
                  d.Click(IDOK);
                }),
            1);
  ASSERT_EQ(doc->m_parts.GetSize(), 2);
  CParts* copy = doc->m_parts.GetAt(1);
  EXPECT_NE(copy, edited.get());
  EXPECT_EQ(copy->GetTreeInfo()->GetName(), "椅子改");
  // The copy carries a time of its own, so the two versions of the part can be told apart.
  EXPECT_NE(copy->m_time.To32(), oldPart->m_time.To32());
  EXPECT_EQ(placement->m_pElm, copy);
  EXPECT_EQ(doc->GetUndoCount(), 1);
  EXPECT_EQ(doc->m_state.m_redraw, 1);

  COrvModelApp::Undo(doc);
  EXPECT_EQ(placement->m_pElm, oldPart);
  // Undo leaves the copy in the part list and merely marks it as not alive. Redo can therefore
  // bring back the same object, and the pointer held here stays valid until the record is dropped.
  EXPECT_FALSE(copy->IsAlive());
  EXPECT_EQ(doc->m_state.m_statusText, "【設置部品の編集の取り消し】");
  COrvModelApp::Redo(doc);
  EXPECT_EQ(placement->m_pElm, copy);
  EXPECT_TRUE(copy->IsAlive());
  EXPECT_EQ(doc->m_state.m_statusText, "【設置部品の編集のやり直し】");
  // Undone and discarded, the record takes its copy out of the part list.
  COrvModelApp::Undo(doc);
  doc->DropUndo(doc->GetUndoRec(0), 0);
  EXPECT_EQ(doc->m_parts.GetSize(), 1);
}

TEST_F(PartEditTest, CloseAndCancelChangeNothing) {
  // Close answers 1 and Cancel 0, although neither changes anything, so the result does not tell
  // whether the document was edited.
  EXPECT_EQ(Run(nullptr,
                [](DialogDriver& d) {
                  EXPECT_FALSE(d.IsShown(CPrtEdtDlg::kApplyToAll));
                  d.Click(CPrtEdtDlg::kClose);
                }),
            1);
  EXPECT_EQ(Run(placement, [](DialogDriver& d) { d.Click(IDCANCEL); }), 0);
  EXPECT_EQ(doc->m_parts.GetSize(), 1);
  EXPECT_EQ(placement->m_pElm, oldPart);
  EXPECT_EQ(doc->GetUndoCount(), 0);
}

TEST_F(PartEditTest, MissingPartsOrDocumentsAnswerOneWithoutADialog) {
  ModalScript script;
  int stranger = 0;
  // The three calls each lack one thing: a real document, the old part or the edited one. They
  // answer 1, like Close, and not 0, like Cancel.
  EXPECT_EQ(COrvModelApp::UpdateEdit(nullptr, &stranger, placement, oldPart, edited.get()), 1);
  EXPECT_EQ(COrvModelApp::UpdateEdit(nullptr, doc, placement, nullptr, edited.get()), 1);
  EXPECT_EQ(COrvModelApp::UpdateEdit(nullptr, doc, placement, oldPart, nullptr), 1);
  EXPECT_TRUE(script.Problems().empty());
}

TEST_F(PartEditTest, ApplyToAllPutsTheCopyOnEveryPlacementOfTheOldPart) {
  AddBoxWalls(4150, 3150);
  RebuildAll(*doc);
  // The room is looked up after the rebuild, which makes it from the walls.
  CRoom* room = FindRoom(*doc, false);
  ASSERT_NE(room, nullptr);
  CContainer* surface = room->m_floor.m_surfaces.front();
  CVector3D a(1000, 1000, 0);
  CVector3D b(2500, 2000, 0);
  CAttach* first = surface->AttachAt(oldPart, a, 0);
  CAttach* second = surface->AttachAt(oldPart, b, 0);
  ASSERT_TRUE(first != nullptr && second != nullptr);

  // The dialog is started from the first placement alone; the second must follow because it uses
  // the same old part.
  EXPECT_EQ(Run(first,
                [](DialogDriver& d) {
                  d.Click(CPrtEdtDlg::kApplyToAll);
                  d.Click(IDOK);
                }),
            1);
  ASSERT_EQ(doc->m_parts.GetSize(), 2);
  CParts* copy = doc->m_parts.GetAt(1);
  EXPECT_EQ(first->m_pElm, copy);
  EXPECT_EQ(second->m_pElm, copy);
  // One Undo has to bring both placements back, so they share a single record.
  COrvModelApp::Undo(doc);
  EXPECT_EQ(first->m_pElm, oldPart);
  EXPECT_EQ(second->m_pElm, oldPart);
  COrvModelApp::Redo(doc);
  EXPECT_EQ(first->m_pElm, copy);
  EXPECT_EQ(second->m_pElm, copy);
}

}  // namespace
