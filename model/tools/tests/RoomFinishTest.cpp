// What a designer gave the rooms of a finished home (names, settings, floor
// and ceiling finishes) survives the edits that make rooms cut their
// surfaces again or form them anew: section changes, the room dialog's own
// section switch and wall moves, through undo, redo and a saved file.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "model/elements/faces/panels/PanelHandOver.h"
#include "model/elements/faces/panels/RomPnl.h"
#include "model/elements/reference/planes/SurfacePln.h"
#include "model/elements/sections/sections/Slp.h"
#include "model/elements/sections/sections/ZigSlp.h"
#include "model/io/ModelFile.h"
#include "model/props/RomPrpRec.h"
#include "model/tools/sections/SectionRecords.h"
#include "model/tools/sections/SectionTools.h"
#include "model/tools/tests/ToolFixture.h"
#include "testing/ArchiveBytes.h"

namespace {

constexpr int kRaised = 2;
constexpr int kStepped = 1;
constexpr double kSkirting = 60.0;
const char* const kNames[] = {"居間", "食堂", "台所", "寝室", "書斎"};

// What a user gives one room: its name and skirting, and per plate the
// texture, material and name of its surfaces.
struct Dress {
  std::string name;
  double skirting = 0.0;
  std::string floorTexture;
  std::string floorName;
  std::string ceilingMaterial;
};

std::string TextureName(const CPanelBase& panel) {
  return panel.m_pTexture != nullptr ? panel.m_pTexture->GetName() : "";
}
std::string MaterialName(const CPanelBase& panel) {
  return panel.m_pMaterial != nullptr ? panel.m_pMaterial->GetName() : "";
}

std::vector<CPanelBase*> LiveSurfaces(const CRomPlt& plate) {
  std::vector<CPanelBase*> live;
  for (CContainer* surface : plate.m_surfaces) {
    if (surface->IsAlive()) live.push_back(static_cast<CPanelBase*>(surface));
  }
  return live;
}

class RoomFinishTest : public ToolTest {
 protected:
  // A document with the default materials, which a stored file needs.
  void SetUp() override {
    ToolTest::SetUp();
    doc = NewDoc(1);
    ASSERT_NE(doc, nullptr);
    doc->m_basPln.SetExtents(-10000, 10000, -10000, 10000);
  }

  // Five rooms in a row, 2000 wide and 4000 deep, each named, with a
  // skirting of its own, a textured and named floor and a ceiling material.
  void BuildDressedHome() {
    DrawRoom(0, 0, 10000, 4000);
    for (double x = 2000; x < 10000; x += 2000) DrawWalls({{x, 0}, {x, 4000}});
    ASSERT_EQ(InnerRooms().size(), 5u);
    for (int i = 0; i < 5; ++i) {
      CRoom* room = RoomAt(i);
      ASSERT_NE(room, nullptr);
      const Dress dress = Expected(i);
      room->GetTreeInfo()->SetName(dress.name);
      CRoomDef def = room->m_def;
      def.m_skirtingHeight = dress.skirting;
      room->SetDef(def);
      CTexture texture;
      texture.SetName(dress.floorTexture);
      CTexture* held = doc->m_textures.Add(&texture);
      CMaterial material;
      material.SetName(dress.ceilingMaterial);
      CMaterial* ceiling = doc->m_materials.Add(&material);
      for (CPanelBase* floor : LiveSurfaces(room->m_floor)) {
        floor->m_pTexture = held;
        floor->GetTreeInfo()->SetName(dress.floorName);
      }
      for (CPanelBase* surface : LiveSurfaces(room->m_ceiling)) surface->m_pMaterial = ceiling;
    }
  }

  static Dress Expected(int i) {
    return {kNames[i], kSkirting + i, "床" + std::to_string(i), "床面" + std::to_string(i), "天井" + std::to_string(i)};
  }

