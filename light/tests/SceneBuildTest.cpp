/*
 * Drives the light scene through the COrvLightApp exports and then looks inside the document to
 * see what they built. The fixture makes a document, sets its extent and gives it one material;
 * the tests add rooms, panels, openings and parts, and some go on to Prepare and Calc, which must
 * come in that order. The handle the exports take is the CLightDoc itself, so the tests check its
 * rooms, lamps and state directly. The Japanese status texts are compared character by character,
 * spaces included.
 */
#include "light/scene/SceneBuild.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/scene/attach/Attach.h"
#include "core/scene/lamp/Lamp.h"
#include "core/scene/layers/MultiTxtAry.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/projection/PrjAry.h"
#include "core/scene/render/pick/PickContext.h"
#include "core/scene/surface/Material.h"
#include "light/app/LightApp.h"
#include "light/calc/LightSetup.h"
#include "light/doc/LightDoc.h"
#include "light/solver/driver/LgtClc.h"
#include "light/tests/BuildLengths.h"
#include "light/tests/LayeredPart.h"
#include "platform/os/MessagePump.h"
#include "testing/PickCamera.h"

namespace {

constexpr int kViewSize = 200;

// The corners run counter-clockwise seen from above. The order matters to the opening test, which
// expects the loop's facing to be turned over.
CLoop3D Square(double x, double y, double size, double z) {
  CLoop3D loop;
  loop.points = {{x, y, z}, {x + size, y, z}, {x + size, y + size, z}, {x, y + size, z}};
  loop.CalcNormal();
  return loop;
}

CLoop3DAry Loops(const CLoop3D& loop) {
  CLoop3DAry loops;
  loops.Add(loop);
  return loops;
}

// A model surface: its type and name are all the engine reads.
std::unique_ptr<CTreeElm> Surface(int8_t type, const std::string& name) {
  auto surface = std::make_unique<CTreeElm>();
  surface->m_type = type;
  surface->GetTreeInfo()->SetName(name);
  return surface;
}

// A part of one 400 x 400 face at its origin.
std::unique_ptr<CParts> Part(const std::string& name) {
  // The array lengths have to agree: one face, whose corner count is 4, uses four entries of the
  // index list, which name the four vertices.
  auto part = std::make_unique<CParts>();
  part->m_category = kCategoryPrt;
  part->GetTreeInfo()->SetName(name);
  auto face = std::make_unique<CPolygon>();
  face->AllocVertex(4, CPolygon::kPositions);
  face->m_positions = {CVector3F(0, 0, 0), CVector3F(400, 0, 0), CVector3F(400, 400, 0), CVector3F(0, 400, 0)};
  face->AllocFace(1);
  face->m_corners = {4};
  face->AllocIndex(4);
  face->m_indices = {0, 1, 2, 3};
  // A plain back pointer: the part owns the face through m_shapes, so the face does not outlive
  // it.
  face->m_pOwner = part.get();
  part->m_shapes.Add(std::move(face));
  return part;
}

// Gives each test a fresh document of 4000 x 4000 x 2400 with a single material, the one index 0
// refers to. The extent matters to the expected counts, since the patch size follows from its
// longest side.
class SceneBuildTest : public ::testing::Test {
 protected:
  void SetUp() override {
    handle = COrvLightApp::New();
    CBox3D box;
    box.Extend(CVector3D(0, 0, 0));
    box.Extend(CVector3D(4000, 4000, 2400));
    CLightSetup setup;
    COrvLightApp::Setup(handle, box, setup);
    auto floorMaterial = std::make_unique<CMaterial>();
    floorMaterial->SetName("床材");
    models.Append(std::move(floorMaterial));
    COrvLightApp::CopyMaterialAry(handle, models);
  }
  void TearDown() override { COrvLightApp::Exit(); }

  // Reaches past the exports to the document behind the handle.
  CLightDoc& Doc() { return *static_cast<CLightDoc*>(handle); }

