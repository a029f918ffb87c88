#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/scene/element/ElementType.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/projection/PrjPlane.h"
#include "core/scene/projection/Projection.h"
#include "core/scene/render/camera/Camera.h"
#include "core/scene/render/pick/PickContext.h"
#include "edit/app/EditApp.h"
#include "edit/doc/EditMng.h"
#include "edit/prj/PrjChangeCmd.h"
#include "edit/prj/PrjDragCmd.h"
#include "edit/tests/EditFixture.h"
#include "edit/tool/ToolEvent.h"
#include "testing/PickCamera.h"

namespace {

using edit_test::EditAppTest;

constexpr int kPrjView = 2000;
constexpr double kPrjTol = 1e-6;

// A 1000 mm square shape at z = 0 with a projection at the origin (a
// planar one of 400 x 200 unless another kind is given), its handle
// `handle` selected, seen from above.
struct ProjectedSquare {
  explicit ProjectedSquare(int handle, int kind = kPrjKindPlane) {
    auto part = std::make_unique<CParts>();
    CTexture* texture = parts_test::AddTexture(*part, "tile");
    prj = parts_test::AddProjection(*part, kind, texture);
    if (kind == kPrjKindPlane) prj->SetParams(400.0, 200.0);
    shape = parts_test::AddShape(*part, pgn_test::Square(-500.0f, -500.0f, 1000.0f), nullptr, {prj});
    doc = COrvEditApp::New(std::move(part));
    CEditMng* mng = COrvEditApp::FindDoc(doc);
    mng->m_state.SetSelection(kTypePrj, handle, prj);
    mng->m_gui.m_mouseMode = 1;
    pick_test::SetUpTopCamera(top, kPrjView);
    pc.camera = &top;
    pc.hitNormal = CVector3D(0, 0, 1);
    Point(0, 0);
  }
  void Point(double x, double y) {
    pc.SetPoint(static_cast<int>(std::lround(kPrjView / 2 + x)), static_cast<int>(std::lround(kPrjView / 2 - y)));
    COrvEditApp::GetGUI(doc)->m_cursor = CVector2D(x, -y);
  }
  int MoveTo(double x, double y) {
    Point(x, y);
    return COrvEditApp::MultiTxt(doc, &pc, edt::kEventMove);
  }
  // The side handle grabbed at (0, 100) and dragged to (0, y).
  int ResizeTo(double y) {
    pc.hitPoint = CVector3D(0, 100, 0);
    pc.hitNormal = CVector3D(0, 1, 0);
    COrvEditApp::MultiTxt(doc, &pc, edt::kEventBegin);
    return MoveTo(0, y);
  }

