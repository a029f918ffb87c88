#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/geometry/primitives/PreparedLoop.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/parts/Parts.h"
#include "model/elements/faces/panels/PanelHandOver.h"
#include "model/elements/faces/panels/PnlAtc.h"
#include "model/elements/faces/panels/RomPnl.h"
#include "model/elements/faces/panels/WalPnl.h"
#include "model/elements/faces/panels/tests/PanelFixture.h"
#include "model/elements/sections/sections/Slp.h"
#include "model/io/ModelFile.h"
#include "model/props/RomPrpRec.h"
#include "model/tools/tests/ToolFixture.h"
#include "testing/ArchiveBytes.h"

namespace {

// A part of the carrier kind with a rectangular footprint of the width and
// height about its reference point at (0, bottom).
std::unique_ptr<CParts> MakePart(int8_t carrierKind, double width, double height, double bottom) {
  auto part = std::make_unique<CParts>();
  part->GetTreeInfo()->SetName("部品");
  part->m_carrierKind = carrierKind;
  part->m_fixing = carrierKind == CParts::kCarrierWall ? CParts::kFixEmbedded : CParts::kFixOnSurface;
  auto footprint = std::make_unique<CLoop3D>();
  const double half = width / 2.0;
  footprint->points = {{-half, bottom, 0}, {half, bottom, 0}, {half, bottom + height, 0}, {-half, bottom + height, 0}};
  footprint->CalcNormal();
  part->m_attachLoops.push_back(std::move(footprint));
  return part;
}

// Every live panel of the document: wall and column sides, then the rooms'
// surfaces.
std::vector<CPanelBase*> LivePanelsOf(const CModelDoc& doc) {
  std::vector<CPanelBase*> panels;
  for (const CWall* wall : doc.m_walls) {
    for (const CWalPlt* plate : {&wall->m_right, &wall->m_left}) {
      for (const auto& panel : plate->GetPanels()) {
        if (panel->IsAlive()) panels.push_back(panel.get());
      }
    }
  }
  for (const CRoom* room : doc.m_rooms) {
    if (!room->IsAlive()) continue;
    for (const CRomPlt* plate : {&room->m_floor, &room->m_ceiling}) {
      for (CContainer* surface : plate->m_surfaces) {
        if (surface->IsAlive()) panels.push_back(static_cast<CRomPnl*>(surface));
      }
    }
  }
  return panels;
}

// The live placements that live panels carry.
std::vector<CAttach*> Placements(const CModelDoc& doc) {
  std::vector<CAttach*> placed;
  for (CPanelBase* panel : LivePanelsOf(doc)) {
    for (CAttach* attach : panel->GetAttaches()) {
      if (attach->IsAlive() && attach->GetCarrier() == panel) placed.push_back(attach);
    }
  }
  return placed;
}

// A wall side's extent along x.
double SideLength(const CTreeElm* panel) {
  const auto* side = dynamic_cast<const CLinPnl*>(panel);
  return side != nullptr ? side->m_segment.GetLength() : 0.0;
}

// A floor surface's extent along x.
double FloorWidth(const CTreeElm* panel) {
  const auto* floor = dynamic_cast<const CRomPnl*>(panel);
  if (floor == nullptr || floor->m_pOutline == nullptr) return 0.0;
  CBox3D box;
  floor->m_pOutline->ExtendBox(box);
  return box.max.x - box.min.x;
}

using Extent = double (*)(const CTreeElm*);

class PanelHandOverTest : public ToolTest {
 protected:
  // A document with the default materials, which a stored file needs.
  void SetUp() override {
    ToolTest::SetUp();
    doc = NewDoc(1);
    ASSERT_NE(doc, nullptr);
    doc->m_basPln.SetExtents(-10000, 10000, -10000, 10000);
  }

  // Drags the part over the panel to the point and drops it, as the host does.
  void Drop(CParts* part, CContainer* panel, const CVector3D& point) {
    ASSERT_NE(panel, nullptr);
    COrvModelApp::Attach(doc, part, nullptr, kToolBegin);
    doc->m_state.m_preType = panel->m_type;
    doc->m_state.m_preselection = {panel};
    doc->m_state.m_cursor = COptVector3D(point, COptVector3D::kSet);
    doc->m_state.m_pSnapPlane = nullptr;
    ASSERT_EQ(COrvModelApp::Attach(doc, part, nullptr, kToolDrag), 1);
    ASSERT_EQ(COrvModelApp::Attach(doc, part, nullptr, kToolCommit), 1);
  }