  CLgtRoom* AddRoom(const std::string& name, int outer) {
    // The model room is gone when this function returns, yet the light room's name is read later,
    // so AddRoom has to take the name over during the call.
    auto modelRoom = Surface(kTypeRomIn, name);
    return static_cast<CLgtRoom*>(COrvLightApp::AddRoom(handle, modelRoom.get(), outer));
  }
  CLgtPanel* AddFloor(CLgtRoom* room, const CLoop3D& outline) {
    CLoop3DAry loops = Loops(outline);
    // A null first argument asks for a new panel. The 0 is the index of the panel's material, and
    // -1 leaves the second index unused.
    return static_cast<CLgtPanel*>(COrvLightApp::AddPanel(nullptr, room, floor.get(), loops, 0, -1, nullptr));
  }

  void* handle = nullptr;
  CMaterialAry models;
  std::unique_ptr<CTreeElm> floor = Surface(kTypeFlrPnl, "床");
};

}  // namespace

TEST_F(SceneBuildTest, PanelPiecesJoinOnePanelAndTheOuterRoomHidesWhatItHolds) {
  CLgtRoom* room = AddRoom("居間", 0);
  CLgtPanel* panel = AddFloor(room, Square(0, 0, 2000, 0));
  ASSERT_NE(panel, nullptr);
  CLoop3DAry second = Loops(Square(2000, 0, 2000, 0));
  // Passing an existing panel adds the loops to it and returns the same pointer, so the room still
  // has one panel, now with two loops.
  EXPECT_EQ(COrvLightApp::AddPanel(panel, room, floor.get(), second, 0, -1, nullptr), panel);
  EXPECT_EQ(room->panels.size(), 1u);
  EXPECT_EQ(panel->loops.GetSize(), 2);
  EXPECT_EQ(panel->GetTreeInfo()->GetName(), "床");
  EXPECT_EQ(panel->material, Doc().materials[0]);
  // Patch size 1000 (a quarter of 4000): 4 + 4 cells.
  EXPECT_EQ(panel->mesh->PatchCount(), 8);
  EXPECT_EQ(panel->mesh->room, room);
  EXPECT_FALSE(panel->mesh->HasActive());

  CLgtRoom* outer = AddRoom("外部", 1);
  EXPECT_TRUE(outer->IsHidden());
  // The same call as for the inner room; the room it goes into is what makes this panel hidden and
  // its patches active.
  CLgtPanel* wall = AddFloor(outer, Square(0, 0, 1000, 0));
  EXPECT_TRUE(wall->IsHidden());
  EXPECT_TRUE(wall->mesh->HasAttrFlag());
  EXPECT_TRUE(wall->mesh->HasActive()) << "the outer room's patches are calculated while hidden";

  // An index beyond the lists is refused.
  CLoop3DAry more = Loops(Square(0, 0, 1000, 0));
  // The document has one material, so index 5 is out of range. In the next call even 0 is refused
  // for the second index, which has to be -1 here.
  EXPECT_EQ(COrvLightApp::AddPanel(nullptr, room, floor.get(), more, 5, -1, nullptr), nullptr);
  EXPECT_EQ(COrvLightApp::AddPanel(nullptr, room, floor.get(), more, 0, 0, nullptr), nullptr);
}

TEST_F(SceneBuildTest, APanelsNotPickableBitDoesNotLetTheSunInDirectly) {
  // A reference into the document's state: panels added from here on take their mesh attributes
  // from this record.
  CPgnAttr& handed = COrvLightApp::GetState(handle)->panelMeshAttr;
  handed.flags = CPgnAttr::kMeshDivision | CPgnAttr::kNotPickable;
  CLgtRoom* room = AddRoom("居間", 0);
  CLgtPanel* panel = AddFloor(room, Square(0, 0, 2000, 0));
  EXPECT_EQ(panel->meshAttr.flags, handed.flags) << "the panel keeps its record";
  EXPECT_FALSE(panel->mesh->HasAttrFlag()) << "an inner room's patch sees the sun only through an opening";
  // The panel keeps both bits, but the bit for not being pickable is taken off on the way to the
  // patches, so just the mesh division bit arrives.
  EXPECT_EQ(panel->mesh->patches[0].attr.flags, CPgnAttr::kMeshDivision);
  // The same record is in force here, yet the outer room's patches do get the flag, because it
  // comes from the room and not from the panel's attributes.
  CLgtPanel* wall = AddFloor(AddRoom("外部", 1), Square(0, 0, 1000, 0));
  EXPECT_TRUE(wall->mesh->HasAttrFlag());
}