  void* doc;
  CProjection* prj;
  CPolygon* shape;
  CCamera top;
  CPC pc;
};

TEST_F(EditAppTest, AnAxisHandleMovesTheProjectionAlongItsAxisOnly) {
  ProjectedSquare square(edt::kPrjHandleAxis | 1);
  COrvEditApp::MultiTxt(square.doc, &square.pc, edt::kEventBegin);
  ASSERT_EQ(square.MoveTo(100, 50), 1);
  EXPECT_TRUE(square.prj->GetMatrix().GetOrigin().IsEqual({100, 0, 0}, kPrjTol));
  EXPECT_EQ(COrvEditApp::MultiTxt(square.doc, &square.pc, edt::kEventCommit), 1);
  // Undo and redo refresh the status of the selection, as a resize's do.
  CEditState& state = COrvEditApp::FindDoc(square.doc)->m_state;
  state.m_infoChanged = 0;
  ASSERT_EQ(COrvEditApp::Undo(square.doc), 1);
  EXPECT_TRUE(square.prj->GetMatrix().GetOrigin().IsEqual({0, 0, 0}, 0.0));
  EXPECT_EQ(state.m_infoChanged, 1);
  state.m_infoChanged = 0;
  ASSERT_EQ(COrvEditApp::Redo(square.doc), 1);
  EXPECT_TRUE(square.prj->GetMatrix().GetOrigin().IsEqual({100, 0, 0}, kPrjTol));
  EXPECT_EQ(state.m_infoChanged, 1);
}

TEST_F(EditAppTest, ARingTurnsTheProjectionInStepsAndABackDragLeavesNothing) {
  ProjectedSquare square(edt::kPrjHandleRing | 1);
  COrvEditApp::MultiTxt(square.doc, &square.pc, edt::kEventBegin);
  const double a = 32.0 * M_PI / 180.0;
  ASSERT_EQ(square.MoveTo(300 * std::cos(a), 300 * std::sin(a)), 1);
  const CVector3D x = square.prj->GetMatrix().GetAxis(0);
  EXPECT_NEAR(std::atan2(x.y, x.x), 30.0 * M_PI / 180.0, 1e-9);
  ASSERT_EQ(square.MoveTo(300, 1), 1);
  EXPECT_EQ(COrvEditApp::MultiTxt(square.doc, &square.pc, edt::kEventCommit), 0);
  EXPECT_EQ(COrvEditApp::FindDoc(square.doc)->GetUndoSize(), 0);
}

// Undo gives back the size and also the depth typed for the plane, which
// its size setter makes follow the size.
TEST_F(EditAppTest, ASideHandleResizesTheProjection) {
  ProjectedSquare square(edt::kPrjHandleSize | 1);
  auto* plane = static_cast<CPrjPlane*>(square.prj);
  plane->m_depth = 30.0;
  ASSERT_EQ(square.ResizeTo(125), 1);
  double width = 0.0;
  double height = 0.0;
  square.prj->GetParams(width, height);
  EXPECT_NEAR(width, 400.0, kPrjTol);
  EXPECT_NEAR(height, 250.0, kPrjTol);
  EXPECT_EQ(COrvEditApp::MultiTxt(square.doc, &square.pc, edt::kEventCommit), 1);
  const double dragged = plane->m_depth;
  ASSERT_EQ(COrvEditApp::Undo(square.doc), 1);
  square.prj->GetParams(width, height);
  EXPECT_NEAR(height, 200.0, kPrjTol);
  EXPECT_EQ(plane->m_depth, 30.0);
  ASSERT_EQ(COrvEditApp::Redo(square.doc), 1);
  EXPECT_EQ(plane->m_depth, dragged);
}

// A side handle of a sphere turns the pointer's way into an angle on the
// sphere's radius, for either value; a cylinder only for its first value
// (its arc), its height stays in millimetres.
TEST_F(EditAppTest, ASideHandleOfASphereOrCylinderResizesInAngleUnits) {
  constexpr double kRadius = 400.0;
  constexpr double kStep = 50.0 * M_PI / (2.0 * kRadius);  // a 25 mm drag doubled
  // clang-format off
  const struct {
    int kind;
    int side;
    double first;
    double second;
  } cases[] = {
      {kPrjKindSphere, 1, M_PI / 2, M_PI / 2 + kStep},
      {kPrjKindSphere, 2, M_PI / 2 + kStep, M_PI / 2},
      {kPrjKindCylinder, 1, M_PI, 350.0},
      {kPrjKindCylinder, 2, M_PI + kStep, 300.0},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " side " << c.side);
    ProjectedSquare square(edt::kPrjHandleSize | c.side, c.kind);
    square.prj->SetParams(c.kind == kPrjKindSphere ? M_PI / 2 : M_PI, c.kind == kPrjKindSphere ? M_PI / 2 : 300.0);
    square.prj->m_size = kRadius;
    ASSERT_EQ(square.ResizeTo(125), 1);
    double first = 0.0;
    double second = 0.0;
    square.prj->GetParams(first, second);
    EXPECT_NEAR(first, c.first, 1e-9);
    EXPECT_NEAR(second, c.second, 1e-9);
  }
}

// The surface handle lays the projection on the face under the pointer;
// off the part it stays where the last face put it.
TEST_F(EditAppTest, TheSurfaceHandleLaysTheProjectionOnTheFaceUnderThePointer) {
  ProjectedSquare square(edt::kPrjHandleSurface);
  COrvEditApp::MultiTxt(square.doc, &square.pc, edt::kEventBegin);
  ASSERT_EQ(square.MoveTo(200, 100), 1);
  EXPECT_TRUE(square.prj->GetMatrix().GetOrigin().IsEqual({200, 100, 0}, kPrjTol));
  EXPECT_TRUE(square.prj->GetMatrix().GetAxis(2).GetUnit().IsEqual({0, 0, 1}, kPrjTol));
  EXPECT_EQ(square.MoveTo(800, 0), 1);
  EXPECT_TRUE(square.prj->GetMatrix().GetOrigin().IsEqual({200, 100, 0}, kPrjTol));
  EXPECT_EQ(COrvEditApp::MultiTxt(square.doc, &square.pc, edt::kEventCommit), 1);
  ASSERT_EQ(COrvEditApp::Undo(square.doc), 1);
  EXPECT_TRUE(square.prj->GetMatrix().GetOrigin().IsEqual({0, 0, 0}, kPrjTol));
}

