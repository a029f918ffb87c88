#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/scene/parts/Parts.h"
#include "core/scene/parts/PartsFile.h"
#include "core/scene/render/camera/CameraElm.h"
#include "core/scene/surface/Material.h"
#include "model/document/doc/ModelModule.h"
#include "model/document/undo/PendingRec.h"
#include "model/elements/sections/sections/ZigSlp.h"
#include "model/parts/PartsEdit.h"
#include "model/props/PrpDrivers.h"
#include "model/tools/parts/PartAttachTool.h"
#include "model/tools/parts/PartRecords.h"
#include "model/tools/parts/PartTools.h"
#include "model/tools/tests/PlacementFixture.h"
#include "platform/io/ArchiveException.h"
#include "platform/os/Clipboard.h"
#include "testing/BlockParts.h"

namespace {

constexpr double kDegree = 0.017453292519943295;

// A part for floors and part tops: a footprint of the width along x and
// the depth along y (square without a depth) about its reference point.
std::unique_ptr<CParts> MakeBlock(const char* name, double width, double depth = 0.0) {
  auto part = std::make_unique<CParts>();
  part->GetTreeInfo()->SetName(name);
  part->m_carrierKind = CParts::kCarrierFloor;
  auto footprint = std::make_unique<CLoop3D>();
  const double w = width / 2.0;
  const double d = (depth > 0.0 ? depth : width) / 2.0;
  footprint->points = {{-w, -d, 0}, {w, -d, 0}, {w, d, 0}, {-w, d, 0}};
  footprint->CalcNormal();
  part->m_attachLoops.push_back(std::move(footprint));
  return part;
}

class PartToolTest : public PlacementTest {
 protected:
  void SetUp() override {
    PlacementTest::SetUp();
    window = MakeWindow();
    face = SouthInside();
    ASSERT_NE(face, nullptr);
  }

  int Attach(int event) { return COrvModelApp::Attach(doc, window.get(), nullptr, event); }

  CAttach* Drop(const CVector3D& point) { return DropPart(window.get(), face, point); }

  std::vector<CAttach*> Placements() const {
    std::vector<CAttach*> live;
    for (CAttach* attach : face->GetAttaches()) {
      if (attach->CElement::IsAlive() && attach->GetCarrier() == face) live.push_back(attach);
    }
    return live;
  }

