#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/scene/parts/PartsFile.h"
#include "core/scene/render/pick/PickContext.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Texture.h"
#include "light/doc/LightCalcState.h"
#include "model/document/doc/ModelModule.h"
#include "model/elements/faces/panels/RomPnl.h"
#include "model/elements/reference/planes/Axs.h"
#include "model/elements/reference/planes/Pln.h"
#include "model/elements/sections/sections/SlpRecord.h"
#include "model/elements/structure/beams/Beam.h"
#include "model/elements/structure/holes/Hol.h"
#include "model/io/DefaultsRecord.h"
#include "model/io/ModelFile.h"
#include "model/io/tests/ModelFileFixture.h"
#include "model/tools/common/ToolSupport.h"
#include "platform/io/ReplaceFile.h"
#include "platform/os/MessagePump.h"
#include "platform/ui/MessageBox.h"
#include "testing/FileBytes.h"
#include "testing/TempFolder.h"

namespace {

const std::vector<uint8_t> kDocumentHeader = {1, 1, 0, 1, 2, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};

std::vector<uint8_t> Int(int32_t value) { return LeBytes(value); }

// The settings block of a state as the file holds it.
std::vector<uint8_t> SettingsBytes(const CModelState& s, bool withLightSetup) {
  std::vector<uint8_t> bytes = Concat({LeBytes(s.m_gridSpacing),
                                       LeBytes(s.m_dispGridSpacing),
                                       LeBytes(s.m_angleGrid),
                                       LeBytes(s.m_lengthGrid),
                                       LeBytes(s.m_snapDistance),
                                       LeBytes(s.m_secondDistance),
                                       {s.m_snapAxisY, s.m_snapAxisX, s.m_snapAxisFree, s.m_snapWall, s.m_polar}});
  if (!withLightSetup) return bytes;
  return Concat({bytes, Int(s.m_lightQuality), Int(s.m_lightSwitch1), Int(s.m_lightSwitch2), Int(s.m_lightTime),
                 LeBytes(s.m_lightNorth), Int(s.m_lightWindow)});
}

bool StartsWith(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& head) {
  return bytes.size() >= head.size() && std::equal(head.begin(), head.end(), bytes.begin());
}

bool EndsWith(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& tail) {
  return bytes.size() >= tail.size() && std::equal(tail.rbegin(), tail.rend(), bytes.rbegin());
}

// Where the bytes of `part` begin in `bytes`; fails the test when absent.
size_t Find(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& part) {
  const auto at = std::search(bytes.begin(), bytes.end(), part.begin(), part.end());
  EXPECT_NE(at, bytes.end());
  return static_cast<size_t>(at - bytes.begin());
}

CBMP Picture(int w, int h) {
  CBMP picture;
  picture.Create(w, h);
  return picture;
}

std::vector<uint8_t> WithoutLast(std::vector<uint8_t> bytes, size_t n) {
  bytes.resize(bytes.size() - n);
  return bytes;
}

}  // namespace

TEST_F(ModelFileTest, NewDocumentIsWrittenFieldByField) {
  CModelDoc* doc = NewDoc(1);
  const std::vector<uint8_t> bytes = Write(doc);
  const std::vector<uint8_t> head = Concat({kDocumentHeader, Int(0), SettingsBytes(doc->m_state, true), Int(1)});
  EXPECT_TRUE(StartsWith(bytes, head));
  // The placeholder block, the underlay and floor bytes, no parts, the ten
  // default materials.
  const std::vector<uint8_t> placeholder = StoreBytes([](CArchive& ar) { WritePartsPlaceholder(ar); });
  ASSERT_EQ(placeholder.size(), kPartsPlaceholderSize);
  EXPECT_TRUE(std::equal(placeholder.begin(), placeholder.end(), bytes.begin() + static_cast<ptrdiff_t>(head.size())));
  const std::vector<uint8_t> afterPlaceholder = Concat({{0, 0}, Int(0), Int(10)});
  EXPECT_TRUE(std::equal(afterPlaceholder.begin(), afterPlaceholder.end(),
                         bytes.begin() + static_cast<ptrdiff_t>(head.size() + placeholder.size())));
  // The defaults, then no walls, columns or rooms, and the end byte alone.
  const std::vector<uint8_t> defaults = StoreBytes([&](CArchive& ar) { WriteDocDefaults(ar, *doc); });
  EXPECT_TRUE(EndsWith(bytes, Concat({defaults, Int(0), Int(0), Int(0), {2}})));

  CModelDoc* read = Read(bytes);
  EXPECT_EQ(read->m_icons, nullptr);
  EXPECT_EQ(read->m_lightCalcState, nullptr);
  EXPECT_EQ(read->m_thumbnail, nullptr);
  EXPECT_EQ(Write(read), bytes);
}

// A picture laid under the plan by the wizard, with its north angle, shows
// through the transparent floor: the file keeps the floor so, and the home
// read back writes the same bytes.
TEST_F(ModelFileTest, UnderlayLaidWithItsNorthKeepsTheFloorTransparentThroughTheFile) {
  CModelDoc* doc = NewDoc(1);
  auto picture = std::make_unique<CTexture>();
  const uint8_t pixels[] = {90, 90, 90, 255};
  picture->SetPictureWithColor(std::make_unique<CBMP>(1, 1, pixels));
  const double north = 30.0;
  doc->m_basPln.SetImage(std::move(picture), CQuad2D({0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}),
                         CQuad2D({0, 0}, {1, 0}, {1, 1}, {0, 1}), &north);
  EXPECT_EQ(doc->m_state.m_floorTransparent, 1);
  const std::vector<uint8_t> bytes = Write(doc);
  CModelDoc* read = Read(bytes);
  const CMaterial* floor = read->GetDefaultMaterial(CModelDoc::kMtlFloor);
  EXPECT_EQ(floor->m_transparencyOn, 1);
  EXPECT_EQ(floor->m_transparency, 0.5f);
  EXPECT_EQ(read->m_state.m_floorTransparent, 1);
  EXPECT_EQ(Write(read), bytes);
}

