/*
 * Runs attach-surface drags, attach mode changes and deletions through COrvEditApp on small box
 * parts. A test opens the part with New, finds its CEditMng with FindDoc and, where the command
 * acts on a selection, writes that straight into m_state. A drag is a begin event, moves and a
 * commit, in that order and with the same CPC. The checks then compare the document's surfaces,
 * the part's own stored values and the message text, before and after undo and redo.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/scene/attach/Attach.h"
#include "core/scene/element/ElementType.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/render/pick/PickContext.h"
#include "edit/app/EditApp.h"
#include "edit/doc/EditMng.h"
#include "edit/marker/StcBox.h"
#include "edit/state/EditState.h"
#include "edit/tests/EditFixture.h"
#include "edit/tool/ToolEvent.h"
#include "testing/BlockParts.h"

namespace {

using edit_test::EditAppTest;

constexpr double kOffsetTol = 1e-9;

std::unique_ptr<CParts> MakeBlock() {
  block_part::Faces faces;
  // The box has a corner at the origin and is not centred on it, so its top face lies at z = 600.
  faces.AddBox({0, 0, 0}, {1000, 400, 600});
  return block_part::MakePart("block", faces);
}

// The block touching the floor, which gives it one extra attach surface.
std::unique_ptr<CParts> MakeFloorBlock() {
  std::unique_ptr<CParts> part = MakeBlock();
  // The contact is set before the part goes to New, since the tests expect the extra surface as
  // soon as the document is open.
  part->m_contact = CParts::kContactFloor;
  return part;
}

// Drags the selected attach surface by `pixels` along a screen direction
// of one millimetre per pixel.
int DragSurface(void* doc, CPC& pc, double pixels) {
  // The cursor is put at an absolute x, so calls do not add up: 57 and then 61 means 61 pixels
  // from zero, not 118.
  COrvEditApp::GetGUI(doc)->m_cursor = CVector2D(pixels, 0.0);
  return COrvEditApp::AttachPanel(doc, &pc, edt::kEventMove);
}

TEST_F(EditAppTest, AttachSurfaceMoveStepsCommitsAndUndoes) {
  void* doc = COrvEditApp::New(MakeBlock());
  CEditMng* mng = COrvEditApp::FindDoc(doc);
  mng->m_state.SetSelection(kTypeAtcPnl, 0, &mng->m_attachSurface);
  CPC pc;
  pc.dragFactor = CVector2D(1.0, 0.0);
  COrvEditApp::AttachPanel(doc, &pc, edt::kEventBegin);
  EXPECT_EQ(DragSurface(doc, pc, 57.0), 1);
  // The drag moves in steps: 57 mm lands on 60, and so does 61 below, which is why that second
  // move returns 0.
  EXPECT_NEAR(mng->m_attachSurface.m_offset, 60.0, kOffsetTol);
  EXPECT_EQ(DragSurface(doc, pc, 61.0), 0);  // the same step
  EXPECT_EQ(COrvEditApp::AttachPanel(doc, &pc, edt::kEventCommit), 1);
  // The part keeps its own copy of the offset, under index 0 for the main surface; commit, undo
  // and redo have to keep it and m_offset in step.
  EXPECT_NEAR(COrvEditApp::GetParts(doc)->GetDepthOffset(0), 60.0, kOffsetTol);
  ASSERT_EQ(COrvEditApp::Undo(doc), 1);
  EXPECT_NEAR(mng->m_attachSurface.m_offset, 0.0, kOffsetTol);
  EXPECT_NEAR(COrvEditApp::GetParts(doc)->GetDepthOffset(0), 0.0, kOffsetTol);
  EXPECT_EQ(mng->m_state.m_info, "【設置面の移動の取り消し】");
  ASSERT_EQ(COrvEditApp::Redo(doc), 1);
  EXPECT_NEAR(mng->m_attachSurface.m_offset, 60.0, kOffsetTol);
}

TEST_F(EditAppTest, AnExtraSurfaceStaysBetweenItsDepthAndZero) {
  void* doc = COrvEditApp::New(MakeFloorBlock());
  CEditMng* mng = COrvEditApp::FindDoc(doc);
  ASSERT_EQ(mng->m_extraSurfaces.size(), 1u);
  CAtcPnl* extra = mng->m_extraSurfaces[0].get();
  // A depth of 300 gives the range -300 to 0, so the drag to -1000 stops at -300 and the one to 50
  // stops at 0.
  extra->m_depth = 300.0;
  mng->m_state.SetSelection(kTypeAtcPnl, 0, extra);
  CPC pc;
  pc.dragFactor = CVector2D(1.0, 0.0);
  COrvEditApp::AttachPanel(doc, &pc, edt::kEventBegin);
  DragSurface(doc, pc, -1000.0);
  EXPECT_NEAR(extra->m_offset, -300.0, kOffsetTol);
  DragSurface(doc, pc, 50.0);
  EXPECT_NEAR(extra->m_offset, 0.0, kOffsetTol);
  // Ending where the drag began leaves no command.
  EXPECT_EQ(COrvEditApp::AttachPanel(doc, &pc, edt::kEventCommit), 0);
  EXPECT_EQ(mng->GetUndoSize(), 0);
}

// Stored offsets are the surfaces' only when there is one per surface.
TEST_F(EditAppTest, StoredOffsetsAreTakenOnlyWhenTheyMatchTheSurfaces) {
  struct Case {
    std::vector<double> stored;
    double main;
    double extra;
  };
  // The part has two surfaces, the main one and one extra. Two stored values fit and are taken in
  // that order; one or three do not fit, and both surfaces stay at 0 with no partial use of the
  // list.
  for (const Case& c : {Case{{-50.0, -20.0}, -50.0, -20.0}, Case{{-50.0}, 0.0, 0.0}, Case{{-50, -20, -5}, 0.0, 0.0}}) {
    SCOPED_TRACE(c.stored.size());
    std::unique_ptr<CParts> part = MakeFloorBlock();
    part->m_depthOffsets = c.stored;
    CEditMng* mng = COrvEditApp::FindDoc(COrvEditApp::New(std::move(part)));
    ASSERT_EQ(mng->m_extraSurfaces.size(), 1u);
    EXPECT_EQ(mng->m_attachSurface.m_offset, c.main);
    EXPECT_EQ(mng->m_extraSurfaces[0]->m_offset, c.extra);
  }
}

// The selection and hover lists hold raw pointers to surfaces that the document owns, so a rebuild
// that replaces the surfaces has to empty both lists or they would dangle.
TEST_F(EditAppTest, RebuildingTheSurfacesDropsASelectedExtraSurface) {
  CEditMng* mng = COrvEditApp::FindDoc(COrvEditApp::New(MakeFloorBlock()));
  ASSERT_EQ(mng->m_extraSurfaces.size(), 1u);
  mng->m_state.SetSelection(1, 0, mng->m_extraSurfaces[0].get());
  mng->m_state.m_hoverKind = 1;
  mng->m_state.m_hoverList = {mng->m_extraSurfaces[0].get()};
  mng->BuildSurfaces();  // as the attach wizard's finish does
  EXPECT_TRUE(mng->m_state.m_selList.empty());
  EXPECT_TRUE(mng->m_state.m_hoverList.empty());
  // The selection kind is expected to be 0 only after UpdateStatus; right after BuildSurfaces just
  // the lists are checked.
  mng->UpdateStatus();
  EXPECT_EQ(mng->m_state.m_selKind, 0);
}

TEST_F(EditAppTest, AttachModeChangeAndUndoRestoreTheFixedPanel) {
  std::unique_ptr<CParts> part = MakeBlock();
  part->m_sizeBoxMode = 1;
  void* doc = COrvEditApp::New(std::move(part));
  CEditMng* mng = COrvEditApp::FindDoc(doc);
  // This is a copy, not a reference, because the mode change may alter the panel in place. Undo
  // must give back the same corners exactly, hence the tolerance of 0.0 below.
  const CQuad3D panel = mng->m_attachSurface.m_panel;
  // Setting the mode the part already has, or the value 3, returns 0; only the change from 1 to 2
  // makes a command to undo.
  EXPECT_EQ(COrvEditApp::SetAttachMode(doc, 1), 0);
  EXPECT_EQ(COrvEditApp::SetAttachMode(doc, 3), 0);
  ASSERT_EQ(COrvEditApp::SetAttachMode(doc, 2), 1);
  EXPECT_EQ(COrvEditApp::GetParts(doc)->m_sizeBoxMode, 2);
  // The expected text ends in a space after the bracket, unlike the undo text below, and the
  // comparison is exact.
  EXPECT_EQ(mng->m_state.m_info, "【設置領域設定の変更】 ");
  ASSERT_EQ(COrvEditApp::Undo(doc), 1);
  EXPECT_EQ(COrvEditApp::GetParts(doc)->m_sizeBoxMode, 1);
  for (int i = 0; i < CQuad3D::kCornerCount; ++i) {
    EXPECT_TRUE(mng->m_attachSurface.m_panel.corners[i].IsEqual(panel.corners[i], 0.0)) << i;
  }
  EXPECT_EQ(mng->m_state.m_info, "【設置領域設定の変更の取り消し】");
}

TEST_F(EditAppTest, DeleteFlipsAttachmentsAndRebuildsFixedAreas) {
  std::unique_ptr<CParts> part = MakeBlock();
  CAttach* attach = parts_test::AttachToPart(*part, *parts_test::AddLamp(*part), parts_test::Translation(300, 0, 600));
  // Index 1 is the Y direction: the same 1 is the selection's second argument for the area in
  // m_fixedY further down.
  part->SetFixedRanges(1, std::make_unique<CFixedRangeList>(CFixedRangeList{{100.0, 200.0}}));
  void* doc = COrvEditApp::New(std::move(part));
  CEditMng* mng = COrvEditApp::FindDoc(doc);

  mng->m_state.SetSelection(attach->m_type, 0, attach);
  ASSERT_EQ(COrvEditApp::DeleteElm(doc), 1);
  // Deleting only marks the attachment: the object must stay in memory, as undo revives this same
  // pointer and reports it in m_treeAdded.
  EXPECT_FALSE(attach->IsAlive());
  EXPECT_EQ(mng->m_state.m_info, "【設置の削除】");
  EXPECT_TRUE(mng->m_state.m_selList.empty());
  ASSERT_EQ(COrvEditApp::Undo(doc), 1);
  EXPECT_TRUE(attach->IsAlive());
  EXPECT_EQ(mng->m_state.m_treeAdded, std::vector<CElement*>{attach});

  mng->m_state.SetSelection(kTypeStcBY, 1, mng->m_fixedY.m_areas[0].get());
  ASSERT_EQ(COrvEditApp::DeleteElm(doc), 1);
  EXPECT_TRUE(mng->m_fixedY.m_areas.empty());
  EXPECT_TRUE(COrvEditApp::GetParts(doc)->GetFixedRanges(1)->empty());
  ASSERT_EQ(COrvEditApp::Undo(doc), 1);
  // The area is looked up again after undo, since the one selected before was removed from the
  // list; the size is asserted first so that the index is valid.
  ASSERT_EQ(mng->m_fixedY.m_areas.size(), 1u);
  EXPECT_EQ(mng->m_fixedY.m_areas[0]->m_start, 100.0);
  EXPECT_EQ(mng->m_fixedY.m_areas[0]->m_end, 200.0);
  EXPECT_EQ(mng->m_state.m_info, "【固定領域の削除の取り消し】");
  ASSERT_EQ(COrvEditApp::Redo(doc), 1);
  EXPECT_TRUE(mng->m_fixedY.m_areas.empty());

  // Other elements are not deleted.
  mng->m_state.SetSelection(kTypeAtcPnl, 0, &mng->m_attachSurface);
  EXPECT_EQ(COrvEditApp::DeleteElm(doc), 0);
}

}  // namespace