  std::unique_ptr<CParts> window;
  CWalPnl* face = nullptr;
};

TEST_F(PartToolTest, PartDroppedOnAWallAndTurned) {
  const int parts = doc->m_parts.GetSize();
  CAttach* placed = Drop({2000, 75, 800});
  ASSERT_NE(placed, nullptr);
  ASSERT_EQ(Placements().size(), 1u);
  EXPECT_NE(placed->GetHoleLoop(face), nullptr);
  // The document keeps its own copy of the host's part.
  ASSERT_EQ(doc->m_parts.GetSize(), parts + 1);
  CParts* held = doc->m_parts[parts];
  EXPECT_EQ(placed->m_pElm, held);
  EXPECT_NE(held, window.get());
  EXPECT_EQ(held->GetTreeInfo()->GetName(), "窓");
  EXPECT_EQ(doc->GetUndoCount(), undoBase + 1);

  SelectElement(kTypePnlAtc, placed);
  doc->m_gui.m_angleEntry = 1;
  ASSERT_EQ(COrvModelApp::Parts(doc, &pc, kToolBegin), 0);
  doc->m_state.m_angleValue.Set(10.0);
  ASSERT_EQ(COrvModelApp::Parts(doc, &pc, kToolTyped), 1);
  ASSERT_EQ(COrvModelApp::Parts(doc, &pc, kToolCommit), 1);
  EXPECT_NEAR(placed->m_angle, 10 * kDegree, 1e-9);
  EXPECT_EQ(placed->m_outline, 0);

  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  EXPECT_EQ(Text(), "【設置部品の回転の取り消し】");
  EXPECT_NEAR(placed->m_angle, 0.0, 1e-9);
  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  EXPECT_EQ(Text(), "【部品の設置の取り消し】");
  EXPECT_TRUE(Placements().empty());
  EXPECT_FALSE(held->IsAlive());
  ASSERT_EQ(COrvModelApp::Redo(doc), 1);
  EXPECT_EQ(Text(), "【部品の設置のやり直し】");
  ASSERT_EQ(COrvModelApp::Redo(doc), 1);
  EXPECT_EQ(Placements().size(), 1u);
  EXPECT_NEAR(placed->m_angle, 10 * kDegree, 1e-9);
}

// A placement can pass to another holder after its drop (a column's face
// hands a beam it carries to the face that now holds its place), and that
// holder can be freed while the drop's record is still in the undo list (a
// discarded record frees the panels it made, with what they carry): the
// drop's undo, redo and discarding then leave the freed placement alone.
TEST_F(PartToolTest, TheDropsRecordOutlivesThePlacementThatItsNewHolderFreed) {
  CAttach* placed = Drop({2000, 75, 800});
  ASSERT_NE(placed, nullptr);
  auto holder = std::make_unique<CWalPnl>(face->m_pPlate, face->m_segment, face->m_interval);
  holder->MoveAttachmentHere(*placed);
  holder.reset();
  EXPECT_TRUE(Placements().empty());
  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  ASSERT_EQ(COrvModelApp::Redo(doc), 1);
  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  // A new drop discards the undone one.
  ASSERT_NE(Drop({1000, 75, 800}), nullptr);
  EXPECT_EQ(doc->GetUndoCount(), undoBase + 1);
}

// The status of a part set into a wall gives the wall's direction in the
// plan as its angle, as the wall's own status does: a window of a wall at
// 45 degrees is not at 0.
TEST_F(PartToolTest, APartInAnAngledWallShowsTheWallsAngle) {
  // A window of the south wall stands at 0.
  ASSERT_NE(Drop({1000, 75, 800}), nullptr);
  EXPECT_NE(Text().find("角度=0"), std::string::npos) << Text();

  DrawWalls({{3000, 0}, {4000, 1000}});
  CWalPnl* angled = nullptr;
  for (CWall* wall : LiveWalls()) {
    for (const auto& panel : wall->m_right.GetPanels()) {
      const CLine2D& s = panel->m_segment;
      if (panel->IsAlive() && std::fabs(std::fabs(s.end.x - s.start.x) - std::fabs(s.end.y - s.start.y)) < 1e-6) {
        angled = panel.get();
      }
    }
  }
  ASSERT_NE(angled, nullptr);
  const CLine2D& s = angled->m_segment;
  const CVector2D middle((s.start.x + s.end.x) / 2, (s.start.y + s.end.y) / 2);
  ASSERT_NE(DropPart(window.get(), angled, {middle.x, middle.y, 800}), nullptr);
  const std::string text = Text();
  const size_t at = text.find("角度=");
  ASSERT_NE(at, std::string::npos) << text;
  const int shown = std::stoi(text.substr(at + std::strlen("角度=")));
  EXPECT_EQ(shown, 45) << text;
}

TEST_F(PartToolTest, APartThroughTheWallIsOnePlacementThoughBothFacesListIt) {
  window->m_fixing = CParts::kFixThroughWall;
  window->m_attachLoops.push_back(std::make_unique<CLoop3D>(*window->m_attachLoops[0]));
  CAttach* placed = Drop({2000, 75, 800});
  ASSERT_NE(placed, nullptr);
  const auto& outside = SouthOutside()->GetAttaches();
  EXPECT_NE(std::find(outside.begin(), outside.end(), placed), outside.end()) << "the far face cuts its hole";
  std::vector<CAttach*> placements;
  doc->CollectAttachmentsOfPart(static_cast<const CParts*>(placed->m_pElm), placements);
  EXPECT_EQ(placements, std::vector<CAttach*>{placed});
}

TEST_F(PartToolTest, AnEqualPartOfTheDocumentIsUsedAndAnEndedDragLeavesNothing) {
  CAttach* first = Drop({1000, 75, 800});
  const int parts = doc->m_parts.GetSize();
  CAttach* second = Drop({3000, 75, 800});
  ASSERT_TRUE(first != nullptr && second != nullptr);
  EXPECT_EQ(second->m_pElm, first->m_pElm);
  EXPECT_EQ(doc->m_parts.GetSize(), parts);
  COrvModelApp::Undo(doc);
  COrvModelApp::Redo(doc);
  EXPECT_EQ(doc->m_parts.GetSize(), parts);
  EXPECT_TRUE(first->m_pElm->IsAlive());

  // Nowhere to go: the failure text, no record.
  Attach(kToolBegin);
  Preselect(nullptr);
  EXPECT_EQ(Attach(kToolDrag), 0);
  EXPECT_EQ(Text(), "【部品の設置】 部品を設置できない場所です");
  // Ended while pending: as before the drag.
  Preselect(face);
  doc->m_state.m_cursor = COptVector3D(CVector3D(2000, 75, 800), COptVector3D::kSet);
  ASSERT_EQ(Attach(kToolDrag), 1);
  EXPECT_EQ(Placements().size(), 3u);
  EXPECT_EQ(Attach(kToolEnd), 1);
  EXPECT_EQ(Placements().size(), 2u);
  EXPECT_EQ(doc->GetUndoCount(), undoBase + 2);
}

TEST_F(PartToolTest, PlacedPartMovesOverItsWall) {
  CAttach* placed = Drop({1000, 75, 800});
  ASSERT_NE(placed, nullptr);
  SelectElement(kTypePnlAtc, placed);
  FaceSouthWall();
  pc.faceFlags = CPC::kBackFaces;  // Shift held: the angle stays
  ASSERT_EQ(COrvModelApp::PartsEx(doc, &pc, kToolBegin, kPartsMoveKind), 1);
  PointAtWorld({2500, 75, 800});
  ASSERT_EQ(COrvModelApp::PartsEx(doc, &pc, kToolMove, kPartsMoveKind), 1);
  EXPECT_EQ(placed->m_outline, 1);
  ASSERT_EQ(COrvModelApp::PartsEx(doc, &pc, kToolCommit, kPartsMoveKind), 1);
  EXPECT_NEAR(placed->GetPosition().x, 2500, 1.0);
  EXPECT_EQ(placed->m_outline, 0);
  EXPECT_EQ(COrvModelApp::PartsEx(doc, &pc, kToolBegin, 999), 0);

  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  EXPECT_EQ(Text(), "【設置部品の移動の取り消し】");
  EXPECT_NEAR(placed->GetPosition().x, 1000, 1e-6);
  ASSERT_EQ(COrvModelApp::Redo(doc), 1);
  EXPECT_EQ(Text(), "【設置部品の移動のやり直し】");
  EXPECT_NEAR(placed->GetPosition().x, 2500, 1.0);
}

TEST_F(PartToolTest, PasteAtTheMiddleOfTheSurfaceAndRefusesDamagedData) {
  const HGLOBAL data = GetPartsGlobalData(*window);
  const int records = doc->GetUndoCount();
  EXPECT_EQ(PastePartOnPanel(doc, face, data, nullptr, 5), 1);
  EXPECT_TRUE(Placements().empty());
  EXPECT_EQ(PastePartOnPanel(doc, face, nullptr, nullptr, 0), 0);

  HGLOBAL damaged = GetPartsGlobalData(*window);
  damaged->resize(damaged->size() / 2);
  EXPECT_THROW(PastePartOnPanel(doc, face, damaged, nullptr, 0), CArchiveException);
  EXPECT_TRUE(Placements().empty());
  EXPECT_EQ(doc->GetUndoCount(), records);

  ASSERT_EQ(PastePartOnPanel(doc, face, data, nullptr, 0), 1);
  ASSERT_EQ(Placements().size(), 1u);
  EXPECT_NEAR(Placements()[0]->GetPosition().x, 2000, 1e-6);
  EXPECT_EQ(doc->GetUndoCount(), records + 1);
  COrvModelApp::Undo(doc);
  EXPECT_TRUE(Placements().empty());
}

TEST_F(PartToolTest, PasteExportPutsThePartOnTheSelectedSurface) {
  const auto format = static_cast<CLIPFORMAT>(ModelModule().clipFormats[0]);
  COleDataSource source;
  COleDataObject data;
  data.Attach(&source);
  SelectElement(kTypeWalPnl, face);
  EXPECT_EQ(COrvModelApp::Paste(doc, &data, nullptr, nullptr, 5), 0);  // nothing offered

  HGLOBAL damaged = GetPartsGlobalData(*window);
  damaged->resize(damaged->size() / 2);
  source.CacheGlobalData(format, damaged);
  EXPECT_EQ(COrvModelApp::Paste(doc, &data, nullptr, nullptr, 0), 0);
  EXPECT_FALSE(COrvModelApp::TakeLastError().empty());
  EXPECT_TRUE(Placements().empty());

  source.CacheGlobalData(format, GetPartsGlobalData(*window));
  EXPECT_EQ(COrvModelApp::Paste(doc, &data, nullptr, nullptr, 5), 1);
  EXPECT_TRUE(Placements().empty());
  // The selected surface's work plane stands for the surface.
  SelectElement(kTypeWalPln, face->GetWalPln());
  ASSERT_EQ(COrvModelApp::Paste(doc, &data, nullptr, nullptr, 0), 1);
  EXPECT_EQ(Placements().size(), 1u);
  EXPECT_EQ(doc->GetUndoCount(), undoBase + 1);

  // A camera takes a copied camera's view.
  CCameraElm copied;
  copied.m_camera.m_eye = {1000, 2000, 1500};
  source.CacheGlobalData(static_cast<CLIPFORMAT>(ModelModule().clipFormats[3]), copied.GetGlobalData());
  CCameraElm target;
  ASSERT_EQ(COrvModelApp::Paste(doc, &data, &target, nullptr, 0), 1);
  EXPECT_TRUE(target.m_camera.m_eye.IsEqual(copied.m_camera.m_eye));

  // A material of the document's list takes a copied material's values.
  CMaterial* listed = doc->m_materials.AddColor(CColor(0.0f, 0.0f, 1.0f));
  CMaterial red;
  red.m_color = CColor(1.0f, 0.0f, 0.0f);
  source.CacheGlobalData(static_cast<CLIPFORMAT>(ModelModule().clipFormats[1]), red.GetGlobalData());
  ASSERT_EQ(COrvModelApp::Paste(doc, &data, listed, nullptr, 0), 1);
  EXPECT_TRUE(listed->m_color == red.m_color);
}

// A vase on a table that stands on the floor.
class PartOnPartTest : public PlacementTest {
 protected:
  void SetUp() override {
    PlacementTest::SetUp();
    table = doc->m_parts.Append(MakeSolid("机", 1000, 700));
    vase = table->m_children.Append(MakeSolid("花瓶", 200, 300));
    vase->m_pDoc = doc;
    auto attach = std::make_unique<CAttach>();
    onTable = attach.get();
    onTable->SetElement(vase, table);
    onTable->SetMatrix(CVector3D::AxisZ, {0, 0, 700});
    table->CAttachHolder::Add(std::move(attach));
    table->UpdateBox();
    ASSERT_NE(Floor()->AttachAt(table, {2000, 1500, 0}, 0), nullptr);
    SelectElement(kTypePnlAtc, onTable);
  }

