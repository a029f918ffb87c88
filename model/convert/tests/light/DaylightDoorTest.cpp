// Daylight through the library's doors and windows set into an exterior
// wall, under a clear noon sun in the south: a closed leaf keeps sun and sky
// out of the room, a glass leaf lets them through by its transparency, and
// the opening left open lets them in; a window's panes let them through by
// their glass's transmission, once. Under an afternoon sun a shut door seals
// its room and the room's side of its frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/scene/attach/Attach.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/parts/PartsFile.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "light/app/LightApp.h"
#include "light/doc/LightDoc.h"
#include "light/scene/LgtPanel.h"
#include "light/scene/LgtRoom.h"
#include "light/solver/driver/LgtClc.h"
#include "model/convert/tests/light/LightViewPicture.h"
#include "model/elements/faces/panels/LinPnl.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/tests/BoxRoom.h"
#include "model/tests/ModelFixture.h"
#include "platform/os/Time.h"
#include "testing/SkipWithoutGl.h"

namespace {

constexpr double kWidth = 4000.0;
constexpr double kDepth = 3000.0;
// The door in the middle of the room's south wall, on y = 0.
constexpr double kDoorX = 2000.0;
// The floor before the door where the noon sun and the sky fall through it.
constexpr double kBeforeHalfWidth = 700.0;
constexpr double kBeforeDepth = 2000.0;
// Name of the leaf's material in the library's hinged door and of the
// leaves' in its sliding door, and of the panes' in its windows.
constexpr char kLeaf[] = "扉";
constexpr char kSlidingLeaf[] = "戸";
constexpr char kPane[] = "ガラス";
constexpr float kGlassTransparency = 0.5f;
// The height of a window's middle.
constexpr double kWindowMiddle = 1200.0;
// How far the light through a window's panes may stray from the bare
// opening's times the glass's transmission, as a share of it.
constexpr double kPaneShare = 0.03;
// Hours of the spring day: noon, and an afternoon whose sun stands in the
// south-west, on the door frame's east jamb.
constexpr int kNoon = 12;
constexpr int kAfternoon = 14;
// How far before a face a point still counts as on it, in millimetres.
constexpr double kOnTheFace = 0.5;

enum class Leaf { closed, glass, open, textured };

// The leaf's wood grain: a small grey picture.
constexpr int kGrainSize = 4;
constexpr uint8_t kGrainLevel = 200;
// The hall's view of the door: a picture of kViewSize pixels square from
// inside the room, towards the middle of the door.
constexpr int kViewSize = 100;
constexpr double kViewAngle = 60.0;  // degrees, vertical

// A door or window of the library as the user drops it.
std::unique_ptr<CParts> LibraryPart(const std::string& name) {
  return LoadPartsFile((std::filesystem::path(ORV_LIBRARY_DIR) / "Parts" / "建具" / (name + ".kve")).string());
}

std::unique_ptr<CParts> LibraryDoor() { return LibraryPart("片開きドア"); }

bool IsLeaf(const CMaterial* material) { return material != nullptr && material->GetName() == kLeaf; }
bool IsPane(const CMaterial* material) { return material != nullptr && material->GetName() == kPane; }

// The part's first material that `is` picks; null when none.
const CMaterial* MaterialOf(const CParts& part, bool (*is)(const CMaterial*)) {
  for (int m = 0; m < part.m_materials.GetSize(); ++m)
    if (is(part.m_materials.GetAt(m))) return part.m_materials.GetAt(m);
  return nullptr;
}

class DaylightDoorTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    COrvLightApp::Init(1, 2, 3);
  }
  void TearDown() override {
    COrvLightApp::Exit();
    ModelTest::TearDown();
  }

  // A new model of one room whose south wall carries the library's door,
  // placed from inside the room, its leaf as asked; null when it cannot be placed.
  CAttach* RoomWithDoor(Leaf leaf) {
    std::unique_ptr<CParts> door = LibraryDoor();
    if (door == nullptr) return nullptr;
    if (leaf == Leaf::textured) {
      // A wood grain on the leaf: a textured face of a part is kept whole.
      auto grain = std::make_unique<CTexture>();
      auto picture = std::make_unique<CBMP>();
      picture->Create(kGrainSize, kGrainSize);
      std::fill(picture->m_pBits.begin(), picture->m_pBits.end(), kGrainLevel);
      grain->SetPictureWithColor(std::move(picture));
      grain->SetName("木目");
      CTexture* texture = grain.get();
      door->m_textures.Append(std::move(grain));
      for (int i = 0; i < door->m_shapes.GetSize(); ++i)
        if (IsLeaf(door->m_shapes[i]->m_pMaterial)) door->m_shapes[i]->m_pTexture = texture;
    }
    std::vector<std::unique_ptr<CPolygon>> shapes = door->m_shapes.TakeAll();
    for (std::unique_ptr<CPolygon>& shape : shapes) {
      if (IsLeaf(shape->m_pMaterial) && leaf == Leaf::open) continue;
      if (IsLeaf(shape->m_pMaterial) && leaf == Leaf::glass) {
        shape->m_pMaterial->m_transparencyOn = 1;
        shape->m_pMaterial->m_transparency = kGlassTransparency;
      }
      door->m_shapes.Add(std::move(shape));
    }
    return RoomWith(std::move(door), 1000.0);
  }

  // The same with the library's window of the name, with or without its panes.
  CAttach* RoomWithWindow(const std::string& name, bool panes) {
    std::unique_ptr<CParts> window = LibraryPart(name);
    if (window == nullptr) return nullptr;
    std::vector<std::unique_ptr<CPolygon>> shapes = window->m_shapes.TakeAll();
    for (std::unique_ptr<CPolygon>& shape : shapes)
      if (panes || !IsPane(shape->m_pMaterial)) window->m_shapes.Add(std::move(shape));
    return RoomWith(std::move(window), kWindowMiddle);
  }

  // A new model of one room whose south wall carries the part at its middle
  // x and the height, placed from inside the room, or from outside as on the
  // front view; null when it cannot be placed. The sun stands as at the hour
  // of a clear spring day: high in the south at noon.
  CAttach* RoomWith(std::unique_ptr<CParts> part, double height, bool fromOutside = false, int hour = kNoon) {
    doc = NewDoc(1);
    doc->m_basPln.SetExtents(-10000.0, 10000.0, -10000.0, 10000.0);
    doc->m_state.m_lightTime = static_cast<int32_t>(CTime(2026, 3, 21, hour, 0, 0).GetTime());
    AddBoxWalls(kWidth, kDepth);
    RebuildAll(*doc);
    CRoom* room = FindRoom(*doc, fromOutside);
    if (room == nullptr) return nullptr;
    CLinPnl* face = FaceAlong(*room, 0.0);
    if (face == nullptr) return nullptr;
    CAttach* placed = face->AttachAt(doc->m_parts.Append(std::move(part)), {kDoorX, face->GetStart().y, height}, 0);
    return placed != nullptr && placed->IsAlive() ? placed : nullptr;
  }

  // Where light fell after a calculation until `percent` of the indirect
  // light is left: on the room's floor, walls and ceiling, and on the faces
  // of the part whose leaf is of the material `leaf` that lie on the room's
  // side of the leaf (behind its face towards the room); "" when nowhere.
  std::string LitBehindTheLeaf(float percent, const std::string& leaf) {
    void* light = COrvLightApp::New();
    if (COrvModelApp::ModelToLight(doc, light) != 1) return "no conversion";
    CLightDoc& lit = *static_cast<CLightDoc*>(light);
    lit.clc->energyThreshold = percent;
    if (COrvLightApp::Calc(light, 1, 0) != 1) return "no calculation";
    std::vector<std::string> found;
    int doors = 0;
    const auto check = [&](const char* where, const CRecvPoint& p, double fromY) {
      if (p.pos.y < fromY || p.light[0] + p.light[1] + p.light[2] <= 0.0f) return;
      found.push_back(std::string(where) + " at (" + std::to_string(p.pos.x) + ", " + std::to_string(p.pos.y) + ", " +
                      std::to_string(p.pos.z) + ")");
    };
    const auto checkMesh = [&](const char* where, const CLgtMsh* mesh, double fromY) {
      const CMeshClc* records = mesh != nullptr ? lit.clc->RecordsOf(mesh) : nullptr;
      if (records == nullptr) return;
      for (const auto* list : {&records->pats, &records->pgns})
        for (const CElmClc& rec : *list)
          for (const CRecvPoint& p : rec.points) check(where, p, fromY);
      for (const CRecvPoint& p : records->quad.verts.points) check(where, p, fromY);
    };
    for (size_t r = 0; r < lit.rooms.size(); ++r) {
      const CLgtRoom& room = *lit.rooms[r];
      if (room.outerRoom == 0) {
        checkMesh("room", room.molding1.get(), -1e10);
        checkMesh("room", room.molding2.get(), -1e10);
      }
      for (size_t i = 0; i < room.panels.size(); ++i) {
        const CLgtPanel& panel = *room.panels[i];
        if (room.outerRoom == 0) checkMesh("room", panel.mesh.get(), -1e10);
        for (size_t k = 0; k < panel.parts.size(); ++k) {
          const CLgtMsh* part = panel.parts[k]->mesh.get();
          // The leaf's face towards the room (the room lies towards +y).
          double roomFace = -1e10;
          const auto reach = [&](const CLgtElement& element, const auto& vertices) {
            const CMaterial* material = element.GetMtl();
            if (material == nullptr || material->GetName() != leaf) return;
            for (const CLgtVtx& v : vertices) roomFace = std::max(roomFace, static_cast<double>(v.pos.y));
          };
          for (const CLgtPat& patch : part->patches) reach(patch, patch.vtx);
          for (const CLgtPgn& record : part->pgns) reach(record, record.vtx);
          if (roomFace <= -1e10) continue;
          ++doors;
          checkMesh("door", part, roomFace - kOnTheFace);
        }
      }
    }
    COrvLightApp::Delete(light);
    if (doors == 0) return "no part with the leaf";
    if (found.empty()) return "";
    return std::to_string(found.size()) + " points lit, the first " + found.front();
  }

  // The red light that fell from the sun and the sky onto the floor before
  // the door (each patch's received light times its area), after a
  // calculation of the direct light only; negative on failure.
  double DaylightBeforeTheDoor() {
    void* light = COrvLightApp::New();
    if (COrvModelApp::ModelToLight(doc, light) != 1) return -1.0;
    CLightDoc& lit = *static_cast<CLightDoc*>(light);
    lit.clc->stopMode = CLgtClc::kStopDirect;
    if (COrvLightApp::Calc(light, 1, 0) != 1) return -1.0;
    dimming = lit.clc->dimming != 0;
    double flux = 0.0;
    for (size_t r = 0; r < lit.rooms.size(); ++r) {
      const CLgtRoom* lightRoom = lit.rooms[r];
      if (lightRoom->outerRoom != 0) continue;
      for (size_t i = 0; i < lightRoom->panels.size(); ++i) {
        const CLgtPanel* panel = lightRoom->panels[i];
        if (panel->m_type != kTypeFlrPnl || panel->mesh == nullptr) continue;
        const CMeshClc* records = lit.clc->RecordsOf(panel->mesh.get());
        for (size_t k = 0; k < records->pats.size(); ++k) {
          CVector3D centre;
          for (const CLgtVtx& v : panel->mesh->patches[k].vtx) centre += CVector3D(v.pos) * 0.25;
          if (std::abs(centre.x - kDoorX) >= kBeforeHalfWidth || centre.y >= kBeforeDepth) continue;
          flux += static_cast<double>(records->pats[k].received[0]) * records->pats[k].area;
        }
      }
    }
    return flux;
  }

  // What a face of the material lets through at the transparency: the
  // transparency times its colour, grey while the dimming groups are on.
  double Transmission(const CMaterial& material, float transparency) const {
    const CColor& c = material.m_color;
    return transparency * (dimming ? (c.r + c.g + c.b) / 3.0f : c.r);
  }

  CModelDoc* doc = nullptr;
  bool dimming = false;
};

}  // namespace