TEST_F(SceneBuildTest, OpeningsAndStructure) {
  CLgtRoom* room = AddRoom("居間", 0);
  CLgtPanel* panel = AddFloor(room, Square(0, 0, 4000, 0));
  const CLoop3D hole = Square(1000, 1000, 1000, 0);
  // The hole is a const object, so the cast holds as long as the calls read the loop and do not
  // write to it. Each call appends a panel to the floor's room: the floor is at 0, the sun's at 1,
  // the sky's at 2.
  COrvLightApp::AddSunPanel(panel, const_cast<CLoop3D*>(&hole), nullptr);
  COrvLightApp::AddSkyPanel(panel, const_cast<CLoop3D*>(&hole), nullptr);
  ASSERT_EQ(room->panels.size(), 3u);
  const CLgtPanel* sun = room->panels[1];
  const CLgtPanel* sky = room->panels[2];
  EXPECT_EQ(sun->m_type, 0);
  EXPECT_TRUE(sun->IsHidden());
  // The hole is 1000 x 1000 and so is the patch size, which leaves a single patch.
  EXPECT_EQ(sun->mesh->PatchCount(), 1);
  EXPECT_TRUE(sun->mesh->HasActive());
  EXPECT_EQ(sun->mesh->room, nullptr);
  EXPECT_EQ(sky->m_type, 37);
  EXPECT_EQ(sky->GetTreeInfo()->GetName(), "開口");
  // The sky opening does not take the floor's material but the last one in the document's list.
  EXPECT_EQ(sky->material, Doc().materials[Doc().materials.GetSize() - 1]);
  EXPECT_TRUE(sky->IsSkyOpening());
  EXPECT_LT(sky->mesh->patches[0].vtx[0].normal.z, 0.0f) << "the opening's loop is reversed";

  std::vector<CTreeElm*> none;
  CPolygonAry noPolygons;
  // With neither walls nor polygons nothing is added, not even an empty room.
  EXPECT_EQ(COrvLightApp::AddStruct(handle, none, noPolygons), 0);
  EXPECT_EQ(Doc().rooms.size(), 1u);
  auto wall = Surface(kTypeWal, "壁");
  wall->m_category = kCategoryStr;
  std::vector<CTreeElm*> walls{wall.get()};
  CPolygonAry caps;
  auto cap = std::make_unique<CPolygon>();
  cap->m_pMaterial = models[0];
  caps.Add(std::move(cap));
  // One wall and one cap make one further room with one panel, on which the wall becomes a hidden
  // part that keeps its type.
  EXPECT_EQ(COrvLightApp::AddStruct(handle, walls, caps), 1);
  ASSERT_EQ(Doc().rooms.size(), 2u);
  const CLgtRoom* structure = Doc().rooms[1];
  EXPECT_EQ(structure->GetTreeInfo()->GetName(), "断面");
  ASSERT_EQ(structure->panels.size(), 1u);
  ASSERT_EQ(structure->panels[0]->parts.size(), 1u);
  EXPECT_TRUE(structure->panels[0]->parts[0]->IsHidden());
  EXPECT_EQ(structure->panels[0]->parts[0]->m_type, kTypeWal);
}

