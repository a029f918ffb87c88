/*
 * Builds walls and columns in a test document, runs a rebuild and checks the rooms that form from
 * the wall faces, with their areas, surfaces, mouldings and meshes. The document's room list can
 * hold dead rooms beside live ones, so the tests pick rooms through helpers that filter by
 * IsAlive. A rebuild also reports what it made and took away in the lists added and removed, which
 * several tests read right after it. The expected numbers follow from the wall thickness of 150: a
 * face lies 75 to either side of its wall's axis.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "core/scene/mesh/Polygon.h"
#include "model/document/state/StatusText.h"
#include "model/document/undo/UndoRec.h"
#include "model/elements/faces/panels/LinPnl.h"
#include "model/elements/faces/panels/RomPnl.h"
#include "model/elements/sections/sections/ZigSlp.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/tests/WallDocFixture.h"

namespace {

// Fixture that adds room lookups to the wall fixture. Its helpers read the document's state at the
// moment of the call, so a list fetched before a rebuild has to be fetched again after it.
class RoomTest : public WallTest {
 protected:
  void SetUp() override {
    // The base fixture supplies doc, so its SetUp has to run before the plane is touched.
    WallTest::SetUp();
    // Sections span the main plane.
    doc->m_basPln.SetExtents(-10000.0, 10000.0, -10000.0, 10000.0);
  }

  // Four walls 150 thick around an inside of 3600 x 2700 from the origin,
  // built with the other elements given.
  void AddBox(std::vector<CElement*> others = {}) {
    // The axes run half a thickness outside the wanted inside: from -75 + 75 = 0 to 3675 - 75 =
    // 3600 across, and from 0 to 2775 - 75 = 2700 upwards.
    walls = {AddWall(-75, -75, 3675, -75), AddWall(3675, -75, 3675, 2775), AddWall(3675, 2775, -75, 2775),
             AddWall(-75, 2775, -75, -75)};
    others.insert(others.end(), walls.begin(), walls.end());
    RebuildAll(others);
  }
  // The section of the role on the document's main plane.
  std::unique_ptr<CZigSlp> Stepped(int kind) { return std::make_unique<CZigSlp>(&doc->m_basPln, 2500.0, kind); }

  // Outer rooms, whose loops run round the outside of walls or columns, are asked for separately
  // from the rooms people stand in.
  std::vector<CRoom*> LiveRooms(bool outer) const {
    std::vector<CRoom*> rooms;
    for (CRoom* room : doc->m_rooms) {
      if (room->IsAlive() && room->IsOuter() == outer) rooms.push_back(room);
    }
    return rooms;
  }
  // Gives null both for no inner room and for several, so a non-null result also proves that there
  // is exactly one.
  CRoom* TheRoom() const {
    const auto rooms = LiveRooms(false);
    return rooms.size() == 1 ? rooms[0] : nullptr;
  }
  // A plate's surface list may still hold dead surfaces after an update, so counts are taken from
  // the live ones.
  static std::vector<CRomPnl*> Surfaces(const CRomPlt& plate) {
    std::vector<CRomPnl*> live;
    for (CContainer* surface : plate.m_surfaces) {
      if (surface->IsAlive()) live.push_back(static_cast<CRomPnl*>(surface));
    }
    return live;
  }
  static bool Has(const std::vector<CTreeElm*>& list, const CTreeElm* element) {
    return std::find(list.begin(), list.end(), element) != list.end();
  }

  // The box in the order bottom, right, top, left; tests that take out the top wall rely on it
  // being walls[2].
  std::vector<CElement*> walls;
};

// Covers the basic case and the sign rule for loops: a loop's area is positive when it runs
// anticlockwise and negative when clockwise, while the area of a room is positive for both kinds.
TEST_F(RoomTest, FourWallsGiveOneRoomAndTheOuterRoom) {
  AddBox();
  CRoom* room = TheRoom();
  ASSERT_NE(room, nullptr);
  const auto outer = LiveRooms(true);
  ASSERT_EQ(outer.size(), 1u);
  EXPECT_EQ(outer[0]->GetTreeInfo()->GetName(), "外壁");
  EXPECT_EQ(room->GetTreeInfo()->GetName(), "部屋");
  EXPECT_TRUE(Has(added, room));
  EXPECT_TRUE(Has(added, outer[0]));

  ASSERT_EQ(room->GetLoopCount(), 1);
  const CRomLop& loop = *room->GetLoop(0);
  EXPECT_EQ(loop.GetCount(), 4);
  EXPECT_GT(loop.GetArea(), 0.0);  // anticlockwise
  EXPECT_DOUBLE_EQ(room->GetArea(), 3600.0 * 2700.0);
  // The floor area is in square metres, the plain area in square millimetres: 3600 x 2700 =
  // 9,720,000, which is 9.72.
  EXPECT_DOUBLE_EQ(room->GetFloorArea(), 9.72);
  for (int i = 0; i < loop.GetCount(); ++i) {
    // Each face of the loop points back to the room it bounds, and has taken the inner wall
    // material because that room is not an outer one.
    EXPECT_EQ(loop.GetPnl(i)->m_pRoom, room);
    EXPECT_EQ(loop.GetPnl(i)->m_pMaterial, doc->GetDefaultMaterial(CModelDoc::kMtlInnerWall));
  }
  const CRomLop& boundary = *outer[0]->GetLoop(0);
  EXPECT_LT(boundary.GetArea(), 0.0);  // clockwise
  // The outside faces lie 75 beyond the axes, so the outline runs from -150 to 3750 and from -150
  // to 2850, which is 3900 x 3000.
  EXPECT_DOUBLE_EQ(outer[0]->GetArea(), 3900.0 * 3000.0);
  EXPECT_EQ(boundary.GetPnl(0)->m_pMaterial, doc->GetDefaultMaterial(CModelDoc::kMtlOuterWall));

  SetRoomText(doc, room, 0);
  EXPECT_EQ(doc->m_state.m_statusText, "【部屋】 名前=部屋 : 面積=     9.720㎡");
  SetRoomText(doc, outer[0], 0);
  // An outer room shows its name without an area.
  EXPECT_EQ(doc->m_state.m_statusText, "【外壁】 名前=外壁 ");
}

TEST_F(RoomTest, TheRoomGetsSurfacesAndMouldingsAndTheOuterRoomNone) {
  AddBox();
  CRoom* room = TheRoom();
  ASSERT_NE(room, nullptr);
  const auto floors = Surfaces(room->m_floor);
  const auto ceilings = Surfaces(room->m_ceiling);
  ASSERT_EQ(floors.size(), 1u);
  ASSERT_EQ(ceilings.size(), 1u);
  const CLoop3D* floor = floors[0]->GetOutline();
  ASSERT_NE(floor, nullptr);
  EXPECT_EQ(floor->GetSize(), 4);
  // Both surfaces face into the room: the floor's normal points up, the ceiling's down.
  EXPECT_GT(floor->normal.z, 0.999);
  EXPECT_EQ(floor->points[0].z, 0.0);
  EXPECT_LT(ceilings[0]->GetOutline()->normal.z, -0.999);
  EXPECT_EQ(ceilings[0]->GetOutline()->points[0].z, 2500.0);
  EXPECT_EQ(floors[0]->m_pMaterial, doc->GetDefaultMaterial(CModelDoc::kMtlFloor));

  ASSERT_NE(room->m_floor.m_pMolding, nullptr);
  ASSERT_NE(room->m_ceiling.m_pMolding, nullptr);
  EXPECT_EQ(room->m_floor.m_pMolding->m_nFace, 8);
  EXPECT_EQ(room->m_floor.m_pMolding->m_pMaterial, doc->GetDefaultMaterial(CModelDoc::kMtlSkirting));
  CBox3D skirting = room->m_floor.m_pMolding->GetBox();
  EXPECT_NEAR(skirting.max.z, 100.0, 1e-3);
  CBox3D cornice = room->m_ceiling.m_pMolding->GetBox();
  // The cornice hangs from the ceiling, so its lower edge is 2500 - 50 = 2450, while the skirting
  // above stands on the floor at 0 and reaches up to 100.
  EXPECT_NEAR(cornice.min.z, 2450.0, 1e-3);

  CRoom* outer = LiveRooms(true)[0];
  EXPECT_TRUE(outer->m_floor.m_surfaces.empty());
  EXPECT_TRUE(outer->m_ceiling.m_surfaces.empty());
  EXPECT_EQ(outer->m_floor.m_pMolding, nullptr);
  // Without a section of its own a plate falls back to one of the document's, and the choice
  // depends on the room: ground for the outer room, floor for the inner one.
  EXPECT_EQ(outer->m_floor.GetSlope(0), doc->m_groundSlp.get());
  EXPECT_EQ(room->m_floor.GetSlope(0), doc->m_floorSlp.get());

  // Switching the setting does nothing by itself; UpdateMolding drops or makes the skirting to
  // match it and leaves the ceiling's moulding in place.
  room->m_def.m_skirtingOn = 0;
  room->UpdateMolding(1, 0);
  EXPECT_EQ(room->m_floor.m_pMolding, nullptr);
  EXPECT_NE(room->m_ceiling.m_pMolding, nullptr);
  room->m_def.m_skirtingOn = 1;
  EXPECT_EQ(room->UpdateMolding(1, 0), 1);
  EXPECT_NE(room->m_floor.m_pMolding, nullptr);
}

TEST_F(RoomTest, AColumnInsideIsAnIslandAndOutsideAnOuterRoomOfItsOwn) {
  // The first column stands at the middle of the 3600 x 2700 inside, the second well beyond the
  // box, whose outside ends at x 3750.
  AddBox({AddColumn(1800, 1350), AddColumn(8000, 0)});
  CRoom* room = TheRoom();
  ASSERT_NE(room, nullptr);
  ASSERT_EQ(room->GetLoopCount(), 2);
  // The second loop runs round the column clockwise, hence the negative area; the floor turns it
  // into a hole instead of a second surface.
  EXPECT_LT(room->GetLoop(1)->GetArea(), 0.0);
  const auto floors = Surfaces(room->m_floor);
  ASSERT_EQ(floors.size(), 1u);
  EXPECT_EQ(floors[0]->m_holes.size(), 1u);
  // One outer room goes round the box and another round the free column.
  EXPECT_EQ(LiveRooms(true).size(), 2u);
}

TEST_F(RoomTest, AStepCeilingCutsTheCeilingIntoStrips) {
  AddBox();
  CRoom* room = TheRoom();
  ASSERT_NE(room, nullptr);
  auto section = Stepped(CModelDoc::kSlpCeiling);
  // The ceiling stays at 2500 up to x 1000, climbs 800 over the next 1600 and is level at 3300
  // from x 2600 on. The bends cut the 3600 wide room into strips of 1000, 1600 and 1000.
  section->AddLine(1000.0, 2500.0);
  section->AddLine(2600.0, 3300.0);
  room->m_ceiling.m_pSlp = std::move(section);
  // The section was put in directly, so the room is marked as changed before its surfaces are
  // updated.
  room->SetState(CRoom::kStateChanged);
  std::vector<CTreeElm*> changed;
  ASSERT_EQ(room->UpdateSlopeMesh(changed), 1);
  const auto ceilings = Surfaces(room->m_ceiling);
  ASSERT_EQ(ceilings.size(), 3u);
  EXPECT_EQ(changed.size(), 2u + 3u + 1u);  // the old ceiling and floor, the new ones
  const double widths[] = {1000.0, 1600.0, 1000.0};
  for (size_t i = 0; i < 3; ++i) {
    const CLoop3D& outline = *ceilings[i]->GetOutline();
    CBox3D box;
    outline.ExtendBox(box);
    EXPECT_NEAR(box.max.x - box.min.x, widths[i], 1e-6) << i;
    EXPECT_NEAR(box.max.y - box.min.y, 2700.0, 1e-6) << i;
    for (const CVector3D& p : outline.points) {
      // The slope is 800 / 1600 = 0.5. At x 2600 this gives 2500 + 1600 * 0.5 = 3300; at x 0 the
      // line would give 2000 and the clamp holds it at 2500.
      EXPECT_NEAR(p.z, std::clamp(2500.0 + (p.x - 1000.0) * 0.5, 2500.0, 3300.0), 1e-6);
    }
  }
  // The walls take their top line from the room's own section.
  EXPECT_EQ(room->m_ceiling.GetSlope(0), room->m_ceiling.m_pSlp.get());
}

TEST_F(RoomTest, AMovedWallMakesTheRoomAgainWithItsOwnSections) {
  CWall* middle = AddWall(1800, -75, 1800, 2775);
  AddBox({middle});
  auto rooms = LiveRooms(false);
  ASSERT_EQ(rooms.size(), 2u);
  // The order of the rooms in the list is not relied on. The left room starts at x 0 and the right
  // one at 1875, so 1000 tells them apart.
  CRoom* left = rooms[0]->GetBox().min.x < 1000.0 ? rooms[0] : rooms[1];
  CRoom* right = left == rooms[0] ? rooms[1] : rooms[0];
  auto section = Stepped(CModelDoc::kSlpCeiling);
  section->ApplyPreset(1);
  left->m_ceiling.m_pSlp = std::move(section);

  middle->SetLine(CLine2D({2000, -75}, {2000, 2775}));
  RebuildAll({middle});
  rooms = LiveRooms(false);
  ASSERT_EQ(rooms.size(), 2u);
  // Both rooms lose a face line to the move, so neither is kept: two new rooms take their place,
  // and the old ones are still read below although they are dead.
  EXPECT_FALSE(left->IsAlive());
  EXPECT_FALSE(right->IsAlive());
  EXPECT_TRUE(Has(removed, left));
  CRoom* wider = rooms[0]->GetArea() > rooms[1]->GetArea() ? rooms[0] : rooms[1];
  EXPECT_TRUE(Has(added, wider));
  // The moved wall's left face is at 2000 - 75 = 1925, so the left room is now the wider one; the
  // right room keeps 3600 - 2075 = 1525.
  EXPECT_DOUBLE_EQ(wider->GetArea(), 1925.0 * 2700.0);
  ASSERT_NE(wider->m_ceiling.m_pSlp, nullptr);
  // The new room has a section of its own with the same kind, not the old room's object, so the
  // dead room can still be brought back whole.
  EXPECT_NE(wider->m_ceiling.m_pSlp.get(), left->m_ceiling.m_pSlp.get());
  EXPECT_EQ(wider->m_ceiling.m_pSlp->GetKind(), 1);
  // The old room had no floor section, and none is made up for the new one.
  EXPECT_EQ(wider->m_floor.m_pSlp, nullptr);
  // The outer room kept its faces and stays.
  EXPECT_EQ(LiveRooms(true).size(), 1u);
}

TEST_F(RoomTest, ARemovedWallLeavesNoRoomUntilTheLoopClosesAgain) {
  AddBox();
  ASSERT_NE(TheRoom(), nullptr);
  auto* top = static_cast<CWall*>(walls[2]);
  // The flag alone changes nothing in the rooms; the rebuild that is handed the wall takes it out.
  top->m_removed = 1;
  RebuildAll({top});
  EXPECT_TRUE(LiveRooms(false).empty());
  // The three walls left stand in one outer room.
  ASSERT_EQ(LiveRooms(true).size(), 1u);

  CWall* again = AddWall(3675, 2775, -75, 2775);
  RebuildAll({again});
  ASSERT_NE(TheRoom(), nullptr);
  EXPECT_DOUBLE_EQ(TheRoom()->GetFloorArea(), 9.72);
}

TEST_F(RoomTest, CollectingNewRoomsTellsWhetherThePassFormedAny) {
  struct Step {
    const char* what;
    std::function<void()> change;
    bool formed;
    size_t inner;
    size_t outer;
  };
  // The steps share one document and run in this order, each starting from the state the one
  // before it left.
  const std::vector<Step> steps = {
      {"nothing built", [&] { RebuildAll({}); }, false, 0, 0},
      {"four walls closed", [&] { AddBox(); }, true, 1, 1},
      {"rebuilt unchanged", [&] { RebuildAll({}); }, false, 0, 0},
      {"a wall removed",
       [&] {
         auto* top = static_cast<CWall*>(walls[2]);
         top->m_removed = 1;
         RebuildAll({top});
       },
       true, 0, 1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    std::vector<CTreeElm*> found;
    // The result has to agree with the pass just run: a rebuild that changes nothing reports no
    // rooms, although the box's two rooms are still alive.
    EXPECT_EQ(doc->CollectNewRooms(found), step.formed);
    const auto outer = static_cast<size_t>(std::count_if(found.begin(), found.end(), [](const CTreeElm* element) {
      // The cast relies on CollectNewRooms putting nothing but rooms into the list.
      return static_cast<const CRoom*>(element)->IsOuter();
    }));
    EXPECT_EQ(found.size() - outer, step.inner);
    EXPECT_EQ(outer, step.outer);
  }
}

TEST_F(RoomTest, UndoingARemovedWallBringsItsRoomsBackAndFreesTheNewOnes) {
  AddBox();
  CRoom* room = TheRoom();
  ASSERT_NE(room, nullptr);
  auto* top = static_cast<CWall*>(walls[2]);
  top->m_removed = 1;
  Rebuild({top});
  {
    // The tool's record: what the rebuild removed and added.
    CUndoRec record;
    // The record is filled between Rebuild and FinishRebuild, while added and removed describe
    // this pass.
    record.m_removed = removed;
    record.m_removed.push_back(top);
    record.m_added = added;
    doc->FinishRebuild(1);
    EXPECT_FALSE(room->IsAlive());

    record.Undo(doc);
    // The flag has to be cleared before the rebuild, which would otherwise take the wall out
    // again.
    top->m_removed = 0;
    doc->RebuildAfterEdit({top});
    // The same room object is back, not an equal one formed anew, so pointers to it hold again.
    EXPECT_EQ(TheRoom(), room);
    const CRomLop& loop = *room->GetLoop(0);
    for (int i = 0; i < loop.GetCount(); ++i) {
      EXPECT_TRUE(loop.GetPnl(i)->IsAlive());
      EXPECT_EQ(loop.GetPnl(i)->m_pRoom, room);
    }
  }
  // The record went with the rooms and panels it had added; the walls and
  // their faces rebuild against the live rooms only.
  doc->RebuildAfterEdit({walls.begin(), walls.end()});
  EXPECT_EQ(TheRoom(), room);
  EXPECT_EQ(LiveRooms(true).size(), 1u);
}

TEST_F(RoomTest, AGridOfWallsWithCrossingsGivesARoomPerCell) {
  // Collinear walls meet at T-joins and a crossing in the middle.
  std::vector<CElement*> all;
  // Three lines each way, every line made of two walls of 3000, give twelve walls and 2 x 2 cells.
  // A cell's inside is 3000 - 150 = 2850 each way.
  for (int i = 0; i <= 2; ++i) {
    for (int j = 0; j < 2; ++j) {
      all.push_back(AddWall(3000.0 * j, 3000.0 * i, 3000.0 * (j + 1), 3000.0 * i));
      all.push_back(AddWall(3000.0 * i, 3000.0 * j, 3000.0 * i, 3000.0 * (j + 1)));
    }
  }
  RebuildAll(all);
  const auto rooms = LiveRooms(false);
  ASSERT_EQ(rooms.size(), 4u);
  for (const CRoom* room : rooms) EXPECT_DOUBLE_EQ(room->GetArea(), 2850.0 * 2850.0);
  const auto outer = LiveRooms(true);
  ASSERT_EQ(outer.size(), 1u);
  // Each outer side is two collinear walls, and their faces stay separate at the T-join: 4 x 2 =
  // 8.
  EXPECT_EQ(outer[0]->GetLoop(0)->GetCount(), 8);
}

TEST_F(RoomTest, MovingAWallEndRebuildsOnlyTheMeshesOfTheRoomItStandsIn) {
  // A 3 x 3 grid of rooms and a free wall standing in the middle one.
  constexpr double kCell = 3000.0;
  std::vector<CElement*> all;
  for (int i = 0; i <= 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      all.push_back(AddWall(kCell * j, kCell * i, kCell * (j + 1), kCell * i));
      all.push_back(AddWall(kCell * i, kCell * j, kCell * i, kCell * (j + 1)));
    }
  }
  // Its axis lies within the middle cell, which spans 3000 to 6000 both ways, so it touches no
  // other wall.
  CWall* free = AddWall(4500, 4500, 5000, 4600);
  all.push_back(free);
  RebuildAll(all);
  ASSERT_EQ(LiveRooms(false).size(), 9u);
  // Every mesh built so far carries a mark a rebuilt one lacks.
  constexpr uint8_t kBuilt = 0x5a;
  const auto panelsOf = [](const CRoom* room) {
    std::vector<CContainer*> panels;
    room->GetPanelAry(panels);
    return panels;
  };
  std::vector<CRoom*> before;
  for (CRoom* room : doc->m_rooms) {
    if (!room->IsAlive()) continue;
    before.push_back(room);
    for (CContainer* panel : panelsOf(room)) {
      ASSERT_NE(panel->GetMesh(), nullptr);
      panel->GetMesh()->m_subKind = kBuilt;
    }
  }

  free->SetLine(CLine2D({4500, 4500}, {5200, 4300}));
  RebuildAll({free});
  int rebuilt = 0;
  int untouchedRebuilt = 0;
  int kept = 0;
  for (CRoom* room : doc->m_rooms) {
    if (!room->IsAlive()) continue;
    // A room formed again is a new object, so finding the pointer among the earlier ones means
    // that the room itself was kept.
    const bool old = std::find(before.begin(), before.end(), room) != before.end();
    kept += old ? 1 : 0;
    for (CContainer* panel : panelsOf(room)) {
      ASSERT_NE(panel->GetMesh(), nullptr);
      if (panel->GetMesh()->m_subKind == kBuilt) continue;
      ++rebuilt;
      if (old) ++untouchedRebuilt;
    }
  }
  // The eight other rooms and the outer room stay with their meshes; only the
  // middle room, formed again around the moved wall, has new ones: its floor,
  // its ceiling, its four sides and the wall's four faces.
  EXPECT_EQ(kept, 9);
  EXPECT_EQ(untouchedRebuilt, 0);
  EXPECT_GT(rebuilt, 0);
  // An upper bound, since a face whose outline did not change may keep its mesh.
  EXPECT_LE(rebuilt, 2 + 4 + 4);
}

// Two rooms joined by taking away the wall between them form one room anew,
// under the own ceiling section of one of them: the faces whose top the
// joined room's ceiling moves get meshes of their new outlines, the others
// keep the meshes they had, and each face's mesh covers its outline.
TEST_F(RoomTest, RoomsJoinedUnderAnOwnCeilingGiveEachFaceTheMeshOfItsOutline) {
  CWall* middle = AddWall(1800, -75, 1800, 2775);
  AddBox({middle});
  auto rooms = LiveRooms(false);
  ASSERT_EQ(rooms.size(), 2u);
  CRoom* left = rooms[0]->GetBox().min.x < 1000.0 ? rooms[0] : rooms[1];
  auto section = Stepped(CModelDoc::kSlpCeiling);
  section->ApplyPreset(1);
  left->m_ceiling.m_pSlp = std::move(section);
  std::vector<CElement*> all = walls;
  all.push_back(middle);
  // The section was set behind the document's back, so everything is rebuilt and displayed first;
  // the marks then go on meshes that already fit it.
  doc->RebuildAfterEdit(all);
  doc->UpdateDisplay(1);
  // Every mesh built so far carries a mark a rebuilt one lacks.
  constexpr uint8_t kBuilt = 0x5a;
  for (CRoom* room : LiveRooms(false)) {
    std::vector<CContainer*> panels;
    room->GetPanelAry(panels);
    for (CContainer* panel : panels) {
      ASSERT_NE(panel->GetMesh(), nullptr);
      panel->GetMesh()->m_subKind = kBuilt;
    }
  }

  middle->m_removed = 1;
  RebuildAll({middle});
  CRoom* joined = TheRoom();
  ASSERT_NE(joined, nullptr);
  ASSERT_TRUE(Has(added, joined));
  int kept = 0;
  int rebuilt = 0;
  for (int i = 0; i < joined->GetLoop(0)->GetCount(); ++i) {
    CLinPnl* face = joined->GetLoop(0)->GetPnl(i);
    SCOPED_TRACE(i);
    ASSERT_NE(face->GetMesh(), nullptr);
    (face->GetMesh()->m_subKind == kBuilt ? kept : rebuilt) += 1;
    CBox3D outline;
    face->GetOutline()->ExtendBox(outline);
    // A mesh wrongly kept would still end at the old ceiling height and miss its outline's top
    // here.
    const CBox3D mesh = face->GetMesh()->GetBox();
    EXPECT_NEAR(mesh.min.z, outline.min.z, 0.01);
    EXPECT_NEAR(mesh.max.z, outline.max.z, 0.01);
    EXPECT_NEAR(mesh.min.x, outline.min.x, 0.01);
    EXPECT_NEAR(mesh.max.x, outline.max.x, 0.01);
  }
  EXPECT_GT(kept, 0);
  EXPECT_GT(rebuilt, 0);
}

TEST_F(RoomTest, AWallAcrossTheRoomMakesTwoRooms) {
  AddBox();
  CWall* middle = AddWall(1800, -75, 1800, 2775);
  RebuildAll({middle});
  const auto rooms = LiveRooms(false);
  ASSERT_EQ(rooms.size(), 2u);
  // The new wall takes 150 of the width, leaving two rooms of 1725 each.
  EXPECT_DOUBLE_EQ(rooms[0]->GetArea() + rooms[1]->GetArea(), (3600.0 - 150.0) * 2700.0);
  EXPECT_EQ(LiveRooms(true).size(), 1u);
}

TEST_F(RoomTest, AWallDrawnAFewMillimetresBesideAnotherClosesNoRoomBetweenTheirFaces) {
  AddBox();
  // Beside the bottom wall, whose inside face is at y 0: the new wall's
  // outside face runs inside the bottom wall's body.
  CWall* low = AddWall(-75, -70, 3675, -70);
  RebuildAll({low});
  const auto rooms = LiveRooms(false);
  ASSERT_EQ(rooms.size(), 1u) << "only the inside of the box";
  EXPECT_NEAR(rooms[0]->GetArea(), 3600.0 * (2700.0 - 5.0), 1e-6);
  EXPECT_EQ(LiveRooms(true).size(), 1u);

  // Moved away, it stands free below the box, whose room has all its inside again.
  low->SetLine(CLine2D({-75, -1000}, {3675, -1000}));
  RebuildAll({low});
  ASSERT_EQ(LiveRooms(false).size(), 1u);
  EXPECT_NEAR(LiveRooms(false)[0]->GetArea(), 3600.0 * 2700.0, 1e-6);
}

}  // namespace