// A view ray along the drag plane is a miss: the projection stays where
// the last pointer move put it.
TEST_F(EditAppTest, ARayAlongTheProjectionPlaneLeavesThePendingMove) {
  ProjectedSquare square(edt::kPrjHandleAxis | 1);
  COrvEditApp::MultiTxt(square.doc, &square.pc, edt::kEventBegin);
  ASSERT_EQ(square.MoveTo(100, 0), 1);
  CCamera side;
  side.m_perspective = 0;
  side.m_halfHeight = kPrjView / 2.0;
  pick_test::Aim(side, {0, -5000, 0}, {0, 0, 0}, {0, 0, 1}, kPrjView);
  square.pc.camera = &side;
  EXPECT_EQ(square.MoveTo(-300, 0), 0);
  EXPECT_TRUE(square.prj->GetMatrix().GetOrigin().IsEqual({100, 0, 0}, kPrjTol));
}

}  // namespace

namespace {

TEST_F(EditAppTest, AProjectionChangeSwapsTheProjectionEverywhereAndBack) {
  ProjectedSquare square(0);
  CEditMng* mng = COrvEditApp::FindDoc(square.doc);
  CParts* part = COrvEditApp::GetParts(square.doc);
  square.prj->GetTreeInfo()->SetItem(reinterpret_cast<HTREEITEM>(0x42));
  EXPECT_EQ(edt::MakeProjectionChange(mng, square.prj, square.prj->Clone()), nullptr);

  std::unique_ptr<CProjection> wider = square.prj->Clone();
  wider->SetParams(800.0, 200.0);
  CProjection* replacement = wider.get();
  std::unique_ptr<CPrjChangeCmd> cmd = edt::MakeProjectionChange(mng, square.prj, std::move(wider));
  ASSERT_NE(cmd, nullptr);
  cmd.release()->Do(mng);
  EXPECT_EQ(part->m_projections[0], replacement);
  EXPECT_EQ(square.shape->GetLayers()->GetAt(0)->GetProjection(), replacement);
  EXPECT_EQ(mng->m_state.GetSelected(kTypePrj), replacement);
  EXPECT_EQ(replacement->GetTreeInfo()->GetItem(), reinterpret_cast<HTREEITEM>(0x42));
  EXPECT_EQ(mng->m_state.m_info, "【投影の設定変更】");
  ASSERT_EQ(COrvEditApp::Undo(square.doc), 1);
  EXPECT_EQ(part->m_projections[0], square.prj);
  EXPECT_TRUE(square.prj->IsAlive());
  EXPECT_EQ(square.shape->GetLayers()->GetAt(0)->GetProjection(), square.prj);
  EXPECT_EQ(square.prj->GetTreeInfo()->GetItem(), reinterpret_cast<HTREEITEM>(0x42));
  EXPECT_EQ(mng->m_state.m_info, "【投影の設定変更の取り消し】");
}

// The replacement hovered when its change is undone dies; cutting the change
// off the list frees it, which the hover must not outlive.
TEST_F(EditAppTest, CuttingAnUndoneProjectionChangeDropsItsHoveredProjection) {
  ProjectedSquare square(0);
  CEditMng* mng = COrvEditApp::FindDoc(square.doc);
  std::unique_ptr<CProjection> wider = square.prj->Clone();
  wider->SetParams(800.0, 200.0);
  CProjection* replacement = wider.get();
  edt::MakeProjectionChange(mng, square.prj, std::move(wider)).release()->Do(mng);
  mng->m_state.m_hoverKind = kTypePrj;
  mng->m_state.m_hoverList = {replacement};
  ASSERT_EQ(COrvEditApp::Undo(square.doc), 1);
  ASSERT_EQ(COrvEditApp::SetAttachMode(square.doc, 2), 1);  // cuts the undone change
  EXPECT_TRUE(mng->m_state.m_hoverList.empty());
  EXPECT_EQ(mng->m_state.m_hoverKind, 0);
  EXPECT_EQ(mng->m_state.GetSelected(kTypePrj), nullptr);
}

}  // namespace