  // A block part with a box of its footprint and the height as its shape.
  static std::unique_ptr<CParts> MakeSolid(const char* name, double side, double height) {
    std::unique_ptr<CParts> part = MakeBlock(name, side);
    block_part::Faces faces;
    const auto h = static_cast<float>(side / 2.0);
    faces.AddBox({-h, -h, 0.0f}, {h, h, static_cast<float>(height)});
    block_part::AddShape(*part, faces);
    part->UpdateBox();
    return part;
  }
  // What the host does as a dragged part moves over the plan: the placed
  // part under the pointer is picked by its shapes, then the part follows.
  int DragOver(CParts* part, double x, double y) {
    PointAt(x, y);
    pc.pickMode |= CPC::kPickAttachedParts;
    pc.faceFlags = CPC::kFrontFaces;
    doc->m_state.m_pickFilter = 0x10100;  // placed parts, pre-selected
    COrvModelApp::Select(doc, &pc);
    return COrvModelApp::Attach(doc, part, nullptr, kToolDrag);
  }
  CAttach* TableAttach() const {
    std::vector<CAttach*> placed;
    doc->CollectAttachmentsOfPart(table, placed);
    return placed.size() == 1 ? placed[0] : nullptr;
  }
  // The placement of the part of that name on the part.
  static CAttach* PlacementOf(const CParts& part, const std::string& name) {
    for (CAttach* attach : part.GetAttaches()) {
      if (attach->m_pElm != nullptr && attach->m_pElm->GetTreeInfo()->GetName() == name) return attach;
    }
    return nullptr;
  }

  int Tool(int event, int kind) { return COrvModelApp::PartsEx(doc, &pc, event, kind); }