TEST_F(SceneBuildTest, NestedPartIsFlattenedOntoThePanelWithBothPlacements) {
  CLgtRoom* room = AddRoom("居間", 0);
  CLgtPanel* panel = AddFloor(room, Square(0, 0, 4000, 0));
  std::unique_ptr<CParts> table = Part("机");
  std::unique_ptr<CParts> vase = Part("花瓶");
  auto onTable = std::make_unique<CAttach>();
  onTable->SetElement(vase.get(), table.get());
  onTable->SetAlive(true);
  onTable->m_placement.Translate(0, 0, 700);
  // The qualified name picks the attachment holder's Add. The attachment moves into the table,
  // while the vase and the table stay with their unique_ptrs.
  table->CAttachHolder::Add(std::move(onTable));
  CAttach onFloor;
  onFloor.SetElement(table.get(), nullptr);
  onFloor.m_placement.Translate(1000, 1000, 0);

  ASSERT_NE(COrvLightApp::AddAttach(panel, &onFloor, 0), nullptr);
  // The vase comes before the table that carries it. Its box starts at x = 1000 from the table's
  // placement and z = 700 from its own, while the table stays at z = 0.
  ASSERT_EQ(panel->parts.size(), 2u);
  EXPECT_EQ(panel->parts[0]->GetTreeInfo()->GetName(), "花瓶");
  EXPECT_DOUBLE_EQ(panel->parts[0]->box.min.z, 700.0);
  EXPECT_DOUBLE_EQ(panel->parts[0]->box.min.x, 1000.0);
  EXPECT_DOUBLE_EQ(panel->parts[1]->box.min.z, 0.0);
  // The vase's own placement is back as it was.
  EXPECT_DOUBLE_EQ(table->GetAttaches()[0]->m_placement.GetOrigin().x, 0.0);
  // Lets go of the table before onFloor is destroyed; the table still belongs to its unique_ptr.
  onFloor.m_pElm = nullptr;
}

TEST_F(SceneBuildTest, ANestedPartsTextureLayersLieWhereBothPlacementsPutIt) {
  CLgtRoom* room = AddRoom("居間", 0);
  CLgtPanel* panel = AddFloor(room, Square(0, 0, 4000, 0));
  std::unique_ptr<CParts> table = Part("机");
  layered_part::Part cloth;
  auto onTable = std::make_unique<CAttach>();
  onTable->SetElement(&cloth.part, table.get());
  onTable->SetAlive(true);
  onTable->m_placement = cloth.attach.m_placement;
  // Copied now because the attachment is moved away on the next line, and the expected origin
  // below needs its placement.
  const CMatrix3D clothPlacement = onTable->m_placement;
  table->CAttachHolder::Add(std::move(onTable));
  CAttach onFloor;
  onFloor.SetElement(table.get(), nullptr);
  onFloor.m_placement.Translate(1000, 1000, 0);

  // The cloth's large face in patches, its small one kept whole.
  const ScopedBuildLengths lengths(500.0, 400.0f);
  ASSERT_NE(COrvLightApp::AddAttach(panel, &onFloor, 0), nullptr);
  const CLgtMsh& mesh = *panel->parts[0]->mesh;
  ASSERT_NE(mesh.prjList, nullptr);
  ASSERT_EQ(mesh.prjList->GetSize(), 2);
  // Applied from the inside out: the layer's projection, then the cloth on the table, then the
  // table on the floor. Leaving out either placement would shift the origin.
  const CVector3D expected = (cloth.projections[1]->GetMatrix() * clothPlacement * onFloor.m_placement).GetOrigin();
  const CVector3D origin = mesh.prjList->GetAt(1)->GetMatrix().GetOrigin();
  EXPECT_NEAR(origin.x, expected.x, 1e-6);
  EXPECT_NEAR(origin.y, expected.y, 1e-6);
  EXPECT_NEAR(origin.z, expected.z, 1e-6);
  ASSERT_GT(mesh.PatchCount(), 0);
  for (const CLgtPat& patch : mesh.patches) {
    ASSERT_NE(patch.layers, nullptr);
    EXPECT_EQ(patch.layers->GetSize(), 2);
  }
  ASSERT_EQ(mesh.PgnCount(), 1);
  // The whole polygon's layer must point at the mesh's own projection, the one already moved into
  // place, and not at the cloth's original.
  EXPECT_EQ(mesh.pgns[0].layers->GetAt(0)->GetProjection(), mesh.prjList->GetAt(1));
  onFloor.m_pElm = nullptr;
}