  // The live panel that covers the point, among all of the document's.
  CPanelBase* PanelAt(const CVector3D& point, int type) const {
    for (CPanelBase* panel : LivePanelsOf(*doc)) {
      if (panel->m_type == type && CoversPlace(*panel, point)) return panel;
    }
    return nullptr;
  }

  void DeleteWall(CWall* wall) {
    doc->m_state.m_selType = kTypeWal;
    doc->m_state.m_selection = {wall};
    ASSERT_EQ(COrvModelApp::DeleteElm(doc), 1);
  }

  // The document holds the one placement at the point, on a live panel of
  // the extent that covers it, cut into that panel's mesh where it cuts.
  static void ExpectPlacedOn(const CModelDoc& model, const CVector3D& point, Extent extent, double expected) {
    const std::vector<CAttach*> placed = Placements(model);
    ASSERT_EQ(placed.size(), 1u);
    const CAttach* attach = placed[0];
    EXPECT_NEAR((attach->m_position - point).Length(), 0.0, 1e-6);
    const auto* carrier = dynamic_cast<const CPanelBase*>(attach->GetCarrier());
    ASSERT_NE(carrier, nullptr);
    EXPECT_TRUE(CoversPlace(*carrier, point));
    EXPECT_NEAR(extent(carrier), expected, 1e-6);
    if (attach->m_pElm->m_type == kTypePrt &&
        static_cast<const CParts*>(attach->m_pElm)->m_fixing == CParts::kFixEmbedded) {
      EXPECT_NE(attach->GetHoleLoop(carrier), nullptr);
    }
  }

  // The model written and read back into a fresh document.
  CModelDoc* Reloaded() {
    const std::vector<uint8_t> bytes = StoreBytes([&](CArchive& ar) { CModelFile(*doc).Write(ar, nullptr, nullptr); });
    CModelDoc* loaded = NewDoc(0);
    LoadBytes(bytes, [&](CArchive& ar) { CModelFile(*loaded).Read(ar); });
    return loaded;
  }

  // The placement stays at the point through the change, a save and
  // reload, undo and redo: on a panel of extent `before` before the change
  // and after undo, of extent `after` after it and after redo.
  void ExpectFollows(const CVector3D& point, Extent extent, double before, double after,
                     const std::function<void()>& change) {
    ExpectPlacedOn(*doc, point, extent, before);
    change();
    ExpectPlacedOn(*doc, point, extent, after);
    ExpectPlacedOn(*Reloaded(), point, extent, after);
    ASSERT_EQ(COrvModelApp::Undo(doc), 1);
    ExpectPlacedOn(*doc, point, extent, before);
    ASSERT_EQ(COrvModelApp::Redo(doc), 1);
    ExpectPlacedOn(*doc, point, extent, after);
  }