  CParts* table = nullptr;
  CParts* vase = nullptr;
  CAttach* onTable = nullptr;
};

// A cup dragged over the table top, away from its middle, goes onto a copy
// of the table where the pointer meets the top; the table itself, which its
// other placements show, keeps only its vase. The cup is one of the copy's
// child parts, so that it is saved with it.
TEST_F(PartOnPartTest, PartDroppedOnAPlacedPartGoesOntoItsOwnCopy) {
  CAttach* tableAttach = TableAttach();
  ASSERT_NE(tableAttach, nullptr);
  const int parts = doc->m_parts.GetSize();
  std::unique_ptr<CParts> cup = MakeSolid("湯呑", 100, 100);
  doc->m_state.m_snapDistance = 100.0;
  COrvModelApp::Attach(doc, cup.get(), nullptr, kToolBegin);
  // Each pointer move takes a fresh copy; the last one's goes with its
  // record. The second pick passes by the cup shown on the top.
  for (int move = 0; move < 2; ++move) ASSERT_EQ(DragOver(cup.get(), 2300, 1700), 1);
  ASSERT_EQ(doc->m_state.m_preselection.size(), 2u) << "the placement and the shape hit";
  EXPECT_EQ(doc->m_parts.GetSize(), parts + 1);
  auto* copy = dynamic_cast<CParts*>(tableAttach->m_pElm);
  ASSERT_NE(copy, table);
  ASSERT_EQ(copy->GetSize(), 2);
  CAttach* onCopy = PlacementOf(*copy, "湯呑");
  ASSERT_NE(onCopy, nullptr);
  EXPECT_TRUE(onCopy->GetPosition().IsEqual({300, 200, 700}));
  EXPECT_EQ(onCopy->m_angle, 0.0);
  ASSERT_EQ(COrvModelApp::Attach(doc, cup.get(), nullptr, kToolCommit), 1);
  EXPECT_EQ(doc->m_parts.GetSize(), parts + 1) << "the copy, which holds the cup";
  ASSERT_NE(PlacementOf(*copy, "湯呑"), nullptr);
  EXPECT_EQ(copy->m_children.GetIndex(dynamic_cast<CParts*>(PlacementOf(*copy, "湯呑")->m_pElm)), 1);
  EXPECT_EQ(table->GetSize(), 1);  // the table itself carries only the vase

  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  EXPECT_EQ(tableAttach->m_pElm, table);
  ASSERT_EQ(COrvModelApp::Redo(doc), 1);
  EXPECT_EQ(tableAttach->m_pElm, copy);

  // Written as the document writes its parts and read again, the copy
  // still carries the vase and the cup.
  CParts read;
  SetPartsGlobalData(read, GetPartsGlobalData(*copy));
  EXPECT_EQ(read.GetSize(), 2);
  EXPECT_NE(PlacementOf(read, "湯呑"), nullptr);
  EXPECT_NE(PlacementOf(read, "花瓶"), nullptr);

  // A part equal to the one under the pointer does not go onto it.
  COrvModelApp::Attach(doc, table, nullptr, kToolBegin);
  EXPECT_EQ(DragOver(table, 2300, 1700), 0);
  EXPECT_EQ(Text(), "【部品の設置】 部品を設置できない場所です");
  COrvModelApp::Attach(doc, table, nullptr, kToolEnd);
}

// Pasted from the tree (no point), a part steps off the table at the middle
// of the floor; where no spot of the floor holds it clear of the table it is
// refused with the tool's text, not set inside the table.
TEST_F(PartOnPartTest, APastedPartThatNoSpotHoldsClearOfTheTableIsRefused) {
  const auto livePlacements = [this] {
    const std::vector<CAttach*>& all = Floor()->GetAttaches();
    return std::count_if(all.begin(), all.end(), [](const CAttach* a) { return a->CElement::IsAlive(); });
  };
  const auto before = livePlacements();
  const int records = doc->GetUndoCount();
  // The room is 3850 x 2850 inside and the table 1000 square at its middle:
  // a 2000 square fits on no side of it.
  const std::unique_ptr<CParts> bed = MakeSolid("寝台", 2000, 500);
  EXPECT_EQ(PastePartOnPanel(doc, Floor(), GetPartsGlobalData(*bed), nullptr, 0), 0);
  EXPECT_EQ(livePlacements(), before);
  EXPECT_EQ(doc->GetUndoCount(), records);
  EXPECT_NE(doc->m_state.m_statusText.find("部品を設置できない場所です"), std::string::npos);

  const std::unique_ptr<CParts> stool = MakeSolid("腰掛", 400, 450);
  ASSERT_EQ(PastePartOnPanel(doc, Floor(), GetPartsGlobalData(*stool), nullptr, 0), 1);
  EXPECT_EQ(livePlacements(), before + 1);
  EXPECT_EQ(doc->GetUndoCount(), records + 1);
}

// Near the middle of a face (within the snap distance) the part goes to the
// middle, turned along the face in steps of 10 degrees: on the vase, turned
// by 37 degrees on the table, the cup turns by 40. Ending the drag leaves
// the model as it was.
TEST_F(PartOnPartTest, APartNearTheMiddleOfAFaceGoesToTheMiddleTurnedInTenDegreeSteps) {
  onTable->m_angle = 37 * kDegree;
  onTable->SetMatrix(CVector3D::AxisZ, {0, 0, 700});
  table->UpdateBox();
  CAttach* tableAttach = TableAttach();
  ASSERT_NE(tableAttach, nullptr);
  const int parts = doc->m_parts.GetSize();
  std::unique_ptr<CParts> cup = MakeSolid("湯呑", 100, 100);
  COrvModelApp::Attach(doc, cup.get(), nullptr, kToolBegin);
  ASSERT_EQ(DragOver(cup.get(), 2050, 1520), 1);
  auto* copy = dynamic_cast<CParts*>(tableAttach->m_pElm);
  ASSERT_NE(copy, table);
  CAttach* onCopy = PlacementOf(*copy, "湯呑");
  ASSERT_NE(onCopy, nullptr);
  EXPECT_TRUE(onCopy->GetPosition().IsEqual({0, 0, 1000})) << "the middle of the vase's top";
  EXPECT_NEAR(onCopy->m_angle, 40 * kDegree, 1e-9);

  EXPECT_EQ(COrvModelApp::Attach(doc, cup.get(), nullptr, kToolEnd), 1);
  EXPECT_EQ(tableAttach->m_pElm, table);
  EXPECT_EQ(doc->m_parts.GetSize(), parts);
  EXPECT_EQ(table->GetSize(), 1);
}

TEST_F(PartOnPartTest, TurnsByThePointersTravelInTenDegreeSteps) {
  doc->m_gui.m_pointerPos = {100, 100};
  EXPECT_EQ(Tool(kToolBegin, kPartsTurnKind), 0);
  EXPECT_EQ(Text(), "【設置部品の回転】 名前=花瓶 ");
  // 50 pixels to the right: 45 degrees, which the steps make 50.
  doc->m_gui.m_pointerPos = {150, 100};
  ASSERT_EQ(Tool(kToolMove, kPartsTurnKind), 1);
  EXPECT_NEAR(onTable->m_angle, 50 * kDegree, 1e-9);
  EXPECT_NEAR(doc->m_state.m_end.point.z, 50.0, 1e-9);
  ASSERT_EQ(Tool(kToolCommit, kPartsTurnKind), 1);
  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  EXPECT_EQ(Text(), "【設置の回転の取り消し】");
  EXPECT_NEAR(onTable->m_angle, 0.0, 1e-9);
  ASSERT_EQ(COrvModelApp::Redo(doc), 1);
  EXPECT_EQ(Text(), "【設置の回転のやり直し】");
  EXPECT_NEAR(onTable->m_angle, 50 * kDegree, 1e-9);
}

TEST_F(PartOnPartTest, MovesWithShiftInTheTopsPlaneOnly) {
  pc.hitPoint = {2000, 1500, 700};
  ASSERT_EQ(Tool(kToolBegin, kPartsMoveKind), 1);
  // Without Shift the plane holds the top's normal: seen from above the
  // pointer cannot meet it.
  pc.faceFlags = CPC::kFrontFaces;
  PointAt(2300, 1600);
  EXPECT_EQ(Tool(kToolMove, kPartsMoveKind), 0);
  pc.faceFlags = CPC::kBackFaces;
  ASSERT_EQ(Tool(kToolMove, kPartsMoveKind), 1);
  EXPECT_TRUE(onTable->GetPosition().IsEqual({300, 100, 700}));
  ASSERT_EQ(Tool(kToolCommit, kPartsMoveKind), 1);
  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  EXPECT_EQ(Text(), "【設置の移動の取り消し】");
  EXPECT_TRUE(onTable->GetPosition().IsEqual({0, 0, 700}));
}

}  // namespace