TEST_F(SceneBuildTest, ShowingOneRoomHidesTheOthersAndListsThem) {
  CLgtRoom* a = AddRoom("A", 0);
  CLgtRoom* b = AddRoom("B", 0);
  CLgtRoom* c = AddRoom("C", 0);
  // Added last, so it is rooms[3] below, and it gets no tree item.
  AddRoom("外部", 1);
  CLgtPanel* wallOfB = AddFloor(b, Square(0, 0, 1000, 0));
  wallOfB->m_type = kTypeWalPnl;
  // The tree has items for the rooms.
  // Any distinct handles serve as the tree's items.
  int items[3] = {};
  for (size_t i = 0; i < 3; ++i) Doc().rooms[i]->GetTreeInfo()->SetItem(reinterpret_cast<HTREEITEM>(&items[i]));

  // The list starts with an entry to show that the call replaces what it holds: the result is a
  // and c, with a listed once.
  std::vector<CTreeElm*> changed{a};
  // A panel is enough to name the room: B, which holds it, stays visible.
  COrvLightApp::SetDisplayEx(handle, wallOfB, &changed);
  EXPECT_EQ(changed, (std::vector<CTreeElm*>{a, c}));
  EXPECT_TRUE(a->IsHidden());
  EXPECT_FALSE(b->IsHidden());
  // Null shows the inner rooms again. All three are listed in document order, including B, which
  // was visible all along; adding B to the old list would have given a, c, b.
  COrvLightApp::SetDisplayEx(handle, nullptr, &changed);
  EXPECT_EQ(changed, (std::vector<CTreeElm*>{a, b, c}));
  EXPECT_FALSE(a->IsHidden());
  EXPECT_TRUE(Doc().rooms[3]->IsHidden()) << "the outer room is left as it is";

  std::vector<CTreeElm*>* panels = nullptr;
  EXPECT_EQ(COrvLightApp::GetRoomPanelAry(b, panels), 0);
  ASSERT_NE(panels, nullptr);
  EXPECT_EQ(panels->front(), wallOfB);
  // A panel has no panel list, so the call answers -1 instead of 0.
  EXPECT_EQ(COrvLightApp::GetRoomPanelAry(wallOfB, panels), -1);
  // The parent of a panel is its room, and B was given the second item.
  EXPECT_EQ(COrvLightApp::GetParentItem(wallOfB), reinterpret_cast<HTREEITEM>(&items[1]));
  EXPECT_EQ(COrvLightApp::GetRoomAry(handle)->size(), 4u);
}

TEST_F(SceneBuildTest, PrepareRefusesADocumentWithoutMaterials) {
  void* bare = COrvLightApp::New();
  // The refusal has to come before the sun is placed, or the lamp list would not be empty
  // afterwards.
  EXPECT_EQ(COrvLightApp::Prepare(bare, nullptr), 0);
  EXPECT_EQ(static_cast<CLightDoc*>(bare)->lamps.GetSize(), 0) << "no sun placed";
  EXPECT_EQ(COrvLightApp::Prepare(handle, nullptr), 1);
  ASSERT_EQ(Doc().lamps.GetSize(), 1);
  EXPECT_EQ(Doc().lamps[0]->GetTreeInfo()->GetName(), "太陽光");
  EXPECT_EQ(Doc().lampItems.size(), 1u);
  // A second preparation places the same sun again.
  EXPECT_EQ(COrvLightApp::Prepare(handle, nullptr), 1);
  EXPECT_EQ(Doc().lamps.GetSize(), 1);
}

