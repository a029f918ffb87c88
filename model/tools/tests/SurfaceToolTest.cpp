#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/SurfaceShape.h"
#include "core/scene/surface/Material.h"
#include "model/document/doc/ModelModule.h"
#include "model/document/undo/PendingRec.h"
#include "model/elements/structure/holes/Hol.h"
#include "model/io/ModelFile.h"
#include "model/tools/assign/AssignTools.h"
#include "model/tools/surface/HolRecords.h"
#include "model/tools/tests/PlacementFixture.h"
#include "model/tools/tests/ShapeFaces.h"
#include "platform/os/Clipboard.h"
#include "testing/ArchiveBytes.h"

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

// A material dropped on a raised rectangle of the floor (the pointer's pick
// gives the shape's placement) goes on the shape's faces, not on the floor
// around and behind it, as one undoable step that the saved file keeps; the
// same material pasted on the shape's tree item (its placement) does the
// same, and an equal one already there is refused.
TEST_F(SurfaceToolTest, AMaterialDroppedOnAShapePaintsItsFacesNotThePanelBehind) {
  CRomPnl* floor = Floor();
  ASSERT_NE(floor, nullptr);
  // A file holds at least the ten default materials, which this document,
  // made without defaults, lacks.
  while (doc->m_materials.GetSize() < 10) doc->m_materials.Append(std::make_unique<CMaterial>());
  doc->m_holDef.m_kind = CHolDef::kProtrude;
  SelectElement(kTypeFlrPnl, floor);
  Send(COrvModelApp::DrawRect, kToolBegin);
  Send(COrvModelApp::DrawRect, kToolClick, 1000, 1000);
  Send(COrvModelApp::DrawRect, kToolMove, 2000, 2000);
  ASSERT_EQ(Send(COrvModelApp::DrawRect, kToolClick, 2000, 2000), 1);
  ASSERT_EQ(Shapes(floor).size(), 1u);
  CAttach* placed = Shapes(floor).front();
  auto* shape = static_cast<CParts*>(placed->m_pElm);
  const CMaterial* floorMaterial = floor->m_pMaterial;
  CMaterial red;
  red.GetTreeInfo()->SetName("赤");
  red.m_color = CColor(1.0f, 0.0f, 0.0f);
  ASSERT_FALSE(FacesShow(*shape, red));
  const int records = doc->GetUndoCount();
  const auto save = [&] { return StoreBytes([&](CArchive& ar) { CModelFile(*doc).Write(ar, nullptr, nullptr); }); };
  const std::vector<uint8_t> unpainted = save();

  AttachMaterialTool(doc, &red, kToolBegin);
  doc->m_state.m_preType = kTypePnlAtc;
  doc->m_state.m_preselection = {placed};
  ASSERT_EQ(AttachMaterialTool(doc, &red, kToolDrag), 1);
  EXPECT_TRUE(FacesShow(*shape, red));  // shown while dragged
  ASSERT_EQ(AttachMaterialTool(doc, &red, kToolCommit), 1);
  EXPECT_EQ(Text(), "【質感の設定】 名前=赤  ");
  EXPECT_TRUE(FacesShow(*shape, red));
  EXPECT_EQ(floor->m_pMaterial, floorMaterial);
  EXPECT_EQ(doc->GetUndoCount(), records + 1);

  const std::vector<uint8_t> painted = save();

  // Undone, the shape's own materials are as they were: the file too.
  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  EXPECT_FALSE(FacesShow(*shape, red));
  EXPECT_EQ(save(), unpainted);
  ASSERT_EQ(COrvModelApp::Redo(doc), 1);
  EXPECT_TRUE(FacesShow(*shape, red));
  EXPECT_EQ(save(), painted);

  // Saved and read back, where the shape is a plain part of its plate and
  // frames: its faces keep the material and still take a pasted one, as a
  // drop on its tree item pastes.
  const std::vector<uint8_t> bytes = save();
  CModelDoc* reopened = NewDoc(0);
  LoadBytes(bytes, [&](CArchive& ar) { CModelFile(*reopened).Read(ar); });
  std::vector<CAttach*> shapes;
  for (CRoom* room : reopened->m_rooms) {
    for (CContainer* surface : room->m_floor.m_surfaces) {
      for (CAttach* attach : surface->GetAttaches()) {
        if (attach->IsAlive() && IsSurfaceShape(attach->m_pElm)) shapes.push_back(attach);
      }
    }
  }
  ASSERT_EQ(shapes.size(), 1u);
  auto* kept = static_cast<CParts*>(shapes[0]->m_pElm);
  EXPECT_TRUE(FacesShow(*kept, red));
  // Saved again, the read-back shape is written as the shape it was.
  EXPECT_TRUE(StoreBytes([&](CArchive& ar) { CModelFile(*reopened).Write(ar, nullptr, nullptr); }) == bytes);

  CMaterial blue;
  blue.GetTreeInfo()->SetName("青");
  blue.m_color = CColor(0.0f, 0.0f, 1.0f);
  COleDataSource source;
  source.CacheGlobalData(static_cast<CLIPFORMAT>(ModelModule().clipFormats[1]), blue.GetGlobalData());
  COleDataObject data;
  data.Attach(&source);
  COrvModelApp::ActivateDoc(reopened);
  EXPECT_EQ(COrvModelApp::Paste(reopened, &data, shapes[0], nullptr, 5), 1);
  EXPECT_TRUE(FacesShow(*kept, red));
  ASSERT_EQ(COrvModelApp::Paste(reopened, &data, shapes[0], nullptr, 6), 1);
  EXPECT_TRUE(FacesShow(*kept, blue));
  EXPECT_EQ(COrvModelApp::Paste(reopened, &data, shapes[0], nullptr, 6), 0);
  EXPECT_EQ(reopened->m_state.m_statusText, "【質感の設定】 既に同じ質感が設定されています");
  ASSERT_EQ(COrvModelApp::Undo(reopened), 1);
  EXPECT_TRUE(FacesShow(*kept, red));
  COrvModelApp::ActivateDoc(doc);
}

}  // namespace