  // The live inner room whose floor covers the middle of the i-th place of
  // the row, in the document given (the open one by default).
  CRoom* RoomAt(int i, const CModelDoc* in = nullptr) const {
    const CModelDoc& model = in != nullptr ? *in : *doc;
    const CVector3D middle(1000.0 + 2000.0 * i, 2000.0, 0.0);
    for (CRoom* room : model.m_rooms) {
      if (!room->IsAlive() || room->IsOuter()) continue;
      for (const CPanelBase* floor : LiveSurfaces(room->m_floor)) {
        if (CoversPlace(*floor, middle)) return room;
      }
    }
    return nullptr;
  }

  // Every room of the row has what it was given, on every live surface.
  void ExpectDressed(const CModelDoc* in = nullptr) const {
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE(kNames[i]);
      const CRoom* room = RoomAt(i, in);
      ASSERT_NE(room, nullptr);
      const Dress dress = Expected(i);
      EXPECT_EQ(room->GetTreeInfo()->GetName(), dress.name);
      EXPECT_EQ(room->m_def.m_skirtingHeight, dress.skirting);
      ASSERT_FALSE(LiveSurfaces(room->m_floor).empty());
      for (const CPanelBase* floor : LiveSurfaces(room->m_floor)) {
        EXPECT_EQ(TextureName(*floor), dress.floorTexture);
        EXPECT_EQ(floor->GetTreeInfo()->GetName(), dress.floorName);
      }
      ASSERT_FALSE(LiveSurfaces(room->m_ceiling).empty());
      for (const CPanelBase* ceiling : LiveSurfaces(room->m_ceiling)) {
        EXPECT_EQ(MaterialName(*ceiling), dress.ceilingMaterial);
      }
    }
  }

  // The model written and read back into a fresh document.
  CModelDoc* Reloaded() {
    const std::vector<uint8_t> bytes = StoreBytes([&](CArchive& ar) { CModelFile(*doc).Write(ar, nullptr, nullptr); });
    CModelDoc* loaded = NewDoc(0);
    LoadBytes(bytes, [&](CArchive& ar) { CModelFile(*loaded).Read(ar); });
    // What is made from now on belongs to the open document again.
    COrvModelApp::ActivateDoc(doc);
    return loaded;
  }

  // The live wall along y at x.
  CWall* WallAt(double x) const {
    for (CWall* wall : LiveWalls()) {
      if (wall->m_line.start.x == x && wall->m_line.end.x == x) return wall;
    }
    return nullptr;
  }
  // The wall's ends typed into the wall toolbar's fields, and Enter.
  void MoveWall(CWall* wall, const CLine2D& to) {
    ASSERT_NE(wall, nullptr);
    CModelState& state = doc->m_state;
    state.m_selType = kTypeWal;
    state.m_selection = {wall, wall};
    state.m_selSubKind = CWall::kHitBody;
    doc->m_gui.m_moveMode = 1;
    doc->m_gui.m_valuesEntry = 1;
    Wall(kToolBegin);
    state.m_start = SetPoint(to.start);
    state.m_end = SetPoint(to.end);
    Wall(kToolTyped);
    ASSERT_EQ(Wall(kToolCommit), 1);
    Wall(kToolEnd);
    doc->m_gui.m_moveMode = 0;
    doc->m_gui.m_valuesEntry = 0;
  }

  // The plate selected in the open document, which the section change acts on.
  void SelectPlate(CRomPlt* plate) {
    COrvModelApp::ActivateDoc(doc);
    doc->m_state.m_selType = kTypeRomPlt;
    doc->m_state.m_selection = {plate};
  }

  // The floor and ceiling surfaces of the rooms, live now.
  std::vector<const CPanelBase*> SurfacesOf(const std::vector<int>& rooms) const {
    std::vector<const CPanelBase*> surfaces;
    for (int i : rooms) {
      for (const CRomPlt* plate : {&RoomAt(i)->m_floor, &RoomAt(i)->m_ceiling}) {
        for (const CPanelBase* surface : LiveSurfaces(*plate)) surfaces.push_back(surface);
      }
    }
    return surfaces;
  }
};

