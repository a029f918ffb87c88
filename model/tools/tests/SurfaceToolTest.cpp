#include <gtest/gtest.h>

#include <string>

#include "model/document/undo/PendingRec.h"
#include "model/elements/structure/holes/Hol.h"
#include "model/tools/surface/HolRecords.h"
#include "model/tools/tests/PlacementFixture.h"

namespace {

class SurfaceToolTest : public PlacementTest {
 protected:
  int Send(Export tool, int event, double x = 0.0, double y = 0.0) { return ToolTest::Send(tool, event, x, y); }

  // The live attachments of processing shapes on the panel.
  static std::vector<CAttach*> Shapes(const CContainer* panel) {
    std::vector<CAttach*> shapes;
    for (CAttach* attach : panel->GetAttaches()) {
      if (attach->CElement::IsAlive() && dynamic_cast<CHol*>(attach->m_pElm) != nullptr) shapes.push_back(attach);
    }
    return shapes;
  }
  int PartCount() const { return doc->m_parts.GetSize(); }
};

TEST_F(SurfaceToolTest, RecessDraggedOnTheFloorUndoes) {
  CRomPnl* floor = Floor();
  ASSERT_NE(floor, nullptr);
  doc->m_holDef.m_kind = CHolDef::kRecess;
  // Without a selected surface nothing happens.
  EXPECT_EQ(Send(COrvModelApp::DrawRect, kToolBegin), 0);
  EXPECT_EQ(Send(COrvModelApp::DrawRect, kToolClick, 2000, 2000), 0);

  SelectElement(kTypeFlrPnl, floor);
  Send(COrvModelApp::DrawRect, kToolBegin);
  EXPECT_EQ(Text(), "【矩形の作成】 ");
  Send(COrvModelApp::DrawRect, kToolMove, 2000, 2000);
  ASSERT_EQ(Send(COrvModelApp::DrawRect, kToolClick, 2000, 2000), 1);
  // Dragged to the left and down: both sides positive.
  ASSERT_EQ(Send(COrvModelApp::DrawRect, kToolMove, 1000, 1500), 1);
  EXPECT_EQ(Text(), "【矩形の作成】 幅=1000.000 : 高さ=500.000 ");
  ASSERT_NE(GetPendingRec(), nullptr);
  ASSERT_EQ(Send(COrvModelApp::DrawRect, kToolClick, 1000, 1500), 1);  // the second click commits
  ASSERT_EQ(Shapes(floor).size(), 1u);
  CAttach* recess = Shapes(floor).front();
  EXPECT_EQ(recess->m_pElm->GetTreeInfo()->GetName(), "加工面-1");
  EXPECT_EQ(recess->GetTreeInfo()->GetName(), "加工面-1");
  EXPECT_NE(recess->GetHoleLoop(floor), nullptr);
  EXPECT_NE(doc->m_parts.GetIndex(static_cast<CParts*>(recess->m_pElm)), -1);
  EXPECT_EQ(doc->GetUndoCount(), undoBase + 1);

  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  EXPECT_EQ(Text(), "【矩形の作成の取り消し】");
  EXPECT_TRUE(Shapes(floor).empty());
  ASSERT_EQ(COrvModelApp::Redo(doc), 1);
  EXPECT_EQ(Text(), "【矩形の作成のやり直し】");
  EXPECT_EQ(Shapes(floor).size(), 1u);

  // An ellipse cancelled while pending: 0 although the shape goes.
  Send(COrvModelApp::DrawCircle, kToolBegin);
  Send(COrvModelApp::DrawCircle, kToolClick, 3000, 2000);
  Send(COrvModelApp::DrawCircle, kToolMove, 3500, 2500);
  EXPECT_EQ(Shapes(floor).size(), 2u);
  EXPECT_EQ(Send(COrvModelApp::DrawCircle, kToolCancel), 0);
  EXPECT_EQ(Shapes(floor).size(), 1u);
  EXPECT_EQ(doc->GetUndoCount(), undoBase + 1);
}

TEST_F(SurfaceToolTest, PolygonClosesOnItsFirstPointAsOneRecord) {
  CRomPnl* floor = Floor();
  SelectElement(kTypeFlrPnl, floor);
  doc->m_holDef.m_kind = CHolDef::kRecess;
  const int parts = PartCount();
  Send(COrvModelApp::DrawPoly, kToolBegin);
  // A first point outside the floor is refused, and the status bar says so.
  EXPECT_EQ(Send(COrvModelApp::DrawPoly, kToolClick, -2000, -2000), 0);
  EXPECT_EQ(GetPendingRec(), nullptr);
  EXPECT_EQ(Text(), "【多角形の作成】 多角形を作成できない場所です");
  Send(COrvModelApp::DrawPoly, kToolMove, 1000, 1000);
  ASSERT_EQ(Send(COrvModelApp::DrawPoly, kToolClick, 1000, 1000), 1);
  for (const CVector2D& p : {CVector2D(3000, 1000), CVector2D(3000, 2000)}) {
    ASSERT_EQ(Send(COrvModelApp::DrawPoly, kToolMove, p.x, p.y), 1);
    ASSERT_EQ(Send(COrvModelApp::DrawPoly, kToolClick, p.x, p.y), 1);
  }
  EXPECT_EQ(doc->GetUndoCount(), undoBase + 3);
  // Once the pointer has left the third point, coming within 500 of the
  // first point closes the polygon.
  ASSERT_EQ(Send(COrvModelApp::DrawPoly, kToolMove, 2000, 2500), 1);
  ASSERT_EQ(Send(COrvModelApp::DrawPoly, kToolMove, 1200, 1100), 1);
  EXPECT_EQ(doc->m_state.m_cursor.kind, 0x83);
  auto* closing = dynamic_cast<CPlyHolRec*>(GetPendingRec());
  ASSERT_NE(closing, nullptr);
  EXPECT_EQ(closing->m_kind, CPlyHolRec::kClosing);
  ASSERT_EQ(Send(COrvModelApp::DrawPoly, kToolClick, 1200, 1100), 1);
  EXPECT_EQ(doc->GetUndoCount(), undoBase + 1);
  ASSERT_EQ(Shapes(floor).size(), 1u);
  auto* polygon = dynamic_cast<CPlyHol*>(Shapes(floor).front()->m_pElm);
  ASSERT_NE(polygon, nullptr);
  EXPECT_EQ(polygon->m_outline.GetSize(), 3);
  EXPECT_EQ(polygon->m_drawing, 0);
  EXPECT_EQ(PartCount(), parts + 1);

  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  EXPECT_EQ(Text(), "【多角形の作成の取り消し】");
  EXPECT_TRUE(Shapes(floor).empty());
  ASSERT_EQ(COrvModelApp::Redo(doc), 1);
  EXPECT_EQ(Text(), "【多角形の作成のやり直し】");
  EXPECT_EQ(Shapes(floor).size(), 1u);
}

TEST_F(SurfaceToolTest, PolygonEndedWithTooFewPointsLeavesNothing) {
  CRomPnl* floor = Floor();
  SelectElement(kTypeFlrPnl, floor);
  const int parts = PartCount();
  Send(COrvModelApp::DrawPoly, kToolBegin);
  Send(COrvModelApp::DrawPoly, kToolMove, 1000, 1000);
  Send(COrvModelApp::DrawPoly, kToolClick, 1000, 1000);
  Send(COrvModelApp::DrawPoly, kToolMove, 3000, 1000);
  Send(COrvModelApp::DrawPoly, kToolClick, 3000, 1000);
  Send(COrvModelApp::DrawPoly, kToolMove, 3000, 2000);
  EXPECT_EQ(Send(COrvModelApp::DrawPoly, kToolEnd), 1);
  EXPECT_EQ(doc->GetUndoCount(), undoBase);
  EXPECT_TRUE(floor->GetAttaches().empty());
  EXPECT_EQ(PartCount(), parts);
}

TEST_F(SurfaceToolTest, PenetrationOfAnOutsideWall) {
  EXPECT_EQ(COrvModelApp::DrawThrough(doc), 0);
  EXPECT_EQ(Text(), "【壁面の貫通】 壁面が選択されていません");
  SelectElement(kTypeFlrPnl, Floor());
  EXPECT_EQ(COrvModelApp::DrawThrough(doc), 0);
  EXPECT_EQ(Text(), "【壁面の貫通】 壁面のが選択されていません");
  EXPECT_EQ(doc->GetUndoCount(), undoBase);

  // The room side of the outside wall: the face outside is cut as well.
  CWalPnl* inside = SouthInside();
  SelectElement(kTypeWalPnl, inside);
  ASSERT_EQ(COrvModelApp::DrawThrough(doc), 1) << Text();
  EXPECT_EQ(Text(), "【壁面の貫通】 ");
  EXPECT_EQ(doc->GetUndoCount(), undoBase + 1);
  ASSERT_EQ(Shapes(inside).size(), 1u);
  CAttach* through = Shapes(inside).front();
  EXPECT_NE(through->GetHoleLoop(inside), nullptr);
  EXPECT_NE(through->GetHoleLoop(SouthOutside()), nullptr);

  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  EXPECT_EQ(Text(), "【壁面の貫通の取り消し】");
  EXPECT_TRUE(Shapes(inside).empty());
  ASSERT_EQ(COrvModelApp::Redo(doc), 1);
  EXPECT_EQ(Text(), "【壁面の貫通のやり直し】");
}

}  // namespace