TEST_F(DaylightDoorTest, AClosedLeafKeepsSunAndSkyOutGlassLetsThemThroughByItsTransparency) {
  std::array<double, 3> daylight{};
  const std::array<Leaf, 3> leaves{Leaf::open, Leaf::glass, Leaf::closed};
  for (size_t i = 0; i < leaves.size(); ++i) {
    ASSERT_NE(RoomWithDoor(leaves[i]), nullptr);
    daylight[i] = DaylightBeforeTheDoor();
  }
  const double open = daylight[0];
  ASSERT_GT(open, 0.0) << "the open door lets the sun and the sky in";
  EXPECT_LT(daylight[2], 0.01 * open) << "the closed door keeps them out";
  // Each of the glass leaf's two faces lets through its transparency times
  // its colour.
  const std::unique_ptr<CParts> door = LibraryDoor();
  ASSERT_NE(door, nullptr);
  const CMaterial* leaf = MaterialOf(*door, IsLeaf);
  ASSERT_NE(leaf, nullptr);
  const double face = Transmission(*leaf, kGlassTransparency);
  EXPECT_NEAR(daylight[1] / open, face * face, 0.1 * face * face);
}

// Each pane of the library's windows is one sheet of glass: sun and sky
// through it keep the glass's transmission of the light through the bare
// opening, as its material says, not that transmission squared.
TEST_F(DaylightDoorTest, AWindowsPanesLetSunAndSkyThroughByTheGlasssTransmissionOnce) {
  for (const std::string name : {"腰窓", "掃き出し窓"}) {
    SCOPED_TRACE(name);
    ASSERT_NE(RoomWithWindow(name, false), nullptr);
    const double bare = DaylightBeforeTheDoor();
    ASSERT_NE(RoomWithWindow(name, true), nullptr);
    const double glazed = DaylightBeforeTheDoor();
    ASSERT_GT(bare, 0.0) << "the opening lets the sun and the sky in";
    const std::unique_ptr<CParts> window = LibraryPart(name);
    ASSERT_NE(window, nullptr);
    const CMaterial* glass = MaterialOf(*window, IsPane);
    ASSERT_NE(glass, nullptr) << "the window has panes of glass";
    const double transmission = Transmission(*glass, glass->m_transparency);
    EXPECT_NEAR(glazed / bare, transmission, kPaneShare * transmission);
  }
}

