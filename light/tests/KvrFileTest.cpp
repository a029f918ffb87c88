#include "light/file/KvrFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "core/geometry/ArcVersion.h"
#include "core/geometry/primitives/Matrix.h"
#include "core/scene/element/ElementType.h"
#include "core/scene/lamp/Lamp.h"
#include "core/scene/render/camera/CameraElm.h"
#include "core/scene/render/camera/ViewState.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "light/doc/LampStub.h"
#include "light/doc/LightCalcState.h"
#include "light/doc/LightDoc.h"
#include "light/file/KvrMesh.h"
#include "light/mesh/LgtMsh.h"
#include "light/scene/LgtAtc.h"
#include "light/scene/LgtPanel.h"
#include "light/scene/LgtRoom.h"
#include "light/solver/display/LgtDsp.h"
#include "light/solver/driver/LgtClc.h"
#include "platform/io/ArchiveException.h"
#include "platform/os/MessagePump.h"
#include "testing/ArchiveBytes.h"
#include "testing/TempFolder.h"

namespace kvr_file_test {

// The bytes of the computed room's floor tiles.
constexpr uint8_t kTileGrey = 192;

CLgtVtx At(float x, float y, float z) {
  CLgtVtx v;
  v.pos = CVector3F(x, y, z);
  v.normal = CVector3F(0, 0, 1);
  v.u = x / 1000.0f;
  v.v = y / 1000.0f;
  return v;
}

// A document of one room: a floor of one patch carrying a part of one
// polygon record, a sun lamp and a lamp entry, two materials (the last the
// sky light), a textured floor, a camera, a view state and an icon.
void Build(CLightDoc& doc) {
  auto sun = std::make_unique<CLamp>();
  sun->GetTreeInfo()->SetName("太陽光");
  sun->SetAlive(true);
  sun->Calc();  // a lamp read without its flux factor computes it
  doc.lamps.Add(std::move(sun));
  auto wood = std::make_unique<CMaterial>();
  wood->SetName("木");
  wood->m_color = CColor(0.6f, 0.4f, 0.2f);
  wood->SetAlive(true);
  doc.materials.Append(std::move(wood));
  auto sky = std::make_unique<CMaterial>();
  sky->SetName("天空光");
  sky->SetAlive(true);
  doc.materials.Append(std::move(sky));
  auto tiles = std::make_unique<CTexture>();
  tiles->SetName("タイル");
  auto picture = std::make_unique<CBMP>();
  picture->Create(4, 4);
  tiles->SetPictureWithColor(std::move(picture));
  tiles->SetAlive(true);
  doc.textures.Append(std::move(tiles));
  auto camera = std::make_unique<CCameraElm>();
  camera->GetTreeInfo()->SetName("視点-1");
  camera->m_camera.m_eye = {1000, 2000, 1500};
  camera->SetAlive(true);
  doc.cameras.Add(std::move(camera));
  doc.viewStates.Add(std::make_unique<CViewState>());
  doc.state.sceneBox.Extend({0, 0, 0});
  doc.state.sceneBox.Extend({4000, 4000, 2400});
  doc.state.setup.quality = 2;
  doc.kvvState.textureQuality = 75;
  doc.kvvState.partsOptimize = 0;
  doc.display.gamma = 2.2;

  CLgtRoom* room = doc.rooms.Append(std::make_unique<CLgtRoom>(&doc, 0));
  room->GetTreeInfo()->SetName("居間");
  CLgtPanel* floor = room->panels.Append(std::make_unique<CLgtPanel>(kTypeFlrPnl));
  floor->room = room;
  floor->GetTreeInfo()->SetName("床");
  floor->loops.Add(std::make_unique<CLoop3D>(CQuad3D({0, 0, 0}, {4000, 0, 0}, {4000, 4000, 0}, {0, 4000, 0})));
  floor->material = doc.materials[0];
  floor->texture = doc.textures[0];
  floor->meshAttr.level = 2;
  floor->mesh = std::make_unique<CLgtMsh>();
  CLgtMsh& mesh = *floor->mesh;
  mesh.mtl = floor->material;
  mesh.txt = floor->texture;
  mesh.points = {{0, 0, 0}, {4000, 0, 0}, {0, 4000, 0}, {4000, 4000, 0}};
  mesh.edges = {{1, 0, 1}, {1, 2, 3}, {1, 0, 2}, {1, 1, 3}};
  CLgtPat patch;
  patch.edge = {0, 1, 2, 3};
  patch.edgeFwd = {1, 0, 1, 0};
  patch.vtx = {At(0, 0, 0), At(4000, 0, 0), At(0, 4000, 0), At(4000, 4000, 0)};
  patch.active = 1;
  mesh.patches.push_back(patch);

  CLgtAtc* desk = floor->parts.Append(std::make_unique<CLgtAtc>(kCategoryAtc, kTypePrt));
  desk->GetTreeInfo()->SetName("机");
  desk->walkMode = 4;
  desk->precisionLevel = 3;
  desk->identify = 1;
  desk->shapeId = 12;
  desk->mesh = std::make_unique<CLgtMsh>();
  CLgtPgn record;
  record.faceCount = 1;
  record.faceSizes = {3};
  record.indices = {0, 1, 2};
  record.vtx = {At(100, 100, 700), At(700, 100, 700), At(100, 500, 700)};
  record.mtl = doc.materials[0];
  desk->mesh->pgns.push_back(record);
  desk->mesh->mtl = doc.materials[0];

  CLampItem item;
  item.serial = 0;
  item.lamp = doc.lamps.GetAt(0);
  item.room = room;
  item.position = CVector3F(1, 2, 3);
  doc.lampItems.push_back(item);
  doc.iconAry = std::make_unique<std::vector<std::unique_ptr<CBMP>>>();
  doc.iconAry->push_back(std::make_unique<CBMP>());
  doc.iconAry->back()->Create(2, 2);

  // Elements know their mesh, as the scene build leaves them.
  for (CLgtMsh* mesh : {floor->mesh.get(), desk->mesh.get()}) {
    for (CLgtPat& each : mesh->patches) each.owner = mesh;
    for (CLgtPgn& each : mesh->pgns) each.owner = mesh;
  }
  // Started as a document is before its first calculation, with settings of its own.
  doc.sunLamp = doc.lamps.GetAt(0);
  doc.clc = std::make_unique<CLgtClc>(&doc, &doc.state);
  doc.clc->Start();
  doc.display.ApplyTo(doc.clc->display);
  doc.clc->directPrecision = 7;
  doc.clc->indirectPrecision = 2;
  doc.clc->skyPrecision = 9;
}

std::vector<uint8_t> Store(CLightDoc& doc) {
  return StoreBytes([&](CArchive& ar) { StoreKvr(doc, ar); });
}

TEST(KvrFileTest, AStoredDocumentLoadsBackAndStoresAgainToTheSameBytes) {
  CLightDoc doc(1);
  Build(doc);
  const std::vector<uint8_t> first = Store(doc);
  EXPECT_EQ(first.back(), 4) << "the end tag";

  CLightDoc loaded(2);
  LoadBytes(first, [&](CArchive& ar) { LoadKvr(loaded, ar); });
  ASSERT_EQ(loaded.rooms.size(), 1u);
  const CLgtPanel& floor = *loaded.rooms[0]->panels[0];
  EXPECT_EQ(floor.GetTreeInfo()->GetName(), "床");
  EXPECT_EQ(floor.material, loaded.materials[0]);
  EXPECT_EQ(floor.texture, loaded.textures[0]);
  EXPECT_EQ(floor.meshAttr.level, 2);
  ASSERT_NE(floor.mesh, nullptr);
  EXPECT_EQ(floor.mesh->room, loaded.rooms[0]);
  EXPECT_EQ(floor.mesh->patches[0].edgeFwd, (std::array<uint8_t, 4>{1, 0, 1, 0}));
  EXPECT_EQ(floor.mesh->patches[0].vtx[3].pos, CVector3F(4000, 4000, 0));
  const CLgtAtc& desk = *floor.parts[0];
  EXPECT_EQ(desk.walkMode, 4);
  EXPECT_EQ(desk.precisionLevel, 3);
  EXPECT_EQ(desk.shapeId, 12);
  ASSERT_EQ(desk.mesh->pgns.size(), 1u);
  EXPECT_EQ(desk.mesh->pgns[0].indices, (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(loaded.sunLamp, loaded.lamps.GetAt(0));
  ASSERT_EQ(loaded.lampItems.size(), 1u);
  EXPECT_EQ(loaded.lampItems[0].room, loaded.rooms[0]);
  EXPECT_EQ(loaded.kvvState.textureQuality, 75);
  EXPECT_EQ(loaded.kvvState.partsOptimize, 0);
  EXPECT_EQ(loaded.display.gamma, 2.2);
  EXPECT_EQ(loaded.state.setup.quality, 2);
  ASSERT_NE(loaded.iconAry, nullptr);
  EXPECT_EQ(loaded.iconAry->size(), 1u);

  const std::vector<uint8_t> second = Store(loaded);
  const auto differ = std::mismatch(first.begin(), first.end(), second.begin(), second.end());
  EXPECT_EQ(differ.first - first.begin(), static_cast<std::ptrdiff_t>(first.size())) << "the first byte that differs";
  EXPECT_EQ(second, first);
}

// The document of Build with a lamp over the desk, prepared.
void BuildPrepared(CLightDoc& doc) {
  Build(doc);
  // Light tiles: the floor reflects their mean colour, so the shadow's edges show.
  CTexture& tiles = *doc.textures[0];
  std::unique_ptr<CBMP> picture = tiles.ReleasePicture();
  std::fill(picture->m_pBits.begin(), picture->m_pBits.end(), kTileGrey);
  tiles.SetPictureWithColor(std::move(picture));
  auto bulb = std::make_unique<CLamp>();
  bulb->GetTreeInfo()->SetName("電球");
  bulb->SetAlive(true);
  bulb->m_lightType = CLamp::kLightPoint;
  bulb->m_distribution = CLamp::kDistributionUniform;
  bulb->m_intensity = 1000.0f;
  bulb->Calc();
  CLampItem item;
  item.serial = 1;
  item.lamp = doc.lamps.Add(std::move(bulb));
  item.room = doc.rooms[0];
  item.position = CVector3F(300, 300, 1000);
  item.placement.SetOrigin(CVector3D(300, 300, 1000));
  item.mesh = doc.rooms[0]->panels[0]->parts[0]->mesh.get();
  doc.lampItems.push_back(item);
  // A shelf under the bulb casts a shadow whose edges split the floor's cells.
  CLgtAtc* shelf = doc.rooms[0]->panels[0]->parts.Append(std::make_unique<CLgtAtc>(kCategoryAtc, kTypePrt));
  shelf->GetTreeInfo()->SetName("棚");
  shelf->mesh = std::make_unique<CLgtMsh>();
  CLgtPgn board;
  board.faceCount = 1;
  board.faceSizes = {4};
  board.indices = {0, 1, 2, 3};
  board.vtx = {At(200, 200, 800), At(200, 400, 800), At(400, 400, 800), At(400, 200, 800)};
  board.mtl = doc.materials[0];
  board.owner = shelf->mesh.get();
  shelf->mesh->pgns.push_back(board);
  shelf->mesh->mtl = doc.materials[0];
  doc.state.setup.useDaylight = 0;  // the one shot is the bulb's, whatever the clock says
  ASSERT_EQ(doc.Prepare(nullptr), 1);
}

// The prepared document calculated for one shot, the lamp's dimming group at half.
void BuildComputed(CLightDoc& doc) {
  BuildPrepared(doc);
  doc.clc->Calc(1, 1);
  doc.clc->InitAmbient(0);  // the shot shown
  CEmtTbl& groups = doc.clc->groups;
  groups.GetAt(groups.FindLamp(doc.lamps.GetAt(1))).SetValue(0.5f);
}

TEST(KvrFileTest, AComputedRoomReopensWithItsLightAndStoresAgainToTheSameBytes) {
  CLightDoc doc(1);
  BuildComputed(doc);
  const CLgtMsh& floor = *doc.rooms[0]->panels[0]->mesh;
  const CLgtMsh& desk = *doc.rooms[0]->panels[0]->parts[0]->mesh;
  ASSERT_FALSE(floor.patches[0].litColors.empty());
  ASSERT_FALSE(desk.pgns[0].litColors.empty());
  const std::vector<uint8_t> first = Store(doc);

  CLightDoc loaded(2);
  LoadBytes(first, [&](CArchive& ar) { LoadKvr(loaded, ar); });
  ASSERT_NE(loaded.clc, nullptr);
  CLgtClc& clc = *loaded.clc;
  const CLgtMsh& floorBack = *loaded.rooms[0]->panels[0]->mesh;
  const CLgtMsh& deskBack = *loaded.rooms[0]->panels[0]->parts[0]->mesh;
  EXPECT_EQ(floorBack.patches[0].litColors, floor.patches[0].litColors) << "the reopened room draws the same";
  // The floor's light was refined: its cells split as they were and draw in the same colours.
  const CLgtQuad& quad = doc.clc->RecordsOf(&floor)->quad;
  const CLgtQuad& quadBack = clc.RecordsOf(&floorBack)->quad;
  EXPECT_GT(quad.cells.size(), quad.baseCells[0].size()) << "some cell was split";
  EXPECT_EQ(quadBack.cells.size(), quad.cells.size());
  for (size_t i = 0; i < floor.patches.size(); ++i) {
    const CLgtRefined& drawn = floor.patches[i].refined;
    const CLgtRefined& drawnBack = floorBack.patches[i].refined;
    ASSERT_FALSE(drawn.faceSizes.empty());
    EXPECT_EQ(drawnBack.faceSizes, drawn.faceSizes) << "patch " << i;
    EXPECT_EQ(drawnBack.indices, drawn.indices) << "patch " << i;
    EXPECT_EQ(drawnBack.colors, drawn.colors) << "patch " << i;
  }
  EXPECT_EQ(deskBack.pgns[0].litColors, desk.pgns[0].litColors);
  EXPECT_EQ(clc.display.exposure, doc.clc->display.exposure);
  ASSERT_EQ(clc.lamps.size(), 2u);
  EXPECT_EQ(clc.lamps[1].shot, 1) << "the lamp that shot is not shot again";
  EXPECT_EQ(clc.lamps[1].item.mesh, &deskBack);
  const CEmtEnt& group = clc.groups.GetAt(clc.groups.FindLamp(loaded.lamps.GetAt(1)));
  EXPECT_EQ(group.value, 0.5f);
  EXPECT_EQ(group.name, "電球");
  EXPECT_EQ(clc.RecordOf(&deskBack.pgns[0])->points[0].groups.Count(), 1) << "the desk's dimming contribution";

  const std::vector<uint8_t> second = Store(loaded);
  const auto differ = std::mismatch(first.begin(), first.end(), second.begin(), second.end());
  EXPECT_EQ(differ.first - first.begin(), static_cast<std::ptrdiff_t>(first.size())) << "the first byte that differs";
  EXPECT_EQ(second, first);
}

// What the calculation runs by.
std::vector<float> RunSettingsOf(const CLgtClc& c) {
  return {static_cast<float>(c.directPrecision),
          static_cast<float>(c.indirectPrecision),
          static_cast<float>(c.skyPrecision),
          static_cast<float>(c.sunOn),
          static_cast<float>(c.skyOn),
          static_cast<float>(c.subdivByBrightness),
          c.patchSize,
          c.refineThreshold,
          c.refineFactor,
          c.minSpacing,
          c.uniformSpacing,
          c.subdivThreshold,
          static_cast<float>(c.clearness),
          static_cast<float>(c.ambientOn),
          c.ambientScale,
          static_cast<float>(c.stopMode),
          static_cast<float>(c.iterationLimit),
          c.energyThreshold,
          c.timeLimit,
          static_cast<float>(c.showProgress)};
}

// What the dimming panel shows: each group's name, and its level while it is on.
std::vector<std::pair<std::string, float>> DimmingOf(const CLgtClc& c) {
  std::vector<std::pair<std::string, float>> groups;
  for (const CEmtEnt& entry : c.groups.entries) groups.emplace_back(entry.name, entry.on != 0 ? entry.value : -1.0f);
  return groups;
}

TEST(KvrFileTest, SettingsAndDimmingChosenBeforeCalculatingReopenAsSaved) {
  CLightDoc doc(1);
  BuildPrepared(doc);
  // The settings record is filled first; the user then changes the settings and dims both lamps.
  doc.SetupLightCalcState();
  CLgtClc& clc = *doc.clc;
  clc.directPrecision = 9;
  clc.skyPrecision = 2;
  clc.sunOn = 1;
  clc.patchSize = 900.0f;
  clc.minSpacing = 60.0f;
  clc.clearness = 0.25;
  clc.ambientOn = 1;
  clc.ambientScale = 1.5f;
  clc.stopMode = CLgtClc::kStopTime;
  clc.iterationLimit = 40;
  clc.energyThreshold = 12.0f;
  clc.timeLimit = 7.5f;
  clc.showProgress = 0;
  ASSERT_EQ(clc.groups.GetSize(), 2) << "the sun and the bulb";
  for (CEmtEnt& entry : clc.groups.entries) entry.SetValue(0.5f);
  clc.groups.GetAt(1).Switch(0);
  const std::vector<float> saved = RunSettingsOf(clc);
  const auto dimmed = DimmingOf(clc);

  CLightDoc loaded(2);
  LoadBytes(Store(doc), [&](CArchive& ar) { LoadKvr(loaded, ar); });
  ASSERT_NE(loaded.clc, nullptr);
  EXPECT_EQ(RunSettingsOf(*loaded.clc), saved);
  EXPECT_EQ(DimmingOf(*loaded.clc), dimmed);
  EXPECT_EQ(loaded.clc->groups.GetAt(1).value, 0.5f) << "a switched-off group keeps its level";
}

TEST(KvrFileTest, ADocumentSavedBeforeCalculatingReopensWithAFreshCalculation) {
  CLightDoc doc(1);
  Build(doc);
  CLightDoc loaded(2);
  LoadBytes(Store(doc), [&](CArchive& ar) { LoadKvr(loaded, ar); });
  ASSERT_NE(loaded.clc, nullptr);
  int32_t unshot = 0;
  EXPECT_LT(loaded.clc->RemainingEnergy(unshot), -1.0f) << "nothing has shot";
  EXPECT_TRUE(loaded.rooms[0]->panels[0]->mesh->patches[0].litColors.empty());
}

// A lamp saved before anything shot still knows the fitting that carries it,
// which must not shadow its own light when the reopened document calculates.
TEST(KvrFileTest, ALampSavedBeforeCalculatingReopensOnItsFitting) {
  CLightDoc doc(1);
  BuildPrepared(doc);
  ASSERT_EQ(doc.clc->lamps.size(), 2u);
  ASSERT_NE(doc.clc->lamps[1].item.mesh, nullptr);
  CLightDoc loaded(2);
  LoadBytes(Store(doc), [&](CArchive& ar) { LoadKvr(loaded, ar); });
  ASSERT_NE(loaded.clc, nullptr);
  ASSERT_EQ(loaded.clc->lamps.size(), 2u);
  EXPECT_EQ(loaded.clc->lamps[1].item.mesh, loaded.rooms[0]->panels[0]->parts[0]->mesh.get());
  EXPECT_EQ(loaded.lampItems[1].mesh, loaded.rooms[0]->panels[0]->parts[0]->mesh.get());
}

// Loading shows its progress after every mesh read: the share of the file
// read so far, with the messages pumped.
TEST(KvrFileTest, LoadingShowsItsProgressAfterEveryMesh) {
  CLightDoc doc(1);
  Build(doc);
  CLightDoc loaded(2);
  std::vector<float> shown;
  const orv::PumpHook previous = orv::SetPumpHook([&] {
    if (loaded.state.progress > 0.0f) shown.push_back(loaded.state.progress);
  });
  LoadBytes(Store(doc), [&](CArchive& ar) { LoadKvr(loaded, ar); });
  orv::SetPumpHook(previous);
  ASSERT_EQ(shown.size(), 2u) << "the floor's mesh and the desk's";
  EXPECT_LT(shown[0], shown[1]);
  EXPECT_LT(shown[1], 1.0f) << "the lamp entries and groups follow the rooms";
  EXPECT_EQ(loaded.state.progress, 0.0f) << "and end it";
}

// A document laid out field by field: the state block with settings of the
// user's own, the display record and viewer settings, the sun and a bulb
// each in a dimming group at half, one room of one panel without mesh whose
// attribute record carries its fourth byte, the sun's lamp entry, the two
// group records and the end tag.
std::vector<uint8_t> HandMadeFile() {
  CBox3D box;
  box.Extend({0, 0, 0});
  box.Extend({6000, 5000, 2400});
  CLamp sun;
  sun.GetTreeInfo()->SetName("太陽光");
  sun.m_intensity = 80000.0f;
  sun.m_color = CColor(1.0f, 0.75f, 0.5f);
  sun.Calc();
  CLamp bulb;
  bulb.GetTreeInfo()->SetName("電球");
  bulb.m_intensity = 900.0f;
  bulb.Calc();
  return StoreBytes([&](CArchive& ar) {
    ar << uint8_t{1} << uint8_t{1} << uint8_t{0} << uint8_t{1} << uint8_t{4} << uint8_t{12} << uint8_t{0} << uint8_t{0}
       << int32_t{0} << int32_t{0};   // application 1.1, level 1, kind 4, format 12
    ar << int32_t{-1} << int32_t{0};  // marker, no picture
    // State block: box, set-up (quality 1, daylight, dimming, date, north 30).
    ar << box << int32_t{1} << int32_t{1} << int32_t{1} << int32_t{1700000000} << 30.0;
    ar << int32_t{8} << int32_t{2} << int32_t{6} << uint8_t{1} << uint8_t{0};  // precisions, sun on, sky off
    ar << CVector3F(1.0f, 0.75f, 0.5f) << CVector3F(0.5f, 0.5f, 1.0f);         // sun and sky colours
    ar << 0.125 << 1.8 << uint8_t{0};                                          // exposure, gamma, no brightness split
    ar << 1500.0f << 0.2f << 0.5f << 100.0f << 400.0f << 0.25f;                // subdivision
    ar << 1.0 << 80000.0 << 0.75;                                              // sky, sun, clearness
    ar << uint8_t{1} << 0.5f << int32_t{CLgtClc::kStopTime} << int32_t{25} << 30.0f << 4.5f << int32_t{0};
    ar << int32_t{1};
    lgt::WriteLampStub(ar);
    ar << 0.125 << 1.8 << 0.6;                                // exposure, gamma, contrast
    for (int i = 0; i < 9; ++i) ar << (i < 3 ? 0.9f : 1.0f);  // highlight, midtone, shadow
    ar << int32_t{0} << int32_t{0} << int16_t{0} << int32_t{0} << int32_t{80} << int32_t{256} << 0.0078125f
       << 0.0078125f << uint8_t{1} << uint8_t{1} << uint8_t{1} << uint8_t{1} << int32_t{0} << uint8_t{0} << uint8_t{0}
       << uint8_t{1};
    ar << int32_t{2};
    sun.Write(ar);
    bulb.Write(ar);
    ar << int32_t{0} << int32_t{-1};               // no materials, no sky light
    ar << int32_t{0} << int32_t{0} << int32_t{0};  // textures, cameras, view states
    ar << int32_t{1} << static_cast<int8_t>(kTypeRomIn) << std::string("居間") << uint8_t{0} << int32_t{0}
       << int32_t{1};
    ar << static_cast<int8_t>(kTypeFlrPnl) << std::string("床") << uint8_t{0} << int32_t{-1} << int32_t{-1};
    ar << uint8_t{5} << int32_t{-1} << uint8_t{0x10} << uint8_t{0} << int8_t{2} << uint8_t{3} << uint8_t{5};
    ar << int32_t{0} << uint8_t{0} << int32_t{0} << CMatrix3D();  // no loops, no mesh, no parts
    ar << uint8_t{0} << uint8_t{0};                               // no mouldings
    ar << int32_t{1} << int32_t{0} << int32_t{0} << int32_t{0} << CVector3F(0, 0, 0) << CVector3F(0, 0, -1)
       << CMatrix3D() << int32_t{-1} << int32_t{-1};
    ar << std::string("太陽光") << uint8_t{1} << 0.5f << CVector3F(80000.0f, 60000.0f, 40000.0f);
    ar << std::string("電球") << uint8_t{1} << 0.5f << CVector3F(900.0f, 900.0f, 900.0f);
    ar << uint8_t{4};
  });
}

TEST(KvrFileTest, AHandMadeFileReadsAsItsFieldsSayAndStoresBackToItsBytes) {
  const std::vector<uint8_t> fixture = HandMadeFile();
  CLightDoc loaded(1);
  LoadBytes(fixture, [&](CArchive& ar) { LoadKvr(loaded, ar); });
  ASSERT_NE(loaded.clc, nullptr);
  const CLgtClc& clc = *loaded.clc;
  EXPECT_EQ(clc.directPrecision, 8);
  EXPECT_EQ(clc.skyOn, 0);
  EXPECT_EQ(clc.patchSize, 1500.0f);
  EXPECT_EQ(clc.clearness, 0.75);
  EXPECT_EQ(clc.ambientOn, 1);
  EXPECT_EQ(clc.stopMode, CLgtClc::kStopTime);
  EXPECT_EQ(clc.iterationLimit, 25);
  EXPECT_EQ(clc.timeLimit, 4.5f);
  EXPECT_EQ(clc.display.contrast, 0.6);
  ASSERT_EQ(clc.groups.GetSize(), 2);
  EXPECT_EQ(clc.groups.entries[0].value, 0.5f);
  EXPECT_EQ(clc.groups.entries[1].value, 0.5f);
  EXPECT_EQ(loaded.kvvState.textureQuality, 80);
  const CPgnAttr& attr = loaded.rooms[0]->panels[0]->meshAttr;
  EXPECT_EQ(attr.level, 2);
  EXPECT_EQ(attr.fourth, 3);

  const std::vector<uint8_t> stored = Store(loaded);
  const auto differ = std::mismatch(fixture.begin(), fixture.end(), stored.begin(), stored.end());
  EXPECT_EQ(differ.first - fixture.begin(), static_cast<std::ptrdiff_t>(fixture.size()))
      << "the first byte that differs";
  EXPECT_EQ(stored, fixture);
}

// Earlier builds wrote format 12 with three-byte attribute records: such a
// file still opens, and is saved again in the full layout.
TEST(KvrFileTest, AFileOfAnEarlierBuildStillOpens) {
  std::ifstream in(std::string(ORV_TEST_DATA) + "/kvr/room.kvr", std::ios::binary);
  const std::vector<uint8_t> earlier{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_FALSE(earlier.empty());
  CLightDoc loaded(1);
  LoadBytes(earlier, [&](CArchive& ar) { LoadKvr(loaded, ar); });
  ASSERT_EQ(loaded.rooms.size(), 1u);
  const CLgtPanel& floor = *loaded.rooms[0]->panels[0];
  EXPECT_EQ(floor.meshAttr.level, 2);
  EXPECT_EQ(floor.meshAttr.fourth, CPgnAttr::kDefaultFourth);
  ASSERT_NE(floor.mesh, nullptr);
  EXPECT_EQ(floor.parts[0]->shapeId, 12);

  const std::vector<uint8_t> stored = Store(loaded);
  EXPECT_EQ(stored.size(), earlier.size() + 1 + 1 + 1) << "the panel's, the patch's and the polygon's fourth bytes";
  CLightDoc again(2);
  LoadBytes(stored, [&](CArchive& ar) { LoadKvr(again, ar); });
  EXPECT_EQ(again.rooms[0]->panels[0]->meshAttr.level, 2);
}

TEST(KvrFileTest, ADamagedFileFailsAndLeavesTheDocumentEmpty) {
  // Without and with computed light: every cut of the file fails cleanly.
  for (void (*build)(CLightDoc&) : {&Build, &BuildComputed}) {
    CLightDoc doc(1);
    build(doc);
    const std::vector<uint8_t> bytes = Store(doc);
    for (size_t length = 0; length < bytes.size(); length += 37) {
      CLightDoc loaded(2);
      const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
      LoadBytes(cut, [&](CArchive& ar) { EXPECT_THROW(LoadKvr(loaded, ar), CArchiveException) << length; });
      EXPECT_TRUE(loaded.rooms.empty()) << length;
      EXPECT_EQ(loaded.materials.GetSize(), 0) << length;
      EXPECT_EQ(loaded.lamps.GetSize(), 0) << length;
      EXPECT_EQ(loaded.clc, nullptr) << length;
    }
  }
}

TEST(KvrFileTest, CountsAndIndicesAreCheckedAgainstTheFile) {
  CLightDoc doc(1);
  Build(doc);
  std::vector<uint8_t> bytes = Store(doc);
  // The desk's polygon record names vertex 2 last; make it 7, beyond its three vertices.
  const std::vector<uint8_t> indices = Concat({LeBytes<int32_t>(0), LeBytes<int32_t>(1), LeBytes<int32_t>(2)});
  const auto at = std::search(bytes.begin(), bytes.end(), indices.begin(), indices.end());
  ASSERT_NE(at, bytes.end());
  *(at + 8) = 7;
  CLightDoc loaded(2);
  LoadBytes(bytes, [&](CArchive& ar) { EXPECT_THROW(LoadKvr(loaded, ar), CArchiveException); });
  EXPECT_TRUE(loaded.rooms.empty());

  // A mesh that claims some two billion polygon records in a file of a few
  // hundred bytes fails before anything is made for them.
  std::ifstream in(std::string(ORV_TEST_DATA) + "/kvr/huge-polygon-count.kvr", std::ios::binary);
  const std::vector<uint8_t> huge{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_FALSE(huge.empty());
  CLightDoc hugeDoc(3);
  LoadBytes(huge, [&](CArchive& ar) { EXPECT_THROW(LoadKvr(hugeDoc, ar), CArchiveException); });
  EXPECT_TRUE(hugeDoc.rooms.empty());

  // Patches whose sides are of no finite length, or far longer than the
  // spacing, reopen with base grids of a size a stored form can hold.
  for (const char* name : {"huge-patch-grid.kvr", "overflowing-patch-grid.kvr"}) {
    std::ifstream wide(std::string(ORV_TEST_DATA) + "/kvr/" + name, std::ios::binary);
    const std::vector<uint8_t> grid{std::istreambuf_iterator<char>(wide), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(grid.empty()) << name;
    CLightDoc gridDoc(4);
    LoadBytes(grid, [&](CArchive& ar) {
      try {
        LoadKvr(gridDoc, ar);
      } catch (const CArchiveException&) {
        EXPECT_TRUE(gridDoc.rooms.empty()) << name;
      }
    });
  }
}

// A contribution record: a byte, six values and its (group, weight) pairs.
std::vector<uint8_t> Contribution(int pairs) {
  std::vector<uint8_t> bytes{1};
  for (int i = 0; i < 6; ++i) bytes = Concat({bytes, LeBytes<float>(0.25f)});
  bytes = Concat({bytes, LeBytes<int32_t>(pairs)});
  for (int i = 0; i < pairs; ++i) bytes = Concat({bytes, {4}, LeBytes<float>(0.5f)});
  return bytes;
}

// A patch's quadtree form after its sides byte: a 2 x 1 base grid of key 7
// whose first cell is split to level 3 (five bytes of split flags), with two
// sub-vertices; the three received values only from format 8 on.
std::vector<uint8_t> QuadForm(int version) {
  std::vector<uint8_t> bytes{2, 1};
  bytes = Concat({bytes, LeBytes<int32_t>(7)});
  for (int i = 0; i < (version >= 8 ? 8 : 5); ++i) bytes = Concat({bytes, LeBytes<float>(1.0f)});
  bytes = Concat({bytes, LeBytes<int32_t>(0), LeBytes<int32_t>(2), {3, 0}, {1, 2, 3, 4, 5}});
  return Concat({bytes, LeBytes<int32_t>(0x01020304), LeBytes<int32_t>(0x05060708), Contribution(1), Contribution(0)});
}

// A refinement record: one normal entry, two corner entries (the first with
// its own normal) and one edge entry with its end normals and two vertices.
std::vector<uint8_t> Refinement() {
  std::vector<uint8_t> bytes = Concat({LeBytes<int32_t>(0), LeBytes<int32_t>(0), LeBytes<int32_t>(0),
                                       LeBytes<int32_t>(1), LeBytes<int32_t>(2), LeBytes<int32_t>(1)});
  for (int i = 0; i < 3; ++i) bytes = Concat({bytes, LeBytes<int32_t>(i)});
  const std::vector<uint8_t> three = Concat({LeBytes<float>(1), LeBytes<float>(2), LeBytes<float>(3)});
  bytes = Concat({bytes,
                  LeBytes<int32_t>(0),
                  LeBytes<int32_t>(0),
                  {1},
                  LeBytes<int32_t>(0),
                  LeBytes<int32_t>(0),
                  LeBytes<int32_t>(1),
                  three,
                  Contribution(2)});
  bytes = Concat({bytes, LeBytes<int32_t>(1), LeBytes<int32_t>(0), {0}, three, Contribution(0)});
  bytes = Concat({bytes,
                  {1},
                  LeBytes<int32_t>(3),
                  LeBytes<int32_t>(0),
                  {1},
                  three,
                  three,
                  three,
                  LeBytes<int32_t>(2),
                  LeBytes<int16_t>(64),
                  LeBytes<int16_t>(128),
                  Contribution(1),
                  Contribution(0)});
  return bytes;
}

TEST(KvrFileTest, QuadtreeFormsAndRefinementRecordsAreReadByTheirLayout) {
  constexpr int32_t kAfter = 0x5A5A5A5A;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    void (*skip)(CArchive&);
  };
  const Case cases[] = {
      {"quadtree form, format 12", QuadForm(12), [](CArchive& ar) { LoadKvrQuadPatch(ar, 12); }},
      {"quadtree form, format 7", QuadForm(7), [](CArchive& ar) { LoadKvrQuadPatch(ar, 7); }},
      {"refinement record", Refinement(),
       [](CArchive& ar) {
         KvrQuadMesh quad;
         LoadKvrRefinement(ar, quad);
       }},
  };
  for (const Case& c : cases) {
    // Read exactly to its end: the value after it comes next.
    LoadBytes(Concat({c.bytes, LeBytes<int32_t>(kAfter)}), [&](CArchive& ar) {
      c.skip(ar);
      int32_t next = 0;
      ar >> next;
      EXPECT_EQ(next, kAfter) << c.name;
    });
    // Cut anywhere, it fails as a damaged file.
    for (size_t length = 0; length < c.bytes.size(); ++length) {
      const std::vector<uint8_t> cut(c.bytes.begin(), c.bytes.begin() + static_cast<std::ptrdiff_t>(length));
      LoadBytes(cut, [&](CArchive& ar) { EXPECT_THROW(c.skip(ar), CArchiveException) << c.name << " " << length; });
    }
  }
  // A level beyond the eighth is damage.
  std::vector<uint8_t> deep = QuadForm(12);
  deep[2 + 4 + 8 * 4 + 8] = 9;
  LoadBytes(deep, [&](CArchive& ar) { EXPECT_THROW(LoadKvrQuadPatch(ar, 12), CArchiveException); });
}

TEST(KvrFileTest, RefinedLightThatDoesNotFitItsMeshIsTakenOverNearAsItGoesAndTheRestKeepsItsLight) {
  CLightDoc doc(1);
  BuildComputed(doc);
  doc.iconAry.reset();  // its block holds file positions, which the change below moves
  std::vector<uint8_t> bytes = Store(doc);
  const CLgtMsh& floor = *doc.rooms[0]->panels[0]->mesh;
  const CLgtMsh& desk = *doc.rooms[0]->panels[0]->parts[0]->mesh;
  const CLgtQuad& quad = doc.clc->RecordsOf(&floor)->quad;
  // The floor patch's quadtree form becomes one of another grid.
  const std::vector<uint8_t> form = StoreBytes([&](CArchive& ar) {
    ar << uint8_t{1} << uint8_t{8};
    StoreKvrQuadPatch(ar, quad, *doc.clc->RecordOf(&floor.patches[0]), 0);
  });
  const auto at = std::search(bytes.begin(), bytes.end(), form.begin(), form.end());
  ASSERT_NE(at, bytes.end());
  const std::vector<uint8_t> other = Concat({{1, 8}, QuadForm(12)});
  const auto offset = at - bytes.begin();
  bytes.erase(at, at + static_cast<std::ptrdiff_t>(form.size()));
  bytes.insert(bytes.begin() + offset, other.begin(), other.end());

  CLightDoc loaded(2);
  LoadBytes(bytes, [&](CArchive& ar) { LoadKvr(loaded, ar); });
  ASSERT_NE(loaded.clc, nullptr);
  CLgtClc& back = *loaded.clc;
  ASSERT_EQ(loaded.rooms.size(), 1u);
  const CLgtMsh& floorBack = *loaded.rooms[0]->panels[0]->mesh;
  const CLgtMsh& deskBack = *loaded.rooms[0]->panels[0]->parts[0]->mesh;
  EXPECT_EQ(floorBack.patches.size(), 1u);
  EXPECT_EQ(back.lamps[1].shot, doc.clc->lamps[1].shot) << "the lamp's light is kept, not shot again";
  int32_t unshot = 0;
  EXPECT_GT(back.RemainingEnergy(unshot), -1.0f) << "the calculation goes on from the stored light";
  // The desk keeps its light exactly.
  const CElmClc& deskRec = *doc.clc->RecordOf(&desk.pgns[0]);
  const CElmClc& deskRecBack = *back.RecordOf(&deskBack.pgns[0]);
  ASSERT_EQ(deskRecBack.points.size(), deskRec.points.size());
  for (size_t p = 0; p < deskRec.points.size(); ++p) EXPECT_EQ(deskRecBack.points[p].light, deskRec.points[p].light);
  // The floor's fresh corners take the light of the stored corners they lie on.
  const CLgtQuad& quadBack = back.RecordsOf(&floorBack)->quad;
  bool lit = false;
  for (size_t k = 0; k < 4; ++k) {
    const int32_t v = quad.CornerVertex(0, k);
    const int32_t w = quadBack.CornerVertex(0, k);
    ASSERT_GE(v, 0);
    ASSERT_GE(w, 0);
    EXPECT_EQ(quadBack.verts.points[static_cast<size_t>(w)].light, quad.verts.points[static_cast<size_t>(v)].light);
    lit = lit || quadBack.verts.points[static_cast<size_t>(w)].light[0] > 0.0f;
  }
  EXPECT_TRUE(lit);
  EXPECT_FALSE(floorBack.patches[0].refined.faceSizes.empty()) << "the fresh cells draw that light";
}

TEST(KvrFileTest, LightStoredAtPatchCornersReopensInTheRefinedCellsAndTheCalculationGoesOnFromIt) {
  CLightDoc doc(1);
  BuildComputed(doc);
  CLgtClc* clc = doc.clc.get();
  const CLgtMsh& floor = *doc.rooms[0]->panels[0]->mesh;
  // Without its quadtree the floor's light is stored at its patch's corners, as older files hold it.
  clc->RecordsOf(&floor)->quad = CLgtQuad();
  const CElmClc stored = *clc->RecordOf(&floor.patches[0]);
  const std::vector<uint8_t> bytes = Store(doc);

  CLightDoc loaded(2);
  LoadBytes(bytes, [&](CArchive& ar) { LoadKvr(loaded, ar); });
  ASSERT_NE(loaded.clc, nullptr);
  CLgtClc& back = *loaded.clc;
  const CLgtMsh& floorBack = *loaded.rooms[0]->panels[0]->mesh;
  CMeshClc& mc = *back.RecordsOf(&floorBack);
  const std::array<size_t, 4> vtxOfCorner{0, 1, 3, 2};
  for (size_t k = 0; k < vtxOfCorner.size(); ++k) {
    const int32_t v = mc.quad.CornerVertex(0, k);
    ASSERT_GE(v, 0);
    EXPECT_EQ(mc.quad.verts.points[static_cast<size_t>(v)].light, stored.points[vtxOfCorner[k]].light) << k;
  }
  EXPECT_FALSE(floorBack.patches[0].refined.faceSizes.empty()) << "the refined cells draw that light";
  // A further shot or dimming change takes the patch's received light from its cells: the stored corners' mean.
  back.FinishQuadShot(static_cast<int32_t>(&mc - back.records.data()), 0);
  for (size_t c = 0; c < 3; ++c) {
    float mean = 0.0f;
    for (const CRecvPoint& p : stored.points) mean += p.light[c] / 4.0f;
    ASSERT_GT(mean, 0.0f);
    EXPECT_NEAR(mc.pats[0].received[c], mean, mean * 1e-4f);
  }
}

// A 1000 x 500 patch, a 2 x 1 base grid at a spacing of 500, its first cell split once.
struct SplitPatch {
  SplitPatch() {
    CLgtPat patch;
    patch.vtx = {At(0, 0, 0), At(1000, 0, 0), At(0, 500, 0), At(1000, 500, 0)};
    mesh.patches.push_back(patch);
    pats[0].SetPatch(mesh.patches[0]);
    quad.Build(mesh, pats, 500.0);
  }
  CLgtMsh mesh;
  std::vector<CElmClc> pats{1};
  CLgtQuad quad;
};

TEST(KvrFileTest, TheQuadtreeFormsOfARefinedPatchMatchTheirHandMadeBytes) {
  SplitPatch s;
  ASSERT_TRUE(s.quad.SplitByFlags(s.quad.baseCells[0][0], 1, {}));
  // Each vertex's light is its x, y and 1; the split cell's centre received the last shot, under group 3.
  for (size_t v = 0; v < s.quad.place.size(); ++v)
    s.quad.verts.points[v].light = {static_cast<float>(s.quad.place[v].x), static_cast<float>(s.quad.place[v].y), 1};
  const auto centre = static_cast<size_t>(s.quad.Find(0, {250, 250, 0}));
  s.quad.lit[centre] = 1;
  s.quad.verts.points[centre].groups.Add(3, 0.5f);
  CElmClc& rec = s.pats[0];
  rec.sides = 2;
  rec.unshot = {1, 2, 3};
  rec.received = {4, 5, 6};

  const auto f3 = [](float a, float b, float c) {
    return Concat({LeBytes<float>(a), LeBytes<float>(b), LeBytes<float>(c)});
  };
  // A vertex record: lit byte, position, light, then its (group, weight) pairs.
  const auto vertex = [&](float x, float y, uint8_t lit = 0) {
    const std::vector<uint8_t> head = Concat({{lit}, f3(x, y, 0), f3(x, y, 1)});
    return lit != 0 ? Concat({head, LeBytes<int32_t>(1), {3}, LeBytes<float>(0.5f)})
                    : Concat({head, LeBytes<int32_t>(0)});
  };
  // A corner entry (no shared point: the mesh has no edges) and an edge entry of plane 0, no normals.
  const auto corner = [&](float x, float y, float dx, float dy) {
    return Concat({LeBytes<int32_t>(-1), LeBytes<int32_t>(0), {0}, f3(dx, dy, 0), vertex(x, y)});
  };
  const auto edgeHead = [&](float dx, float dy, int32_t n) {
    return Concat({{0}, LeBytes<int32_t>(-1), LeBytes<int32_t>(0), {0}, f3(dx, dy, 0), LeBytes<int32_t>(n)});
  };
  const std::vector<uint8_t> refinement = Concat({
      LeBytes<int32_t>(1),
      LeBytes<int32_t>(11),
      LeBytes<int32_t>(6),  // patches, vertices, cells
      LeBytes<int32_t>(1),
      LeBytes<int32_t>(4),
      LeBytes<int32_t>(3),  // planes, corners, edges
      f3(0, 0, 1),
      // The corners, as the leaves meet them, each 1 % inside both its sides.
      corner(0, 0, 10, 5),
      corner(0, 500, 10, -5),
      corner(1000, 0, -10, 5),
      corner(1000, 500, -10, -5),
      // The sides y = 0, x = 0 and y = 500, their vertices by 256ths of a base cell along them.
      edgeHead(0, 5, 2),
      LeBytes<int16_t>(128),
      LeBytes<int16_t>(256),
      vertex(250, 0),
      vertex(500, 0),
      edgeHead(10, 0, 1),
      LeBytes<int16_t>(128),
      vertex(0, 250),
      edgeHead(0, -5, 2),
      LeBytes<int16_t>(128),
      LeBytes<int16_t>(256),
      vertex(250, 500),
      vertex(500, 500),
  });
  EXPECT_EQ(StoreBytes([&](CArchive& ar) { StoreKvrRefinement(ar, s.mesh, s.quad); }), refinement);

  const std::vector<uint8_t> form = Concat({
      {2, 1},
      LeBytes<int32_t>(0),  // base grid, plane key
      LeBytes<float>(500000),
      f3(1, 2, 3),
      LeBytes<float>(0),
      f3(4, 5, 6),  // area, unshot, luminous, received
      LeBytes<int32_t>(2),
      LeBytes<int32_t>(2),  // sides, vertices inside
      {1, 0},               // levels; no flag bytes below 2
      // Location codes (row, column, their fractions): (250, 250) then (500, 250).
      LeBytes<int32_t>(static_cast<int32_t>(0x80800000u)),
      LeBytes<int32_t>(0x00800100),
      vertex(250, 250, 1),
      vertex(500, 250),
  });
  EXPECT_EQ(StoreBytes([&](CArchive& ar) { StoreKvrQuadPatch(ar, s.quad, rec, 0); }), form);
}

TEST(KvrFileTest, SplitFlagsDescribeABaseCellsTreeLevelByLevel) {
  struct Case {
    uint8_t depth;
    std::vector<uint8_t> flags;
    bool fits;
  };
  const Case cases[] = {
      {0, {}, true},
      {2, {0x5}, true},                         // children 0 and 2 split
      {3, {0x8, 0, 0, 0, 0x1}, true},           // child 3 and its child 0
      {3, {0x0, 0x1, 0, 0, 0}, false},          // a grandchild under a child not split
      {2, {0x5, 0}, false},                     // one byte too many
      {9, std::vector<uint8_t>(21845), false},  // deeper than eight levels
  };
  for (const Case& c : cases) {
    SplitPatch s;
    const int32_t base = s.quad.baseCells[0][0];
    EXPECT_EQ(s.quad.SplitByFlags(base, c.depth, c.flags), c.fits) << int{c.depth};
    if (!c.fits) continue;
    uint8_t depth = 0;
    EXPECT_EQ(s.quad.SplitFlags(base, depth), c.flags) << int{c.depth};
    EXPECT_EQ(depth, c.depth);
  }
}

TEST(KvrFileTest, SavingReplacesTheFileOnlyWhenWholeAndTakesThePictureBesideIt) {
  TempFolder folder;
  CLightDoc doc(1);
  Build(doc);
  const std::string path = (folder.Path() / "room.kvr").string();
  CBMP side;
  side.Create(3, 5);
  ASSERT_EQ(side.SaveFile(path + ".bmp"), 1);
  ASSERT_TRUE(SaveKvrFile(doc, path));
  CLightDoc loaded(2);
  ASSERT_TRUE(LoadKvrFile(loaded, path));
  ASSERT_NE(loaded.picture, nullptr);
  EXPECT_EQ(loaded.picture->m_height, 5);
  EXPECT_FALSE(SaveKvrFile(doc, (folder.Path() / "missing" / "room.kvr").string()));
  EXPECT_FALSE(LoadKvrFile(loaded, (folder.Path() / "none.kvr").string()));
}

// A format-3 file as older versions wrote it: the state block without its
// tail, no display record and viewer settings, no sky-light index, rooms of
// the old layout and one dimming group per lamp.
std::vector<uint8_t> FormatThreeFile(int32_t precision) {
  return StoreBytes([&](CArchive& ar) {
    StoreArcVersion(ar, MakeArcVersion(4, 3, kArcDocumentLevel));
    ar << int32_t{0};  // no picture
    CBox3D box;
    box.Extend({0, 0, 0});
    box.Extend({1000, 1000, 1000});
    ar << box << int32_t{1} << int32_t{1} << int32_t{1} << int32_t{0} << 0.0;
    ar << precision << int32_t{50} << int32_t{101} << uint8_t{1} << uint8_t{1};
    for (int i = 0; i < 6; ++i) ar << 1.0f;
    ar << 1.0 << 1.0 << uint8_t{0};
    for (int i = 0; i < 6; ++i) ar << 0.0f;
    ar << 1.0 << 0.005 << 0.5;
    CLamp sun;
    sun.GetTreeInfo()->SetName("太陽光");
    sun.Calc();
    ar << int32_t{1};
    sun.Write(ar);
    CMaterial wood;
    wood.SetName("木");
    CMaterial sky;
    sky.SetName("天空光");
    ar << int32_t{2};
    CMaterial::Write(ar, wood);
    CMaterial::Write(ar, sky);
    ar << int32_t{0} << int32_t{0} << int32_t{0};  // textures, cameras, view states
    ar << int32_t{1};                              // one room of one panel without mesh
    ar << static_cast<int8_t>(kTypeRomIn) << std::string("居間") << int32_t{0} << int32_t{1};
    ar << static_cast<int8_t>(kTypeFlrPnl) << std::string("床") << int32_t{0} << int32_t{-1} << int32_t{0} << uint8_t{0}
       << int32_t{0} << CMatrix3D();
    ar << uint8_t{0} << uint8_t{0};  // no mouldings
    ar << int32_t{0};                // no lamp entries
    ar << std::string("太陽光") << uint8_t{1} << 1.0f << CVector3F(1, 1, 1);
    ar << uint8_t{4};
  });
}

TEST(KvrFileTest, AnOlderFormatReadsWithDefaultsForWhatItLacks) {
  CLightDoc loaded(1);
  LoadBytes(FormatThreeFile(0), [&](CArchive& ar) { LoadKvr(loaded, ar); });
  ASSERT_NE(loaded.calcState, nullptr);
  EXPECT_EQ(loaded.calcState->directPrecision, 1) << "0 reads as 1";
  EXPECT_EQ(loaded.calcState->indirectPrecision, 50);
  EXPECT_EQ(loaded.calcState->skyPrecision, 1) << "101 reads as 1";
  EXPECT_EQ(loaded.kvvState.textureQuality, CKvvState::kDefaultTextureQuality) << "no viewer settings before format 10";
  ASSERT_NE(loaded.clc, nullptr);
  EXPECT_EQ(loaded.clc->display.gamma, CLgtDsp().gamma) << "no display record before format 10";
  EXPECT_EQ(loaded.clc->display.contrast, CLgtDsp().contrast);
  ASSERT_EQ(loaded.materials.GetSize(), 2);
  ASSERT_EQ(loaded.rooms.size(), 1u);
  EXPECT_EQ(loaded.rooms[0]->panels[0]->material, loaded.materials[0]);

  // A newer format than the reader knows is refused.
  std::vector<uint8_t> newer = FormatThreeFile(10);
  newer[5] = 13;
  CLightDoc refused(2);
  LoadBytes(newer, [&](CArchive& ar) { EXPECT_THROW(LoadKvr(refused, ar), CArchiveException); });
}

}  // namespace kvr_file_test