TEST_F(PartToolTest, ATypedMeasureMovesAPlacedPartEvenWhenPickedByItsTurnHandle) {
  CAttach* placed = Drop({1000, 75, 800});
  ASSERT_NE(placed, nullptr);
  CPln* plane = face->GetWalPln();
  const CVector2D before = plane->ToPlane(placed->GetPosition());
  // A measuring line up the wall 1000 to the part's left.
  plane->SetMeasureAxis(CLine2D({before.x - 1000, -5000}, {before.x - 1000, 5000}));
  for (const int picked : {0, kSubKindHandle}) {
    SCOPED_TRACE(picked);
    SelectElement(kTypePnlAtc, placed);
    doc->m_state.m_selSubKind = picked;
    doc->UpdateActive(1);
    const double shown = doc->m_state.m_lengthValue.value;
    doc->m_gui.m_measureEntry = 1;
    COrvModelApp::Parts(doc, &pc, kToolBegin);
    // Key by key: a measure on the way, then the one entered, each moving
    // the part from its old place.
    for (const double typed : {shown + 30, shown + 300}) {
      doc->m_state.m_lengthValue.Set(typed);
      ASSERT_EQ(COrvModelApp::Parts(doc, &pc, kToolTyped), 1);
    }
    ASSERT_EQ(COrvModelApp::Parts(doc, &pc, kToolCommit), 1);
    doc->m_gui.m_measureEntry = 0;
    EXPECT_NEAR(plane->ToPlane(placed->GetPosition()).x, before.x + 300, 1e-6);
    EXPECT_NEAR(placed->m_angle, 0.0, 1e-9);
    ASSERT_EQ(COrvModelApp::Undo(doc), 1);
    EXPECT_NEAR(plane->ToPlane(placed->GetPosition()).x, before.x, 1e-6);
  }
}