// Unlit, the hall side of a closed door is dark in the lighting window as in
// the calculation: a leaf kept whole as one polygon of shared corners (a
// textured leaf is) has each face receive and show its own light, not the
// light its corners took with the sunlit faces beside it.
TEST_F(DaylightDoorTest, TheHallSideOfAClosedTexturedLeafIsDrawnDark) {
  ASSERT_NE(RoomWithDoor(Leaf::textured), nullptr);
  void* light = COrvLightApp::New();
  ASSERT_EQ(COrvModelApp::ModelToLight(doc, light), 1);
  CLightDoc& lit = *static_cast<CLightDoc*>(light);
  lit.clc->stopMode = CLgtClc::kStopDirect;
  ASSERT_EQ(COrvLightApp::Calc(light, 1, 0), 1);
  const std::vector<uint8_t> pixels =
      light_view_picture::Draw(light, {kDoorX, 1500.0, 1000.0}, {kDoorX, 0.0, 1000.0}, kViewSize, kViewAngle);
  if (pixels.empty()) ORV_SKIP_WITHOUT_GL("no off-screen render context");
  // The leaf fills the middle of the view.
  for (const int y : {kViewSize / 4, kViewSize / 2, kViewSize * 3 / 4}) {
    const size_t i = (static_cast<size_t>(y) * kViewSize + kViewSize / 2) * 3;
    EXPECT_EQ(pixels[i] + pixels[i + 1] + pixels[i + 2], 0) << "row " << y;
  }
}

// Dropped from outside, a shut door's frame is lit on its outer half by the
// afternoon sun; its jambs, head and threshold reach through the frame's
// depth past the leaves. None of that light passes the leaves: a room closed
// by the door stays dark however far the calculation runs, and so do the
// frame's faces on the room's side.
TEST_F(DaylightDoorTest, NoLightGetsPastAShutDoorIntoItsRoom) {
  // Far enough that the sunlit jambs have shot.
  constexpr float kPercentLeft = 20.0f;
  const struct {
    const char* door;
    const char* leaf;
  } doors[] = {{"片開きドア", kLeaf}, {"引き戸", kSlidingLeaf}};
  for (const auto& shut : doors) {
    SCOPED_TRACE(shut.door);
    ASSERT_NE(RoomWith(LibraryPart(shut.door), 1000.0, true, kAfternoon), nullptr);
    EXPECT_EQ(LitBehindTheLeaf(kPercentLeft, shut.leaf), "");
  }
}