// The sun's entry comes first, numbered after the entries already made, in
// the sun's own placement; the part's lamp keeps its number.
TEST_F(SceneBuildTest, TheSunsEntryTakesTheNextSerialAndTheSunsOwnPlacement) {
  // An entry made by hand before Prepare, as number 0. The sun's entry goes in front of it, so
  // this one moves to index 1 and the sun gets number 1.
  CLampItem bulb;
  bulb.serial = 0;
  // The document's array owns the lamp; the entry just points at it.
  bulb.lamp = Doc().lamps.Add(std::make_unique<CLamp>());
  bulb.placement.SetOrigin(CVector3D(100, 200, 2000));
  bulb.position = CVector3F(100, 200, 2000);
  Doc().lampItems.push_back(bulb);
  ASSERT_EQ(COrvLightApp::Prepare(handle, nullptr), 1);
  ASSERT_EQ(Doc().lampItems.size(), 2u);
  const CLampItem& sun = Doc().lampItems[0];
  EXPECT_EQ(sun.lamp, Doc().sunLamp);
  EXPECT_EQ(sun.serial, 1);
  EXPECT_EQ(sun.position, CVector3F());
  EXPECT_EQ(sun.direction, CVector3F());
  EXPECT_EQ(sun.placement.GetAxis(2), Doc().sunLamp->m_transform.GetAxis(2));
  EXPECT_FALSE(sun.placement.GetAxis(2) == CVector3D(0, 0, 1)) << "the sun's own axis, not the identity's";
  EXPECT_EQ(Doc().lampItems[1].serial, 0);
  EXPECT_EQ(Doc().lampItems[1].position, CVector3F(100, 200, 2000));
}

TEST_F(SceneBuildTest, PickingSelectsAndDescribesWhatLiesUnderThePointer) {
  CLgtRoom* room = AddRoom("居間", 0);
  // Centred on the origin so that the middle of the view falls on it. The opening lies 10 higher,
  // nearer to a camera looking down, so it would be hit first if it could be picked.
  AddFloor(room, Square(-1000, -1000, 2000, 0));
  const CLoop3D hole = Square(-500, -500, 1000, 10);
  COrvLightApp::AddSkyPanel(room->panels[0], const_cast<CLoop3D*>(&hole), nullptr);
  CCamera camera;
  pick_test::SetUpTopCamera(camera, kViewSize, 20.0);
  CPC pc;
  pc.camera = &camera;
  pc.faceFlags = CPC::kFrontFaces | CPC::kBackFaces;
  pc.SetPoint(kViewSize / 2 + 10, kViewSize / 2 + 10);
  CLightState& state = *COrvLightApp::GetState(handle);

  // Highlight only: the selection stays empty.
  state.pickFlags = 0x10001;
  EXPECT_EQ(COrvLightApp::Select(handle, &pc), 1);
  EXPECT_EQ(state.highlightType, 10);
  EXPECT_TRUE(state.selection.empty());
  // The sky opening above the floor is never picked: the floor is.
  state.pickFlags = 1;
  EXPECT_EQ(COrvLightApp::Select(handle, &pc), 1);
  ASSERT_EQ(state.selection.size(), 1u);
  EXPECT_EQ(state.selection[0], room->panels[0]);
  // 2000 x 2000 at a patch size of 1000 gives four polygons.
  EXPECT_EQ(state.info, "【平面】 名前=床 : ﾎﾟﾘｺﾞﾝ数=4 ");

  // Sets the selection by hand, without a pick; UpdateActive then writes the status text for it.
  state.selection = {room};
  state.selectType = kTypeRomIn;
  EXPECT_EQ(COrvLightApp::UpdateActive(handle), 1);
  // The floor's four patches and the sky opening's one.
  EXPECT_EQ(state.info, "【部屋】 名前=居間 : ﾎﾟﾘｺﾞﾝ数=5 ");
  const CBox3D box = COrvLightApp::GetActiveBB(handle);
  EXPECT_DOUBLE_EQ(box.max.x, 1000.0);
  CLgtRoom* outer = AddRoom("外部", 1);
  state.selection = {outer};
  COrvLightApp::UpdateActive(handle);
  // The outer room has no panels yet, so it counts 0, and the whole scene's total below stays at
  // 5.
  EXPECT_EQ(state.info, "【外壁】 名前=外部 : ﾎﾟﾘｺﾞﾝ数=0 ");
  EXPECT_EQ(COrvLightApp::UnSelect(handle), 1);
  EXPECT_EQ(state.info, "【環境全体】 ﾎﾟﾘｺﾞﾝ数=5 ");

  pc.SetPoint(5, 5);  // beyond the floor
  EXPECT_EQ(COrvLightApp::Select(handle, &pc), 0);
  EXPECT_TRUE(state.selection.empty());
}