  std::unique_ptr<CParts> window = MakePart(CParts::kCarrierWall, 800, 1000, 0);
};

const CVector3D kWindowAt{1000, 75, 900};
// The wall (0, 0)-(4000, 0) whose left side is cut at the joining wall
// (2000, 0)-(2000, 3000), 150 thick.
constexpr double kWholeSide = 4000.0;
constexpr double kPieceSide = 1925.0;

TEST_F(PanelHandOverTest, WindowMovesToThePieceWhenAWallJoinsItsWall) {
  DrawWalls({{0, 0}, {4000, 0}});
  Drop(window.get(), PanelAt(kWindowAt, kTypeWalPnl), kWindowAt);
  ExpectFollows(kWindowAt, SideLength, kWholeSide, kPieceSide, [&] { DrawWalls({{2000, 0}, {2000, 3000}}); });
}

TEST_F(PanelHandOverTest, WindowMovesToTheWholeSideWhenTheJoiningWallGoes) {
  DrawWalls({{0, 0}, {4000, 0}});
  DrawWalls({{2000, 0}, {2000, 3000}});
  ASSERT_EQ(LiveWalls().size(), 2u);
  CWall* joining = LiveWalls()[1];
  Drop(window.get(), PanelAt(kWindowAt, kTypeWalPnl), kWindowAt);
  ExpectFollows(kWindowAt, SideLength, kPieceSide, kWholeSide, [&] { DeleteWall(joining); });
}

TEST_F(PanelHandOverTest, ThroughOpeningCutsTheFaceBehindOnceWhereverItStands) {
  DrawWalls({{0, 0}, {4000, 0}});
  window->m_fixing = CParts::kFixThroughWall;
  // Its outline on the face behind.
  window->m_attachLoops.push_back(std::make_unique<CLoop3D>(*window->m_attachLoops[0]));
  Drop(window.get(), PanelAt(kWindowAt, kTypeWalPnl), kWindowAt);
  CPanelBase* behind = PanelAt({1000, -75, 900}, kTypeWalPnl);
  ASSERT_NE(behind, nullptr);
  const auto cuts = [&] {
    int count = 0;
    for (CAttach* attach : behind->GetAttaches()) count += attach->GetHoleLoop(behind) != nullptr ? 1 : 0;
    return count;
  };
  ASSERT_EQ(cuts(), 1);
  DrawWalls({{2000, 0}, {2000, 3000}});
  ExpectPlacedOn(*doc, kWindowAt, SideLength, kPieceSide);
  ASSERT_TRUE(behind->IsAlive());  // the wall's other side stays whole
  EXPECT_EQ(cuts(), 1);
  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  EXPECT_EQ(cuts(), 1);
}

TEST_F(PanelHandOverTest, FloorPartMovesToTheRoomThatCoversItWhenAWallSplitsTheRoom) {
  DrawRoom(0, 0, 4000, 3000);
  const CVector3D at{1000, 1000, 0};
  const std::unique_ptr<CParts> table = MakePart(CParts::kCarrierFloor, 600, 600, -300);
  Drop(table.get(), PanelAt(at, kTypeFlrPnl), at);
  // The room's floor runs between the walls' inner faces.
  ExpectFollows(at, FloorWidth, 3850.0, 1850.0, [&] { DrawWalls({{2000, 0}, {2000, 3000}}); });
}

TEST_F(PanelHandOverTest, FloorPartMovesToTheNewFloorWhenTheRoomTakesASectionOfItsOwn) {
  DrawRoom(0, 0, 4000, 3000);
  ASSERT_EQ(InnerRooms().size(), 1u);
  CRoom* room = InnerRooms()[0];
  const CVector3D at{1000, 1000, 0};
  const std::unique_ptr<CParts> table = MakePart(CParts::kCarrierFloor, 600, 600, -300);
  Drop(table.get(), PanelAt(at, kTypeFlrPnl), at);
  const CPanelBase* before = PanelAt(at, kTypeFlrPnl);
  ExpectFollows(at, FloorWidth, 3850.0, 3850.0, [&] {
    CRoomDef def = room->m_def;
    def.m_floorSlpChanged = 1;
    ASSERT_EQ(ChangeRoomDef(doc, room, def), 1);
    EXPECT_NE(PanelAt(at, kTypeFlrPnl), before);  // the floor was made anew
  });
}

TEST_F(PanelHandOverTest, LookupFindsTheLivePanelOfTheSameKindThatCoversThePlace) {
  DrawRoom(0, 0, 4000, 3000);
  ASSERT_EQ(InnerRooms().size(), 1u);
  CRoom* room = InnerRooms()[0];
  const std::vector<CTreeElm*> elements{room};
  CLinPnl side;
  CRomPnl floor(nullptr, CRomPlt::kFloor);
  CRomPnl ceiling(nullptr, CRomPlt::kCeiling);
  struct Case {
    const CPanelBase* like;
    CVector3D place;
    int type;  // of the panel found; 0 for none
  };
  const Case cases[] = {
      {&side, {1000, 75, 0}, kTypeWalPnl},        // the inner face of the south wall
      {&side, {1000, -75, 0}, 0},                 // the outer face is not the room's
      {&side, {1000, 500, 0}, 0},                 // off every face
      {&floor, {1000, 1000, 5000}, kTypeFlrPnl},  // heights do not count
      {&ceiling, {1000, 1000, 0}, kTypeCelPnl},
      {&floor, {5000, 1000, 0}, 0},  // outside the room
  };
  for (const Case& c : cases) {
    CPanelBase* found = FindCoveringPanel(elements, *c.like, c.place);
    EXPECT_EQ(found != nullptr ? found->m_type : 0, c.type) << c.place.x << " " << c.place.y;
    if (found != nullptr) {
      EXPECT_TRUE(found->IsAlive());
    }
  }
  // The panel asked about is never its own answer.
  CPanelBase* face = FindCoveringPanel(elements, side, {1000, 75, 0});
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(FindCoveringPanel({face}, *face, {1000, 75, 0}), nullptr);

  // A reader's placeholder gives its stored attachment up to the face that
  // covers it, named and turned as stored.
  CParts* opening = AddOpening(*doc, 800, 1000);
  auto stored = std::make_unique<CPnlAtc>();
  stored->SetElement(opening, &side);
  stored->GetTreeInfo()->SetName("南の窓");
  stored->m_position = kWindowAt;
  stored->m_angle = 0.05;
  side.Add(std::move(stored));
  EXPECT_EQ(HandOverAttachments(side, elements, false), 1);
  EXPECT_EQ(side.GetSize(), 0);
  CAttach* taken = face->FindByElement(opening);
  ASSERT_NE(taken, nullptr);
  EXPECT_TRUE(taken->IsAlive());
  EXPECT_EQ(taken->GetCarrier(), face);
  EXPECT_EQ(taken->GetTreeInfo()->GetName(), "南の窓");
  EXPECT_EQ(taken->m_angle, 0.05);
}

}  // namespace