TEST_F(ModelFileTest, SampleReadsBackAndWritesTheSameBytes) {
  CModelDoc* doc = MakeSample();
  const std::vector<uint8_t> bytes = Write(doc);
  CModelDoc* read = Read(bytes);
  EXPECT_EQ(Write(read), bytes);

  EXPECT_EQ(read->m_state.m_gridSpacing, 910.0);
  EXPECT_EQ(read->m_state.m_polar, 1);
  EXPECT_EQ(read->m_state.m_lightTime, 1'000'000'000);
  EXPECT_EQ(read->m_state.m_lightNorth, 12.5);
  EXPECT_EQ(read->m_state.m_showImage, 1);
  EXPECT_EQ(read->m_wallDef.m_thickness, 120.0);
  EXPECT_EQ(read->m_columnDef.m_sides[2], 350.0);
  EXPECT_EQ(read->m_beamDef.m_height, 450.0);
  EXPECT_EQ(read->m_holDef.m_depth, 60.0);
  EXPECT_EQ(read->m_roomDef.m_skirtingHeight, 80.0);
  for (int i = 0; i < CModelDoc::kDefaultMaterialCount; ++i) {
    EXPECT_EQ(read->GetDefaultMaterial(static_cast<CModelDoc::DefaultMaterial>(i)), read->m_materials.GetAt(i));
    EXPECT_EQ(read->m_materials.GetAt(i)->m_pDoc, read);
  }
  ASSERT_EQ(read->m_walls.size(), 4u);
  EXPECT_EQ(read->m_walls[0]->GetTreeInfo()->GetName(), "南の壁");
  EXPECT_EQ(read->m_walls[1]->m_line.end, CVector2D(3600.0, 2700.0));
  EXPECT_EQ(read->m_walls[0]->m_pDoc, read);
  ASSERT_EQ(read->m_columns.size(), 1u);
  EXPECT_EQ(read->m_columns[0]->m_angle, 0.5);
  EXPECT_EQ(read->m_floorSlp->GetKind(), 1);
  EXPECT_EQ(read->m_ceilingSlp->GetKind(), 2);
  EXPECT_EQ(read->m_ceilingSlp->m_pOwner, &read->m_basPln);
  EXPECT_EQ(read->m_basPln.m_lines.size(), doc->m_basPln.m_lines.size());
  EXPECT_NE(read->m_basPln.m_pMsrAxis, nullptr);
  EXPECT_EQ(read->m_cameras.GetSize(), 1);
  EXPECT_EQ(read->m_viewStates.GetSize(), 1);

  // The rebuilt room holds what its panels stored, on the panels at the
  // same places, and its ceiling section is the stored one.
  const CRoom* room = FindRoom(*read, false);
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room->GetTreeInfo()->GetName(), "居間");
  const CLinPnl* north = FaceAlong(*room, 2700.0);
  ASSERT_NE(north, nullptr);
  EXPECT_EQ(north->GetTreeInfo()->GetName(), "北の面");
  EXPECT_EQ(north->m_pMaterial, read->GetDefaultMaterial(CModelDoc::kMtlDrawing));
  ASSERT_EQ(read->m_textures.GetSize(), 1);
  EXPECT_EQ(north->m_pTexture, read->m_textures.GetAt(0));
  EXPECT_EQ(north->m_pRoom, room);
  const CLinPnl* south = FaceAlong(*room, 0.0);
  ASSERT_EQ(south->GetSize(), 1);
  const CAttach* door = south->GetAttaches()[0];
  EXPECT_TRUE(door->IsAlive());
  EXPECT_EQ(door->GetCarrier(), south);
  EXPECT_EQ(door->m_pElm, read->m_parts.GetAt(0));
  EXPECT_EQ(door->m_position, FaceAlong(*FindRoom(*doc, false), 0.0)->GetAttaches()[0]->m_position);
  for (const CContainer* surface : room->m_floor.m_surfaces) {
    if (!surface->IsAlive()) continue;
    EXPECT_EQ(surface->m_pMaterial, read->GetDefaultMaterial(CModelDoc::kMtlSection));
  }
  const CSlp* ceiling = room->m_ceiling.GetSlope(1);
  const CSlp* stored = FindRoom(*doc, false)->m_ceiling.GetSlope(1);
  ASSERT_NE(ceiling, nullptr);
  ASSERT_EQ(ceiling->m_vertices.GetSize(), stored->m_vertices.GetSize());
  for (int i = 0; i < ceiling->m_vertices.GetSize(); ++i) {
    EXPECT_EQ(*ceiling->m_vertices.GetAt(i), *stored->m_vertices.GetAt(i));
  }
}