// Each section edit that makes rooms cut their surfaces again: the rooms it
// does not touch keep their very surfaces, every room keeps what it was
// given, through undo, redo and the saved file.
TEST_F(RoomFinishTest, SectionEditsKeepEveryRoomsFinishes) {
  BuildDressedHome();
  struct Edit {
    const char* name;
    std::function<void()> apply;
    std::vector<int> untouched;  // rooms whose surfaces stay the same objects
  };
  const Edit edits[] = {
      {"own floor section flat to raised",
       [&] {
         SelectPlate(&RoomAt(2)->m_floor);
         ASSERT_EQ(COrvModelApp::SlopeChange(kRaised), 1);
       },
       {0, 1, 3, 4}},
      {"own ceiling section flat to stepped",
       [&] {
         SelectPlate(&RoomAt(1)->m_ceiling);
         ASSERT_EQ(COrvModelApp::SlopeChange(kStepped), 1);
       },
       {0, 2, 3, 4}},
      {"an edit line added to that section",
       [&] {
         CSlp* section = RoomAt(1)->m_ceiling.GetSlope(1);
         ASSERT_NE(section, nullptr);
         auto rec = BuildEditLineRecord(doc, section, 0.0, nullptr);
         ASSERT_NE(rec, nullptr);
         doc->Commit(std::move(rec));
       },
       {0, 2, 3, 4}},
      {"the common ceiling raised",
       [&] {
         auto rec = BuildSectionHeightRecord(doc, doc->m_ceilingSlp.get(), 2400.0);
         ASSERT_NE(rec, nullptr);
         doc->Commit(std::move(rec));
       },
       {}},
      {"the room dialog gives a room its own floor section",
       [&] {
         CRoom* room = RoomAt(4);
         CRoomDef def = room->m_def;
         def.m_floorSlpChanged = 1;
         ASSERT_EQ(ChangeRoomDef(doc, room, def), 1);
       },
       {0, 1, 2, 3}},
  };
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.name);
    const std::vector<const CPanelBase*> before = SurfacesOf(edit.untouched);
    const std::vector<const CPanelBase*> all = SurfacesOf({0, 1, 2, 3, 4});
    edit.apply();
    EXPECT_EQ(SurfacesOf(edit.untouched), before) << "rooms whose sections stayed are not cut again";
    EXPECT_NE(SurfacesOf({0, 1, 2, 3, 4}), all) << "the edit cut some room again";
    ExpectDressed();
    ExpectDressed(Reloaded());
    ASSERT_EQ(COrvModelApp::Undo(doc), 1);
    EXPECT_EQ(SurfacesOf({0, 1, 2, 3, 4}), all);
    ExpectDressed();
    ASSERT_EQ(COrvModelApp::Redo(doc), 1);
    ExpectDressed();
  }
}

TEST_F(RoomFinishTest, RaisedFloorTakesTheFinishAndWorkPlaneOfTheFloorItReplaces) {
  BuildDressedHome();
  CRoom* room = RoomAt(2);
  CPanelBase* floor = LiveSurfaces(room->m_floor).front();
  floor->GetTreeInfo()->SetDisplay(3);
  floor->m_attr.flags = 1;
  floor->m_attr.level = 7;
  // The floor's own work plane, with a reference line on it.
  auto* plane = new CRomPln(floor);
  plane->m_pDoc = doc;
  floor->SetOwnPlane(plane);
  ASSERT_NE(plane->AddAxisX(500.0), nullptr);
  const size_t lines = plane->m_lines.size();
  SelectPlate(&room->m_floor);
  ASSERT_EQ(COrvModelApp::SlopeChange(kRaised), 1);
  for (const CPanelBase* made : LiveSurfaces(room->m_floor)) {
    EXPECT_NE(made, floor);
    EXPECT_EQ(made->GetTreeInfo()->GetDisplay(), 3);
    EXPECT_EQ(made->m_attr.flags, 1);
    EXPECT_EQ(made->m_attr.level, 7);
    const CPln* copy = made->m_pPlane.get();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, plane);
    EXPECT_EQ(copy->m_lines.size(), lines);
  }
  // The replaced floor keeps its own for an undo.
  EXPECT_EQ(floor->GetPlane(1), plane);
  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  EXPECT_TRUE(floor->IsAlive());
  EXPECT_EQ(floor->GetPlane(1), plane);
}