TEST_F(PanelHandOverTest, FloorPartMovesToTheNewFloorWhenTheFloorSectionChanges) {
  DrawRoom(0, 0, 4000, 3000);
  const CVector3D at{1000, 1000, 0};
  const std::unique_ptr<CParts> table = MakePart(CParts::kCarrierFloor, 600, 600, -300);
  Drop(table.get(), PanelAt(at, kTypeFlrPnl), at);
  const CPanelBase* before = PanelAt(at, kTypeFlrPnl);
  constexpr int kFloorSection = 0;
  constexpr int kStepped = 1;
  const Extent any = [](const CTreeElm*) { return 0.0; };
  ExpectFollows(at, any, 0.0, 0.0, [&] {
    COrvModelApp::SlopeSelect(doc, kFloorSection);
    ASSERT_EQ(COrvModelApp::SlopeChange(kStepped), 1);
    EXPECT_NE(PanelAt(at, kTypeFlrPnl), before);  // the floor was cut anew
  });
}

// A floor part that a new step line crosses moves, the least it can, onto
// the step holding most of it; one that no step can hold is left out with
// a word in the status bar after the change's heading, and undo brings it
// back where it stood.
TEST_F(PanelHandOverTest, FloorPartThatAStepLineCrossesMovesOntoTheStepHoldingMostOfIt) {
  constexpr int kFloorSection = 0;
  constexpr int kStepped = 1;
  const struct {
    double width;   // across the step line
    double offset;  // of its centre from the line
    double shift;   // it moves by, along x
    bool placed;
  } cases[] = {{600, -150, -150, true}, {600, 200, 100, true}, {2500, 0, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width + c.offset);
    doc = NewDoc(1);
    ASSERT_NE(doc, nullptr);
    doc->m_basPln.SetExtents(-10000, 10000, -10000, 10000);
    DrawRoom(3000, 0, 7000, 3000);  // the stepped section's line at x = 5000 runs through it
    // Where the stepped section puts its line in this room: the edge the
    // two new floor surfaces share.
    COrvModelApp::SlopeSelect(doc, kFloorSection);
    ASSERT_EQ(COrvModelApp::SlopeChange(kStepped), 1);
    double line = 1e9;
    for (CPanelBase* panel : LivePanelsOf(*doc)) {
      if (panel->m_type != kTypeFlrPnl) continue;
      double right = -1e9;
      for (const CVector3D& p : panel->m_pOutline->points) right = std::max(right, p.x);
      line = std::min(line, right);
    }
    ASSERT_GT(line, 3075.0);
    ASSERT_LT(line, 6925.0);
    ASSERT_EQ(COrvModelApp::Undo(doc), 1);

    const CVector3D at{line + c.offset, 1500, 0};
    const std::unique_ptr<CParts> table = MakePart(CParts::kCarrierFloor, c.width, 600, -300);
    Drop(table.get(), PanelAt(at, kTypeFlrPnl), at);
    ASSERT_EQ(Placements(*doc).size(), 1u);
    doc->m_state.m_statusText.clear();
    COrvModelApp::SlopeSelect(doc, kFloorSection);
    ASSERT_EQ(COrvModelApp::SlopeChange(kStepped), 1);
    const std::vector<CAttach*> placed = Placements(*doc);
    if (c.placed) {
      ASSERT_EQ(placed.size(), 1u);
      EXPECT_NEAR((placed[0]->m_position - (at + CVector3D(c.shift, 0, 0))).Length(), 0.0, 1e-6);
      EXPECT_EQ(doc->m_state.m_statusText.find("外しました"), std::string::npos);
    } else {
      EXPECT_TRUE(placed.empty());
      EXPECT_EQ(doc->m_state.m_statusText,
                "【断面の変更】 1 個の部品は新しい面に収まらないため外しました。元に戻すと戻ります。");
    }
    ASSERT_EQ(COrvModelApp::Undo(doc), 1);
    ExpectPlacedOn(*doc, at, FloorWidth, 3850.0);
  }
}

