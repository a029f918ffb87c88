/*
 * Drives the editor's size tool and fixed-area tool by sending them events, then checks the part,
 * the tool state and the undo list. A run starts with kEventBegin, previews values through move,
 * press or typed events, and ends with kEventCommit, which leaves one undo step if something
 * changed, or with kEventEnd. Input goes in through the document's shared state and cursor, and
 * messages come back through the same state. Fixed areas exist both as markers in the document
 * manager and as ranges in the part, so several tests check that the two agree after commit, undo
 * and redo.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/scene/attach/Attach.h"
#include "core/scene/element/ElementType.h"
#include "core/scene/faces/FaceAry.h"
#include "core/scene/faces/VtxAry.h"
#include "core/scene/layers/MultiTxt.h"
#include "core/scene/layers/MultiTxtAry.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/projection/Projection.h"
#include "core/scene/render/camera/Camera.h"
#include "core/scene/render/pick/PickContext.h"
#include "edit/app/EditApp.h"
#include "edit/doc/EditMng.h"
#include "edit/marker/StcBox.h"
#include "edit/state/EditState.h"
#include "edit/tests/EditFixture.h"
#include "edit/tool/ToolEvent.h"
#include "edit/tool/ToolPick.h"
#include "testing/BlockParts.h"
#include "testing/PickCamera.h"

namespace {

using edit_test::EditAppTest;
using edit_test::OpenBlock;

// In millimetres. Wide enough for float vertex rounding, yet far below the 10 mm step that drags
// snap to, so a result one step off still fails.
constexpr double kSizeTol = 1e-3;

// Measures the part's current box, so during a drag or while typing it returns the previewed size,
// not the committed one.
CVector3D SizeOf(void* doc) {
  const CBox3D box = COrvEditApp::GetParts(doc)->GetBox();
  return box.max - box.min;
}

// Drags the width handle by `pixels` along a screen direction of one
// millimetre per pixel.
struct WidthDrag {
  // The selected arrow, the mouse mode and the drag factor are set before kEventBegin goes out, so
  // the tool starts with the width handle already held.
  explicit WidthDrag(void* doc) : doc(doc) {
    CEditMng* mng = COrvEditApp::FindDoc(doc);
    mng->m_state.SetSelection(kTypeSizAX, 0, mng->m_sizeBox.GetArrow(0));
    mng->m_gui.m_mouseMode = 1;
    pc.dragFactor = CVector2D(1.0, 0.0);
    COrvEditApp::SizeBox(doc, &pc, edt::kEventBegin);
  }
  // The distance counts from the start of the drag, not from the previous call: on a width of
  // 1000, 123 and then -52 give 950, not 1070. Returns the tool's answer, 1 when the previewed
  // width changed and 0 when it stayed on the same step.
  int MoveTo(double pixels) {
    COrvEditApp::GetGUI(doc)->m_cursor = CVector2D(pixels, 0.0);
    return COrvEditApp::SizeBox(doc, &pc, edt::kEventMove);
  }
  void* doc;
  CPC pc;
};

TEST_F(EditAppTest, WidthHandleDragStepsCommitsAndUndoes) {
  void* doc = OpenBlock({1000, 400, 600});
  WidthDrag drag(doc);
  // 1000 + 123 = 1123 snaps to the nearest 10, which gives 1120; 124 lands on the same step.
  EXPECT_EQ(drag.MoveTo(123.0), 1);
  EXPECT_NEAR(SizeOf(doc).x, 1120.0, kSizeTol);
  // The same step: no new command.
  EXPECT_EQ(drag.MoveTo(124.0), 0);
  EXPECT_EQ(drag.MoveTo(-52.0), 1);
  EXPECT_NEAR(SizeOf(doc).x, 950.0, kSizeTol);
  EXPECT_EQ(COrvEditApp::GetState(doc)->m_info, "【幅の寸法の変更】 ");
  EXPECT_EQ(COrvEditApp::SizeBox(doc, &drag.pc, edt::kEventCommit), 1);
  // Two moves changed the size, but the whole drag counts as a single undo step.
  EXPECT_EQ(COrvEditApp::FindDoc(doc)->GetUndoSize(), 1);
  EXPECT_NEAR(SizeOf(doc).y, 400.0, kSizeTol);

  ASSERT_EQ(COrvEditApp::Undo(doc), 1);
  EXPECT_NEAR(SizeOf(doc).x, 1000.0, kSizeTol);
  EXPECT_EQ(COrvEditApp::GetState(doc)->m_info, "【寸法の変更の取り消し】");
  ASSERT_EQ(COrvEditApp::Redo(doc), 1);
  EXPECT_NEAR(SizeOf(doc).x, 950.0, kSizeTol);
  // The handle's arrow has to follow the part through undo and redo, or the next drag would start
  // from a stale length.
  EXPECT_NEAR(COrvEditApp::FindDoc(doc)->m_sizeBox.GetArrow(0)->GetLength(), 950.0, kSizeTol);
}

TEST_F(EditAppTest, ManyMovesOfOneDragLeaveNoDriftBehind) {
  void* doc = OpenBlock({1000, 400, 600}, {{100.0, 250.0}});
  const std::vector<CVector3F> before = COrvEditApp::GetParts(doc)->m_shapes[0]->m_positions;
  WidthDrag drag(doc);
  // Even steps pull to between 137 and 435, odd ones to between -282 and 16, so the part keeps
  // switching between wider and narrower. The last pull is 16, a width of 1020, so the drag does
  // not end where it began.
  for (int i = 0; i < 300; ++i) drag.MoveTo(i % 2 == 0 ? 137.0 + i : -283.0 + i);
  // Ending without a commit drops the preview, so the part has to return to its original vertices.
  COrvEditApp::SizeBox(doc, &drag.pc, edt::kEventEnd);
  const std::vector<CVector3F>& after = COrvEditApp::GetParts(doc)->m_shapes[0]->m_positions;
  double worst = 0.0;
  for (size_t v = 0; v < before.size(); ++v) {
    worst = std::max({worst, std::fabs(static_cast<double>(after[v].x - before[v].x)),
                      std::fabs(static_cast<double>(after[v].y - before[v].y))});
  }
  // Exact equality on purpose: a preview built on the previous preview would gather rounding
  // errors over 300 moves, and a tolerance could hide them.
  EXPECT_EQ(worst, 0.0);
}

TEST_F(EditAppTest, ADragBackToTheStartLeavesNoCommand) {
  void* doc = OpenBlock({1000, 400, 600});
  WidthDrag drag(doc);
  EXPECT_EQ(drag.MoveTo(200.0), 1);
  // The 2 mm pull snaps back to the original 1000. The move still returns 1 because the preview
  // changes from 1200, but the commit finds no difference from the start and adds nothing to the
  // undo list.
  EXPECT_EQ(drag.MoveTo(2.0), 1);
  EXPECT_EQ(COrvEditApp::SizeBox(doc, &drag.pc, edt::kEventCommit), 0);
  EXPECT_EQ(COrvEditApp::FindDoc(doc)->GetUndoSize(), 0);
  EXPECT_NEAR(SizeOf(doc).x, 1000.0, kSizeTol);
}

TEST_F(EditAppTest, WidthBesideFixedAreasMustLeaveOneMillimetre) {
  // Fixed ranges of 600 in all: 600 is refused before the stretch map is
  // asked, 601 stretches the free 400 to 1.
  void* doc = OpenBlock({1000, 400, 600}, {{0.0, 300.0}, {700.0, 1000.0}});
  WidthDrag drag(doc);
  CEditState* state = COrvEditApp::GetState(doc);
  state->m_value.Set(600.0);
  // A typed event returns 1 for a refused value too. Whether the value was taken shows in
  // m_valueEnter: 0 for refused, 1 for accepted.
  EXPECT_EQ(COrvEditApp::SizeBox(doc, &drag.pc, edt::kEventTyped), 1);
  EXPECT_EQ(state->m_info, "【幅の寸法の変更】 これ以上寸法を変更できません");
  EXPECT_EQ(state->m_valueEnter, 0);
  EXPECT_NEAR(SizeOf(doc).x, 1000.0, kSizeTol);
  state->m_value.Set(601.0);
  EXPECT_EQ(COrvEditApp::SizeBox(doc, &drag.pc, edt::kEventTyped), 1);
  EXPECT_EQ(state->m_valueEnter, 1);
  EXPECT_NEAR(SizeOf(doc).x, 601.0, kSizeTol);
  // The fixed areas kept their length and moved with the stretch.
  const CFixedRangeList& ranges = *COrvEditApp::GetParts(doc)->GetFixedRanges(0);
  EXPECT_NEAR(ranges[0].y - ranges[0].x, 300.0, kSizeTol);
  EXPECT_NEAR(ranges[1].y - ranges[1].x, 300.0, kSizeTol);
  // The first area starts at the box's low side and the second ends at its high side, so together
  // they span the full width. Taking one end from the marker and the other from the part's range
  // also proves that both were updated.
  EXPECT_NEAR(COrvEditApp::FindDoc(doc)->m_fixedX.m_areas[1]->m_end - ranges[0].x, 601.0, kSizeTol);
}

TEST_F(EditAppTest, TypedSizeKeepsAFlatAxisAndUndoes) {
  void* doc = OpenBlock({1000, 0.0005f, 600}, {{100.0, 200.0}});
  CEditState* state = COrvEditApp::GetState(doc);
  CPC pc;
  // No handle is selected here, so the tool reads all three axes from m_size instead of the single
  // m_value used in a width drag.
  COrvEditApp::SizeBox(doc, &pc, edt::kEventBegin);
  state->m_size.Set(CVector3D(500, 0, 300));
  EXPECT_EQ(COrvEditApp::SizeBox(doc, &pc, edt::kEventTyped), 1);
  EXPECT_EQ(state->m_valueEnter, 1);
  EXPECT_EQ(COrvEditApp::SizeBox(doc, &pc, edt::kEventCommit), 1);
  EXPECT_NEAR(SizeOf(doc).x, 500.0, kSizeTol);
  // The typed depth of 0 is ignored because the part is flat on that axis. The tolerance is
  // tighter than kSizeTol, which is larger than the depth itself and would let a collapse to 0
  // pass.
  EXPECT_NEAR(SizeOf(doc).y, 0.0005, 1e-6);
  EXPECT_NEAR(SizeOf(doc).z, 300.0, kSizeTol);
  ASSERT_EQ(COrvEditApp::Undo(doc), 1);
  EXPECT_NEAR(SizeOf(doc).x, 1000.0, kSizeTol);
  EXPECT_NEAR(SizeOf(doc).z, 600.0, kSizeTol);
  // Undo has to bring back the fixed range as well as the vertices, since the resize stretches the
  // free parts around it.
  const CFixedRangeList& ranges = *COrvEditApp::GetParts(doc)->GetFixedRanges(0);
  EXPECT_NEAR(ranges[0].x, 100.0, kSizeTol);
  EXPECT_NEAR(ranges[0].y, 200.0, kSizeTol);

  // A depth of 0 is refused for an axis that has an extent.
  void* deep = OpenBlock({1000, 400, 600});
  COrvEditApp::SizeBox(deep, &pc, edt::kEventBegin);
  // The same typed size as for the flat part, but here the depth is 400, so 0 would crush a real
  // extent.
  COrvEditApp::GetState(deep)->m_size.Set(CVector3D(500, 0, 300));
  COrvEditApp::SizeBox(deep, &pc, edt::kEventTyped);
  EXPECT_EQ(COrvEditApp::GetState(deep)->m_info, "【寸法の変更】 これ以上寸法を変更できません");
  EXPECT_EQ(COrvEditApp::GetState(deep)->m_valueEnter, 0);
}

// Texture layers follow the shapes' vertices through a resize and its undo:
// their coordinates are those of the stretched or restored vertices.
TEST_F(EditAppTest, ResizeWorksOutTheTextureLayersAgain) {
  void* doc = OpenBlock({1000, 400, 600});
  CParts& part = *COrvEditApp::GetParts(doc);
  // The projection is 2000 wide and centred on the origin, so u = (x + 1000) / 2000: a vertex at x
  // = 500 gets 0.75 and one at x = 1000 gets 1.
  CProjection* plane = parts_test::AddProjection(part, kPrjKindPlane, parts_test::AddTexture(part, "grain"));
  plane->SetParams(2000, 2000);
  CPolygon* shape = part.m_shapes[0];
  {
    const CFaceAry faces(*shape);
    const CVtxAry vertices(*shape);
    auto layers = std::make_unique<CMultiTxtAry>();
    layers->Add(std::make_unique<CMultiTxt>(plane, &vertices, &faces));
    shape->SetLayers(std::move(layers));
  }
  // Fetches the layer from the shape on each call, so the check also holds if a resize replaces
  // the layer array. The ASSERT inside leaves only the lambda, not the test.
  const auto expectCoords = [&] {
    const std::vector<CTexCoord>& coords = shape->GetLayers()->GetAt(0)->GetCoords();
    ASSERT_EQ(coords.size(), shape->m_positions.size());
    for (size_t v = 0; v < coords.size(); ++v) {
      EXPECT_NEAR(coords[v].u, (shape->m_positions[v].x + 1000.0f) / 2000.0f, 1e-6) << v;
    }
  };
  CPC pc;
  COrvEditApp::SizeBox(doc, &pc, edt::kEventBegin);
  COrvEditApp::GetState(doc)->m_size.Set(CVector3D(500, 400, 600));
  ASSERT_EQ(COrvEditApp::SizeBox(doc, &pc, edt::kEventTyped), 1);
  ASSERT_EQ(COrvEditApp::SizeBox(doc, &pc, edt::kEventCommit), 1);
  ASSERT_NEAR(SizeOf(doc).x, 500.0, kSizeTol);
  expectCoords();
  ASSERT_EQ(COrvEditApp::Undo(doc), 1);
  ASSERT_NEAR(SizeOf(doc).x, 1000.0, kSizeTol);
  expectCoords();
}

// Typing a width digit by digit previews each; a refused value (0 after
// 840) drops the preview, so that nothing of the earlier digits stays in
// the part or reaches a commit.
TEST_F(EditAppTest, ARefusedTypedSizeDropsThePreview) {
  void* doc = OpenBlock({1000, 400, 600});
  CEditState* state = COrvEditApp::GetState(doc);
  CPC pc;
  COrvEditApp::SizeBox(doc, &pc, edt::kEventBegin);
  // Each value is measured against the original part, not the last preview: 8, 84 and 840 come out
  // exactly, although 8 nearly flattens the block.
  for (const double width : {8.0, 84.0, 840.0}) {
    state->m_size.Set(CVector3D(width, 400, 600));
    EXPECT_EQ(COrvEditApp::SizeBox(doc, &pc, edt::kEventTyped), 1);
    EXPECT_NEAR(SizeOf(doc).x, width, kSizeTol);
  }
  state->m_size.Set(CVector3D(0, 400, 600));
  EXPECT_EQ(COrvEditApp::SizeBox(doc, &pc, edt::kEventTyped), 1);
  EXPECT_EQ(state->m_info, "【寸法の変更】 これ以上寸法を変更できません");
  EXPECT_NEAR(SizeOf(doc).x, 1000.0, kSizeTol);
  // A value out of the field's range reaches the tool as an empty field.
  state->m_size.Set(CVector3D(840, 400, 600));
  EXPECT_EQ(COrvEditApp::SizeBox(doc, &pc, edt::kEventTyped), 1);
  EXPECT_NEAR(SizeOf(doc).x, 840.0, kSizeTol);
  state->m_size = COptVector3D(COptVector3D::kUnset);
  EXPECT_EQ(COrvEditApp::SizeBox(doc, &pc, edt::kEventTyped), 1) << "the views draw the part as it is";
  EXPECT_NEAR(SizeOf(doc).x, 1000.0, kSizeTol);
  // The unset field has dropped the 840 preview, so there is nothing to commit and the undo list
  // stays empty.
  EXPECT_EQ(COrvEditApp::SizeBox(doc, &pc, edt::kEventCommit), 0);
  EXPECT_EQ(COrvEditApp::FindDoc(doc)->GetUndoSize(), 0);
  EXPECT_NEAR(SizeOf(doc).x, 1000.0, kSizeTol);
}

// A door opened from its placement keeps the attach point it stands on
// through a resize, its undo and redo: the model places it by that point.
TEST_F(EditAppTest, AResizedPrivateCopyKeepsItsSourcesAttachPoint) {
  block_part::Faces faces;
  faces.AddBox({0, 0, 0}, {800, 40, 2000});
  std::unique_ptr<CParts> placed = block_part::MakePart("door", faces);
  // The middle of the door's footprint: half of 800, half of 40, at floor height.
  const CVector3D foot(400.0, 20.0, 0.0);
  placed->m_reference = foot;
  int owner = 0;
  CAttach attach;
  std::string name;
  void* doc = COrvEditApp::GetEditMng(COrvEditApp::Open(&owner, &attach, placed.get()), name);
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(COrvEditApp::GetParts(doc)->m_reference.IsEqual(foot));
  CPC pc;
  COrvEditApp::SizeBox(doc, &pc, edt::kEventBegin);
  // Only the height grows, from 2000 to 2200, so the attach point at z = 0 must come through
  // unchanged.
  COrvEditApp::GetState(doc)->m_size.Set(CVector3D(800, 40, 2200));
  COrvEditApp::SizeBox(doc, &pc, edt::kEventTyped);
  ASSERT_EQ(COrvEditApp::SizeBox(doc, &pc, edt::kEventCommit), 1);
  EXPECT_NEAR(SizeOf(doc).z, 2200.0, kSizeTol);
  EXPECT_TRUE(COrvEditApp::GetParts(doc)->m_reference.IsEqual(foot));
  ASSERT_EQ(COrvEditApp::Undo(doc), 1);
  ASSERT_EQ(COrvEditApp::Redo(doc), 1);
  EXPECT_TRUE(COrvEditApp::GetParts(doc)->m_reference.IsEqual(foot));
}

TEST_F(EditAppTest, FixedAreaAddRefusesOverlapsAndUndoes) {
  void* doc = OpenBlock({1000, 400, 600}, {{100.0, 300.0}});
  CEditMng* mng = COrvEditApp::FindDoc(doc);
  CEditState* state = COrvEditApp::GetState(doc);
  mng->m_gui.m_axisCode = kTypeStcBX;
  CPC pc;
  struct Case {
    double at;
    const char* info;
    size_t areas;
  };
  // The existing area covers 100 to 300. 200 lies inside it, 300 touches its end edge and 1200 is
  // beyond the 1000 wide block, so all three are refused; 500 is free.
  for (const Case& c : {Case{200.0, "【幅の固定領域の追加】 固定領域を追加できない位置です", 1},
                        Case{300.0, "【幅の固定領域の追加】 固定領域を追加できない位置です", 1},
                        Case{1200.0, "【幅の固定領域の追加】 固定領域を追加できない位置です", 1},
                        Case{500.0, "【幅の固定領域の追加】 ", 2}}) {
    SCOPED_TRACE(c.at);
    COrvEditApp::StretchBox(doc, &pc, edt::kEventBegin);
    EXPECT_EQ(state->m_dspStcX, 1);
    state->m_value.Set(c.at);
    COrvEditApp::StretchBox(doc, &pc, edt::kEventTyped);
    EXPECT_EQ(state->m_info, c.info);
    // The accepted area already counts as a marker during the preview, while a refused position
    // must not leave one behind.
    EXPECT_EQ(mng->m_fixedX.m_areas.size(), c.areas);
  }
  EXPECT_EQ(COrvEditApp::StretchBox(doc, &pc, edt::kEventCommit), 1);
  // After the commit the part itself holds the new range, not just the marker list.
  EXPECT_EQ(COrvEditApp::GetParts(doc)->GetFixedRanges(0)->size(), 2u);
  ASSERT_EQ(COrvEditApp::Undo(doc), 1);
  EXPECT_EQ(state->m_info, "【固定領域の追加の取り消し】");
  EXPECT_EQ(mng->m_fixedX.m_areas.size(), 1u);
  EXPECT_EQ(COrvEditApp::GetParts(doc)->GetFixedRanges(0)->size(), 1u);
  ASSERT_EQ(COrvEditApp::Redo(doc), 1);
  EXPECT_NEAR(mng->m_fixedX.m_areas[1]->m_start, 500.0, kSizeTol);
}

TEST_F(EditAppTest, DraggingAStartEdgeMovesItTheOtherWayAndIsStored) {
  void* doc = OpenBlock({1000, 400, 600}, {{100.0, 300.0}});
  CEditMng* mng = COrvEditApp::FindDoc(doc);
  CStcBox* area = mng->m_fixedX.m_areas[0].get();
  mng->m_state.SetSelection(kTypeStcBX, 0, area);  // sub-index 0: the start edge
  mng->m_gui.m_mouseMode = 1;
  CPC pc;
  pc.dragFactor = CVector2D(1.0, 0.0);
  COrvEditApp::StretchBox(doc, &pc, edt::kEventBegin);
  // A positive pull moves the start edge down: 100 - 42 = 58, which snaps to 60. The later pull of
  // -400 would put it at 500, past the end edge at 300.
  mng->m_gui.m_cursor = CVector2D(42.0, 0.0);
  EXPECT_EQ(COrvEditApp::StretchBox(doc, &pc, edt::kEventMove), 1);
  EXPECT_NEAR(area->m_start, 60.0, kSizeTol);
  // Beyond the other edge: refused, the last valid edge stays.
  mng->m_gui.m_cursor = CVector2D(-400.0, 0.0);
  EXPECT_EQ(COrvEditApp::StretchBox(doc, &pc, edt::kEventMove), 1);
  EXPECT_EQ(mng->m_state.m_info, "【幅の固定領域の移動】 固定領域を移動できない位置です");
  EXPECT_NEAR(area->m_start, 60.0, kSizeTol);
  EXPECT_EQ(COrvEditApp::StretchBox(doc, &pc, edt::kEventCommit), 1);
  // The part keeps the moved range, so that it is saved with it.
  EXPECT_NEAR((*COrvEditApp::GetParts(doc)->GetFixedRanges(0))[0].x, 60.0, kSizeTol);
  ASSERT_EQ(COrvEditApp::Undo(doc), 1);
  // The move and its undo change the same marker object, so the pointer taken before the drag can
  // still be read here.
  EXPECT_NEAR(area->m_start, 100.0, kSizeTol);
  EXPECT_NEAR((*COrvEditApp::GetParts(doc)->GetFixedRanges(0))[0].x, 100.0, kSizeTol);
  EXPECT_EQ(mng->m_state.m_info, "【固定領域の移動の取り消し】");
}

TEST_F(EditAppTest, AFixedAreaIsAddedWhereThePointerMeetsTheBox) {
  void* doc = OpenBlock({1000, 400, 600});
  CEditMng* mng = COrvEditApp::FindDoc(doc);
  mng->m_gui.m_axisCode = kTypeStcBX;
  CCamera camera;
  pick_test::SetUpTopCamera(camera, 2000);
  CPC pc;
  pc.camera = &camera;
  COrvEditApp::StretchBox(doc, &pc, edt::kEventBegin);
  // The origin lies at pixel (1000, 1000), one pixel is one millimetre, and screen y runs
  // downwards, hence the minus. The hit at 333 snaps to 330.
  pc.SetPoint(1000 + 333, 1000 - 200);  // above (333, 200)
  EXPECT_EQ(COrvEditApp::StretchBox(doc, &pc, edt::kEventPress), 1);
  EXPECT_NEAR(mng->m_state.m_value.value, 330.0, kSizeTol);
  pc.SetPoint(1000 + 1500, 1000 - 200);  // off the part: nothing changes
  EXPECT_EQ(COrvEditApp::StretchBox(doc, &pc, edt::kEventMove), 0);
  // The pointer is off the part by now, so the commit uses the last position that did hit it.
  EXPECT_EQ(COrvEditApp::StretchBox(doc, &pc, edt::kEventCommit), 1);
  ASSERT_EQ(mng->m_fixedX.m_areas.size(), 1u);
  EXPECT_NEAR(mng->m_fixedX.m_areas[0]->m_start, 330.0, kSizeTol);
}

// An area added, deleted and its delete undone is a new area: undoing the
// add and redoing both steps must reach that one, not the freed first one.
TEST_F(EditAppTest, UndoingAnAddAfterTheAreaWasDeletedAndRestored) {
  void* doc = OpenBlock({1000, 400, 600});
  CEditMng* mng = COrvEditApp::FindDoc(doc);
  mng->m_gui.m_axisCode = kTypeStcBX;
  CPC pc;
  COrvEditApp::StretchBox(doc, &pc, edt::kEventBegin);
  mng->m_state.m_value.Set(500.0);
  COrvEditApp::StretchBox(doc, &pc, edt::kEventTyped);
  ASSERT_EQ(COrvEditApp::StretchBox(doc, &pc, edt::kEventCommit), 1);
  COrvEditApp::StretchBox(doc, &pc, edt::kEventEnd);
  ASSERT_EQ(mng->m_fixedX.m_areas.size(), 1u);
  // DeleteElm works on the current selection, so the new marker has to be selected first.
  mng->m_state.SetSelection(kTypeStcBX, 0, mng->m_fixedX.m_areas[0].get());
  ASSERT_EQ(COrvEditApp::DeleteElm(doc), 1);

  ASSERT_EQ(COrvEditApp::Undo(doc), 1);  // the delete: a new area of the range
  ASSERT_EQ(mng->m_fixedX.m_areas.size(), 1u);
  ASSERT_EQ(COrvEditApp::Undo(doc), 1);  // the add
  EXPECT_TRUE(mng->m_fixedX.m_areas.empty());
  EXPECT_TRUE(COrvEditApp::GetParts(doc)->GetFixedRanges(0)->empty());
  // Redo replays the add first, which creates yet another marker, and the delete after it has to
  // find that one. Markers and part ranges must both end up empty.
  ASSERT_EQ(COrvEditApp::Redo(doc), 1);
  ASSERT_EQ(mng->m_fixedX.m_areas.size(), 1u);
  ASSERT_EQ(COrvEditApp::Redo(doc), 1);  // the delete again
  EXPECT_TRUE(mng->m_fixedX.m_areas.empty());
  EXPECT_TRUE(COrvEditApp::GetParts(doc)->GetFixedRanges(0)->empty());
}

}  // namespace
