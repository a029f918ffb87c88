/*
 * Checks the viewer export by building a small room in memory, writing it to a temporary folder
 * and reading the bytes back through reader::Read. LightFixture holds the room, its view context
 * and stub callbacks that hand out fixed colours, so the expected bytes can be worked out by hand.
 * ComputedFixture adds a lamp and a real one-step calculation, and its tests compare the output
 * with values taken from the calculated document. Changes to the room must come before the export,
 * and for ComputedFixture before Prepare, through setUp. Some tests also check the log, the text
 * scene files and the message pumping.
 */
#include "light/export/LightViewer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/geometry/primitives/Quad.h"
#include "core/scene/element/ElementType.h"
#include "core/scene/lamp/Lamp.h"
#include "core/scene/layers/MultiTxtAry.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/surface/Material.h"
#include "core/scene/viewerfile/KvvState.h"
#include "light/app/LightApp.h"
#include "light/doc/LightDoc.h"
#include "light/export/ComputedLight.h"
#include "light/export/GlimraScene.h"
#include "light/mesh/LgtMsh.h"
#include "light/scene/LgtAtc.h"
#include "light/scene/LgtPanel.h"
#include "light/scene/LgtRoom.h"
#include "light/solver/driver/LgtClc.h"
#include "light/solver/exchange/LgtQuad.h"
#include "light/tests/BuildLengths.h"
#include "light/tests/KvvTestReader.h"
#include "light/tests/LayeredPart.h"
#include "light/tests/LightEngineStart.h"
#include "platform/io/Encoding.h"
#include "platform/io/FormatText.h"
#include "platform/os/MessagePump.h"
#include "testing/PointLamp.h"
#include "testing/TempFolder.h"

namespace light_viewer_test {

namespace reader = kvv_test_reader;

// The normal is fixed to +z, so a part built from these vertices can be turned about z without
// touching its normals, as AddTurnedDesk does.
CLgtVtx Vertex(float x, float y, float z) {
  CLgtVtx v;
  v.pos = CVector3F(x, y, z);
  v.normal = CVector3F(0, 0, 1);
  return v;
}

// A mesh of one patch over a 4 m square floor.
std::unique_ptr<CLgtMsh> FloorMesh(CMaterial* material) {
  auto mesh = std::make_unique<CLgtMsh>();
  mesh->mtl = material;
  // The points run in rows, not round the outline: 0 and 1 lie on y = 0, 2 and 3 on y = 4000. The
  // last two numbers of an edge index these points, so edge 1 joins points 2 and 3 and is read
  // back as the pair {2, 3}.
  mesh->points = {{0, 0, 0}, {4000, 0, 0}, {0, 4000, 0}, {4000, 4000, 0}};
  mesh->edges = {{1, 0, 1}, {1, 2, 3}, {1, 0, 2}, {1, 1, 3}};
  CLgtPat patch;
  // The raw owner pointer stays valid when the unique_ptr is returned or moved, because the mesh
  // itself keeps its address.
  patch.owner = mesh.get();
  patch.edge = {0, 1, 2, 3};
  // One flag for each patch edge, written to the file as a bit mask with edge 0 lowest: 1, 1, 0, 1
  // becomes 1 + 2 + 8 = 0x0B.
  patch.edgeFwd = {1, 1, 0, 1};
  patch.vtx = {Vertex(0, 0, 0), Vertex(4000, 0, 0), Vertex(0, 4000, 0), Vertex(4000, 4000, 0)};
  mesh->patches.push_back(patch);
  return mesh;
}

// A mesh of one polygon record: a quad and a triangle sharing an edge, at a height.
std::unique_ptr<CLgtMsh> PartMesh(CMaterial* material, float x) {
  auto mesh = std::make_unique<CLgtMsh>();
  mesh->mtl = material;
  CLgtPgn record;
  record.owner = mesh.get();
  // faceCount, faceSizes and indices must agree: the first 4 indices form the quad 0, 1, 2, 3 and
  // the next 3 the triangle 3, 2, 4, which makes 7 indices over 5 vertices. Vertices 2 and 3 are
  // shared, not repeated.
  record.faceCount = 2;
  record.faceSizes = {4, 3};
  record.vtx = {Vertex(x, 100, 700), Vertex(x + 600, 100, 700), Vertex(x + 600, 500, 700), Vertex(x, 500, 700),
                Vertex(x + 300, 800, 700)};
  record.indices = {0, 1, 2, 3, 3, 2, 4};
  mesh->pgns.push_back(record);
  // The two points are the low and high corners of the five vertices. The part measures 600 along
  // x and 700 along y, which is why the door's boundary items get normals along x.
  mesh->points = {{x, 100, 700}, {x + 600, 800, 700}};
  return mesh;
}

// The raw pointers refer to elements owned by containers inside doc, so they hold only while doc
// lives and the elements stay in it. Tests may change the room, rc or light between construction
// and export.
struct LightFixture {
  LightFixture() : doc(1) {
    auto white = std::make_unique<CMaterial>();
    white->m_color = CColor(1.0f, 1.0f, 1.0f);
    doc.materials.Append(std::move(white));
    // Fetched from doc.materials because white is null after the move.
    CMaterial* material = doc.materials[0];
    room = doc.rooms.Append(std::make_unique<CLgtRoom>(&doc, 0));
    // The tree names make up the element paths in the log, for example 居間/床/机 for the desk.
    room->GetTreeInfo()->SetName("居間");
    floor = room->panels.Append(std::make_unique<CLgtPanel>(kTypeFlrPnl));
    floor->room = room;
    floor->GetTreeInfo()->SetName("床");
    floor->loops.Add(std::make_unique<CLoop3D>(CQuad3D({0, 0, 0}, {4000, 0, 0}, {4000, 4000, 0}, {0, 4000, 0})));
    floor->mesh = FloorMesh(material);
    floor->material = material;
    desk = floor->parts.Append(std::make_unique<CLgtAtc>(kCategoryAtc, kTypePrt));
    desk->GetTreeInfo()->SetName("机");
    desk->mesh = PartMesh(material, 1000);
    desk->identify = 1;
    // The export test expects this value back unchanged in the desk's sub-item, bit 0x40000000
    // included, while the desk's log line reads 5:P.
    desk->shapeId = 5 | 0x40000000;
    desk->SetAlive(true);
    door = floor->parts.Append(std::make_unique<CLgtAtc>(kCategoryAtc, kTypePrt));
    door->GetTreeInfo()->SetName("扉");
    door->mesh = PartMesh(material, 2000);
    // Sets the door apart from the desk: the export test finds it in a boundary item, with kind 4,
    // instead of among the floor's own parts.
    door->walkMode = 4;
    door->SetAlive(true);
    rc.camera.m_name = "現在";
    rc.camera.m_eye = {1, 2, 3};
    // Both saved cameras copy rc.camera, its m_name 現在 included, and get their own name through
    // the tree info. The tests expect the tree names in the file, so the copied m_name must not
    // come through.
    auto same = std::make_unique<CCameraElm>(rc.camera);
    same->GetTreeInfo()->SetName("同じ視点");
    doc.cameras.Add(std::move(same));
    auto other = std::make_unique<CCameraElm>(rc.camera);
    other->GetTreeInfo()->SetName("窓辺");
    // Only the eye differs from the view, which is enough for the export to treat this as another
    // viewpoint.
    other->m_camera.m_eye = {5, 5, 5};
    doc.cameras.Add(std::move(other));
    light.recordColors = [](const CLgtPgn& record, std::vector<std::array<uint8_t, 3>>& colors) {
      // The number of colours must follow record.vtx: the 5 vertices of a part give 5 colours.
      colors.assign(record.vtx.size(), {10, 20, 30});
      return true;
    };
    light.patchColors = [](const CLgtPat&, std::array<std::array<uint8_t, 3>, 4>& corners) {
      // Twelve different values, so swapped corners or channels would show up in the file.
      corners = {{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}}};
      return true;
    };
  }
  CLightDoc doc;
  CLgtRoom* room = nullptr;
  CLgtPanel* floor = nullptr;
  CLgtAtc* desk = nullptr;
  CLgtAtc* door = nullptr;
  CRC rc;
  KvvLight light;
};