// A door in the wall between two rooms stands on the higher of their
// floors: it rises with the one room's floor raised above the other's, and
// stays where it is when that floor is lowered below the other's.
TEST_F(PanelHandOverTest, DoorBetweenRoomsStandsOnTheHigherFloor) {
  DrawRoom(0, 0, 6000, 3000);
  DrawWalls({{3000, 0}, {3000, 3000}});
  ASSERT_EQ(InnerRooms().size(), 2u);
  const std::unique_ptr<CParts> door = MakePart(CParts::kCarrierWall, 800, 2000, 0);
  door->m_fixing = CParts::kFixThroughWall;
  door->m_attachLoops.push_back(std::make_unique<CLoop3D>(*door->m_attachLoops[0]));
  const CVector3D at{2925, 1500, 0};
  Drop(door.get(), PanelAt(at, kTypeWalPnl), at);
  ASSERT_EQ(Placements(*doc).size(), 1u);
  CAttach* placed = Placements(*doc)[0];
  ASSERT_NE(placed->GetHoleLoop(PanelAt({3075, 1500, 0}, kTypeWalPnl)), nullptr);
  CRoom* west = nullptr;
  for (CRoom* room : InnerRooms()) {
    if (CoversPlace(*static_cast<CPanelBase*>(room->m_floor.m_surfaces[0]), {1500, 1500, 0})) west = room;
  }
  ASSERT_NE(west, nullptr);
  CRoomDef def = west->m_def;
  def.m_floorSlpChanged = 1;
  ASSERT_EQ(ChangeRoomDef(doc, west, def), 1);
  placed = Placements(*doc)[0];
  const struct {
    double floor;  // the west room's
    double door;   // where the door then stands
  } cases[] = {{100, 100}, {-100, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.floor);
    doc->m_state.m_selType = kTypeRomPlt;
    doc->m_state.m_selection = {&west->m_floor};
    doc->m_state.m_selSubKind = kSubKindSlpLin;
    Send(COrvModelApp::SlopeEdgeMove, kToolBegin);
    doc->m_state.m_start.Set(CVector3D(0, c.floor, 0));
    Send(COrvModelApp::SlopeEdgeMove, kToolTyped);
    Send(COrvModelApp::SlopeEdgeMove, kToolCommit);
    ASSERT_EQ(west->m_floor.GetSlope(0)->GetMinHeight(), c.floor);
    EXPECT_TRUE(placed->IsAlive());
    EXPECT_EQ(placed->m_position.z, c.door);
    ASSERT_EQ(COrvModelApp::Undo(doc), 1);
    EXPECT_TRUE(placed->IsAlive());
    EXPECT_EQ(placed->m_position.z, 0.0);
  }
}

