// Daylight through the library's door set into an exterior wall, under a
// clear noon sun in the south: a closed leaf keeps sun and sky out of the
// room, a glass leaf lets them through by its transparency, and the opening
// left open lets them in.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/scene/attach/Attach.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/parts/PartsFile.h"
#include "core/scene/surface/Material.h"
#include "light/app/LightApp.h"
#include "light/doc/LightDoc.h"
#include "light/scene/LgtPanel.h"
#include "light/scene/LgtRoom.h"
#include "light/solver/driver/LgtClc.h"
#include "model/elements/faces/panels/LinPnl.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/tests/BoxRoom.h"
#include "model/tests/ModelFixture.h"
#include "platform/os/Time.h"

namespace {

constexpr double kWidth = 4000.0;
constexpr double kDepth = 3000.0;
// The door in the middle of the room's south wall, on y = 0.
constexpr double kDoorX = 2000.0;
// The floor before the door where the noon sun and the sky fall through it.
constexpr double kBeforeHalfWidth = 700.0;
constexpr double kBeforeDepth = 2000.0;
// Name of the door leaf's material in the library's door.
constexpr char kLeaf[] = "扉";
constexpr float kGlassTransparency = 0.5f;

enum class Leaf { closed, glass, open };

// The library's hinged door as the user drops it.
std::unique_ptr<CParts> LibraryDoor() {
  return LoadPartsFile((std::filesystem::path(ORV_LIBRARY_DIR) / "Parts" / "建具" / "片開きドア.kve").string());
}

bool IsLeaf(const CMaterial* material) { return material != nullptr && material->GetName() == kLeaf; }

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
    doc = NewDoc(1);
    doc->m_basPln.SetExtents(-10000.0, 10000.0, -10000.0, 10000.0);
    // A clear spring noon: the sun stands high in the south.
    doc->m_state.m_lightTime = static_cast<int32_t>(CTime(2026, 3, 21, 12, 0, 0).GetTime());
    AddBoxWalls(kWidth, kDepth);
    RebuildAll(*doc);
    CRoom* room = FindRoom(*doc, false);
    std::unique_ptr<CParts> door = LibraryDoor();
    if (room == nullptr || door == nullptr) return nullptr;
    std::vector<std::unique_ptr<CPolygon>> shapes = door->m_shapes.TakeAll();
    for (std::unique_ptr<CPolygon>& shape : shapes) {
      if (IsLeaf(shape->m_pMaterial) && leaf == Leaf::open) continue;
      if (IsLeaf(shape->m_pMaterial) && leaf == Leaf::glass) {
        shape->m_pMaterial->m_transparencyOn = 1;
        shape->m_pMaterial->m_transparency = kGlassTransparency;
      }
      door->m_shapes.Add(std::move(shape));
    }
    CLinPnl* inside = FaceAlong(*room, 0.0);
    if (inside == nullptr) return nullptr;
    CAttach* placed = inside->AttachAt(doc->m_parts.Append(std::move(door)), {kDoorX, inside->GetStart().y, 1000.0}, 0);
    return placed != nullptr && placed->IsAlive() ? placed : nullptr;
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
  // its colour, grey while the dimming groups are on.
  const std::unique_ptr<CParts> door = LibraryDoor();
  ASSERT_NE(door, nullptr);
  float face = 0.0f;
  for (int m = 0; m < door->m_materials.GetSize(); ++m) {
    const CMaterial* material = door->m_materials.GetAt(m);
    if (!IsLeaf(material)) continue;
    const CColor& c = material->m_color;
    face = kGlassTransparency * (dimming ? (c.r + c.g + c.b) / 3.0f : c.r);
  }
  ASSERT_GT(face, 0.0f);
  EXPECT_NEAR(daylight[1] / open, face * face, 0.1 * face * face);
}