TEST_F(RoomFinishTest, WallMovedByTheFieldsKeepsItsRoomsNamesSettingsAndFinishes) {
  BuildDressedHome();
  CWall* wall = WallAt(4000);
  ASSERT_NE(wall, nullptr);
  const CRoom* left = RoomAt(1);
  const CRoom* right = RoomAt(2);
  MoveWall(wall, CLine2D({4300, 0}, {4300, 4000}));
  ASSERT_EQ(wall->m_line.start.x, 4300);
  EXPECT_NE(RoomAt(1), left) << "the rooms at the wall were formed anew";
  EXPECT_NE(RoomAt(2), right);
  ExpectDressed();
  EXPECT_EQ(Text().find("部屋を結合しました"), std::string::npos) << Text();
  ExpectDressed(Reloaded());
  ASSERT_EQ(COrvModelApp::Undo(doc), 1);
  EXPECT_EQ(RoomAt(1), left);
  ExpectDressed();
  ASSERT_EQ(COrvModelApp::Redo(doc), 1);
  ExpectDressed();
}

TEST_F(RoomFinishTest, RoomsJoinedByAWallMoveAreNamedInTheStatusText) {
  // Two rooms on the west, one of them south of a short wall that is
  // T-joined into the dividing wall; the dividing wall moves east without it.
  DrawRoom(0, 0, 6000, 4000);
  DrawWalls({{3000, 0}, {3000, 4000}});
  DrawWalls({{0, 2000}, {3000, 2000}});
  ASSERT_EQ(InnerRooms().size(), 3u);
  const char* const names[] = {"居間", "食堂", "台所"};
  const CVector2D middles[] = {{1500, 1000}, {1500, 3000}, {4500, 2000}};
  const auto roomAt = [&](const CVector2D& p) -> CRoom* {
    for (CRoom* room : InnerRooms()) {
      for (const CPanelBase* floor : LiveSurfaces(room->m_floor)) {
        if (CoversPlace(*floor, {p.x, p.y, 0})) return room;
      }
    }
    return nullptr;
  };
  for (int i = 0; i < 3; ++i) {
    CRoom* room = roomAt(middles[i]);
    ASSERT_NE(room, nullptr);
    room->GetTreeInfo()->SetName(names[i]);
    CRoomDef def = room->m_def;
    def.m_skirtingHeight = kSkirting;
    room->SetDef(def);
  }
  MoveWall(WallAt(3000), CLine2D({3300, 0}, {3300, 4000}));
  ASSERT_EQ(InnerRooms().size(), 2u);
  CRoom* joined = roomAt(middles[0]);
  ASSERT_NE(joined, nullptr);
  EXPECT_EQ(roomAt(middles[1]), joined);
  EXPECT_TRUE(joined->GetTreeInfo()->GetName() == "居間" || joined->GetTreeInfo()->GetName() == "食堂");
  EXPECT_EQ(joined->m_def.m_skirtingHeight, kSkirting);
  EXPECT_EQ(roomAt(middles[2])->GetTreeInfo()->GetName(), "台所");
  EXPECT_TRUE(Text().ends_with("部屋を結合しました: 居間, 食堂")) << Text();
}