TEST_F(SceneBuildTest, ASelectedPartOrHoleIsDescribedAndAStructureSectionTellsTheWholeScene) {
  CLgtRoom* room = AddRoom("居間", 0);
  CLgtPanel* panel = AddFloor(room, Square(0, 0, 2000, 0));
  CLightState& state = *COrvLightApp::GetState(handle);
  struct Case {
    int8_t category;
    int8_t type;
    const char* info;
  };
  // The category decides the text: a hole is described like a part, while a structure element gets
  // the line for the whole scene, which leaves out its name. The 4 is the floor's patch count.
  const Case cases[] = {
      {kCategoryPrt, kTypePrt, "【部品】 名前=選択 : ﾎﾟﾘｺﾞﾝ数=0 "},
      {kCategoryHol, kTypeRctHol, "【部品】 名前=選択 : ﾎﾟﾘｺﾞﾝ数=0 "},
      {kCategoryStr, kTypeWal, "【環境全体】 ﾎﾟﾘｺﾞﾝ数=4 "},
      {kCategoryStr, kTypeClm, "【環境全体】 ﾎﾟﾘｺﾞﾝ数=4 "},
  };
  for (const Case& c : cases) {
    // The parts pile up on the panel from case to case, but they have no mesh, so the scene's
    // total stays at 4.
    CLgtAtc* part = panel->parts.Append(std::make_unique<CLgtAtc>(c.category, c.type));
    part->GetTreeInfo()->SetName("選択");
    state.selection = {part};
    EXPECT_EQ(COrvLightApp::UpdateActive(handle), 1);
    EXPECT_EQ(state.info, c.info) << int(c.category) << "/" << int(c.type);
  }
}

TEST_F(SceneBuildTest, ABusyDocumentTakesNoSceneChanges) {
  CLgtRoom* room = AddRoom("居間", 0);
  CLgtPanel* panel = AddFloor(room, Square(0, 0, 2000, 0));
  CLoop3DAry loops = Loops(Square(2000, 0, 1000, 0));
  const CLoop3D hole = Square(500, 500, 500, 0);
  // Raised by hand, with no calculation running, to show that the flag alone makes the calls
  // refuse.
  Doc().state.calculating = 1;
  EXPECT_EQ(AddRoom("台所", 0), nullptr);
  EXPECT_EQ(COrvLightApp::AddPanel(panel, room, floor.get(), loops, 0, -1, nullptr), nullptr);
  COrvLightApp::AddSkyPanel(panel, const_cast<CLoop3D*>(&hole), nullptr);
  COrvLightApp::AddMolding(room, nullptr, nullptr, -1, -1);
  EXPECT_EQ(COrvLightApp::Prepare(handle, nullptr), 0);
  // The sizes are those from before the flag was raised: one room, one panel, one loop. This also
  // covers the two calls that return nothing to check.
  EXPECT_EQ(Doc().rooms.size(), 1u);
  EXPECT_EQ(room->panels.size(), 1u);
  EXPECT_EQ(panel->loops.GetSize(), 1);
  Doc().state.calculating = 0;
  // The same call as above goes through once the flag is down, so the flag was the reason for the
  // refusal.
  EXPECT_NE(AddRoom("台所", 0), nullptr);
}

