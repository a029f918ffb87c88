/*
 * Drives the moving and turning of a placed lamp through COrvEditApp::Parts with the events of a
 * drag: begin, then pointer moves or a typed value, then commit, which makes the change one undo
 * step. LampOnBlock prepares the document, the selection and a camera looking down. In mouse mode
 * its sub value decides what a drag does: 0 moves the lamp, the corner turns it in its plane and
 * the edge tilts it. Results are read from the attachment and the document's state, and mostly
 * checked again after Undo.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/geometry/primitives/Loop.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/render/camera/Camera.h"
#include "core/scene/render/pick/PickContext.h"
#include "edit/app/EditApp.h"
#include "edit/doc/EditMng.h"
#include "edit/draw/EditAttach.h"
#include "edit/tests/EditFixture.h"
#include "edit/tool/ToolEvent.h"
#include "testing/BlockParts.h"
#include "testing/PickCamera.h"

namespace {

using edit_test::EditAppTest;

// The view's side in pixels, at one unit per pixel: it shows -1000 to 1000 both ways, and whole
// coordinates fall exactly on a pixel.
constexpr int kMoveView = 2000;
constexpr double kMoveTol = 1e-6;
constexpr double kDegree = M_PI / 180.0;

// A block 1000 x 400 x 600 with a lamp of side 1000 on its top at
// (300, 0, 600), selected by its area (sub 0) or a corner or edge.
struct LampOnBlock {
  explicit LampOnBlock(int sub) {
    block_part::Faces faces;
    faces.AddBox({0, 0, 0}, {1000, 400, 600});
    std::unique_ptr<CParts> part = block_part::MakePart("block", faces);
    CLamp* lamp = parts_test::AddLamp(*part);
    lamp->m_size = 1000.0;
    lamp->GetTreeInfo()->SetName("spot");
    attach = parts_test::AttachToPart(*part, *lamp, parts_test::Translation(300, 0, 600));
    // Only ownership moves here; the part stays where it is in memory, so `attach` remains valid
    // as long as the document does.
    doc = COrvEditApp::New(std::move(part));
    CEditMng* mng = COrvEditApp::FindDoc(doc);
    mng->m_state.SetSelection(attach->m_type, sub, attach);
    mng->m_gui.m_mouseMode = 1;
    pick_test::SetUpTopCamera(top, kMoveView);
    // Points to a member of the same object, so a LampOnBlock must not be copied: the copy would
    // look through the camera of the original.
    pc.camera = &top;
  }
  // The pointer over a point of the plane z = 600 seen from above.
  int MoveOver(double x, double y) {
    // Screen y runs downwards, hence the minus: the point (500, 100) becomes pixel (1500, 900).
    pc.SetPoint(static_cast<int>(std::lround(kMoveView / 2 + x)), static_cast<int>(std::lround(kMoveView / 2 - y)));
    return COrvEditApp::Parts(doc, &pc, edt::kEventMove);
  }
  void* doc;
  CAttach* attach;
  CCamera top;
  CPC pc;
};

TEST_F(EditAppTest, APlacedLampMovesOnItsPlaneAndUndoes) {
  LampOnBlock lamp(0);
  COrvEditApp::Parts(lamp.doc, &lamp.pc, edt::kEventBegin);
  EXPECT_EQ(COrvEditApp::GetState(lamp.doc)->m_info, "【設置光源の移動】 名前=spot ");
  ASSERT_EQ(lamp.MoveOver(500, 100), 1);
  EXPECT_TRUE(lamp.attach->m_position.IsEqual({500, 100, 600}, kMoveTol));
  // A move that changes nothing reports 0, which tells the host that there is nothing to redraw.
  EXPECT_EQ(lamp.MoveOver(500, 100), 0);  // the same point
  EXPECT_EQ(COrvEditApp::Parts(lamp.doc, &lamp.pc, edt::kEventCommit), 1);
  ASSERT_EQ(COrvEditApp::Undo(lamp.doc), 1);
  EXPECT_TRUE(lamp.attach->m_position.IsEqual({300, 0, 600}, kMoveTol));
  EXPECT_EQ(COrvEditApp::GetState(lamp.doc)->m_info, "【設置の移動の取り消し】");
  ASSERT_EQ(COrvEditApp::Redo(lamp.doc), 1);
  EXPECT_TRUE(lamp.attach->m_position.IsEqual({500, 100, 600}, kMoveTol));
}

// A view ray along the drag plane, or a plane behind the eye, is a miss:
// the pending move stays where the last pointer move put the lamp.
TEST_F(EditAppTest, ARayMissingTheDragPlaneLeavesThePendingMove) {
  LampOnBlock lamp(0);
  COrvEditApp::Parts(lamp.doc, &lamp.pc, edt::kEventBegin);
  ASSERT_EQ(lamp.MoveOver(500, 100), 1);
  CCamera side;
  side.m_perspective = 0;
  side.m_halfHeight = kMoveView / 2.0;
  // Looks along y with parallel rays, so they run parallel to the plane z = 600 and never cross
  // it.
  pick_test::Aim(side, {0, -5000, 600}, {0, 0, 600}, {0, 0, 1}, kMoveView);
  CCamera below;
  pick_test::SetUpTopCamera(below, kMoveView);
  pick_test::Aim(below, {0, 0, 200}, {0, 0, 0}, {0, 1, 0}, kMoveView);  // the plane z = 600 lies behind
  for (CCamera* camera : {&side, &below}) {
    lamp.pc.camera = camera;
    // The pointer is at a new place, so the 0 comes from the missed plane and not from a repeated
    // point.
    EXPECT_EQ(lamp.MoveOver(-200, 50), 0);
    EXPECT_TRUE(lamp.attach->m_position.IsEqual({500, 100, 600}, kMoveTol));
    EXPECT_TRUE(COrvEditApp::GetState(lamp.doc)->m_position.point.IsEqual({500, 100, 600}, kMoveTol));
  }
  EXPECT_EQ(COrvEditApp::Parts(lamp.doc, &lamp.pc, edt::kEventCommit), 1);
  // The misses add no undo step of their own; the commit stores the one move to (500, 100).
  EXPECT_EQ(COrvEditApp::FindDoc(lamp.doc)->GetUndoSize(), 1);
}

TEST_F(EditAppTest, ACornerTurnStepsByFiveDegrees) {
  struct Case {
    double dragged;
    double turned;
  };
  // The turn goes to the nearest multiple of five: 7 / 5 = 1.4 gives 5, 8 / 5 = 1.6 gives 10 and
  // -3 / 5 = -0.6 gives -5.
  for (const Case& c : {Case{7.0, 5.0}, Case{8.0, 10.0}, Case{-3.0, -5.0}}) {
    SCOPED_TRACE(c.dragged);
    LampOnBlock lamp(-1);  // corner 0
    CLoop3D outline;
    edt::GetAttachOutline(*lamp.attach, outline);
    COrvEditApp::Parts(lamp.doc, &lamp.pc, edt::kEventBegin);
    const CVector3D arm = outline.points[0] - lamp.attach->m_position;
    // The pointer goes to where corner 0 would be after the dragged angle, at its old distance
    // from the lamp's centre. Rounding to whole pixels shifts the angle by less than 0.1 degrees
    // at a radius of about 707, too little to cross the switch at 7.5.
    const double a = std::atan2(arm.y, arm.x) + c.dragged * kDegree;
    const double r = arm.Length();
    ASSERT_EQ(lamp.MoveOver(300 + r * std::cos(a), r * std::sin(a)), 1);
    EXPECT_NEAR(lamp.attach->m_angle, c.turned * kDegree, 1e-9);
    EXPECT_EQ(COrvEditApp::GetState(lamp.doc)->m_info, "【設置光源の回転】 名前=spot ");
    EXPECT_EQ(COrvEditApp::Parts(lamp.doc, &lamp.pc, edt::kEventCommit), 1);
    ASSERT_EQ(COrvEditApp::Undo(lamp.doc), 1);
    EXPECT_EQ(lamp.attach->m_angle, 0.0);
    COrvEditApp::Delete(lamp.doc);
  }
}

TEST_F(EditAppTest, ATypedTurnPlacesTheNormalAndTurn) {
  LampOnBlock lamp(0);
  COrvEditApp::GetGUI(lamp.doc)->m_mouseMode = 0;
  // With mouse mode off this flag makes the drag a turn, although the lamp is selected by its
  // area.
  COrvEditApp::GetGUI(lamp.doc)->m_rotate = 1;
  COrvEditApp::Parts(lamp.doc, &lamp.pc, edt::kEventBegin);
  // Set between begin and the typed event, which reads it. The 90 stands the lamp upright with its
  // normal along y, and the 45 ends up in m_angle, in radians.
  COrvEditApp::GetState(lamp.doc)->m_angles.Set(CVector3D(90, 0, 45));
  EXPECT_EQ(COrvEditApp::Parts(lamp.doc, &lamp.pc, edt::kEventTyped), 1);
  EXPECT_EQ(COrvEditApp::GetState(lamp.doc)->m_valueEnter, 1);
  CLoop3D outline;
  edt::GetAttachOutline(*lamp.attach, outline);
  EXPECT_TRUE(outline.normal.IsEqual({0, 1, 0}, kMoveTol));
  EXPECT_NEAR(lamp.attach->m_angle, 45 * kDegree, 1e-12);
  EXPECT_EQ(COrvEditApp::Parts(lamp.doc, &lamp.pc, edt::kEventCommit), 1);
  // A copy, because Undo changes the attachment's own matrix. The comparisons have no tolerance:
  // undo and redo must bring back the very same matrices.
  const CMatrix3D turned = lamp.attach->m_placement;
  ASSERT_EQ(COrvEditApp::Undo(lamp.doc), 1);
  EXPECT_EQ(lamp.attach->m_placement.m, parts_test::Translation(300, 0, 600).m);
  ASSERT_EQ(COrvEditApp::Redo(lamp.doc), 1);
  EXPECT_EQ(lamp.attach->m_placement.m, turned.m);
}

// Half a screen unit along the drag direction tilts by a quarter turn about
// the grabbed edge: its two corners stay, the far ones rise off the plane.
TEST_F(EditAppTest, AnEdgeDragTiltsAboutThatEdgeAndUndoes) {
  LampOnBlock lamp(1);  // edge 0: corner 0 to corner 1
  CLoop3D before;
  edt::GetAttachOutline(*lamp.attach, before);
  // Only the horizontal part of the cursor's way counts: 0.5 * 1 + 0 gives the half unit that
  // makes 90 degrees.
  lamp.pc.dragFactor = CVector2D(1.0, 0.0);
  CEditGUI* gui = COrvEditApp::GetGUI(lamp.doc);
  COrvEditApp::Parts(lamp.doc, &lamp.pc, edt::kEventBegin);
  EXPECT_EQ(COrvEditApp::GetState(lamp.doc)->m_info, "【設置光源の回転】 名前=spot ");
  // This drag follows the cursor in the GUI state and not the pixel in the pick context, so
  // MoveOver is not used.
  gui->m_cursor = CVector2D(0.5, 0.0);
  ASSERT_EQ(COrvEditApp::Parts(lamp.doc, &lamp.pc, edt::kEventMove), 1);
  EXPECT_EQ(COrvEditApp::Parts(lamp.doc, &lamp.pc, edt::kEventMove), 0);  // the same cursor
  CLoop3D after;
  edt::GetAttachOutline(*lamp.attach, after);
  EXPECT_TRUE(after.points[0].IsEqual(before.points[0], kMoveTol));
  EXPECT_TRUE(after.points[1].IsEqual(before.points[1], kMoveTol));
  const CVector3D lifted = after.points[2] - after.points[1];
  // The side from corner 1 to corner 2 is 1000 long and now stands along z. The absolute value
  // leaves open whether it tilts up or down.
  EXPECT_NEAR(std::fabs(lifted.z), 1000.0, kMoveTol);
  EXPECT_NEAR(std::fabs(after.normal.z), 0.0, kMoveTol);
  EXPECT_EQ(COrvEditApp::Parts(lamp.doc, &lamp.pc, edt::kEventCommit), 1);
  ASSERT_EQ(COrvEditApp::Undo(lamp.doc), 1);
  EXPECT_EQ(lamp.attach->m_placement.m, parts_test::Translation(300, 0, 600).m);
  EXPECT_EQ(COrvEditApp::GetState(lamp.doc)->m_info, "【設置の回転の取り消し】");
}

}  // namespace