// A window moves with the wall it stands in, the same when the move is made
// and when it is redone; one in a wall whose face only grew stays where it
// stands.
TEST_F(PartToolTest, APartMovesWithItsWallAndRedoPutsItWhereTheMoveDid) {
  CAttach* placed = Drop({2000, 75, 800});
  ASSERT_NE(placed, nullptr);
  CWalPnl* east = nullptr;
  CWall* south = nullptr;
  for (CWall* wall : LiveWalls()) {
    if (wall->m_line.start.y == 0 && wall->m_line.end.y == 0) south = wall;
    for (const CWalPlt* plate : {&wall->m_right, &wall->m_left}) {
      for (const auto& panel : plate->GetPanels()) {
        if (panel->IsAlive() && panel->m_segment.start.x == 3925 && panel->m_segment.end.x == 3925) east = panel.get();
      }
    }
  }
  ASSERT_TRUE(south != nullptr && east != nullptr);
  CAttach* side = DropPart(window.get(), east, {3925, 1000, 800});
  ASSERT_NE(side, nullptr);
  const CParts* held = static_cast<const CParts*>(placed->m_pElm);
  doc->m_state.ClearSelection();
  doc->m_state.m_selType = kTypeWal;
  doc->m_state.m_selSubKind = CWall::kHitBody;
  doc->m_state.m_selection = {south, south};
  doc->m_gui.m_moveMode = 1;
  doc->m_gui.m_valuesEntry = 1;
  Wall(kToolBegin);
  doc->m_state.m_start = SetPoint(CVector2D(south->m_line.start.x, -300));
  doc->m_state.m_end = SetPoint(CVector2D(south->m_line.end.x, -300));
  Wall(kToolTyped);
  ASSERT_EQ(Wall(kToolCommit), 1);
  Wall(kToolEnd);
  doc->m_gui.m_moveMode = 0;
  doc->m_gui.m_valuesEntry = 0;

  // The two placements, the one in the south wall first.
  const auto places = [&] {
    std::vector<CAttach*> placements;
    doc->CollectAttachmentsOfPart(held, placements);
    std::vector<CVector3D> at;
    for (const CAttach* a : placements) at.push_back(a->GetPosition());
    std::sort(at.begin(), at.end(), [](const CVector3D& a, const CVector3D& b) { return a.y < b.y; });
    return at;
  };
  const std::vector<CVector3D> moved = places();
  ASSERT_EQ(moved.size(), 2u);
  EXPECT_TRUE(moved[0].IsEqual({2000, -300 + 75, 800})) << "the window stands in the moved wall's face";
  EXPECT_TRUE(moved[1].IsEqual({3925, 1000, 800})) << "the window in the east wall stays";
  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  const std::vector<CVector3D> undone = places();
  ASSERT_EQ(undone.size(), 2u);
  EXPECT_TRUE(undone[0].IsEqual({2000, 75, 800}));
  EXPECT_TRUE(undone[1].IsEqual({3925, 1000, 800}));
  ASSERT_EQ(COrvModelApp::Redo(doc), 1);
  const std::vector<CVector3D> redone = places();
  ASSERT_EQ(redone.size(), 2u);
  for (size_t i = 0; i < redone.size(); ++i) EXPECT_TRUE(redone[i].IsEqual(moved[i])) << i;
}

// A face that only grows or shrinks along its line keeps what it carries
// where it stands, to the last bit, rather than taking it back from its
// distance to the face's middle, which each rebuild would round anew: a
// window on a wall across the room's corner, whose face the thicker south
// wall shortens.
TEST_F(PartToolTest, APartOnAFaceThatGrowsStandsWhereItStoodExactly) {
  DrawWalls({{3000, 0}, {4000, 1000}});
  CWalPnl* corner = nullptr;
  CWall* south = nullptr;
  for (CWall* wall : LiveWalls()) {
    if (wall->m_line.start.y == 0 && wall->m_line.end.y == 0) south = wall;
    for (const CWalPlt* plate : {&wall->m_right, &wall->m_left}) {
      for (const auto& panel : plate->GetPanels()) {
        const CLine2D& s = panel->m_segment;
        const bool across = std::fabs((s.end.x - s.start.x) - (s.end.y - s.start.y)) < 1e-6;
        if (panel->IsAlive() && across && s.start.x - s.start.y < 3000) corner = panel.get();
      }
    }
  }
  ASSERT_TRUE(south != nullptr && corner != nullptr);
  const CVector2D middle = corner->m_segment.GetPoint(0.4321);
  CAttach* placed = DropPart(window.get(), corner, {middle.x, middle.y, 800});
  ASSERT_NE(placed, nullptr);
  const CVector3D at = placed->GetPosition();
  CWallDef thicker(south->m_def);
  thicker.m_thickness = 200;
  ASSERT_EQ(ApplyWallSettings(doc, south, south->GetTreeInfo()->GetName(), thicker), 1);
  for (const char* step : {"thicker", "undone"}) {
    SCOPED_TRACE(step);
    EXPECT_TRUE(placed->CElement::IsAlive());
    EXPECT_EQ(std::memcmp(&placed->GetPosition(), &at, sizeof at), 0);
    if (std::string(step) == "thicker") ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  }
}

// A floor part that reaches the ceiling moved over a floor that slopes
// down to the west stands upright with the lowest corner of its footprint
// at the slope's height under the pointer, not floating there on its
// middle; the move undoes to where it stood.
TEST_F(PartToolTest, AFloorToCeilingPartMovedOverASlopeStandsOnTheLowestCornerOfItsFootprint) {
  CRoom* room = InnerRooms().front();
  // Level at 0 to x 1000, rising 400 to x 3000 (a slope of 1 in 5), level after.
  auto section = std::make_unique<CZigSlp>(&doc->m_basPln, 0.0, CModelDoc::kSlpFloor);
  section->AddLine(1000.0, 0.0);
  section->AddLine(3000.0, 400.0);
  room->m_floor.m_pSlp = std::move(section);
  room->SetState(CRoom::kStateChanged);
  std::vector<CTreeElm*> changed;
  ASSERT_EQ(room->UpdateSlopeMesh(changed), 1);
  CRomPnl* slope = nullptr;
  for (CContainer* surface : room->m_floor.m_surfaces) {
    if (surface->IsAlive() && std::fabs(surface->GetOutline()->normal.GetUnit().z) < 0.999) {
      slope = static_cast<CRomPnl*>(surface);
    }
  }
  ASSERT_NE(slope, nullptr);

  std::unique_ptr<CParts> shelf = MakeBlock("本棚", 600);
  shelf->m_contact = CParts::kContactCeiling;
  CAttach* placed = DropPart(shelf.get(), slope, {1500, 1500, 100});
  ASSERT_NE(placed, nullptr);
  const CVector3D before = placed->GetPosition();

  std::unique_ptr<CPrtMovRec> rec = BuildPartMoveRecord(doc, placed, {2000, 1500, 200}, false);
  ASSERT_NE(rec, nullptr);
  const CVector3D at = placed->GetPosition();
  EXPECT_NEAR(at.x, 2000, 1e-6);
  EXPECT_NEAR(at.y, 1500, 1e-6);
  // Half the footprint's diagonal reaches 424 down the slope at most: 85 lower.
  EXPECT_LT(at.z, 200.0 - 1.0);
  EXPECT_GT(at.z, 200.0 - 300.0 * std::sqrt(2.0) / 5.0 - 1e-6);
  // Upright: the part stands along the world's z whatever the floor's slope.
  EXPECT_NEAR(placed->m_placement.GetAxis(2).GetUnit().z, 1.0, 1e-9);
  doc->Commit(std::move(rec));
  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  EXPECT_TRUE(placed->GetPosition().IsEqual(before));
}