TEST_F(SceneBuildTest, APreparedDocumentCalculatesThroughTheExportsAndEndsWithItsStatusLine) {
  CLgtRoom* room = AddRoom("居間", 0);
  ASSERT_NE(AddFloor(room, Square(0, 0, 4000, 0)), nullptr);
  // The floor glows: a source, whose light to pass on the status texts tell.
  CMaterial& glow = *Doc().materials[0];
  glow.m_emissionOn = 1;
  glow.m_emission = 10.0f;
  EXPECT_EQ(COrvLightApp::Calc(handle, 1, 0), 0);  // not prepared: no calculation yet
  ASSERT_EQ(COrvLightApp::Prepare(handle, nullptr), 1);
  ASSERT_NE(Doc().clc, nullptr);
  CLightState& state = Doc().state;
  // While it runs the views read it as running with no stop asked for.
  uint8_t runningDuring = 0;
  // The hook runs while Calc pumps messages, which makes it the one place here to see the state
  // during the calculation.
  orv::SetPumpHook([&] { runningDuring = state.running; });
  EXPECT_EQ(COrvLightApp::Calc(handle, 1, 0), 1);
  // Taken out again because the lambda refers to local variables of this test.
  orv::SetPumpHook({});
  // Searching backwards from position 0 can match at the start alone, so this tests for a prefix.
  EXPECT_EQ(state.info.rfind("【計算終了】 計算回数=", 0), 0u) << state.info;
  EXPECT_EQ(runningDuring, 1);
  // Without a selection the status text tells the remaining energy and the
  // polygons as the calculation's last line did.
  const auto part = [&](const char* name) {
    const size_t at = state.info.find(name);
    return at == std::string::npos ? std::string() : state.info.substr(at, state.info.find(" : ", at) - at);
  };
  // Both entries are copied now, since UnSelect overwrites the line they come from.
  const std::string energy = part("間接光の残りのｴﾈﾙｷﾞｰ=");
  const std::string polygons = part("ﾎﾟﾘｺﾞﾝ数=");
  ASSERT_FALSE(energy.empty()) << state.info;
  EXPECT_EQ(COrvLightApp::UnSelect(handle), 1);
  EXPECT_EQ(state.info, "【環境全体】 " + energy + " : " + polygons + " ");
  EXPECT_EQ(state.calculating, 0);
  EXPECT_EQ(state.running, 0);
  EXPECT_EQ(state.calcFinished, 1);
  EXPECT_EQ(state.visibleChanged, 1) << "the views hide their progress";
  EXPECT_EQ(state.modified, 1);
  // Clearing is no calculation the user is told has finished.
  state.calcFinished = 0;
  EXPECT_EQ(COrvLightApp::Calc(handle, 1, -1), 1);
  EXPECT_EQ(state.calcFinished, 0);
  // Cleared, nothing has shot: no share to tell.
  EXPECT_EQ(COrvLightApp::UpdateActive(handle), 1);
  // The same line as after UnSelect, but without the energy entry.
  EXPECT_EQ(state.info, "【環境全体】 " + polygons + " ");
  // Scaling the exposure changes only the view; switching the ambient term marks the document.
  state.modified = 0;
  const double exposure = Doc().clc->display.exposure;
  EXPECT_EQ(COrvLightApp::SetDisplay(handle, 1, 1), 1);
  EXPECT_NE(Doc().clc->display.exposure, exposure);
  EXPECT_EQ(state.modified, 0);
  EXPECT_EQ(COrvLightApp::GetAmbient(handle), 0);
  // The term reads 0 before this call and 1 after it, although the argument is 0, so the argument
  // is not the new state.
  EXPECT_EQ(COrvLightApp::SetAmbient(handle, 0), 1);
  EXPECT_EQ(COrvLightApp::GetAmbient(handle), 1);
  EXPECT_EQ(state.modified, 1);
}