// Binary mode keeps line ends and byte counts exact. A file that cannot be opened gives an empty
// vector, not an error.
std::vector<uint8_t> Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The view keeps the name of the viewpoint last chosen ("現在" here) after it
// moved on: the file's opening camera takes the name of the saved viewpoint
// the view shows, or none; every viewpoint follows in the document's order.
TEST(LightViewerTest, TheOpeningCameraTakesTheNameOfTheViewpointItShows) {
  struct Case {
    const char* view;
    CVector3D eye;
    std::vector<std::string> names;
  };
  // The first name belongs to the opening camera, the other two to the saved viewpoints. Eye {5,
  // 5, 5} equals that of 窓辺, so this name comes twice, while {7, 0, 0} matches neither viewpoint
  // and leaves the first name empty.
  const Case cases[] = {{"at 同じ視点", {1, 2, 3}, {"同じ視点", "同じ視点", "窓辺"}},
                        {"at 窓辺", {5, 5, 5}, {"窓辺", "同じ視点", "窓辺"}},
                        {"elsewhere", {7, 0, 0}, {"", "同じ視点", "窓辺"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view);
    TempFolder folder;
    LightFixture fixture;
    // The view's own name stays 現在 throughout, so an export that simply wrote it would fail in all
    // three cases.
    fixture.rc.camera.m_eye = c.eye;
    const std::string path = (folder.Path() / "room.kvv").string();
    ASSERT_EQ(WriteLightViewer(fixture.doc, path, &fixture.rc, new std::vector<CBMP*>, CKvvState(), fixture.light), 1);
    std::vector<std::string> names;
    for (const CCamera& camera : reader::Read(Bytes(path)).cameras) names.push_back(camera.m_name);
    EXPECT_EQ(names, c.names);
  }
}

// Follows one export from the file's header down to single vertex colours and then reads the log
// beside it. Sizes that later lines index by are checked with ASSERT, because reading past the end
// could crash the run instead of reporting a failure.
TEST(LightViewerTest, ALitRoomIsWrittenWithItsPanelPartsBoundaryItemsAndColours) {
  TempFolder folder;
  LightFixture fixture;
  const std::string path = (folder.Path() / "room.kvv").string();
  ASSERT_EQ(WriteLightViewer(fixture.doc, path, &fixture.rc, new std::vector<CBMP*>, CKvvState(), fixture.light), 1);
  const std::vector<uint8_t> bytes = Bytes(path);
  const reader::File file = reader::Read(bytes);
  // The file states its own length, which must match what reached the disk.
  EXPECT_EQ(file.totalSize, static_cast<int32_t>(bytes.size()));
  EXPECT_EQ(file.gamma, 1.0f);
  ASSERT_EQ(file.cameras.size(), 3u) << "the view, then the document's two cameras";
  EXPECT_EQ(file.cameras[2].m_name, "窓辺");
  // The floor reaches furthest along x, to 4000; the door ends at 2600.
  EXPECT_FLOAT_EQ(static_cast<float>(file.sceneMax.x), 4000.0f);

  ASSERT_EQ(file.rooms.size(), 1u);
  const reader::Room& room = file.rooms[0];
  ASSERT_EQ(room.items.size(), 3u) << "the floor, then DFP and DBP for the door";
  const reader::Item& floor = *room.items[0];
  EXPECT_FALSE(floor.boundary);
  ASSERT_EQ(floor.own.patches, 1);
  ASSERT_EQ(floor.own.points.size(), 4u);
  EXPECT_NEAR(floor.own.points[3].x, 4000.0f, 0.1f);
  EXPECT_NEAR(floor.own.points[3].y, 4000.0f, 0.1f);
  EXPECT_EQ(floor.own.edges[1], (std::pair<int16_t, int16_t>{2, 3}));
  ASSERT_EQ(floor.own.patchRecords.size(), 1u);
  EXPECT_EQ(floor.own.patchRecords[0].edges, (std::array<int16_t, 4>{0, 1, 2, 3}));
  EXPECT_EQ(floor.own.patchRecords[0].directions, 0x0B);
  // Tail 2 goes with four plain corner colours. Other tests here expect 0 for a patch without
  // colours and 1 for one with refined light.
  EXPECT_EQ(floor.own.patchRecords[0].tail, 2);
  EXPECT_EQ(floor.own.patchRecords[0].corners[3], (std::array<uint8_t, 3>{10, 11, 12}));

  ASSERT_EQ(floor.subItems.size(), 2u);
  const reader::SubItem& desk = floor.subItems[0];
  EXPECT_EQ(desk.kind, 1);
  EXPECT_EQ(desk.identify, 1);
  EXPECT_EQ(desk.shapeId, 5 | 0x40000000);
  ASSERT_EQ(desk.mesh.objects.size(), 1u);
  const reader::Object& record = desk.mesh.objects[0];
  ASSERT_TRUE(record.present);
  EXPECT_EQ(record.objectNumber, 255) << "the polygon test numbers the objects";
  EXPECT_EQ(record.quads, (std::vector<bool>{true, false}));
  EXPECT_EQ(record.indices, (std::vector<int32_t>{0, 1, 2, 3, 3, 2, 4}));
  EXPECT_EQ(record.colorByte, 1);
  ASSERT_EQ(record.colors.size(), 5u);
  EXPECT_EQ(record.colors[4], (std::array<uint8_t, 3>{10, 20, 30}));
  // Vertex 4 is the tip of the triangle, at 1000 + 300. Record positions are checked to 3 units
  // and mesh points to 0.1, so a record position is not expected back exactly.
  EXPECT_NEAR(record.positions[4].x, 1300.0f, 3.0f);
  EXPECT_EQ(floor.subItems[1].kind, 0) << "the door left the floor for its boundary items";

  const reader::Item& front = *room.items[1];
  const reader::Item& back = *room.items[2];
  ASSERT_TRUE(front.boundary);
  ASSERT_TRUE(back.boundary);
  EXPECT_EQ(front.normal, CVector3D(1, 0, 0)) << "the door is thinner along x";
  EXPECT_EQ(back.normal, CVector3D(-1, 0, 0));
  // The door spans x from 2000 to 2600. The front item sits on the high side with normal +x and
  // the back item on the low side with -x, so both face away from the door.
  EXPECT_NEAR(front.point.x, 2600.0, 0.01);
  EXPECT_NEAR(back.point.x, 2000.0, 0.01);
  ASSERT_EQ(front.subItems.size(), 1u);
  EXPECT_EQ(front.subItems[0].kind, 4);
  EXPECT_EQ(front.subItems[0].mesh.objects.size(), 1u);
  ASSERT_EQ(back.subItems.size(), 1u);
  EXPECT_EQ(back.subItems[0].kind, 0) << "an empty element has no geometry";
  EXPECT_TRUE(fixture.door->IsAlive()) << "the door is alive again after the export";
  EXPECT_TRUE(file.textures.empty());

  const std::vector<uint8_t> log = Bytes(folder.Path() / "room.log");
  // The log is in code page 932 and is converted to UTF-8 before the search. The column spaces
  // must match exactly, full-width ones included.
  const std::string text = orv::Cp932ToUtf8(std::string(log.begin(), log.end()));
  EXPECT_NE(text.find("        1       5:P       2          　　　　　　             0  居間/床/机\r\n"),
            std::string::npos)
      << text;
  // The door's path has DFP where the desk's has 床, because the door is written under its boundary
  // item.
  EXPECT_NE(text.find("        2                 2          　　貫通禁止             0  居間/DFP/扉\r\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("textuer size: 0KB\r\n"), std::string::npos);
}

// The self-illumination byte of patches and polygon records carries the
// material's reflection while its switch is on: the viewers show such a
// surface as a mirror of that strength.
TEST(LightViewerTest, AMaterialsReflectionTravelsInTheSelfIlluminationByte) {
  // With the switch on, 0.4 x 255 gives 102. With it off, m_reflection keeps its 0.4, so the 0
  // comes from the switch alone.
  for (const auto& [on, expected] : {std::pair{uint8_t{1}, uint8_t{102}}, std::pair{uint8_t{0}, uint8_t{0}}}) {
    TempFolder folder;
    LightFixture fixture;
    CMaterial* material = fixture.doc.materials[0];
    material->m_reflectionOn = on;
    material->m_reflection = 0.4f;
    const std::string path = (folder.Path() / "room.kvv").string();
    ASSERT_EQ(WriteLightViewer(fixture.doc, path, &fixture.rc, new std::vector<CBMP*>, CKvvState(), fixture.light), 1);
    const reader::File file = reader::Read(Bytes(path));
    const reader::Item& floor = *file.rooms.at(0).items.at(0);
    ASSERT_EQ(floor.own.patchRecords.size(), 1u);
    EXPECT_EQ(floor.own.patchRecords[0].selfIllumination, expected);
    ASSERT_EQ(floor.subItems.at(0).mesh.objects.size(), 1u);
    EXPECT_EQ(floor.subItems[0].mesh.objects[0].selfIllumination, expected);
  }
}

// A default KvvLight supplies no colours. The floor's patch is still written, with tail 0, while
// the desk's polygon record keeps its place in the list but is marked as not present.
TEST(LightViewerTest, WithoutComputedLightPolygonRecordsAndPatchesCarryNoColours) {
  TempFolder folder;
  LightFixture fixture;
  const std::string path = (folder.Path() / "room.kvv").string();
  ASSERT_EQ(WriteLightViewer(fixture.doc, path, &fixture.rc, nullptr, CKvvState(), KvvLight()), 1);
  const reader::File file = reader::Read(Bytes(path));
  const reader::Item& floor = *file.rooms[0].items[0];
  EXPECT_EQ(floor.own.patchRecords[0].tail, 0);
  EXPECT_FALSE(floor.subItems[0].mesh.objects[0].present);
}

TEST(LightViewerTest, APartsTextureLayersReachItsPatchesAndRecordsWithTheirPlacedProjections) {
  TempFolder folder;
  LightFixture fixture;
  layered_part::Part part;
  {
    // The large face in four patches.
    const ScopedBuildLengths lengths(500.0, 400.0f);
    // Must be built while lengths is in scope, since the division into patches depends on it. The
    // new mesh replaces the hand-made one of the fixture's desk.
    fixture.desk->mesh = std::make_unique<CLgtMsh>(&part.attach);
  }
  const std::string path = (folder.Path() / "layers.kvv").string();
  ASSERT_EQ(WriteLightViewer(fixture.doc, path, &fixture.rc, new std::vector<CBMP*>, CKvvState(), fixture.light), 1);

  const reader::File file = reader::Read(Bytes(path));
  const reader::Mesh& desk = file.rooms.at(0).items.at(0)->subItems.at(0).mesh;
  ASSERT_EQ(desk.projections.size(), 2u);
  for (size_t k = 0; k < 2; ++k) {
    // The viewer lays each layer in the world as the part's projection lies on the placed part.
    const CMatrix3D expected = part.projections[k]->GetMatrix() * part.attach.m_placement;
    // The elements compared are the upper-left 2 by 2 block and the translation row, 12 to 14.
    // Points are multiplied from the left, so a shift along x, y and z sits in that last row.
    for (int e : {0, 1, 4, 5, 12, 13, 14})
      EXPECT_NEAR(desk.projections[k].matrix.m[static_cast<size_t>(e)], expected.m[static_cast<size_t>(e)], 1e-3)
          << k << " " << e;
  }
  ASSERT_EQ(desk.patchRecords.size(), 4u);
  // Layers are listed per patch and per record, not once for the mesh: the patches carry 0 and 1,
  // the polygon record below only 1.
  for (const reader::Patch& patch : desk.patchRecords) EXPECT_EQ(patch.layers, (std::vector<uint8_t>{0, 1}));
  ASSERT_EQ(desk.objects.size(), 1u);
  EXPECT_EQ(desk.objects[0].layers, (std::vector<uint8_t>{1}));
}

// The fixture room lit by a lamp above the desk and calculated for one step.
struct ComputedFixture : LightFixture {
  // setUp changes the room before it is prepared.
  explicit ComputedFixture(const std::function<void(ComputedFixture&)>& setUp = {}) {
    // Runs before the lamp is added and before Prepare, because the calculation works on the room
    // as it stands then. An empty function is skipped.
    if (setUp) setUp(*this);
    // The lamp hangs within the desk's extent of x 1000 to 1600 and y 100 to 800, 1700 above its
    // top at 700, so the desk is lit from straight above.
    AddPointLamp(doc, room, CVector3F(1300, 400, 2400), kCandela);
    doc.state.setup.useDaylight = 0;  // the one shot is the lamp's, whatever the clock says
    // EXPECT is used because the fatal ASSERT macros of GoogleTest cannot be used in a
    // constructor.
    EXPECT_EQ(doc.Prepare(nullptr), 1);
    EXPECT_EQ(doc.clc->Calc(1, 1), 1);
  }
  // The viewer colours of an element's receiving points.
  std::vector<std::array<uint8_t, 3>> ViewerColors(const CLgtElement& element, const CElmClc& rec) {
    // SetViewerMtl must come first: it sets the surface and room that the GetViewerColor calls
    // below work with. This state lives in doc.clc and is shared, so it has to be set again for
    // each element.
    doc.clc->SetViewerMtl(element.GetMtl(), element.GetTxt(), room);
    std::vector<std::array<uint8_t, 3>> out(rec.points.size());
    for (size_t i = 0; i < out.size(); ++i) doc.clc->GetViewerColor(rec.points[i].light.data(), out[i].data());
    return out;
  }
  reader::Rgb ViewerColor(const CLgtElement& element, const std::array<float, 3>& light) {
    doc.clc->SetViewerMtl(element.GetMtl(), element.GetTxt(), room);
    reader::Rgb out{};
    doc.clc->GetViewerColor(light.data(), out.data());
    return out;
  }
  static constexpr float kCandela = 2000.0f;
  static constexpr double kExposure = 50.0;
};

TEST(LightViewerTest, ALitElementWithTextureLayersKeepsTheLightOfAWhiteSurfaceForThem) {
  ComputedFixture fixture([](ComputedFixture& f) {
    auto dark = std::make_unique<CMaterial>();
    dark->m_color = CColor(0.2f, 0.1f, 0.1f);
    CMaterial* material = dark.get();
    f.doc.materials.Append(std::move(dark));
    CLgtPgn& record = f.desk->mesh->pgns[0];
    // Gives this one record a dark material in place of its mesh's white one. The door's record
    // stays as it was and serves as the plain case.
    record.mtl = material;
    // A default-made layer list is enough: setting the pointer is what makes the calculation keep
    // layerColors.
    record.layers = std::make_shared<CMultiTxtAry>();
  });
  const CLgtPgn& layered = fixture.desk->mesh->pgns[0];
  ASSERT_EQ(layered.litColors.size(), layered.vtx.size() * 3);
  ASSERT_EQ(layered.layerColors.size(), layered.litColors.size());
  // There are three values per vertex, 15 for the desk's 5. Equal values are accepted here, for
  // example where both are 0, so the strict check after the loop makes sure that the two arrays do
  // not simply match.
  for (size_t i = 0; i < layered.litColors.size(); ++i)
    EXPECT_GE(layered.layerColors[i], layered.litColors[i]) << "white reflects more than the dark material";
  EXPECT_GT(layered.layerColors[0], layered.litColors[0]);
  const CLgtPgn& plain = fixture.door->mesh->pgns[0];
  EXPECT_FALSE(plain.litColors.empty());
  EXPECT_TRUE(plain.layerColors.empty()) << "only elements with layers keep them";
}

TEST(LightViewerTest, AComputedRoomBakesItsViewerColoursAndDisplayMappingAndSwitchesColourOptimisation) {
  TempFolder folder;
  ComputedFixture fixture;
  CLgtClc& clc = *fixture.doc.clc;
  clc.display.gamma = 2.2;
  clc.display.exposure = ComputedFixture::kExposure;  // brightened so that the far corners of the floor show
  clc.display.midtone = CColor(0.5f, 0.25f, 1.0f);
  // One calculation serves both exports. Only the setting changes, and the second pass overwrites
  // the same file.
  for (const uint8_t optimize : {uint8_t{0}, uint8_t{1}}) {
    CKvvState settings;
    settings.colorOptimize = optimize;
    const std::string path = (folder.Path() / "lit.kvv").string();
    // The expected colours below are asked for only after this call, because it leaves
    // viewerScaleOn in clc.display as this export needs it.
    ASSERT_EQ(WriteLightViewer(fixture.doc, path, &fixture.rc, nullptr, settings, ViewerLight(fixture.doc, settings)),
              1);
    EXPECT_EQ(clc.display.viewerScaleOn, optimize) << "the switch stays as the export set it";
    const reader::File file = reader::Read(Bytes(path));
    EXPECT_FLOAT_EQ(file.gamma, 2.2f);
    // The sign of the contrast carries the colour optimisation switch, negative when on, while its
    // size stays 0.5.
    EXPECT_FLOAT_EQ(file.contrast, optimize != 0 ? -0.5f : 0.5f);
    // The midtone is stored in per cent in bytes 3 to 5: 0.5, 0.25 and 1 become 50, 25 and 100.
    EXPECT_EQ((std::array<uint8_t, 3>{file.balance[3], file.balance[4], file.balance[5]}),
              (std::array<uint8_t, 3>{50, 25, 100}));

    const reader::Item& floor = *file.rooms[0].items[0];
    const CLgtPat& patch = fixture.floor->mesh->patches[0];
    const CLgtQuad& quad = clc.RecordsOf(fixture.floor->mesh.get())->quad;
    const reader::Patch& written = floor.own.patchRecords[0];
    ASSERT_EQ(written.tail, 1) << "the floor's light is refined";
    ASSERT_FALSE(written.cells.codes.empty());
    // Each sub-vertex, placed by its location code on the patch, has the viewer colour of the vertex there.
    const auto at = [&](float s, float t) {
      // Bilinear: s runs from corner 0 to 1 and from 2 to 3, and t between those two edges, which
      // relies on the row order of the corners in FloorMesh.
      const auto lerp = [](const CVector3F& a, const CVector3F& b, float f) { return a + (b - a) * f; };
      return lerp(lerp(patch.vtx[0].pos, patch.vtx[1].pos, s), lerp(patch.vtx[2].pos, patch.vtx[3].pos, s), t);
    };
    constexpr float kCell = 256.0f;
    for (size_t n = 0; n < written.cells.codes.size(); ++n) {
      const auto& e = written.cells.codes[n];
      // A code holds two cell numbers, e[0] and e[1], and two offsets in 256ths of a cell, e[2]
      // and e[3]. With 2 rows, cell 1 and offset 128 give (256 + 128) / 512 = 0.75, so x = 3000 on
      // the 4000 wide floor.
      const CVector3F place = at((e[0] * kCell + e[2]) / (written.cells.rows * kCell),
                                 (e[1] * kCell + e[3]) / (written.cells.columns * kCell));
      const int32_t v = quad.FindNear(written.cells.key, CVector3D(place.x, place.y, place.z));
      // A negative index means that no vertex was found, and it has to be caught before the cast
      // to size_t would turn it into a huge one.
      ASSERT_GE(v, 0) << "sub-vertex " << n;
      EXPECT_EQ(written.cells.colors[n], fixture.ViewerColor(patch, quad.verts.points[static_cast<size_t>(v)].light))
          << "sub-vertex " << n;
    }
    // The corner table gives each patch corner the colour of its vertex.
    ASSERT_TRUE(floor.own.quad.present);
    ASSERT_EQ(floor.own.quad.corners.size(), 4u);
    // Guards against an empty proof: if light were missing everywhere, the file and the expected
    // colours would both be black and still agree.
    bool lit = false;
    for (const reader::QuadTable::Corner& corner : floor.own.quad.corners) {
      // corner.point indexes the points of the document's mesh, so this relies on the file keeping
      // their order.
      const CVector3D& point = fixture.floor->mesh->points[static_cast<size_t>(corner.point)];
      const int32_t v = quad.FindNear(corner.key, point);
      ASSERT_GE(v, 0);
      EXPECT_EQ(corner.color, fixture.ViewerColor(patch, quad.verts.points[static_cast<size_t>(v)].light));
      lit = lit || corner.color != reader::Rgb{};
    }
    EXPECT_TRUE(lit) << "the floor under the lamp is lit";
    const CLgtPgn& desk = fixture.desk->mesh->pgns[0];
    const reader::Object& record = floor.subItems[0].mesh.objects[0];
    ASSERT_TRUE(record.present);
    EXPECT_EQ(record.colors, fixture.ViewerColors(desk, *clc.RecordOf(&desk)));
    EXPECT_NE(record.colors[0], (std::array<uint8_t, 3>{}));
  }
}

TEST(LightViewerTest, ALuminousPatchOfARefinedMeshShowsItsEmissionAtItsCorners) {
  TempFolder folder;
  ComputedFixture fixture([](ComputedFixture& f) {
    auto glow = std::make_unique<CMaterial>();
    // Red comes to 0.25 x 2 x 255 = 127.5 and is expected as 127, so the fraction is cut off, not
    // rounded up.
    glow->m_color = CColor(0.25f, 0.5f, 0.0f);
    glow->m_emissionOn = 1;
    glow->m_emission = 2.0f;
    CMaterial* material = glow.get();
    f.doc.materials.Append(std::move(glow));
    // The new patch lies beside the floor, from x = 4000 to 5000, but in the same mesh. One mesh
    // thus holds both kinds of record: patch 0 with refined light and tail 1, patch 1 with four
    // corner colours and tail 2.
    f.floor->mesh->AddPatch(CQuad3D({4000, 0, 0}, {5000, 0, 0}, {5000, 1000, 0}, {4000, 1000, 0}), nullptr)->mtl =
        material;
  });
  const CKvvState settings;
  const std::string path = (folder.Path() / "glow.kvv").string();
  ASSERT_EQ(WriteLightViewer(fixture.doc, path, &fixture.rc, nullptr, settings, ViewerLight(fixture.doc, settings)), 1);
  const reader::File file = reader::Read(Bytes(path));
  const reader::Mesh& floor = file.rooms[0].items[0]->own;
  ASSERT_EQ(floor.patchRecords.size(), 2u);
  EXPECT_EQ(floor.patchRecords[0].tail, 1);
  ASSERT_EQ(floor.patchRecords[1].tail, 2);
  // Emission x colour: 0.5, 1 and 0.
  for (const reader::Rgb& corner : floor.patchRecords[1].corners) EXPECT_EQ(corner, (reader::Rgb{127, 255, 0}));
}

TEST(LightViewerTest, AComputedRoomGivesTheTextSceneItsColoursRadianceAndLamp) {
  TempFolder folder;
  ComputedFixture fixture;
  const std::string path = (folder.Path() / "lit").string();
  // The path has no extension: one call writes both the .sga and the .lgt file beside each other.
  ASSERT_EQ(WriteGlimra(fixture.doc, path, 0, GlimraSceneLight(fixture.doc)), 1);
  const std::vector<uint8_t> sga = Bytes(path + ".sga");
  const std::string scene(sga.begin(), sga.end());
  const CLgtPgn& desk = fixture.desk->mesh->pgns[0];
  ASSERT_GE(desk.litColors.size(), 3u);
  // The text must match digit for digit, hence the %g format. Lit values are divided by 255, so 51
  // would appear as 0.2.
  const std::string first =
      FormatText("%g %g %g", desk.litColors[0] / 255.0f, desk.litColors[1] / 255.0f, desk.litColors[2] / 255.0f);
  EXPECT_NE(scene.find(first), std::string::npos) << first << "\n" << scene;
  // Counts lamps by their colour lines and reads the file afresh at each call, so a changed lamp
  // shows only after the scene has been written again.
  const auto lampCount = [&] {
    const std::vector<uint8_t> bytes = Bytes(path + ".lgt");
    const std::string text(bytes.begin(), bytes.end());
    size_t n = 0;
    for (size_t at = text.find("\tcolor "); at != std::string::npos; at = text.find("\tcolor ", at + 1)) ++n;
    return n;
  };
  const size_t on = lampCount();
  EXPECT_GE(on, 1u) << "the placed lamp is on";
  CEmtTbl& groups = fixture.doc.clc->groups;
  // No new calculation is run: switching the lamp off in the groups has to be enough for the next
  // export to drop it.
  groups.GetAt(groups.FindLamp(fixture.doc.lampItems.back().lamp)).Switch(0);
  ASSERT_EQ(WriteGlimra(fixture.doc, path, 0, GlimraSceneLight(fixture.doc)), 1);
  EXPECT_EQ(lampCount(), on - 1) << "a lamp switched off is left out";
}

// A second desk on the floor: the fixture's one turned 90 degrees about z and moved.
CLgtAtc* AddTurnedDesk(LightFixture& fixture) {
  // The turn maps (x, y) to (3000 - y, x), so the corner (1000, 100) lands on (2900, 1000).
  // Vertices and points must be turned alike, or the copy would no longer be the same shape moved
  // as a whole. Appended after desk and door, it becomes sub-item 2.
  CLgtAtc* copy = fixture.floor->parts.Append(std::make_unique<CLgtAtc>(kCategoryAtc, kTypePrt));
  copy->GetTreeInfo()->SetName("机");
  copy->mesh = PartMesh(fixture.doc.materials[0], 1000);
  copy->SetAlive(true);
  for (CLgtVtx& v : copy->mesh->pgns[0].vtx) v.pos = CVector3F(3000.0f - v.pos.y, v.pos.x, v.pos.z);
  for (CVector3D& p : copy->mesh->points) p = CVector3D(3000.0 - p.y, p.x, p.z);
  return copy;
}

TEST(LightViewerTest, AnIdenticalPartTurnedAndMovedIsWrittenOnceAndRepeatedByItsTransform) {
  TempFolder folder;
  LightFixture fixture;
  const CLgtAtc* copy = AddTurnedDesk(fixture);
  // An equally named part of other counts stays apart.
  CLgtAtc* other = fixture.floor->parts.Append(std::make_unique<CLgtAtc>(kCategoryAtc, kTypePrt));
  other->GetTreeInfo()->SetName("机");
  other->mesh = PartMesh(fixture.doc.materials[0], 500);
  // This leaves 1 point instead of 2, while the name and the numbers of vertices and faces stay
  // equal, so it is the point count that differs.
  other->mesh->points.pop_back();
  other->SetAlive(true);

  const std::string path = (folder.Path() / "room.kvv").string();
  ASSERT_EQ(WriteLightViewer(fixture.doc, path, &fixture.rc, nullptr, CKvvState(), fixture.light), 1);
  const reader::File file = reader::Read(Bytes(path));
  const reader::Item& floor = *file.rooms[0].items[0];
  // Sub-items follow the order of the parts: the desk, the door's emptied place, the turned copy
  // and the part with other counts.
  ASSERT_EQ(floor.subItems.size(), 4u);
  const reader::Mesh& first = floor.subItems[0].mesh;
  const reader::Mesh& second = floor.subItems[2].mesh;
  // The part that holds the geometry of group 1 carries -1, its copy carries 1, and a part outside
  // any group carries 0.
  EXPECT_EQ(first.instance, -1);
  EXPECT_EQ(second.instance, 1);
  EXPECT_TRUE(second.moved);
  EXPECT_EQ(floor.subItems[3].mesh.instance, 0);
  ASSERT_EQ(second.objects.size(), 1u);
  EXPECT_TRUE(second.objects[0].positions.empty()) << "no geometry of its own";
  // Light is baked per place, so a copy can share the shape but not the colours.
  EXPECT_EQ(second.objects[0].colors.size(), 5u) << "its own colours";
  // The transform carries the first desk's vertices onto the copy's.
  for (size_t i = 0; i < first.objects[0].positions.size(); ++i) {
    const CVector3F& p = first.objects[0].positions[i];
    // The point stands on the left of the matrix, and the transform leads from the first desk to
    // the copy, not back.
    CVector3D moved = CVector3D(p.x, p.y, p.z) * second.instanceMatrix;
    const CLgtVtx& expected = copy->mesh->pgns[0].vtx[i];
    EXPECT_NEAR(moved.x, expected.pos.x, 3.0) << i;
    EXPECT_NEAR(moved.y, expected.pos.y, 3.0) << i;
  }
  const std::vector<uint8_t> log = Bytes(folder.Path() / "room.log");
  const std::string text = orv::Cp932ToUtf8(std::string(log.begin(), log.end()));
  EXPECT_NE(text.find("     1:O  "), std::string::npos) << text;
  EXPECT_NE(text.find("     1:V  "), std::string::npos) << text;
}

// A copy takes its texture coordinates from its group, yet says as the
// group's definition does whether its texture is fitted to the face.
TEST(LightViewerTest, ACopyOfATexturedPartSaysWhetherItsTextureIsFittedAsItsDefinitionDoes) {
  for (const bool fitted : {false, true}) {
    TempFolder folder;
    LightFixture fixture;
    auto made = std::make_unique<CTexture>();
    // The export takes this flag of the texture as the sign of a fitted one. It comes out inverted
    // in texCoordByte: 0 for fitted, 1 otherwise.
    made->m_reflectionOn = fitted ? 1 : 0;
    CTexture* texture = made.get();
    fixture.doc.textures.Append(std::move(made));
    fixture.rc.texturing = 1;
    fixture.desk->mesh->txt = texture;
    // Both desks point to the same texture, so they differ in placement alone and the second can
    // still become a copy.
    AddTurnedDesk(fixture)->mesh->txt = texture;

    const std::string path = (folder.Path() / "room.kvv").string();
    ASSERT_EQ(WriteLightViewer(fixture.doc, path, &fixture.rc, nullptr, CKvvState(), fixture.light), 1);
    // Copies the sub-items out of the temporary file object, which is gone at the end of this
    // statement.
    const std::vector<reader::SubItem> parts = reader::Read(Bytes(path)).rooms[0].items[0]->subItems;
    ASSERT_EQ(parts.size(), 3u);
    ASSERT_EQ(parts[2].mesh.instance, 1) << "the turned desk is a copy of the first";
    for (const size_t i : {size_t{0}, size_t{2}}) {
      ASSERT_EQ(parts[i].mesh.objects.size(), 1u);
      EXPECT_EQ(parts[i].mesh.objects[0].texCoordByte, fitted ? 0 : 1) << "part " << i << ", fitted: " << fitted;
    }
  }
}

// The shown parts of a hidden panel, such as the windows in the hidden outer
// walls, are written with their textures as the lighting window draws them.
TEST(LightViewerTest, AShownPartOfAHiddenPanelKeepsItsTexture) {
  for (const bool panelShown : {true, false}) {
    TempFolder folder;
    LightFixture fixture;
    auto made = std::make_unique<CTexture>();
    CTexture* texture = made.get();
    fixture.doc.textures.Append(std::move(made));
    fixture.rc.texturing = 1;
    fixture.desk->mesh->txt = texture;
    // Hides the floor's own mesh only. The desk's mesh keeps its display state and so still counts
    // as shown.
    if (!panelShown) fixture.floor->mesh->dspState = 3;

    const std::string path = (folder.Path() / "room.kvv").string();
    ASSERT_EQ(WriteLightViewer(fixture.doc, path, &fixture.rc, nullptr, CKvvState(), fixture.light), 1);
    const reader::File file = reader::Read(Bytes(path));
    // The texture must be in the file and also be referred to: as the only one there it has index
    // 0, which the desk's record has to name.
    EXPECT_EQ(file.textures.size(), 1u) << "panel shown: " << panelShown;
    const reader::Item& floor = *file.rooms[0].items[0];
    ASSERT_FALSE(floor.subItems.empty());
    ASSERT_EQ(floor.subItems[0].mesh.objects.size(), 1u);
    EXPECT_EQ(floor.subItems[0].mesh.objects[0].texture, 0) << "panel shown: " << panelShown;
  }
}

TEST(LightViewerTest, TheExportPumpsMessagesWhileTheDocumentRefusesToBeFreed) {
  TempFolder folder;
  StartLightEngine();
  // The document comes from New instead of LightFixture because Delete and CheckHOrvMng work on
  // the handle that COrvLightApp gave out.
  void* handle = COrvLightApp::New();
  auto* doc = static_cast<CLightDoc*>(handle);
  doc->materials.Append(std::make_unique<CMaterial>());
  CLgtRoom* room = doc->rooms.Append(std::make_unique<CLgtRoom>(doc, 0));
  CLgtPanel* floor = room->panels.Append(std::make_unique<CLgtPanel>(kTypeFlrPnl));
  floor->room = room;
  CLgtAtc* desk = floor->parts.Append(std::make_unique<CLgtAtc>(kCategoryAtc, kTypePrt));
  desk->mesh = PartMesh(doc->materials[0], 0);
  desk->SetAlive(true);

  std::vector<float> progress;
  const orv::PumpHook previous = orv::SetPumpHook([&] {
    progress.push_back(doc->state.progress);
    COrvLightApp::Delete(handle);  // a handler that runs nested inside the export
  });
  CRC rc;
  // EXPECT, not ASSERT: an early return would skip putting the previous hook back and leave one
  // installed that refers to local variables already gone.
  EXPECT_EQ(COrvLightApp::WriteViewer(handle, (folder.Path() / "room.kvv").string(), &rc, nullptr, nullptr), 1);
  orv::SetPumpHook(previous);
  EXPECT_EQ(COrvLightApp::CheckHOrvMng(handle), 1) << "the document outlived the nested Delete";
  ASSERT_GE(progress.size(), 2u);
  // The first pump already sees 0.5. Later values may repeat but must not fall.
  EXPECT_FLOAT_EQ(progress.front(), 0.5f);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_EQ(doc->busy, 0);
  COrvLightApp::Exit();
}

TEST(LightViewerTest, ALitPolygonRecordIsWrittenWithOnlyTheVerticesItsFacesUse) {
  TempFolder folder;
  LightFixture fixture;
  // The desk's record gains a vertex no face uses, at the front; its faces move up by one.
  CLgtPgn& record = fixture.desk->mesh->pgns[0];
  // Moves the old vertices up by one, so the indices must grow by one to keep naming the same
  // corners: 0, 1, 2, 3 becomes 1, 2, 3, 4. With the unused vertex in front, dropping it has to
  // change all indices.
  record.vtx.insert(record.vtx.begin(), Vertex(9000, 9000, 9000));
  for (int32_t& i : record.indices) ++i;
  // Each vertex gets its own index as its red value, so the file shows which vertex a colour came
  // from.
  fixture.light.recordColors = [](const CLgtPgn& r, std::vector<std::array<uint8_t, 3>>& colors) {
    colors.clear();
    for (size_t i = 0; i < r.vtx.size(); ++i) colors.push_back({static_cast<uint8_t>(i), 0, 0});
    return true;
  };
  const std::string path = (folder.Path() / "room.kvv").string();
  // Only in a mesh with refined light.
  ASSERT_EQ(WriteLightViewer(fixture.doc, path, &fixture.rc, new std::vector<CBMP*>, CKvvState(), fixture.light), 1);
  {
    const reader::File file = reader::Read(Bytes(path));
    const reader::Object& whole = file.rooms[0].items[0]->subItems[0].mesh.objects[0];
    // Without refined light the unused vertex stays in the file, with 6 positions and the indices
    // as in the document.
    EXPECT_EQ(whole.indices, (std::vector<int32_t>{1, 2, 3, 4, 4, 3, 5}));
    EXPECT_EQ(whole.positions.size(), 6u);
    EXPECT_EQ(whole.colors.size(), 6u);
  }
  const CLgtQuad refined;
  const CLgtMsh* desk = fixture.desk->mesh.get();
  // A default CLgtQuad is enough to count as refined light, and only the desk's mesh gets it.
  // refined must outlive the export, because the callback returns its address.
  fixture.light.meshQuad = [&](const CLgtMsh& mesh) { return &mesh == desk ? &refined : nullptr; };
  ASSERT_EQ(WriteLightViewer(fixture.doc, path, &fixture.rc, new std::vector<CBMP*>, CKvvState(), fixture.light), 1);
  const reader::File file = reader::Read(Bytes(path));
  const reader::Object& written = file.rooms[0].items[0]->subItems[0].mesh.objects[0];
  // Vertex 0 is dropped and the others move down by one. The colours must move with them, so the
  // first one has red 1, not 0.
  EXPECT_EQ(written.indices, (std::vector<int32_t>{0, 1, 2, 3, 3, 2, 4}));
  ASSERT_EQ(written.positions.size(), 5u);
  EXPECT_NEAR(written.positions[0].x, 1000.0f, 3.0f);
  ASSERT_EQ(written.colors.size(), 5u);
  EXPECT_EQ(written.colors[0], (std::array<uint8_t, 3>{1, 0, 0})) << "the colour of the first used vertex";
}

// A room with moulding meshes writes the block of both records, a hidden or
// empty one as the empty record; a room without any writes none.
TEST(LightViewerTest, MouldingsAreWrittenAsABlockOfTwoRecordsWhenTheRoomHasThem) {
  struct Case {
    const char* what;
    bool meshes;
    bool hidden;
    bool moulding;
  };
  // hidden matters only when meshes is set. In that case molding1 has a full record but display
  // state 3 while molding2 stays empty, so both reasons for an empty record meet in one block.
  for (const Case& c : {Case{"no moulding meshes", false, false, false}, Case{"hidden ones", true, true, true},
                        Case{"empty ones", true, false, true}}) {
    TempFolder folder;
    LightFixture fixture;
    if (c.meshes) {
      fixture.room->molding1 = std::make_unique<CLgtMsh>();
      fixture.room->molding2 = std::make_unique<CLgtMsh>();
      if (c.hidden) {
        fixture.room->molding1 = PartMesh(fixture.doc.materials[0], 100);
        fixture.room->molding1->dspState = 3;
      }
    }
    const std::string path = (folder.Path() / "room.kvv").string();
    ASSERT_EQ(WriteLightViewer(fixture.doc, path, &fixture.rc, new std::vector<CBMP*>, CKvvState(), fixture.light), 1);
    const reader::File file = reader::Read(Bytes(path));
    ASSERT_EQ(file.rooms.size(), 1u);
    EXPECT_EQ(file.rooms[0].moulding, c.moulding) << c.what;
    for (const reader::Mesh& mesh : file.rooms[0].mouldings) {
      EXPECT_EQ(mesh.patches, 0) << c.what;
      EXPECT_EQ(mesh.records, 0) << c.what;
    }
  }
}

// The moulding block holds the cornice's record first, then the skirting's,
// whichever of the two the room has.
TEST(LightViewerTest, TheMouldingBlockHoldsTheCorniceFirstAndThenTheSkirting) {
  struct Case {
    const char* what;
    bool skirting;
    bool cornice;
  };
  for (const Case& c :
       {Case{"a skirting only", true, false}, Case{"a cornice only", false, true}, Case{"both", true, true}}) {
    TempFolder folder;
    LightFixture fixture;
    // The order in the block is the reverse of the member numbers: molding2, the cornice, comes
    // first and molding1, the skirting, second.
    if (c.skirting) fixture.room->molding1 = PartMesh(fixture.doc.materials[0], 100);
    if (c.cornice) {
      fixture.room->molding2 = PartMesh(fixture.doc.materials[0], 100);
      // Appending an element of the same vector is allowed even when the vector has to grow, and
      // the copied owner still points to this mesh.
      fixture.room->molding2->pgns.push_back(fixture.room->molding2->pgns[0]);  // told apart by its two records
    }
    const std::string path = (folder.Path() / "room.kvv").string();
    ASSERT_EQ(WriteLightViewer(fixture.doc, path, &fixture.rc, new std::vector<CBMP*>, CKvvState(), fixture.light), 1);
    const reader::File file = reader::Read(Bytes(path));
    ASSERT_EQ(file.rooms.size(), 1u);
    ASSERT_TRUE(file.rooms[0].moulding) << c.what;
    // A mesh the room lacks still takes its place with 0 records, so position alone tells the two
    // apart: a skirting only gives 0, then 1.
    EXPECT_EQ(file.rooms[0].mouldings[0].records, c.cornice ? 2 : 0) << c.what;
    EXPECT_EQ(file.rooms[0].mouldings[1].records, c.skirting ? 1 : 0) << c.what;
  }
}

}  // namespace light_viewer_test