// A room whose walls no longer close where the file says is formed anew, and
// what its panels stored moves onto the panels that cover their places: here
// a wall written after the room stands out of the north wall into it and
// splits the north face. Where the split falls on the stored face's middle,
// that face finds no place, and one message says so.
TEST_F(ModelFileTest, RoomFormedAnewTakesTheStoredPanelsAtTheirPlaces) {
  constexpr char kNotPlaced[] =
      "部屋の形が変わったため、面の名前・質感・ﾃｸｽﾁｬ・部品の一部を元の場所に戻せませんでした。";
  const struct {
    double stubX;
    bool northPlaced;
  } cases[] = {{2400.0, true}, {1800.0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stubX);
    CModelDoc* doc = MakeSample();
    new CWall(CLine2D({c.stubX, 2700.0}, {c.stubX, 1800.0}));
    const std::vector<uint8_t> bytes = Write(doc);
    std::vector<std::string> shown;
    CModelDoc* read = Read(bytes, shown);
    EXPECT_EQ(shown, c.northPlaced ? std::vector<std::string>{} : std::vector<std::string>{kNotPlaced});

    // The room read is not kept beside the one formed in its place: one
    // room stands inside the walls, and it carries what was read.
    const CRoom* room = nullptr;
    int inner = 0;
    for (const CRoom* live : read->m_rooms) {
      if (!live->IsAlive() || live->IsOuter()) continue;
      ++inner;
      if (live->GetTreeInfo()->GetName() == "居間") room = live;
    }
    EXPECT_EQ(inner, 1);
    ASSERT_NE(room, nullptr);
    EXPECT_GT(room->GetLoop(0)->GetCount(), 4);
    const CLinPnl* north = nullptr;
    for (int i = 0; i < room->GetLoop(0)->GetCount(); ++i) {
      const CLinPnl* face = room->GetLoop(0)->GetPnl(i);
      if (face->GetTreeInfo()->GetName() == "北の面") north = face;
    }
    if (c.northPlaced) {
      ASSERT_NE(north, nullptr);
      EXPECT_TRUE(north->GetStart().y > 2600.0 && north->GetEnd().y > 2600.0);
      EXPECT_LT(std::min(north->GetStart().x, north->GetEnd().x), 1800.0);
      EXPECT_EQ(north->m_pMaterial, read->GetDefaultMaterial(CModelDoc::kMtlDrawing));
      ASSERT_EQ(read->m_textures.GetSize(), 1);
      EXPECT_EQ(north->m_pTexture, read->m_textures.GetAt(0));
    } else {
      EXPECT_EQ(north, nullptr);
    }
    const CLinPnl* south = FaceAlong(*room, 0.0);
    ASSERT_NE(south, nullptr);
    ASSERT_EQ(south->GetSize(), 1);
    EXPECT_TRUE(south->GetAttaches()[0]->IsAlive());
    EXPECT_EQ(south->GetAttaches()[0]->m_pElm, read->m_parts.GetAt(0));
    ASSERT_NE(room->m_ceiling.GetSlope(1), nullptr);
    EXPECT_EQ(room->m_ceiling.GetSlope(1)->GetKind(), 1);
    int floors = 0;
    for (const CContainer* surface : room->m_floor.m_surfaces) {
      if (!surface->IsAlive()) continue;
      EXPECT_EQ(surface->m_pMaterial, read->GetDefaultMaterial(CModelDoc::kMtlSection));
      ++floors;
    }
    EXPECT_GT(floors, 0);
    // What the room took is written with it and reads back as it is.
    const std::vector<uint8_t> again = Write(read);
    EXPECT_EQ(Write(Read(again)), again);
  }
}

// Two columns standing side by side have a face each between the same two
// points, running opposite ways, each held by the loop round its own column.
// Reading gives each stored face back to its own column's face, with the
// finish it had, and no face to two loops: in the room read, and in a room
// formed anew because a wall written after it splits its north face.
TEST_F(ModelFileTest, TouchingColumnsKeepEachFaceAndItsFinishThroughTheFile) {
  const auto touching = [](const CColumn& column) -> CLinPnl* {
    for (const CClmPlt& plate : column.m_plates) {
      for (const auto& face : plate.GetPanels()) {
        if (face->IsAlive() && face->GetStart().x == 2000.0 && face->GetEnd().x == 2000.0) return face.get();
      }
    }
    return nullptr;
  };
  const struct {
    const char* name;
    CModelDoc::DefaultMaterial material;
  } finishes[] = {{"東の柱面", CModelDoc::kMtlDrawing}, {"西の柱面", CModelDoc::kMtlSection}};
  for (const bool split : {false, true}) {
    SCOPED_TRACE(split);
    CModelDoc* doc = NewDoc(1);
    doc->m_basPln.SetExtents(-10000.0, 10000.0, -8000.0, 8000.0);
    AddBoxWalls(4800.0, 3600.0);
    // Eight hundred wide, touching along x = 2000.
    new CColumn({1600.0, 1600.0}, nullptr);
    new CColumn({2400.0, 1600.0}, nullptr);
    RebuildAll(*doc);
    ASSERT_EQ(doc->m_columns.size(), 2u);
    for (size_t c = 0; c < 2; ++c) {
      CLinPnl* face = touching(*doc->m_columns[c]);
      ASSERT_NE(face, nullptr);
      face->GetTreeInfo()->SetName(finishes[c].name);
      face->m_pMaterial = doc->GetDefaultMaterial(finishes[c].material);
    }
    if (split) new CWall(CLine2D({3600.0, 3600.0}, {3600.0, 2800.0}));
    const std::vector<uint8_t> bytes = Write(doc);

    std::vector<std::string> shown;
    CModelDoc* read = Read(bytes, shown);
    EXPECT_EQ(shown, std::vector<std::string>{});
    const CRoom* room = FindRoom(*read, false);
    ASSERT_NE(room, nullptr);
    ASSERT_EQ(read->m_columns.size(), 2u);
    for (size_t c = 0; c < 2; ++c) {
      SCOPED_TRACE(c);
      CLinPnl* face = touching(*read->m_columns[c]);
      ASSERT_NE(face, nullptr);
      EXPECT_EQ(face->GetTreeInfo()->GetName(), finishes[c].name);
      EXPECT_EQ(face->m_pMaterial, read->GetDefaultMaterial(finishes[c].material));
      EXPECT_EQ(face->m_pRoom, room);
      int held = 0;
      for (int l = 0; l < room->GetLoopCount(); ++l) {
        const CRomLop* loop = room->GetLoop(l);
        for (int i = 0; i < loop->GetCount(); ++i) held += loop->GetPnl(i) == face ? 1 : 0;
      }
      EXPECT_EQ(held, 1);
    }
    const std::vector<uint8_t> again = Write(read);
    if (!split) EXPECT_EQ(again, bytes);
    EXPECT_EQ(Write(Read(again)), again);
  }
}

