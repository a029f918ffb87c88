// What wall edits do to the rooms they form anew: a room cut in two goes on
// in one half only, and a room that an edit drops is named in the status
// text with the parts taken out of it, which undo brings back.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/scene/attach/Attach.h"
#include "model/document/state/StatusText.h"
#include "model/elements/reference/planes/SurfacePln.h"
#include "model/elements/sections/sections/Slp.h"
#include "model/io/ModelFile.h"
#include "model/tools/deletion/Deletion.h"
#include "model/tools/tests/PlacementFixture.h"
#include "model/tools/walls/WallRecords.h"
#include "model/tools/walls/WallTools.h"
#include "testing/ArchiveBytes.h"

namespace {

constexpr char kDroppedText[] = "壁が閉じなくなった部屋を外しました: ";
constexpr char kUndoBringsBack[] = "。元に戻すと戻ります。";

// A part of 400 x 400 standing on a floor or hanging from a ceiling.
std::unique_ptr<CParts> Block(const char* name, int8_t carrier) {
  auto part = std::make_unique<CParts>();
  part->GetTreeInfo()->SetName(name);
  part->m_carrierKind = carrier;
  auto footprint = std::make_unique<CLoop3D>();
  footprint->points = {{-200, -200, 0}, {200, -200, 0}, {200, 200, 0}, {-200, 200, 0}};
  footprint->CalcNormal();
  part->m_attachLoops.push_back(std::move(footprint));
  return part;
}

// The room of 4000 x 3000 (PlacementTest), its walls south, east, north and
// west in that order.
class WallEditRoomsTest : public PlacementTest {
 protected:
  CWall* WallOn(double x0, double y0, double x1, double y1) const {
    for (CWall* wall : LiveWalls()) {
      const CLine2D& line = wall->m_line;
      if (line.start.IsEqual({x0, y0}) && line.end.IsEqual({x1, y1})) return wall;
    }
    return nullptr;
  }
  // The wall moved to the line as its move tool commits it.
  void MoveWall(CWall* wall, const CLine2D& line) {
    ASSERT_NE(wall, nullptr);
    std::unique_ptr<CWallLineRec> rec = BuildWallLineRecord(doc, wall, line);
    ASSERT_NE(rec, nullptr);
    doc->Commit(std::move(rec));
  }
  std::vector<std::string> RoomNames() const {
    std::vector<std::string> names;
    for (const CRoom* room : InnerRooms()) names.push_back(room->GetTreeInfo()->GetName());
    std::sort(names.begin(), names.end());
    return names;
  }
  CRoom* RoomNamed(const std::string& name) const {
    for (CRoom* room : InnerRooms()) {
      if (room->GetTreeInfo()->GetName() == name) return room;
    }
    return nullptr;
  }
  void Dress(CRoom* room, const std::string& name, double skirting) {
    room->GetTreeInfo()->SetName(name);
    CRoomDef def = room->m_def;
    def.m_skirtingHeight = skirting;
    room->SetDef(def);
  }
};

// A wall drawn across a named room: one half keeps its name and settings,
// the other is a new room. A wall deleted between two rooms and drawn again
// does the same with the room their joining made.
TEST_F(WallEditRoomsTest, ARoomCutInTwoGoesOnInOneHalfOnly) {
  Dress(InnerRooms().front(), "居間", 60.0);
  const double defaultSkirting = doc->m_roomDef.m_skirtingHeight;
  ASSERT_NE(defaultSkirting, 60.0);

  DrawWalls({{2000, 0}, {2000, 3000}});
  ASSERT_EQ(RoomNames(), (std::vector<std::string>{"居間", "部屋"}));
  EXPECT_EQ(RoomNamed("居間")->m_def.m_skirtingHeight, 60.0);
  EXPECT_EQ(RoomNamed("部屋")->m_def.m_skirtingHeight, defaultSkirting);
  EXPECT_EQ(Text().find("外しました"), std::string::npos) << Text();
  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  EXPECT_EQ(RoomNames(), (std::vector<std::string>{"居間"}));
  ASSERT_EQ(COrvModelApp::Redo(doc), 1);
  EXPECT_EQ(RoomNames(), (std::vector<std::string>{"居間", "部屋"}));

  Dress(RoomNamed("部屋"), "食堂", 80.0);
  ASSERT_EQ(DeleteElements(doc, {WallOn(2000, 0, 2000, 3000)}), 1);
  ASSERT_EQ(InnerRooms().size(), 1u);
  const std::string joined = InnerRooms().front()->GetTreeInfo()->GetName();
  EXPECT_TRUE(joined == "居間" || joined == "食堂") << joined;
  EXPECT_NE(Text().find("部屋を結合しました: "), std::string::npos) << Text();
  DrawWalls({{2000, 0}, {2000, 3000}});
  std::vector<std::string> expected{joined, "部屋"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(RoomNames(), expected);
}

// A wall between two named rooms moved past a column that stood in one of
// them: each room goes on with its name where its walls still close it,
// though the column's four faces now stand in the other one; nothing is
// dropped, and undo puts the wall back with both names where they were.
TEST_F(WallEditRoomsTest, ARoomGoesOnWhereItsWallsCloseItWhenAColumnLeavesItForTheRoomBeside) {
  DrawWalls({{2000, 0}, {2000, 3000}});
  ASSERT_EQ(InnerRooms().size(), 2u);
  const auto roomAt = [this](double x) {
    for (CRoom* room : InnerRooms()) {
      if (room->GetLoop(0)->IsInside({x, 1500})) return room;
    }
    return static_cast<CRoom*>(nullptr);
  };
  Dress(roomAt(300), "居間", 60.0);
  Dress(roomAt(3500), "台所", 80.0);
  Send(COrvModelApp::Column, kToolBegin);
  Send(COrvModelApp::Column, kToolClick, 1200, 1500);
  ASSERT_EQ(Send(COrvModelApp::Column, kToolCommit), 1);
  ASSERT_EQ(roomAt(300)->GetTreeInfo()->GetName(), "居間");

  MoveWall(WallOn(2000, 0, 2000, 3000), CLine2D({700, 0}, {700, 3000}));
  ASSERT_NE(roomAt(300), nullptr);
  ASSERT_NE(roomAt(3500), nullptr);
  EXPECT_EQ(roomAt(300)->GetTreeInfo()->GetName(), "居間");
  EXPECT_EQ(roomAt(300)->m_def.m_skirtingHeight, 60.0);
  EXPECT_EQ(roomAt(3500)->GetTreeInfo()->GetName(), "台所");
  EXPECT_EQ(roomAt(3500)->m_def.m_skirtingHeight, 80.0);
  EXPECT_EQ(Text().find("外しました"), std::string::npos) << Text();
  EXPECT_EQ(Text().find("結合"), std::string::npos) << Text();
  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  EXPECT_EQ(roomAt(300)->GetTreeInfo()->GetName(), "居間");
  EXPECT_EQ(roomAt(3500)->GetTreeInfo()->GetName(), "台所");
}

// A room cut in two, and the outer wall of its smaller half moved across
// the larger one: that wall's face, which closed the smaller half, now
// closes the larger half's bigger part as long as the larger half's own
// face there. The room the walls still close there goes on with its name
// and settings; the smaller half, open to the outside now, is the one
// dropped. Undo puts both back.
TEST_F(WallEditRoomsTest, AnOuterWallMovedAcrossTheRoomBesideLeavesThatRoomItsName) {
  const auto roomAt = [this](double y) {
    for (CRoom* room : InnerRooms()) {
      if (room->GetLoop(0)->IsInside({2000, y})) return room;
    }
    return static_cast<CRoom*>(nullptr);
  };
  DrawWalls({{0, 2000}, {4000, 2000}});
  ASSERT_EQ(InnerRooms().size(), 2u);
  Dress(roomAt(1000), "和室", 60.0);
  ASSERT_EQ(roomAt(2500)->GetTreeInfo()->GetName(), CRoom::kDefaultName);
  // A column put in the named room and taken out again forms it anew after
  // the other half, which the move then weighs first.
  Send(COrvModelApp::Column, kToolBegin);
  Send(COrvModelApp::Column, kToolClick, 2000, 1000);
  ASSERT_EQ(Send(COrvModelApp::Column, kToolCommit), 1);
  ASSERT_EQ(DeleteElements(doc, {doc->GetColumns().back()}), 1);
  ASSERT_EQ(roomAt(1000)->GetTreeInfo()->GetName(), "和室");

  MoveWall(WallOn(4000, 3000, 0, 3000), CLine2D({4000, 1400}, {0, 1400}));
  ASSERT_NE(roomAt(700), nullptr);
  EXPECT_EQ(roomAt(700)->GetTreeInfo()->GetName(), "和室") << Text();
  EXPECT_EQ(roomAt(700)->m_def.m_skirtingHeight, 60.0);
  EXPECT_EQ(RoomNamed("和室"), roomAt(700));
  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  ASSERT_NE(roomAt(1000), nullptr);
  EXPECT_EQ(roomAt(1000)->GetTreeInfo()->GetName(), "和室");
  ASSERT_NE(roomAt(2500), nullptr);
  EXPECT_EQ(roomAt(2500)->GetTreeInfo()->GetName(), CRoom::kDefaultName);
}

// A wall moved so that the room's walls no longer close: the room is named
// with the count of the parts taken out of it (a floor part and a ceiling
// lamp), which leave the model rather than stay on the surfaces of a room
// that is gone; undo brings room and parts back, redo takes them again. The
// wall moved back forms a new, empty room; an unnamed, bare room dropped is
// not told of.
TEST_F(WallEditRoomsTest, ARoomDroppedByAWallMoveIsNamedWithItsPartsAndUndoBringsThemBack) {
  Dress(InnerRooms().front(), "寝室", 60.0);
  const std::unique_ptr<CParts> bed = Block("ベッド", CParts::kCarrierFloor);
  const std::unique_ptr<CParts> lamp = Block("ダウンライト", CParts::kCarrierCeiling);
  CAttach* onFloor = DropPart(bed.get(), Floor(), {1000, 1000, 0});
  CAttach* onCeiling = DropPart(lamp.get(), Ceiling(), {2000, 1500, 2500});
  ASSERT_NE(onFloor, nullptr);
  ASSERT_NE(onCeiling, nullptr);
  CRoom* bedroom = InnerRooms().front();

  MoveWall(WallOn(4000, 0, 4000, 3000), CLine2D({4000, 500}, {4000, 3500}));
  EXPECT_TRUE(InnerRooms().empty());
  EXPECT_TRUE(Text().ends_with(std::string(kDroppedText) + "寝室 (部品 2 個)" + kUndoBringsBack)) << Text();
  EXPECT_FALSE(onFloor->CElement::IsAlive());
  EXPECT_FALSE(onCeiling->CElement::IsAlive());

  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(COrvModelApp::Undo(doc), 1);
    ASSERT_EQ(InnerRooms(), std::vector<CRoom*>{bedroom});
    EXPECT_EQ(bedroom->GetTreeInfo()->GetName(), "寝室");
    EXPECT_TRUE(onFloor->IsAlive());
    EXPECT_TRUE(onCeiling->IsAlive());
    ASSERT_EQ(COrvModelApp::Redo(doc), 1);
    EXPECT_TRUE(InnerRooms().empty());
    EXPECT_FALSE(onFloor->CElement::IsAlive());
  }

  MoveWall(WallOn(4000, 500, 4000, 3500), CLine2D({4000, 0}, {4000, 3000}));
  ASSERT_EQ(InnerRooms().size(), 1u);
  EXPECT_EQ(RoomNames(), (std::vector<std::string>{"部屋"}));
  EXPECT_TRUE(Floor()->GetAttaches().empty());
  MoveWall(WallOn(4000, 0, 4000, 3000), CLine2D({4000, 500}, {4000, 3500}));
  EXPECT_EQ(Text().find("外しました"), std::string::npos) << Text();
}

// A room that kept the name every room is made with is still told of when
// it is dropped if it held anything else the user gave it: settings, a
// section or a floor work plane of its own.
struct Given {
  const char* what;
  void (*give)(CRoom& room, CRomPnl& floor);
};
void PrintTo(const Given& given, std::ostream* os) { *os << given.what; }

class UnnamedRoomDroppedTest : public WallEditRoomsTest, public testing::WithParamInterface<Given> {};

TEST_P(UnnamedRoomDroppedTest, IsToldOfWhenItHeldWhatTheUserGave) {
  GetParam().give(*InnerRooms().front(), *Floor());
  MoveWall(WallOn(4000, 0, 4000, 3000), CLine2D({4000, 500}, {4000, 3500}));
  EXPECT_TRUE(InnerRooms().empty());
  EXPECT_TRUE(Text().ends_with(std::string(kDroppedText) + "部屋" + kUndoBringsBack)) << Text();
  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  EXPECT_EQ(InnerRooms().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Given, UnnamedRoomDroppedTest,
    testing::Values(Given{"Settings",
                          [](CRoom& room, CRomPnl&) {
                            CRoomDef def = room.m_def;
                            def.m_skirtingHeight = 60.0;
                            room.SetDef(def);
                          }},
                    Given{"CeilingSection",
                          [](CRoom& room, CRomPnl&) { room.m_ceiling.m_pSlp = room.m_ceiling.GetSlope(0)->Clone(); }},
                    Given{"FloorWorkPlane", [](CRoom&, CRomPnl& floor) { floor.SetOwnPlane(new CRomPln(&floor)); }}),
    [](const testing::TestParamInfo<Given>& info) { return std::string(info.param.what); });

// A part whose place the room's new floor no longer holds, even pushed
// back, is taken out and counted.
TEST_F(WallEditRoomsTest, APartNoNewFloorHoldsIsTakenOutAndCounted) {
  const std::unique_ptr<CParts> chest = Block("チェスト", CParts::kCarrierFloor);
  CAttach* placed = DropPart(chest.get(), Floor(), {3500, 1500, 0});
  ASSERT_NE(placed, nullptr);
  MoveWall(WallOn(4000, 0, 4000, 3000), CLine2D({1500, 0}, {1500, 3000}));
  ASSERT_EQ(InnerRooms().size(), 1u);
  EXPECT_TRUE(Text().ends_with(std::string("1") + kPartsLeftOutText)) << Text();
  EXPECT_FALSE(placed->CElement::IsAlive());
  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  EXPECT_TRUE(placed->IsAlive());
}

// A wall moved onto the free end of another, which meets it at a shallow
// angle, crossing none of the moved wall's faces: the move is refused and
// changes nothing, or that wall's faces end on the moved one as a rebuild of
// the whole plan ends them, and undo gives the bytes back. Faces left as they
// were would be cut anew by the next rebuild near them, a refused drag too,
// which then changes the home without an undo step.
TEST_F(WallEditRoomsTest, AWallMovedOntoAnotherWallsFreeEndAtAShallowAngleRebuildsThatWall) {
  const auto save = [this] { return StoreBytes([&](CArchive& ar) { CModelFile(*doc).Write(ar, nullptr, nullptr); }); };
  DrawWalls({{2000, 0}, {2000, 4000}});
  DrawWalls({{2900, 2000}, {3100, 6000}});
  CWall* moved = WallOn(2900, 2000, 3100, 6000);
  ASSERT_NE(moved, nullptr);
  const std::vector<uint8_t> before = save();
  std::unique_ptr<CWallLineRec> rec = BuildWallLineRecord(doc, moved, CLine2D({1950, 2000}, {2050, 6000}));
  if (rec == nullptr) {
    EXPECT_TRUE(save() == before);
    return;
  }
  doc->Commit(std::move(rec));
  const std::vector<uint8_t> after = save();
  std::vector<CElement*> whole;
  for (CWall* wall : LiveWalls()) whole.push_back(wall);
  doc->RebuildAfterEdit(whole);
  EXPECT_TRUE(save() == after);
  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  EXPECT_TRUE(save() == before);
}

}  // namespace