// The dining room's ceiling steps at x 3025, each step finished apart. A
// wall edit that forms the room anew gives each new step the finish of the
// old step that lay where it lies; a step that a wall leaves in a room of
// its own, or that no longer lies in the room, is named in the status text,
// and undo brings the finishes back.
TEST_F(RoomFinishTest, CeilingStepsKeepTheirOwnFinishesAcrossWallEdits) {
  BuildDressedHome();
  SelectPlate(&RoomAt(1)->m_ceiling);
  ASSERT_EQ(COrvModelApp::SlopeChange(kStepped), 1);
  const double height = 2600.0;
  auto line = BuildEditLineRecord(doc, RoomAt(1)->m_ceiling.GetSlope(1), 3025.0, &height);
  ASSERT_NE(line, nullptr);
  doc->Commit(std::move(line));
  CMaterial west;
  west.SetName("西段");
  CMaterial east;
  east.SetName("東段");
  const CVector3D westMiddle(2500, 2000, 0);
  const CVector3D eastMiddle(3500, 2000, 0);
  ASSERT_EQ(LiveSurfaces(RoomAt(1)->m_ceiling).size(), 2u);
  for (CPanelBase* surface : LiveSurfaces(RoomAt(1)->m_ceiling)) {
    surface->m_pMaterial = doc->m_materials.Add(CoversPlace(*surface, westMiddle) ? &west : &east);
  }
  // The ceiling material of the named room's surface at the place, "" when
  // none of its surfaces lies there.
  const auto finishAt = [&](const char* room, const CVector3D& place) -> std::string {
    for (const CRoom* r : doc->m_rooms) {
      if (!r->IsAlive() || r->IsOuter() || r->GetTreeInfo()->GetName() != room) continue;
      for (const CPanelBase* surface : LiveSurfaces(r->m_ceiling)) {
        if (CoversPlace(*surface, place)) return MaterialName(*surface);
      }
    }
    return "";
  };
  const struct {
    const char* edit;
    std::function<std::string()> apply;  // what the status bar said once it was done
    std::string told;                    // "" for no word of finishes
    std::string westFinish, eastFinish;  // the dining room's there after the edit
  } edits[] = {
      {"the west wall moved out: both steps stay in the room",
       [&] {
         MoveWall(WallAt(2000), CLine2D({1700, 0}, {1700, 4000}));
         return Text();
       },
       "", "西段", "東段"},
      {"a wall drawn beside the step line leaves the east step a room of its own",
       [&] {
         // The wall tool's end writes its own text: what the wall's commit said is taken before.
         doc->m_gui.m_moveMode = 0;
         Wall(kToolBegin);
         for (const CVector2D& p : {CVector2D(3100, 0), CVector2D(3100, 4000)}) {
           Wall(kToolMove, p.x, p.y);
           Wall(kToolClick, p.x, p.y);
         }
         const std::string said = Text();
         Wall(kToolCancel);
         return said;
       },
       "分かれた部屋へ床・天井の仕上げが移りました: 食堂の天井。元に戻すと戻ります。", "西段", ""},
      {"the east wall moved onto the step line: the east step leaves the room",
       [&] {
         MoveWall(WallAt(4000), CLine2D({3000, 0}, {3000, 4000}));
         return Text();
       },
       "床・天井の仕上げを外しました: 食堂の天井。元に戻すと戻ります。", "西段", ""},
  };
  for (const auto& edit : edits) {
    SCOPED_TRACE(edit.edit);
    const int undoIndex = doc->m_undoIndex;
    const std::string said = edit.apply();
    ASSERT_GT(doc->m_undoIndex, undoIndex);
    EXPECT_EQ(finishAt("食堂", westMiddle), edit.westFinish);
    EXPECT_EQ(finishAt("食堂", eastMiddle), edit.eastFinish);
    if (edit.told.empty()) {
      EXPECT_EQ(said.find("仕上げ"), std::string::npos) << said;
    } else {
      EXPECT_NE(said.find(edit.told), std::string::npos) << said;
    }
    while (doc->m_undoIndex > undoIndex) ASSERT_EQ(COrvModelApp::Undo(doc), 1);
    EXPECT_EQ(finishAt("食堂", westMiddle), "西段");
    EXPECT_EQ(finishAt("食堂", eastMiddle), "東段");
  }
}

}  // namespace