// A placement the file holds where its carrier no longer takes it (a door
// left under a floor that was raised) is not dropped without a word: the
// reader says so once, as for stored panels that found no place.
TEST_F(ModelFileTest, PlacementThatNoLongerHoldsIsCountedWhenRead) {
  constexpr char kNotPlaced[] =
      "部屋の形が変わったため、面の名前・質感・ﾃｸｽﾁｬ・部品の一部を元の場所に戻せませんでした。";
  for (const bool sunk : {false, true}) {
    SCOPED_TRACE(sunk);
    CModelDoc* doc = MakeSample();
    const CRoom* room = nullptr;
    for (const CRoom* live : doc->m_rooms) {
      if (live->IsAlive() && !live->IsOuter()) room = live;
    }
    ASSERT_NE(room, nullptr);
    const CLinPnl* south = FaceAlong(*room, 0.0);
    ASSERT_NE(south, nullptr);
    ASSERT_EQ(south->GetSize(), 1);
    CAttach* placed = south->GetAttaches()[0];
    if (sunk) {
      // Stale in memory as an edit left it: alive, and wholly below the floor.
      placed->m_offset.y -= 5000.0;
      CVector3D at = placed->m_position;
      at.z -= 5000.0;
      placed->SetPosition(at);
    }
    const std::vector<uint8_t> bytes = Write(doc);
    std::vector<std::string> shown;
    Read(bytes, shown);
    EXPECT_EQ(shown, sunk ? std::vector<std::string>{kNotPlaced} : std::vector<std::string>{});
  }
}

// A beam travels inside the record of the face that carries it and stands
// on the rebuilt face again after reading, with its faces and their cuts.
TEST_F(ModelFileTest, BeamStandsOnItsRebuiltFaceAfterReading) {
  CModelDoc* doc = MakeSample();
  CLinPnl* carrier = FaceAlong(*FindRoom(*doc, false), 2700.0);
  CVector3D point(1000.0, 2700.0, 2000.0);
  auto beam = std::make_unique<CBeam>(carrier, point, 0);
  beam->GetTreeInfo()->SetName("梁-1");
  CAttach* placed = carrier->AttachAt(beam.get(), point, 0);
  ASSERT_TRUE(placed != nullptr && placed->CElement::IsAlive());
  CBeam* stored = beam.release();
  const std::vector<uint8_t> bytes = Write(doc);

  CModelDoc* read = Read(bytes);
  EXPECT_EQ(Write(read), bytes);
  ASSERT_EQ(read->m_beams.size(), 1u);
  const CBeam* beamRead = read->m_beams[0];
  const CLinPnl* carrierRead = FaceAlong(*FindRoom(*read, false), 2700.0);
  EXPECT_EQ(beamRead->GetTreeInfo()->GetName(), "梁-1");
  EXPECT_EQ(beamRead->m_kind, CBeam::kPerpendicular);
  EXPECT_EQ(beamRead->m_pCarrier, carrierRead);
  ASSERT_NE(beamRead->m_pAttach, nullptr);
  EXPECT_EQ(beamRead->m_pAttach->GetCarrier(), carrierRead);
  EXPECT_EQ(beamRead->m_pos, stored->m_pos);
  ASSERT_EQ(beamRead->m_pAttach->GetLinks().size(), stored->m_pAttach->GetLinks().size());
  for (int i = 0; i < CBeam::kFaceCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(beamRead->GetFace(i)->IsAlive(), stored->GetFace(i)->IsAlive());
    EXPECT_EQ(beamRead->GetFace(i)->m_pMaterial, read->GetDefaultMaterial(CModelDoc::kMtlBeam));
  }

  // A material on a face of the beam is in use while the beam stands on a
  // face of a live room; without the room the beam is not written, nor what
  // its faces use.
  auto own = std::make_unique<CMaterial>();
  own->SetName("梁の色");
  stored->GetFace(CBeam::kFaceBottom)->m_pMaterial = doc->m_materials.Add(own);
  EXPECT_EQ(Read(Write(doc))->m_materials.GetSize(), CModelDoc::kDefaultMaterialCount + 1);
  // A side standing against a wall is dead but written with its finish: its
  // pattern stays in use, so the face reads back with it.
  doc->m_textures.Append(std::make_unique<CTexture>());
  CTexture* pattern = doc->m_textures.GetAt(doc->m_textures.GetSize() - 1);
  pattern->SetName("梁の柄");
  CRomPnl* side = stored->GetFace(CBeam::kFaceSideB);
  side->m_pTexture = pattern;
  side->SetAlive(false);
  const CTexture* patternRead = Read(Write(doc))->m_beams[0]->GetFace(CBeam::kFaceSideB)->m_pTexture;
  ASSERT_NE(patternRead, nullptr);
  EXPECT_EQ(patternRead->GetName(), "梁の柄");
  FindRoom(*doc, false)->SetAlive(false);
  const std::vector<uint8_t> roomless = Write(doc);
  CModelDoc* readRoomless = Read(roomless);
  EXPECT_EQ(readRoomless->m_materials.GetSize(), CModelDoc::kDefaultMaterialCount);
  EXPECT_TRUE(readRoomless->m_beams.empty());
}

// A committed surface-processing shape travels as a part in the parts list
// and cuts the rebuilt face again after reading, with the same attach kind.
TEST_F(ModelFileTest, RecessTravelsAsAPartAndCutsItsRebuiltFace) {
  CModelDoc* doc = MakeSample();
  CLinPnl* carrier = FaceAlong(*FindRoom(*doc, false), 2700.0);
  doc->m_holDef.m_kind = CHolDef::kRecess;
  doc->m_holDef.m_depth = 50.0;
  auto recess = std::make_unique<CRctHol>(carrier);
  const CPln* plane = carrier->GetPlane(0);
  const CLine2D corners({plane->m_xmin + 500.0, 600.0}, {plane->m_xmin + 1500.0, 1400.0});
  ASSERT_NE(recess->SetRect(nullptr, corners), 0);
  CAttach* placed = carrier->AttachAt(recess.get(), plane->ToWorld(corners.GetPoint(0.5)), 0);
  ASSERT_TRUE(placed != nullptr && placed->CElement::IsAlive());
  recess->CreateParts();
  doc->m_parts.Append(std::move(recess));
  const std::vector<uint8_t> bytes = Write(doc);

  CModelDoc* read = Read(bytes);
  // Read back it is an ordinary part: its entry names the part type from
  // then on, and the file stays the same through further round trips.
  const std::vector<uint8_t> again = Write(read);
  EXPECT_EQ(again.size(), bytes.size());
  EXPECT_EQ(Write(Read(again)), again);
  const CLinPnl* carrierRead = FaceAlong(*FindRoom(*read, false), 2700.0);
  ASSERT_EQ(carrierRead->GetSize(), 1);
  CAttach* attach = carrierRead->GetAttaches()[0];
  EXPECT_EQ(attach->GetCarrier(), carrierRead);
  EXPECT_EQ(attach->m_kind, CHol::kAttachRecess);
  EXPECT_NE(attach->GetHoleLoop(carrierRead), nullptr);
  EXPECT_EQ(attach->m_pElm->GetTreeInfo()->GetName(), placed->m_pElm->GetTreeInfo()->GetName());
  EXPECT_EQ(attach->m_pElm->m_type, kTypePrt);
}