namespace {

// A floor or ceiling surface without a plate whose outline is the first
// plan loop and whose holes are the others.
std::unique_ptr<CRomPnl> MakeSurface(int kind, const std::vector<std::vector<CVector2D>>& loops) {
  auto surface = std::make_unique<CRomPnl>(nullptr, kind);
  std::vector<std::unique_ptr<CLoop3D>> made;
  for (const auto& points : loops) {
    auto loop = std::make_unique<CLoop3D>();
    for (const CVector2D& p : points) loop->points.emplace_back(p.x, p.y, 0.0);
    made.push_back(std::move(loop));
  }
  surface->SetLoops(std::move(made));
  return surface;
}

std::vector<CVector2D> Rect(double x0, double y0, double x1, double y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

}  // namespace

// The replaced surface chosen for a new one is the one that holds most of
// its place, whatever their order and boxes: a neighbour that only touches
// it, one whose box is large but holds little, one beside its outline or in
// its hole, and one of another kind stand for nothing; of equal shares the
// first listed wins.
TEST(ReplacedSurfaceTest, TheReplacedSurfaceHoldingMostOfThePlaceIsChosen) {
  const std::vector<CVector2D> room = Rect(0, 0, 3000, 3000);
  // An L along the room's south and west sides, 600 wide: its box is the
  // room's, but it holds about a third of it.
  const std::vector<CVector2D> ell = {{0, 0}, {3000, 0}, {3000, 600}, {600, 600}, {600, 3000}, {0, 3000}};
  struct Case {
    const char* what;
    std::vector<std::vector<CVector2D>> made;
    std::vector<std::vector<CVector2D>> replaced;  // floors
    int chosen;                                    // index in replaced; -1 for none
  };
  const Case cases[] = {
      {"shrunk: the neighbour only touches", {room}, {Rect(3000, 0, 6000, 3000), Rect(0, 0, 3300, 3000)}, 1},
      {"grown: its old self holds most", {Rect(0, 0, 3300, 3000)}, {Rect(3000, 0, 6000, 3000), room}, 1},
      {"a large box holding little", {room}, {ell, Rect(600, 600, 3000, 3000)}, 1},
      {"the large box holding most", {Rect(0, 0, 3000, 1000)}, {ell, Rect(600, 600, 3000, 3000)}, 0},
      {"equal halves, first listed", {room}, {Rect(0, 0, 1500, 3000), Rect(1500, 0, 3000, 3000)}, 0},
      {"equal halves, swapped", {room}, {Rect(1500, 0, 3000, 3000), Rect(0, 0, 1500, 3000)}, 0},
      {"beside an L's outline", {ell}, {Rect(1500, 1500, 3000, 3000)}, -1},
      {"in the place's hole", {room, Rect(1000, 1000, 2000, 2000)}, {Rect(1100, 1100, 1900, 1900)}, -1},
      {"a thin place by its centre", {Rect(0, 0, 3000, 0.001)}, {Rect(1000, -10, 2000, 10)}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::unique_ptr<CRomPnl> made = MakeSurface(CRomPlt::kFloor, c.made);
    std::vector<std::unique_ptr<CRomPnl>> owned;
    std::vector<const CPanelBase*> replaced;
    for (const auto& outline : c.replaced) {
      owned.push_back(MakeSurface(CRomPlt::kFloor, {outline}));
      replaced.push_back(owned.back().get());
    }
    const CPanelBase* chosen = FindReplacedSurface(*made, replaced);
    EXPECT_EQ(chosen, c.chosen < 0 ? nullptr : replaced[static_cast<size_t>(c.chosen)]);
  }
  // A ceiling does not stand for a floor.
  const std::unique_ptr<CRomPnl> floor = MakeSurface(CRomPlt::kFloor, {room});
  const std::unique_ptr<CRomPnl> ceiling = MakeSurface(CRomPlt::kCeiling, {room});
  EXPECT_EQ(FindReplacedSurface(*floor, {ceiling.get()}), nullptr);
  EXPECT_EQ(FindReplacedSurface(*floor, {ceiling.get(), floor.get()}), nullptr);
}

namespace {

// The choice made the plain way: every sample of the 16 x 16 grid over the
// new surface's box tested against its outline and holes and against every
// replaced outline of its kind, the most samples held winning, the first
// listed of equals; a place without samples stood for by its centre.
const CPanelBase* ReplacedByEverySample(const CRomPnl& made, const std::vector<const CPanelBase*>& replaced) {
  const CPreparedLoop2D outline{CLoop2D(*made.m_pOutline)};
  std::vector<CPreparedLoop2D> holes;
  for (const auto& hole : made.m_holes) holes.emplace_back(CLoop2D(*hole));
  const CBox2D& box = outline.GetBox();
  std::vector<CVector2D> samples;
  for (int k = 0; k < 256; ++k) {
    const CVector2D p(box.min.x + (box.max.x - box.min.x) * (k / 16 + 0.5) / 16,
                      box.min.y + (box.max.y - box.min.y) * (k % 16 + 0.5) / 16);
    bool inHole = false;
    for (const CPreparedLoop2D& hole : holes) inHole = inHole || hole.IsInside(p, true);
    if (outline.IsInside(p, false) && !inHole) samples.push_back(p);
  }
  if (samples.empty()) samples.push_back(CLoop2D(*made.m_pOutline).GetCenter());
  const CPanelBase* best = nullptr;
  int most = 0;
  for (const CPanelBase* old : replaced) {
    const CPreparedLoop2D covering{CLoop2D(*old->m_pOutline)};
    int held = 0;
    for (const CVector2D& p : samples) held += covering.IsInside(p, true) ? 1 : 0;
    if (held > most) {
      best = old;
      most = held;
    }
  }
  return best;
}

}  // namespace

// The choice tests most samples by the boxes of box-shaped outlines alone:
// it agrees with testing every sample against every outline, also where
// replaced outlines pass a sample within the tolerance, just beyond it or
// at a corner, run clockwise or carry extra points along a side, and where
// the new surface is no box or has a hole.
TEST(ReplacedSurfaceTest, TheChoiceAgreesWithTestingEverySample) {
  std::mt19937 rng(7);
  // Samples of a 1600 wide place fall every 100 from 50: edges on, beside
  // and beyond them.
  const double nudges[] = {0.0, 0.0005, -0.0005, 0.0015, -0.0015, 0.0025, -0.0025, 0.001, -0.001};
  const auto coordinate = [&](int from, int to) {
    const int steps = std::uniform_int_distribution<int>(from, to)(rng);
    return steps * 50.0 + nudges[std::uniform_int_distribution<int>(0, std::size(nudges) - 1)(rng)];
  };
  const auto box = [&](int from, int to) {
    double x0 = coordinate(from, to), x1 = coordinate(from, to), y0 = coordinate(from, to), y1 = coordinate(from, to);
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    if (x1 - x0 < 1.0) x1 = x0 + 100.0;
    if (y1 - y0 < 1.0) y1 = y0 + 100.0;
    std::vector<CVector2D> points = Rect(x0, y0, x1, y1);
    switch (rng() % 4) {
      case 0:  // clockwise
        std::reverse(points.begin(), points.end());
        break;
      case 1:  // an extra point along its south side
        points.insert(points.begin() + 1, CVector2D((x0 + x1) / 2, y0));
        break;
      case 2:  // no box: a notch out of its north-east corner
        points[2] = {(x0 + x1) / 2, y1 - (y1 - y0) / 3};
        points.insert(points.begin() + 2, CVector2D(x1, y1 - (y1 - y0) / 3));
        points.insert(points.begin() + 4, CVector2D((x0 + x1) / 2, y1));
        break;
      default:
        break;
    }
    return points;
  };
  int chosen = 0;
  for (int trial = 0; trial < 400; ++trial) {
    SCOPED_TRACE(trial);
    std::vector<std::vector<CVector2D>> place = {trial % 2 == 0 ? Rect(0, 0, 1600, 1600) : box(-8, 40)};
    if (trial % 5 == 0) place.push_back(Rect(400, 400, 800, 800));
    const std::unique_ptr<CRomPnl> made = MakeSurface(CRomPlt::kFloor, place);
    std::vector<std::unique_ptr<CRomPnl>> owned;
    std::vector<const CPanelBase*> replaced;
    const int count = 1 + static_cast<int>(rng() % 3);
    for (int i = 0; i < count; ++i) {
      owned.push_back(MakeSurface(CRomPlt::kFloor, {box(-8, 40)}));
      replaced.push_back(owned.back().get());
    }
    const CPanelBase* expected = ReplacedByEverySample(*made, replaced);
    EXPECT_EQ(FindReplacedSurface(*made, replaced), expected);
    chosen += expected != nullptr ? 1 : 0;
  }
  // The trials are no foregone conclusion either way.
  EXPECT_GT(chosen, 100);
  EXPECT_LT(chosen, 390);
}
