/*
 * Runs whole conversions against a recording light engine and checks which calls arrive, in what
 * order and with what values. Each test builds its model by hand or from box walls, calls Run, and
 * then reads the recorded calls and the light document through Rec and LightDoc. Calls are matched
 * by the addresses of the model's elements, so those must still exist when the checks run. The
 * recorder is one shared object, which the fixture resets before and after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/scene/attach/Attach.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/surface/Material.h"
#include "light/app/LightApp.h"
#include "light/doc/LightCalcState.h"
#include "model/app/ModelApp.h"
#include "model/convert/RoomToLight.h"
#include "model/document/doc/ModelDoc.h"
#include "model/elements/faces/panels/LinPnl.h"
#include "model/elements/faces/panels/PanelBase.h"
#include "model/elements/faces/panels/tests/PanelFixture.h"
#include "model/elements/structure/beams/Beam.h"
#include "model/elements/structure/columns/Column.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/elements/structure/walls/Wall.h"
#include "model/tests/BoxRoom.h"
#include "model/tests/ModelFixture.h"
#include "testing/RecordingLight.h"

namespace {

// Ceiling height of the rooms made here, mm.
constexpr double kCeiling = 2400.0;

class ModelToLightTest : public ModelTest {
 protected:
  void SetUp() override {
    // The base sets up first, and the recorder is emptied before the light document is made,
    // because a reset afterwards would drop that document's record.
    ModelTest::SetUp();
    RecordingLight::Get().Reset();
    doc = NewDoc(1);
    light = COrvLightApp::New();
  }
  void TearDown() override {
    RecordingLight::Get().Reset();
    ModelTest::TearDown();
  }

  RecordingLight& Rec() { return RecordingLight::Get(); }
  // Usable only while the recorder knows the handle in light; a closed document has nothing to
  // dereference.
  RecordingLight::Doc& LightDoc() { return *Rec().Find(light); }

  // The calls of the conversion, the engine's own New left out.
  std::vector<std::string> Run() {
    // Clearing drops the call that made the light document, so a list starts with the conversion's
    // own first call.
    Rec().calls.clear();
    result = COrvModelApp::ModelToLight(doc, light);
    // GetState is left out of the names: it is also called once per panel to store the mesh
    // setting, and would clutter the expected order.
    return Rec().Names({"GetState"});
  }

  // A ceiling surface of the room over the square from the origin, seen from
  // below.
  CPanelBase* AddCeiling(CRoom& room, double size) {
    auto* surface = new CPanelBase();
    surface->m_category = kCategoryRomPnl;
    surface->m_type = kTypeCelPnl;
    surface->SetAlive(true);
    auto outline = std::make_unique<CLoop3D>();
    // The points run clockwise seen from above, which makes the normal point down into the room.
    // The direction of the sun and sky openings depends on it.
    outline->points = {{0, 0, kCeiling}, {0, size, kCeiling}, {size, size, kCeiling}, {size, 0, kCeiling}};
    outline->CalcNormal();
    surface->ReplaceOutline(std::move(outline), 0);
    surface->m_pMaterial = doc->GetDefaultMaterial(CModelDoc::kMtlCeiling);
    room.m_ceiling.m_surfaces.push_back(surface);
    return surface;
  }

  // A part placed on the panel at (x, y) cutting a 1 m square out of it;
  // the part reaches `above` mm up from the ceiling.
  CAttach* AddOpening(CPanelBase& panel, double x, double y, int kind, double above) {
    auto part = std::make_unique<CParts>();
    part->GetTreeInfo()->SetName("天窓");
    part->m_box.min = CVector3D(0, 0, 0);
    part->m_box.max = CVector3D(1000, 1000, above);
    // The document's list takes the part over, so from here on the plain pointer it returns is
    // used.
    CParts* placed = doc->m_parts.Append(std::move(part));
    auto attach = std::make_unique<CAttach>();
    attach->SetElement(placed, &panel);
    attach->m_kind = static_cast<int8_t>(kind);
    // The placement moves the part's box, which starts at its own origin, to the ceiling: its z
    // range becomes 2400 to 2400 + above.
    attach->m_placement.SetOrigin(CVector3D(x, y, kCeiling));
    auto link = std::make_unique<CAtcLink>();
    link->SetTarget(&panel);
    link->m_cut = 1;
    // Four corners, enough for an opening, which needs at least three; they trace the bottom of
    // the part's box on the panel.
    link->m_outline.points = {
        {x, y, kCeiling}, {x + 1000, y, kCeiling}, {x + 1000, y + 1000, kCeiling}, {x, y + 1000, kCeiling}};
    link->m_outline.CalcNormal();
    attach->AddLink(std::move(link));
    // Fetched before the move, after which the local pointer is empty.
    CAttach* added = attach.get();
    panel.Add(std::move(attach));
    return added;
  }

  CModelDoc* doc = nullptr;
  void* light = nullptr;
  // Starts at a value unlike the 0 of a refused conversion, so that a run that never happened
  // shows.
  int result = -1;
};

}  // namespace

TEST_F(ModelToLightTest, ModelWithoutRoomsIsSetUpCopiedAndPrepared) {
  doc->m_state.m_lightQuality = -1;
  doc->m_state.m_lightNorth = 20.0;
  // An arbitrary value that can reach the result only by being passed through from Prepare.
  Rec().prepareResult = 7;
  // The structure call is made even with no walls or columns, while no room call appears at all.
  const std::vector<std::string> expected = {"CheckHOrvMng", "Setup",    "CopyMaterialAry", "CopyTextureAry",
                                             "AddStruct",    "CopyView", "Prepare"};
  EXPECT_EQ(Run(), expected);
  EXPECT_EQ(result, 7);
  // Without kept calculation settings nothing overrides the quality, so even -1 arrives as it is.
  EXPECT_EQ(LightDoc().setup.quality, -1);
  EXPECT_EQ(LightDoc().setup.northAngle, 20.0);
  // With no rooms there is nothing to span a box, and the engine receives it invalid.
  EXPECT_FALSE(LightDoc().box.IsValid());
  EXPECT_EQ(Rec().CallsNamed("Prepare").front()->element, nullptr);
  ASSERT_EQ(LightDoc().materials.size(), 11u);
  EXPECT_EQ(LightDoc().materials.back().name, "天空光");
  // Progress ends at 0 rather than 1: the conversion publishes 0 once more after Prepare.
  EXPECT_EQ(doc->m_state.m_progress, 0.0f);
  EXPECT_EQ(doc->m_state.m_ratio, 1);
  EXPECT_EQ(doc->m_busy, 0);
}

TEST_F(ModelToLightTest, UnknownLightDocumentChangesNothing) {
  // Keeps the old handle value, so that the closed document's handle is what gets passed on,
  // whatever Delete leaves in light.
  void* closed = light;
  COrvLightApp::Delete(light);
  light = closed;
  // The check is the one call made; the conversion returns before touching the model or publishing
  // progress.
  EXPECT_EQ(Run(), std::vector<std::string>{"CheckHOrvMng"});
  EXPECT_EQ(result, 0);
  EXPECT_EQ(COrvModelApp::ModelToLight(nullptr, light), 0);
}

TEST_F(ModelToLightTest, FloorIsOpaqueForTheLightDocumentAndTransparentAgainAfter) {
  doc->m_state.m_floorTransparent = 1;
  CMaterial* floor = doc->GetDefaultMaterial(CModelDoc::kMtlFloor);
  floor->m_transparencyOn = 1;
  // Has to equal the document's own floor transparency, since the conversion puts back that
  // constant and not the value it found.
  floor->m_transparency = 0.5f;
  Run();
  // What the engine saw when the list was copied, in the middle of the conversion; the model's own
  // material is checked separately below.
  const SeenMaterial& seen = LightDoc().materials[CModelDoc::kMtlFloor];
  EXPECT_EQ(seen.transparencyOn, 0);
  EXPECT_EQ(seen.transparency, 0.0f);
  EXPECT_EQ(floor->m_transparencyOn, 1);
  EXPECT_EQ(floor->m_transparency, 0.5f);
}

TEST_F(ModelToLightTest, OverrideQualityOfTheKeptSettingsIsPassedOn) {
  doc->m_state.m_lightQuality = 0;
  doc->m_lightCalcState = std::make_unique<CLightCalcState>();
  // Any nonzero value here makes qualityOverride win, so 3 is expected in place of the 0 set in
  // the document's state.
  doc->m_lightCalcState->overrideQuality = 1;
  doc->m_lightCalcState->qualityOverride = 3;
  Run();
  EXPECT_EQ(LightDoc().setup.quality, 3);
  EXPECT_EQ(Rec().CallsNamed("Prepare").front()->element, doc->m_lightCalcState.get());
  // The light document holds calculation settings of its own after Prepare, with the override
  // still in them.
  ASSERT_NE(LightDoc().calcState, nullptr);
  EXPECT_EQ(LightDoc().calcState->qualityOverride, 3);
}

TEST_F(ModelToLightTest, OnlyMaterialsInUseAreCopiedAndTheModelKeepsAll) {
  auto extra = std::make_unique<CMaterial>();
  extra->SetName("未使用");
  CMaterial* unused = doc->m_materials.Add(extra);
  Run();
  // The extra material is out of the list during the copy, so the count is that of the defaults
  // alone.
  EXPECT_EQ(Rec().CallsNamed("CopyMaterialAry").front()->values[0], CModelDoc::kDefaultMaterialCount);
  ASSERT_EQ(doc->m_materials.GetSize(), CModelDoc::kDefaultMaterialCount + 1);
  // Back at its old index after the run and still the same object, so pointers and indices held by
  // the model stay good.
  EXPECT_EQ(doc->m_materials.GetAt(CModelDoc::kDefaultMaterialCount), unused);
}

TEST_F(ModelToLightTest, RoomsHandOverTheirSurfacesOpeningsAndMouldingsWithProgress) {
  auto* room = new CRoom();
  CPanelBase* ceiling = AddCeiling(*room, 4000.0);
  ceiling->m_attr.SetLevel(3);
  // Kind 4 on a ceiling makes it a daylight opening, and the part reaches 300 above the surface.
  CAttach* skylight = AddOpening(*ceiling, 1000.0, 1000.0, 4, 300.0);
  // Stays in the document's room list, so it takes part in the progress count although no light
  // room is made for it.
  auto* dead = new CRoom();
  dead->SetAlive(false);
  auto* refused = new CRoom();
  AddCeiling(*refused, 2000.0);
  Rec().refusedRooms.insert(refused);
  // Lets the recorder note the progress value at each call, which is how the steps between the
  // rooms are checked below.
  Rec().watchedProgress = &doc->m_state.m_progress;

  // The second AddRoom is the refused room: no panel or moulding call follows it although it has a
  // ceiling.
  const std::vector<std::string> expected = {"CheckHOrvMng", "Setup",       "CopyMaterialAry", "CopyTextureAry",
                                             "AddRoom",      "AddPanel",    "AddEmbedMesh",    "AddAttach",
                                             "AddSunPanel",  "AddSkyPanel", "AddMolding",      "AddRoom",
                                             "AddStruct",    "CopyView",    "Prepare"};
  EXPECT_EQ(Run(), expected);

  const std::vector<const LightCall*> rooms = Rec().CallsNamed("AddRoom");
  EXPECT_EQ(rooms[0]->element, room);
  EXPECT_EQ(rooms[0]->values, std::vector<int>{0});
  EXPECT_EQ(rooms[0]->progress, 0.0f);
  EXPECT_EQ(rooms[1]->element, refused);
  // Three rooms count, the dead one too. The refused room is the third, so two of three are done
  // when it is added.
  EXPECT_FLOAT_EQ(rooms[1]->progress, 2.0f / 3.0f);
  EXPECT_EQ(Rec().CallsNamed("AddStruct").front()->progress, 1.0f);

  // One light panel: the outline with the skylight's hole, the ceiling
  // material, no texture, the surface's mesh setting.
  const LightCall& panel = *Rec().CallsNamed("AddPanel").front();
  EXPECT_EQ(panel.target, nullptr);
  EXPECT_EQ(panel.element, ceiling);
  // Material index, texture index and number of loops: -1 because the surface has no texture, 2
  // for the outline and one hole.
  EXPECT_EQ(panel.values, (std::vector<int>{CModelDoc::kMtlCeiling, -1, 2}));
  EXPECT_EQ(panel.attr.level, 3);
  const LightCall& attach = *Rec().CallsNamed("AddAttach").front();
  EXPECT_EQ(attach.target, panel.result);
  EXPECT_EQ(attach.element, skylight);
  EXPECT_EQ(attach.values, std::vector<int>{1});

  // The sun opening on the cut-out, turned to face the room below; the sky
  // opening 301 mm up, beyond the top of the skylight.
  const LightCall& sun = *Rec().CallsNamed("AddSunPanel").front();
  const LightCall& sky = *Rec().CallsNamed("AddSkyPanel").front();
  ASSERT_EQ(sun.loops.size(), 1u);
  ASSERT_EQ(sky.loops.size(), 1u);
  // The cut-out has the same winding as the ceiling, so it is reversed and its normal ends up
  // opposite to the panel's.
  EXPECT_LT(sun.loops[0].normal.Dot(ceiling->m_pOutline->normal), 0.0);
  ASSERT_EQ(sky.loops[0].points.size(), sun.loops[0].points.size());
  for (size_t i = 0; i < sun.loops[0].points.size(); ++i) {
    // The part's height of 300 plus the extra 1. The recorded sun opening stays put although the
    // conversion moves the same loop afterwards.
    EXPECT_NEAR(sky.loops[0].points[i].z - sun.loops[0].points[i].z, 301.0, 1e-9);
  }
  const LightCall& molding = *Rec().CallsNamed("AddMolding").front();
  EXPECT_EQ(molding.element, nullptr);
  EXPECT_EQ(molding.other, nullptr);
  // The room has no mouldings, yet the call is made, with null meshes and -1 for both materials.
  EXPECT_EQ(molding.values, (std::vector<int>{-1, -1}));
}

TEST_F(ModelToLightTest, OpeningsKeepDaylightOutByTheirPartOrOnFloors) {
  auto* room = new CRoom();
  CPanelBase* ceiling = AddCeiling(*room, 4000.0);
  // Three reasons to refuse daylight follow: a flag on the part of an otherwise valid ceiling
  // opening, a kind that is no opening, and a carrier that is neither a side panel nor a ceiling.
  CAttach* door = AddOpening(*ceiling, 500.0, 500.0, 4, 0.0);
  static_cast<CParts*>(door->m_pElm)->m_placeFlags = 0x08;
  CAttach* lamp = AddOpening(*ceiling, 2000.0, 2000.0, 2, 0.0);
  CPanelBase* floor = AddCeiling(*room, 4000.0);
  // The helper makes a ceiling surface; changing its type is enough, because the conversion goes
  // by the type and not by the plate holding the surface.
  floor->m_type = kTypeFlrPnl;
  CAttach* hatch = AddOpening(*floor, 0.0, 0.0, 4, 0.0);
  EXPECT_FALSE(IsDaylightOpening(*door));
  EXPECT_FALSE(IsDaylightOpening(*lamp));
  EXPECT_FALSE(IsDaylightOpening(*hatch));
  Run();
  EXPECT_TRUE(Rec().CallsNamed("AddSunPanel").empty());
  EXPECT_TRUE(Rec().CallsNamed("AddSkyPanel").empty());
  // Both openings of the ceiling are holes of its one light panel.
  const std::vector<const LightCall*> panels = Rec().CallsNamed("AddPanel");
  ASSERT_EQ(panels.size(), 2u);
  // The outline and two holes: keeping daylight out does not stop an attachment from cutting the
  // panel.
  EXPECT_EQ(panels[0]->values[2], 3);
  for (const LightCall* attach : Rec().CallsNamed("AddAttach")) EXPECT_EQ(attach->values, std::vector<int>{0});
}

// A window through an exterior wall lets daylight in on the outer room's
// face of the wall only; the room's own face hands the window over as a
// daylight attachment.
TEST_F(ModelToLightTest, WindowInAnExteriorWallOpensTheOuterFaceToTheSky) {
  // Set before the walls are built and the model is rebuilt on the plane.
  doc->m_basPln.SetExtents(-10000.0, 10000.0, -10000.0, 10000.0);
  AddBoxWalls(3600.0, 2700.0);
  RebuildAll(*doc);
  CRoom* room = FindRoom(*doc, false);
  ASSERT_NE(room, nullptr);
  // The global helper from the included test headers; without the leading colons the fixture's own
  // AddOpening would hide it.
  CParts* window = ::AddOpening(*doc, 1200.0, 900.0);
  window->m_fixing = CParts::kFixThroughWall;
  // Its outline on the opposite face too.
  window->m_attachLoops.push_back(std::make_unique<CLoop3D>(*window->m_attachLoops[0]));
  CLinPnl* inside = FaceAlong(*room, 0.0);
  // The wall's other face, looked up at a point on the room's side; it belongs to the outer room.
  CLinPnl* outside = static_cast<CLinPnl*>(inside->GetFacingPanel(CVector3D(1800.0, 0.0, 900.0)));
  ASSERT_TRUE(inside != nullptr && outside != nullptr);
  CAttach* placed = inside->AttachAt(window, {1800.0, inside->GetStart().y, 900.0}, 0);
  ASSERT_TRUE(placed != nullptr && placed->IsAlive());
  // Attaching to the inner face has put the window on the outer face as well, which the rest of
  // the test relies on.
  ASSERT_EQ(outside->GetSize(), 1);
  Run();
  // Each face is one light panel; the window's openings are on the outer one.
  const auto lightPanelOf = [&](const CLinPnl* face) -> const void* {
    for (const LightCall* call : Rec().CallsNamed("AddPanel")) {
      if (call->element == face) return call->result;
    }
    return nullptr;
  };
  const void* insidePanel = lightPanelOf(inside);
  const void* outsidePanel = lightPanelOf(outside);
  ASSERT_TRUE(insidePanel != nullptr && outsidePanel != nullptr);
  const std::vector<const LightCall*> suns = Rec().CallsNamed("AddSunPanel");
  const std::vector<const LightCall*> skies = Rec().CallsNamed("AddSkyPanel");
  ASSERT_EQ(suns.size(), 1u);
  ASSERT_EQ(skies.size(), 1u);
  // The inner face belongs to a room that is not outer, so its light panel gets neither sun nor
  // sky.
  EXPECT_EQ(suns[0]->target, outsidePanel);
  EXPECT_EQ(skies[0]->target, outsidePanel);
  // Seen from outside, turned to face the outer face's own way.
  EXPECT_GE(suns[0]->loops[0].normal.Dot(outside->m_pOutline->normal), 0.0);
  const std::vector<const LightCall*> attaches = Rec().CallsNamed("AddAttach");
  ASSERT_EQ(attaches.size(), 1u);
  // The inner face is the carrier, so it alone hands over the attachment. The value 1 comes from
  // the second link, whose target faces the outer room.
  EXPECT_EQ(attaches[0]->target, insidePanel);
  EXPECT_EQ(attaches[0]->values, std::vector<int>{1});
  // Both faces hand over the window's mesh embedded in them.
  int embedded = 0;
  for (const LightCall* call : Rec().CallsNamed("AddEmbedMesh")) embedded += call->element == placed ? 1 : 0;
  EXPECT_EQ(embedded, 2);
  // The room's skirting and cornice go with it, after its panels.
  const void* lightRoom = nullptr;
  for (const LightCall* call : Rec().CallsNamed("AddRoom")) {
    if (call->element == room) lightRoom = call->result;
  }
  const LightCall* molding = nullptr;
  for (const LightCall* call : Rec().CallsNamed("AddMolding")) {
    // Both rooms make a moulding call, so the right one is found by its target, the light room
    // recorded for this room.
    if (call->target == lightRoom) molding = call;
  }
  ASSERT_NE(molding, nullptr);
  EXPECT_EQ(molding->element, room->m_floor.m_pMolding.get());
  EXPECT_EQ(molding->other, room->m_ceiling.m_pMolding.get());
  EXPECT_NE(molding->element, nullptr);
  // Values hold the skirting's material first, then the cornice's, in the order of the two meshes.
  EXPECT_EQ(molding->values[0], doc->m_materials.GetIndex(room->m_floor.m_pMolding->m_pMaterial));
}

// A beam on a wall face hands its live faces over into the light room of the
// face that carries it, after the face itself.
TEST_F(ModelToLightTest, BeamFacesJoinTheirCarriersLightRoom) {
  doc->m_basPln.SetExtents(-10000.0, 10000.0, -10000.0, 10000.0);
  AddBoxWalls(3600.0, 2700.0);
  RebuildAll(*doc);
  CRoom* room = FindRoom(*doc, false);
  ASSERT_NE(room, nullptr);
  CLinPnl* carrier = FaceAlong(*room, 0.0);
  CVector3D point(1000.0, 0.0, 2100.0);
  auto beam = std::make_unique<CBeam>(carrier, point, 1);
  CAttach* placed = carrier->AttachAt(beam.get(), point, 0);
  ASSERT_TRUE(placed != nullptr && placed->CElement::IsAlive());
  // Released only once the placement has succeeded; a failed assertion above still leaves the beam
  // to its unique_ptr.
  CBeam* standing = beam.release();
  std::vector<CContainer*> faces;
  standing->GetFaces(faces);
  // The side lying on the wall is not among them.
  ASSERT_EQ(faces.size(), 3u);
  Run();

  const void* lightRoom = nullptr;
  for (const LightCall* call : Rec().CallsNamed("AddRoom")) {
    if (call->element == room) lightRoom = call->result;
  }
  ASSERT_NE(lightRoom, nullptr);
  size_t carrierAt = 0;
  std::vector<size_t> faceAt;
  const std::vector<const LightCall*> panels = Rec().CallsNamed("AddPanel");
  for (size_t i = 0; i < panels.size(); ++i) {
    // Positions count from 1, so that 0 stands for a face not met.
    if (panels[i]->element == carrier) carrierAt = i + 1;
    for (const CContainer* face : faces) {
      if (panels[i]->element != face) continue;
      faceAt.push_back(i + 1);
      // The target light room is that of the carrier, since a beam has no room call of its own.
      EXPECT_EQ(panels[i]->other, lightRoom);
      EXPECT_EQ(panels[i]->values[0], CModelDoc::kMtlBeam);
    }
  }
  // As many panels as faces: each beam face is one light panel, neither split nor handed over
  // twice.
  ASSERT_EQ(faceAt.size(), faces.size());
  for (size_t at : faceAt) EXPECT_GT(at, carrierAt);
  // The beam itself is no light attachment.
  for (const LightCall* call : Rec().CallsNamed("AddAttach")) EXPECT_NE(call->element, placed);
}

// The structure group takes every live wall, then every live column, each
// with its cap; the caps stay with their elements afterwards.
TEST_F(ModelToLightTest, WallsThenColumnsLendTheirCapsToTheStructure) {
  doc->m_basPln.SetExtents(-10000.0, 10000.0, -10000.0, 10000.0);
  AddBoxWalls(3600.0, 2700.0);
  const double angle = 0.0;
  auto* column = new CColumn({-2000.0, 1500.0}, &angle);
  // Lies away from the box, so it takes no part in the room's corners.
  auto* gone = new CWall(CLine2D({-5000.0, -5000.0}, {-4000.0, -5000.0}));
  RebuildAll(*doc);
  // Marked dead after the rebuild, so the wall is still in the document's list and only the check
  // for life can keep it out.
  gone->SetAlive(false);
  std::vector<const void*> expected;
  for (CWall* wall : doc->m_walls) {
    if (wall != gone) expected.push_back(wall);
  }
  expected.push_back(column);
  // Fixed before the caps are added: the loop below appends to the same list and would otherwise
  // never reach its end.
  const size_t elements = expected.size();
  for (size_t i = 0; i < elements; ++i) {
    // The list holds untyped pointers. All entries but the last are walls and can be cast back as
    // such; the last is the column, asked directly.
    const CPolygon* cap = i + 1 < elements ? static_cast<const CWall*>(expected[i])->GetMesh() : column->GetMesh();
    ASSERT_NE(cap, nullptr);
    expected.push_back(cap);
  }
  Run();
  const LightCall& structure = *Rec().CallsNamed("AddStruct").front();
  // Four box walls and one column make 5 elements, with 5 caps to match.
  EXPECT_EQ(structure.values, (std::vector<int>{5, 5}));
  // Elements first and then caps, both in the same order, so that the cap at position n belongs to
  // the element at position n.
  EXPECT_EQ(structure.items, expected);
  EXPECT_EQ(column->GetMesh(), expected.back());
  // Reads the cap after the run, when the list it was lent in is gone; a list that had deleted its
  // entries would leave a dangling mesh here.
  EXPECT_FALSE(column->GetMesh()->m_corners.empty());
}