TEST_F(ModelFileTest, OnlyItemsInUseAreSavedAndTheListsComeBackWhole) {
  CModelDoc* doc = MakeSample();
  auto unused = std::make_unique<CMaterial>();
  unused->SetName("未使用");
  doc->m_materials.Append(std::move(unused));
  doc->m_textures.Append(std::make_unique<CTexture>());
  doc->m_parts.Append(std::make_unique<CParts>());
  const std::vector<CMaterial*> materials = [&] {
    std::vector<CMaterial*> all;
    for (int i = 0; i < doc->m_materials.GetSize(); ++i) all.push_back(doc->m_materials.GetAt(i));
    return all;
  }();
  CTexture* texture = doc->m_textures.GetAt(1);
  CParts* part = doc->m_parts.GetAt(1);

  // The ten default materials, the texture and the door in use.
  CModelDoc* read = Read(Write(doc));
  EXPECT_EQ(read->m_materials.GetSize(), CModelDoc::kDefaultMaterialCount);
  EXPECT_EQ(read->m_textures.GetSize(), 1);
  EXPECT_EQ(read->m_parts.GetSize(), 1);
  ASSERT_EQ(doc->m_materials.GetSize(), static_cast<int>(materials.size()));
  for (size_t i = 0; i < materials.size(); ++i) EXPECT_EQ(doc->m_materials.GetAt(static_cast<int>(i)), materials[i]);
  EXPECT_EQ(doc->m_textures.GetAt(1), texture);
  EXPECT_EQ(doc->m_parts.GetAt(1), part);
}

// A placement listed on a face it cuts but carried by a face that no longer
// lists it (as one kept for undo on a replaced face) is written by no face:
// its part is left out of the file too, so the home reopens to the same bytes.
TEST_F(ModelFileTest, PartOfAPlacementNoFaceWritesIsNotSaved) {
  CModelDoc* doc = MakeSample();
  const CRoom* room = FindRoom(*doc, false);
  ASSERT_NE(room, nullptr);
  CLinPnl* north = FaceAlong(*room, 2700.0);
  CLinPnl* south = FaceAlong(*room, 0.0);
  ASSERT_TRUE(north != nullptr && south != nullptr);
  CParts* frame = AddOpening(*doc, 600.0, 900.0);
  frame->GetTreeInfo()->SetName("開口枠");
  CAttach* placed = north->AttachAt(frame, {1000.0, north->GetStart().y, 0.0}, 0);
  ASSERT_NE(placed, nullptr);
  south->CAttachHolder::Add(placed);
  north->Remove(placed);
  const std::vector<uint8_t> bytes = Write(doc);
  north->CAttachHolder::Add(placed);
  south->Remove(placed);

  CModelDoc* read = Read(bytes);
  ASSERT_EQ(read->m_parts.GetSize(), 1);
  EXPECT_NE(read->m_parts.GetAt(0)->GetTreeInfo()->GetName(), "開口枠");
  EXPECT_EQ(Write(read), bytes);
}

TEST_F(ModelFileTest, StageHoldsItsPictureAndTheCalculationSettings) {
  CModelDoc* doc = MakeSample();
  const CBMP picture = Picture(80, 60);
  CLightCalcState calc;
  calc.overrideQuality = 1;
  calc.qualityOverride = 3;
  calc.exposure = 1.5;
  calc.sunColor = CColor(1.0f, 0.9f, 0.8f);
  const std::vector<uint8_t> bytes = StoreBytes([&](CArchive& ar) { CModelFile(*doc).Write(ar, &calc, &picture); });
  EXPECT_TRUE(StartsWith(bytes, {1, 1, 0, 1, 2, 4, 0, 0}));
  EXPECT_TRUE(StartsWith(std::vector<uint8_t>(bytes.begin() + 20, bytes.end()), Int(1)));
  // The document keeps every field of the given record, overrides included.
  ASSERT_NE(doc->m_lightCalcState, nullptr);
  EXPECT_EQ(doc->m_lightCalcState->qualityOverride, 3);
  EXPECT_EQ(doc->m_lightCalcState->overrideQuality, 1);
  const std::vector<uint8_t> payload = StoreBytes([&](CArchive& ar) { calc.Write(ar); });
  EXPECT_TRUE(EndsWith(bytes, Concat({{0x82}, Int(10), Int(-1), payload, Int(10), {2}})));

  CModelDoc* read = Read(bytes);
  ASSERT_NE(read->m_thumbnail, nullptr);
  EXPECT_EQ(read->m_thumbnail->m_width, 80);
  ASSERT_NE(read->m_lightCalcState, nullptr);
  EXPECT_EQ(read->m_lightCalcState->exposure, 1.5);
  EXPECT_EQ(read->m_lightCalcState->overrideQuality, 0);
  // Saved normally, the document keeps its thumbnail and settings.
  const std::vector<uint8_t> again = Write(read);
  EXPECT_TRUE(StartsWith(again, kDocumentHeader));
  EXPECT_TRUE(EndsWith(again, Concat({payload, Int(10), {2}})));
}