namespace {

// The four plan corners of a placed part's box.
std::vector<CVector2D> PlanCorners(const CAttach& placed) {
  const CBox3D& box = dynamic_cast<const CParts&>(*placed.m_pElm).m_box;
  std::vector<CVector2D> corners;
  for (const double x : {box.min.x, box.max.x}) {
    for (const double y : {box.min.y, box.max.y}) {
      const CVector3D world = placed.m_placement.Transform(CVector3D(x, y, box.min.z));
      corners.emplace_back(world.x, world.y);
    }
  }
  return corners;
}

// How far the part's nearest corner stands in front of the line through
// `on` with the inward normal.
double Clearance(const CAttach& placed, const CVector2D& on, const CVector2D& inward) {
  double nearest = 1e10;
  for (const CVector2D& c : PlanCorners(placed)) nearest = std::min(nearest, (c - on).Dot(inward));
  return nearest;
}

}  // namespace

// The library's single bed (2150 deep about its middle) dropped nearer a
// wall than half its depth turns away from the wall and stands with its
// back at the wall's face instead of through it, at a wall along the room
// and at an angled one alike; dropped away from the walls it stands where
// it was dropped, unturned.
TEST_F(PartToolTest, ABedDroppedNearAWallStandsWithItsBackAtTheWall) {
  DrawWalls({{2000, 0}, {4000, 2000}});
  CRomPnl* floor = nullptr;
  for (CRoom* room : InnerRooms()) {
    for (CContainer* surface : room->m_floor.m_surfaces) {
      const CLoop3D* outline = surface->GetOutline();
      if (surface->IsAlive() && outline != nullptr && CLoop2D(*outline).IsInside({1000, 1000}, false)) {
        floor = static_cast<CRomPnl*>(surface);
      }
    }
  }
  ASSERT_NE(floor, nullptr);
  const std::unique_ptr<CParts> bed = LoadPartsFile(std::string(ORV_LIBRARY_DIR) + "/Parts/ベッド/シングルベッド.kve");
  ASSERT_NE(bed, nullptr);
  const double half = std::sqrt(0.5);
  struct Case {
    const char* where;
    CVector3D drop;
    CVector2D wallFace;  // a point of the wall's inner face
    CVector2D inward;
  };
  const Case cases[] = {
      {"south wall", {1000, 400, 0}, {0, 75}, {0, 1}},
      {"angled wall", {2400, 1000, 0}, {2700 - 75 * half, 700 + 75 * half}, {-half, half}},
      {"west wall, by the angled one", {300, 1700, 0}, {75, 0}, {1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    CAttach* placed = DropPart(bed.get(), floor, c.drop);
    ASSERT_NE(placed, nullptr);
    ASSERT_TRUE(placed->IsAlive()) << Text();
    EXPECT_NEAR(Clearance(*placed, c.wallFace, c.inward), 0.0, 1.0);
    ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  }

  CAttach* middle = DropPart(bed.get(), floor, {1300, 1500, 0});
  ASSERT_NE(middle, nullptr);
  EXPECT_TRUE(middle->IsAlive());
  EXPECT_NEAR(middle->GetPosition().x, 1300, 1e-6);
  EXPECT_NEAR(middle->GetPosition().y, 1500, 1e-6);
  EXPECT_EQ(middle->m_angle, 0.0);
}

// A wall drawn into the room from outside ends inside it: the floor and the
// ceiling are notched round its end. A part put with its footprint over that
// end, every corner of it on the surface, would stand in the wall, as it
// would across the wall: pasted by Ctrl+V, dropped from the library or
// moved (dragged or typed) there, it is refused, nothing changes and no
// undo record is made; the paste and the drop say so in the status bar.
// Away from the wall each route puts it at the pointer.
TEST_F(PartToolTest, APartPutAtThePointerOverAWallsEndIsRefused) {
  DrawWalls({{2000, -1000}, {2000, 1500}});
  CRomPnl* ceiling = Ceiling();
  ASSERT_NE(ceiling, nullptr);
  std::unique_ptr<CParts> lamp = MakeBlock("照明", 1000);
  lamp->m_carrierKind = CParts::kCarrierCeiling;
  std::unique_ptr<CParts> table = MakeBlock("台", 1000);
  struct Surface {
    const char* where;
    CRomPnl* surface;
    CParts* part;
  };
  enum class Route { kPaste, kDrop, kMove };
  struct Way {
    const char* name;
    Route route;
  };
  for (const Surface& c : {Surface{"floor", Floor(), table.get()}, Surface{"ceiling", ceiling, lamp.get()}}) {
    const double z = c.surface->GetOutline()->points.front().z;
    const auto live = [&] {
      std::vector<CAttach*> found;
      for (CAttach* attach : c.surface->GetAttaches()) {
        if (attach->CElement::IsAlive()) found.push_back(attach);
      }
      return found;
    };
    for (const Way& way : {Way{"paste", Route::kPaste}, Way{"drop", Route::kDrop}, Way{"move", Route::kMove}}) {
      SCOPED_TRACE(testing::Message() << c.where << " " << way.name);
      // The part moved stands clear of the wall first.
      CAttach* moved = nullptr;
      if (way.route == Route::kMove) {
        moved = DropPart(c.part, c.surface, {3300, 2200, z});
        ASSERT_NE(moved, nullptr);
      }
      const size_t before = live().size();
      const CVector3D from = moved != nullptr ? moved->GetPosition() : CVector3D();
      // True when the route put the part at (2000, y).
      const auto put = [&](double y) {
        switch (way.route) {
          case Route::kPaste:
            PointAt(2000, y);
            return PastePartOnPanel(doc, c.surface, GetPartsGlobalData(*c.part), &pc, 0) == 1;
          case Route::kDrop:
            return DropPart(c.part, c.surface, {2000, y, z}) != nullptr;
          case Route::kMove: {
            std::unique_ptr<CPrtMovRec> rec = BuildPartMoveRecord(doc, moved, {2000, y, z}, true);
            if (rec == nullptr) return false;
            doc->Commit(std::move(rec));
            return true;
          }
        }
        return false;
      };
      const int records = doc->GetUndoCount();
      // Over the wall's end, and across the wall with no corner of the notch
      // within the footprint.
      for (const double y : {1700.0, 800.0}) {
        doc->m_state.m_statusText.clear();
        EXPECT_FALSE(put(y)) << y;
        if (way.route != Route::kMove) {
          EXPECT_NE(Text().find("部品を設置できない場所です"), std::string::npos) << Text();
        }
        EXPECT_EQ(live().size(), before);
        EXPECT_EQ(doc->GetUndoCount(), records);
        if (moved != nullptr) EXPECT_TRUE(moved->GetPosition().IsEqual(from));
      }

      ASSERT_TRUE(put(2200)) << Text();
      EXPECT_EQ(live().size(), way.route == Route::kMove ? before : before + 1);
      EXPECT_EQ(doc->GetUndoCount(), records + 1);
      // The next route starts on a bare surface, with no redo tail for a
      // record it made to take the place of.
      ASSERT_EQ(COrvModelApp::Undo(doc), 1);
      if (moved != nullptr) ASSERT_EQ(COrvModelApp::Undo(doc), 1);
      doc->NoteUnrecordedChange();
      EXPECT_TRUE(live().empty());
    }
  }
}

// The same wall's end reaches into a part's footprint when the part is
// turned, scaled or given a larger part in the part window where it stands:
// each is refused as that route refuses a place the part does not fit,
// leaving the part as it was with no undo record (the part window says so
// in the status bar). A smaller turn, scale or part that keeps clear of the
// wall is taken.
TEST_F(PartToolTest, APartTurnedScaledOrRePartedOverAWallsEndIsRefused) {
  DrawWalls({{2000, -1000}, {2000, 1500}});
  CRomPnl* ceiling = Ceiling();
  ASSERT_NE(ceiling, nullptr);
  enum class Change { kTurn, kScale, kEdit };
  struct Way {
    const char* name;
    Change change;
    // The part's footprint, standing at (2000, 2000) clear of the wall's
    // end at y = 1500.
    double width;
    double depth;
    // The turn in degrees, the scale or the new part's side: over the
    // wall's end, and clear of it.
    double over;
    double clear;
  };
  const Way ways[] = {
      {"turn", Change::kTurn, 1600, 200, 90, 10},
      {"scale", Change::kScale, 600, 600, 2, 1.4},
      {"part window", Change::kEdit, 600, 600, 1200, 840},
  };
  for (CRomPnl* surface : {Floor(), ceiling}) {
    const bool onFloor = surface == Floor();
    const double z = surface->GetOutline()->points.front().z;
    for (const Way& way : ways) {
      SCOPED_TRACE(testing::Message() << (onFloor ? "floor " : "ceiling ") << way.name);
      const auto kindOf = [&](std::unique_ptr<CParts> part) {
        if (!onFloor) part->m_carrierKind = CParts::kCarrierCeiling;
        return part;
      };
      std::unique_ptr<CParts> part = kindOf(MakeBlock("台", way.width, way.depth));
      CAttach* placed = DropPart(part.get(), surface, {2000, 2000, z});
      ASSERT_NE(placed, nullptr);
      ASSERT_TRUE(placed->GetPosition().IsEqual({2000, 2000, z}));
      SelectElement(kTypePnlAtc, placed);
      CParts* held = dynamic_cast<CParts*>(placed->m_pElm);
      // True when the route took the change.
      const auto change = [&](double value) {
        switch (way.change) {
          case Change::kTurn: {
            std::unique_ptr<CPrtRotRec> rec = BuildPartTurnRecord(doc, placed, value);
            if (rec == nullptr) return false;
            doc->Commit(std::move(rec));
            return true;
          }
          case Change::kScale:
            return COrvModelApp::PartsScale(doc, value, 0) == 1;
          case Change::kEdit:
            return ApplyEditedPart(doc, placed, held, *kindOf(MakeBlock("台", value))) == 1;
        }
        return false;
      };
      const int records = doc->GetUndoCount();
      const double angle = placed->m_angle;
      doc->m_state.m_statusText.clear();
      EXPECT_FALSE(change(way.over));
      if (way.change == Change::kEdit) {
        EXPECT_NE(Text().find("編集した部品は置いた場所に収まりません"), std::string::npos) << Text();
      }
      EXPECT_EQ(doc->GetUndoCount(), records);
      EXPECT_TRUE(placed->GetPosition().IsEqual({2000, 2000, z}));
      EXPECT_EQ(placed->m_angle, angle);
      EXPECT_EQ(placed->m_scale, 1.0);
      EXPECT_EQ(placed->m_pElm, held);

      ASSERT_TRUE(change(way.clear)) << Text();
      EXPECT_EQ(doc->GetUndoCount(), records + 1);
      ASSERT_EQ(COrvModelApp::Undo(doc), 1);
      ASSERT_EQ(COrvModelApp::Undo(doc), 1);
      doc->NoteUnrecordedChange();
    }
  }
}