TEST_F(ModelFileTest, TaggedBlocksAreReadInTheirPlacesOnly) {
  CModelDoc* doc = MakeSample();
  const std::vector<uint8_t> body = WithoutLast(Write(doc), 1);
  const CBMP icon = Picture(4, 3);
  // Picture records hold their own end position, so blocks are written in place.
  const auto icons = [&](CArchive& ar) {
    ar << uint8_t{0x82} << int32_t{9} << int32_t{-1} << int32_t{2};
    CBMP::Write(ar, icon);
    CBMP::Write(ar, icon);
    ar << int32_t{9};
  };
  CLightCalcState calc;
  calc.gamma = 2.2;
  const auto settings = [&](CArchive& ar) {
    ar << uint8_t{0x82} << int32_t{10} << int32_t{-1};
    calc.Write(ar);
    ar << int32_t{10} << uint8_t{2};
  };
  const auto unknown = [](CArchive& ar) { ar << uint8_t{0x82} << int32_t{11} << int32_t{-1} << int32_t{7}; };
  const auto end = [](CArchive& ar) { ar << uint8_t{2}; };
  using Block = std::function<void(CArchive&)>;
  const auto file = [&](std::initializer_list<Block> blocks) {
    return StoreBytes([&](CArchive& ar) {
      ar.Write(body.data(), body.size());
      for (const Block& block : blocks) block(ar);
    });
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    size_t icons;
    bool calc;
  };
  const Case cases[] = {
      {"end byte", file({end}), 0, false},
      {"icons", file({icons, end}), 2, false},
      {"settings", file({settings}), 0, true},
      {"icons then settings", file({icons, settings}), 2, true},
      {"unknown tag ends the file", file({unknown}), 0, false},
      {"icons then an unknown tag", file({icons, unknown}), 2, false},
      {"icons after the settings are not read", file({settings, icons}), 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CModelDoc* read = nullptr;
    ASSERT_NO_THROW(read = Read(c.bytes));
    EXPECT_EQ(read->m_icons != nullptr ? read->m_icons->size() : 0u, c.icons);
    EXPECT_EQ(read->m_lightCalcState != nullptr, c.calc);
    if (c.calc) {
      EXPECT_EQ(read->m_lightCalcState->gamma, 2.2);
    }
    // The rebuild ran as for any file.
    EXPECT_EQ(read->m_walls.size(), 4u);
    EXPECT_FALSE(read->m_walls[0]->m_right.GetPanels().empty());
  }
}

// Files of the older format versions, made by hand: each version reads only
// the fields it holds and keeps what the document had for the rest.
TEST_F(ModelFileTest, OlderVersionsReadOnlyTheFieldsTheyHold) {
  CModelDoc* source = NewDoc(1);
  source->m_state.m_lightQuality = -2;
  source->m_state.m_floorTransparent = 1;
  source->m_wallDef.m_thickness = 175.0;
  CMaterial* sourceFloor = source->GetDefaultMaterial(CModelDoc::kMtlFloor);
  sourceFloor->m_transparencyOn = 1;
  sourceFloor->m_transparency = 0.5f;
  const std::vector<uint8_t> materials = StoreBytes([&](CArchive& ar) {
    ar << int32_t{10};
    for (int i = 0; i < 10; ++i) CMaterial::Write(ar, *source->m_materials.GetAt(i));
  });
  const std::vector<uint8_t> plane = StoreBytes([&](CArchive& ar) { source->m_basPln.Write(ar); });
  const std::vector<uint8_t> sections = StoreBytes([&](CArchive& ar) {
    WriteOptionalSlp(ar, source->m_groundSlp.get());
    WriteOptionalSlp(ar, source->m_floorSlp.get());
    WriteOptionalSlp(ar, source->m_ceilingSlp.get());
  });
  const std::vector<uint8_t> defaults = StoreBytes([&](CArchive& ar) { WriteDocDefaults(ar, *source); });
  const std::vector<uint8_t> placeholder = StoreBytes([](CArchive& ar) { WritePartsPlaceholder(ar); });
  const auto file = [&](uint8_t version) {
    std::vector<uint8_t> bytes = {1, 1, 0, 1, 2, version, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    bytes = Concat({bytes, Int(0), SettingsBytes(source->m_state, version >= 3)});
    if (version >= 4) bytes = Concat({bytes, Int(1), placeholder, {0, source->m_state.m_floorTransparent}});
    // The plane's picture byte came with version 4.
    bytes = Concat(
        {bytes, Int(0), materials, Int(0), Int(0), Int(0), version >= 4 ? plane : WithoutLast(plane, 1), sections});
    if (version >= 1) bytes = Concat({bytes, defaults});
    // One wall: name and display byte from version 2.
    bytes = Concat({bytes, Int(1)});
    if (version >= 2) bytes = Concat({bytes, {6, 0x96, 0x6b, 0x82, 0xcc, 0x95, 0xc7, 1}});  // "北の壁"
    return Concat(
        {bytes, LeBytes(90.0), LeBytes(0.0), LeBytes(0.0), LeBytes(2000.0), LeBytes(0.0), Int(0), Int(0), {2}});
  };
  struct Case {
    uint8_t version;
    bool lightSetup;
    bool defaults;
    bool names;
    bool floorTransparent;
  };
  for (const Case c :
       {Case{0, false, false, false, false}, Case{1, false, true, false, false}, Case{2, false, true, true, false},
        Case{3, true, true, true, false}, Case{4, true, true, true, true}, Case{5, true, true, true, true}}) {
    SCOPED_TRACE(static_cast<int>(c.version));
    CModelDoc* read = nullptr;
    ASSERT_NO_THROW(read = Read(file(c.version)));
    EXPECT_EQ(read->m_state.m_lightQuality, c.lightSetup ? -2 : 0);
    EXPECT_EQ(read->m_wallDef.m_thickness, c.defaults ? 175.0 : CWallDef::kDefaultThickness);
    ASSERT_EQ(read->m_walls.size(), 1u);
    EXPECT_EQ(read->m_walls[0]->m_def.m_thickness, 90.0);
    EXPECT_EQ(read->m_walls[0]->GetTreeInfo()->GetName(), c.names ? "北の壁" : "壁");
    const CMaterial* floor = read->GetDefaultMaterial(CModelDoc::kMtlFloor);
    EXPECT_EQ(floor->m_transparencyOn, c.floorTransparent ? 1 : 0);
    EXPECT_EQ(floor->m_transparency, c.floorTransparent ? 0.5f : 0.0f);
  }
}

TEST_F(ModelFileTest, DamagedFilesAreRefusedWithTheArchiveError) {
  CModelDoc* doc = MakeSample();
  const std::vector<uint8_t> good = Write(doc);
  const auto patched = [&](size_t at, std::vector<uint8_t> with) {
    std::vector<uint8_t> bytes = good;
    std::copy(with.begin(), with.end(), bytes.begin() + static_cast<ptrdiff_t>(at));
    return bytes;
  };
  // Where the material count lies.
  const std::vector<uint8_t> firstMaterial =
      StoreBytes([&](CArchive& ar) { CMaterial::Write(ar, *doc->m_materials.GetAt(0)); });
  const size_t materialCountAt = Find(good, Concat({Int(10), firstMaterial}));
  // Where the first wall's start point and the column's centre lie.
  const std::vector<uint8_t> wall = StoreBytes([&](CArchive& ar) { doc->m_walls[0]->Write(ar); });
  const size_t wallStartAt = Find(good, wall) + wall.size() - 4 * sizeof(double);
  const std::vector<uint8_t> column = StoreBytes([&](CArchive& ar) { doc->m_columns[0]->Write(ar); });
  const size_t columnCentreAt = Find(good, column) + column.size() - 3 * sizeof(double);
  // The column's record with other side distances (A, B, C, D).
  const auto columnSides = [&](const std::array<double, 4>& sides) {
    CColumn& stored = *doc->m_columns[0];
    const std::array<double, 4> kept = std::exchange(stored.m_def.m_sides, sides);
    const std::vector<uint8_t> record = StoreBytes([&](CArchive& ar) { stored.Write(ar); });
    stored.m_def.m_sides = kept;
    return patched(Find(good, column), record);
  };
  // Each error names the record that was being read.
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* record;
  };
  const Case cases[] = {
      {"another kind of document", patched(4, {3}), "ﾓﾃﾞﾙﾃﾞｰﾀ"},
      {"a newer format version", patched(5, {6}), "ﾓﾃﾞﾙﾃﾞｰﾀ"},
      // Nine materials: the record of the tenth is then read as a texture count.
      {"fewer than ten materials", patched(materialCountAt, Int(9)), "ﾓﾃﾞﾙﾃﾞｰﾀ"},
      // Far beyond any plan: the structure would degenerate in the doubles.
      {"wall starting 2000 km away", patched(wallStartAt, LeBytes(2e9)), "壁"},
      {"wall of negative thickness", patched(wallStartAt - sizeof(double), LeBytes(-1e-299)), "壁"},
      {"column centre not a number", patched(columnCentreAt + sizeof(double), LeBytes(std::nan(""))), "柱"},
      {"column centre subnormal", patched(columnCentreAt, LeBytes(1e-310)), "柱"},
      // Its faces would coincide, or face into its body.
      {"column without depth", columnSides({-1e-231, 200.0, 1e-90, 200.0}), "柱"},
      {"column without width", columnSides({200.0, 0.0, 200.0, 0.0}), "柱"},
      {"column turned inside out", columnSides({200.0, -500.0, 200.0, 100.0}), "柱"},
      {"cut in the rooms", WithoutLast(good, 5), "部屋"},
      {"cut before the end byte", WithoutLast(good, 1), "ﾓﾃﾞﾙﾃﾞｰﾀ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      Read(c.bytes);
      ADD_FAILURE() << "read without an error";
    } catch (const CArchiveException& e) {
      EXPECT_EQ(e.m_record, c.record);
      EXPECT_GE(e.m_position, 0);
      EXPECT_NE(std::string(e.what()).find(" (" + e.m_record + "のﾃﾞｰﾀ"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(" : " + std::to_string(e.m_position) + " ﾊﾞｲﾄ目から)"), std::string::npos)
          << e.what();
    }
  }
  // The wall is refused when its record has been read whole: the error names
  // it and the byte where it starts, and says what was wrong.
  try {
    Read(patched(wallStartAt, LeBytes(2e9)));
    ADD_FAILURE() << "read without an error";
  } catch (const CArchiveException& e) {
    EXPECT_EQ(e.m_position, static_cast<int64_t>(Find(good, wall)));
    EXPECT_EQ(e.m_name, doc->m_walls[0]->GetTreeInfo()->GetName());
    EXPECT_EQ(std::string(e.what()), "壁の中心線が平面図の範囲外です (壁のﾃﾞｰﾀ \"" + e.m_name +
                                         "\" : " + std::to_string(e.m_position) + " ﾊﾞｲﾄ目から)");
  }
  // A column of no depth among crossing walls: its faces closed into rooms
  // of nothing that every load of what was saved formed again.
  EXPECT_EQ(Open(ReadFile(std::string(ORV_TEST_DATA) + "/flat-column.kvm")), nullptr);
  EXPECT_EQ(COrvModelApp::TakeLastError().rfind("柱の幅が許容誤差より小さいです (柱のﾃﾞｰﾀ", 0), 0u);
  // Cut anywhere, through the export: the document is closed, the error kept
  // in the words shown to the user, which hold no English.
  const size_t open = ModelModule().docs.size();
  for (size_t length = 0; length < good.size(); length += 1 + length / 8) {
    SCOPED_TRACE(length);
    EXPECT_EQ(Open(std::vector<uint8_t>(good.begin(), good.begin() + static_cast<ptrdiff_t>(length))), nullptr);
    const std::string error = COrvModelApp::TakeLastError();
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(std::none_of(error.begin(), error.end(), [](char c) {
      return std::isalpha(static_cast<unsigned char>(c));
    })) << error;
    EXPECT_EQ(ModelModule().docs.size(), open);
  }
  EXPECT_NE(Open(good), nullptr);
  // Cut after its rooms were read, before they took the rebuilt faces: the
  // panels read still carry a beam and a recess when the document goes.
  const std::vector<uint8_t> carried = ReadFile(std::string(ORV_TEST_DATA) + "/carried.kvm");
  ASSERT_FALSE(carried.empty());
  EXPECT_EQ(Open(WithoutLast(carried, 1)), nullptr);
  EXPECT_FALSE(COrvModelApp::TakeLastError().empty());
}

TEST_F(ModelFileTest, FailedSaveLeavesThePreviousFile) {
  const TempFolder folder;
  const std::string path = (folder.Path() / "住宅.kvm").string();
  CModelDoc* doc = MakeSample();
  const auto save = [&] {
    return orv::SaveArchiveReplacing(path, [&](CArchive& ar) {
      COrvModelApp::Serialize(doc, ar);
      const std::string error = COrvModelApp::TakeLastError();
      if (!error.empty()) throw CArchiveException(CArchiveException::genericException);
    });
  };
  ASSERT_TRUE(save());
  const std::vector<uint8_t> saved = ReadFile(path);
  EXPECT_EQ(saved, Write(doc));
  // A name that code page 932 cannot hold makes the writer fail halfway.
  doc->m_walls[1]->GetTreeInfo()->SetName("壁\xF0\x9F\x98\x80");
  EXPECT_THROW(save(), CArchiveException);
  EXPECT_EQ(ReadFile(path), saved);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST_F(ModelFileTest, LoadingDocumentRefusesWhatWouldChangeItUntilTheLoadEnds) {
  const std::vector<uint8_t> bytes = Write(MakeSample());
  CModelDoc* other = NewDoc(0);
  CModelDoc* doc = NewDoc(0);
  int pumps = 0;
  std::vector<float> progress;
  orv::SetPumpHook([&] {
    ++pumps;
    progress.push_back(doc->m_state.m_progress);
    // The host's handlers run here: another document may become active,
    // the loading one refuses to be activated, deleted, saved or changed.
    EXPECT_NE(COrvModelApp::Activate(other), nullptr);
    EXPECT_EQ(COrvModelApp::Activate(doc), nullptr);
    COrvModelApp::Delete(doc);
    EXPECT_EQ(COrvModelApp::FindDocHandle(doc), doc);
    EXPECT_EQ(COrvModelApp::Undo(doc), 0);
    EXPECT_EQ(COrvModelApp::UnSelect(doc), 0);
    CPC pc;
    EXPECT_EQ(COrvModelApp::Wall(doc, &pc, kToolBegin), 0);
    EXPECT_EQ(COrvModelApp::Select(doc, &pc), 0);
    EXPECT_EQ(COrvModelApp::DeleteElm(doc), 0);
    StoreBytes([&](CArchive& ar) { COrvModelApp::Serialize(doc, ar); });
    EXPECT_FALSE(COrvModelApp::TakeLastError().empty());
    EXPECT_EQ(CurrentModelDoc(), other);
  });
  LoadBytes(bytes, [&](CArchive& ar) { COrvModelApp::Serialize(doc, ar); });
  orv::SetPumpHook({});
  // Progress from 0 at the start, after the part and after each panel of
  // the two rooms (eight faces, the inner room's floor and ceiling), back
  // to 0 at the end.
  EXPECT_GE(pumps, 1 + 1 + 10 + 1);
  ASSERT_GE(progress.size(), 3u);
  EXPECT_EQ(progress.front(), 0.0f);
  EXPECT_EQ(progress.back(), 0.0f);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end() - 1));
  EXPECT_GT(progress[progress.size() - 2], 0.9f);
  EXPECT_EQ(COrvModelApp::TakeLastError(), "");
  EXPECT_EQ(doc->m_busy, 0);
  EXPECT_EQ(doc->m_walls.size(), 4u);
  EXPECT_TRUE(other->m_walls.empty());
  EXPECT_EQ(doc->m_state.m_progress, 0.0f);
  EXPECT_EQ(doc->m_state.m_ratio, 1);
  EXPECT_NE(COrvModelApp::Activate(doc), nullptr);
  EXPECT_EQ(Write(doc), bytes);
}

// Committed files: a document with walls, a column, reference lines and
// stepped and raised sections, the same with a beam and a recess on a face,
// a stage with thumbnail, icons and settings, and files of versions 0 and 3.
// Each reads; the current ones write back byte for byte, the older ones as
// the current version.
TEST_F(ModelFileTest, FixturesReadAndWriteBack) {
  for (const char* name : {"sample.kvm", "carried.kvm", "stage.kvm", "v0.kvm", "v3.kvm"}) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t> bytes = ReadFile(std::string(ORV_TEST_DATA) + "/" + name);
    ASSERT_FALSE(bytes.empty());
    CModelDoc* read = Open(bytes);
    ASSERT_NE(read, nullptr) << COrvModelApp::TakeLastError();
    const bool stage = bytes[5] == 4;
    const std::vector<uint8_t> written = stage ? StoreBytes([&](CArchive& ar) {
      CModelFile(*read).Write(ar, read->m_lightCalcState.get(), read->m_thumbnail.get());
    })
                                               : Write(read);
    if (bytes[5] >= 4) {
      EXPECT_EQ(written, bytes);
    } else {
      EXPECT_EQ(Write(Read(written)), written);
    }
  }
}

// Files that the fuzzer found: what a first save writes reads back and
// writes the same bytes again. A wall part read with a placement that
// disagrees with its position, and one a rounding step above its floor line,
// used to be fitted anew on every read; the two sides of a wall shorter than
// the tolerance formed an empty room on every read; a room formed anew cut
// its floor on its traced corners, a rounding off those it keeps.
TEST_F(ModelFileTest, FoundFilesWriteTheSameBytesOnTheirSecondSave) {
  for (const char* name : {"part-placed-apart-from-position.kvm", "part-a-rounding-step-above-floor.kvm",
                           "wall-shorter-than-tolerance.kvm", "room-formed-on-traced-corners.kvm"}) {
    SCOPED_TRACE(name);
    CModelDoc* doc = Open(ReadFile(std::string(ORV_TEST_DATA) + "/" + name));
    ASSERT_NE(doc, nullptr);
    const std::vector<uint8_t> first = Write(doc);
    CModelDoc* again = Read(first);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Write(again), first);
  }
}
