/*
 * Converts a one-room model with a window and a lamp stand into a light document and checks what
 * arrives there. The fixture builds the model and an empty light document; each test then runs
 * ModelToLight itself, since rooms, panels and lamps can be read only after it. The tests look in
 * turn at the scene's structure, at the area its patches cover and at a picture of its view. No
 * test runs the lighting calculation, so brightness in the picture comes from the view's lights
 * and the materials.
 */
#include <gtest/gtest.h>

#include <array>

#include <memory>
#include <string>
#include <vector>

#include "core/scene/attach/Attach.h"
#include "core/scene/lamp/Lamp.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/surface/Material.h"
#include "light/app/LightApp.h"
#include "light/doc/LightDoc.h"
#include "light/scene/LgtAtc.h"
#include "light/scene/LgtPanel.h"
#include "light/scene/LgtRoom.h"
#include "light/scene/SceneCopy.h"
#include "light/tests/MeshArea.h"
#include "model/convert/tests/light/LightViewPicture.h"
#include "model/elements/faces/panels/LinPnl.h"
#include "model/elements/faces/panels/tests/PanelFixture.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/tests/BoxRoom.h"
#include "model/tests/LampStand.h"
#include "model/tests/ModelFixture.h"
#include "platform/os/Time.h"
#include "testing/ExpectedImage.h"
#include "testing/SkipWithoutGl.h"

namespace {

// SetUp places the window and the stand at x = 1800, half this width, and the tests repeat such
// positions as plain numbers, so they must change together.
constexpr double kWidth = 3600.0;
constexpr double kDepth = 2700.0;

class ScriptedRoomTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    COrvLightApp::Init(1, 2, 3);
    doc = NewDoc(1);
    doc->m_basPln.SetExtents(-10000.0, 10000.0, -10000.0, 10000.0);
    AddBoxWalls(kWidth, kDepth);
    RebuildAll(*doc);
    // Looked up only after RebuildAll has worked on the new walls; false asks for the inner room
    // rather than the outer one.
    room = FindRoom(*doc, false);
    ASSERT_NE(room, nullptr);
    // A window through the wall on y = 0, opening the room to the outside.
    CParts* window = AddOpening(*doc, 1200.0, 900.0);
    window->m_fixing = CParts::kFixThroughWall;
    // The second loop is a copy of the first, so the window has the same outline on both sides of
    // the wall. The area test counts on a hole in each face. Both this and the fixing are set
    // before the window is attached.
    window->m_attachLoops.push_back(std::make_unique<CLoop3D>(*window->m_attachLoops[0]));
    CLinPnl* inside = FaceAlong(*room, 0.0);
    ASSERT_NE(inside, nullptr);
    // The y comes from the face itself, because the room's surface need not lie on the wall's line
    // y = 0.
    CAttach* placed = inside->AttachAt(window, {1800.0, inside->GetStart().y, 900.0}, 0);
    ASSERT_TRUE(placed != nullptr && placed->IsAlive());
    stand = AddLampStand(*doc);
    CAttach* onFloor = room->m_floor.m_surfaces.front()->AttachAt(stand, {1800.0, 1800.0, 0.0}, 0);
    ASSERT_TRUE(onFloor != nullptr && onFloor->CElement::IsAlive());
    light = COrvLightApp::New();
  }
  // Closes in the reverse order of SetUp, the light application before the model beneath it.
  void TearDown() override {
    COrvLightApp::Exit();
    ModelTest::TearDown();
  }

  // The cast is unchecked, so it holds only for the handle that SetUp got from COrvLightApp::New.
  CLightDoc& Light() { return *static_cast<CLightDoc*>(light); }
  CLgtRoom* LightRoomNamed(const std::string& name) {
    for (size_t i = 0; i < Light().rooms.size(); ++i) {
      if (Light().rooms[i]->GetTreeInfo()->GetName() == name) return Light().rooms[i];
    }
    return nullptr;
  }

  CModelDoc* doc = nullptr;
  CRoom* room = nullptr;
  CParts* stand = nullptr;
  void* light = nullptr;
};

}  // namespace

TEST_F(ScriptedRoomTest, ModelBecomesALightSceneWithItsRoomsOpeningsAndLamp) {
  ASSERT_EQ(COrvModelApp::ModelToLight(doc, light), 1);
  CLightDoc& lightDoc = Light();

  // The inner room, the outer room and the structure's sections.
  ASSERT_EQ(lightDoc.rooms.size(), 3u);
  const CLgtRoom* inner = nullptr;
  const CLgtRoom* outer = nullptr;
  for (size_t i = 0; i < lightDoc.rooms.size(); ++i) {
    const CLgtRoom* r = lightDoc.rooms[i];
    if (r->GetTreeInfo()->GetName() == "断面") continue;
    (r->outerRoom != 0 ? outer : inner) = r;
  }
  // With three rooms and the section room passed over, two are left. Had both fallen on the same
  // side of outerRoom, the other pointer would still be null here.
  ASSERT_TRUE(inner != nullptr && outer != nullptr);
  EXPECT_TRUE(outer->IsHidden());
  EXPECT_EQ(inner->GetTreeInfo()->GetName(), room->GetTreeInfo()->GetName());

  // Four walls, a floor and a ceiling, each with a mesh of patches.
  int walls = 0;
  for (size_t i = 0; i < inner->panels.size(); ++i) {
    const CLgtPanel* panel = inner->panels[i];
    // A fatal check, because the next lines dereference the mesh.
    ASSERT_NE(panel->mesh, nullptr) << panel->GetTreeInfo()->GetName();
    EXPECT_GT(panel->mesh->PatchCount(), 0);
    EXPECT_EQ(panel->mesh->room, inner);
    walls += panel->m_type == kTypeWalPnl ? 1 : 0;
  }
  EXPECT_EQ(walls, 4);
  EXPECT_NE(inner->molding1, nullptr) << "the skirting";

  // The window's sun and sky openings in the outer room.
  int suns = 0;
  int skies = 0;
  for (size_t i = 0; i < outer->panels.size(); ++i) {
    const CLgtPanel* panel = outer->panels[i];
    if (panel->m_type == CLgtPanel::kTypeSunOpening) {
      ++suns;
      EXPECT_TRUE(panel->IsHidden());
      ASSERT_NE(panel->mesh, nullptr);
      EXPECT_EQ(panel->mesh->PatchCount(), 1);
      EXPECT_TRUE(panel->mesh->HasActive()) << "hidden, yet in the calculation";
    }
    if (panel->m_type == CLgtPanel::kTypeSkyOpening) {
      ++skies;
      EXPECT_EQ(panel->material, SkyMaterial(lightDoc));
      EXPECT_EQ(panel->GetTreeInfo()->GetName(), "開口");
    }
  }
  EXPECT_EQ(suns, 1);
  EXPECT_EQ(skies, 1);
  ASSERT_GT(lightDoc.materials.GetSize(), 1);
  EXPECT_EQ(SkyMaterial(lightDoc)->GetName(), "天空光");

  // The stand on the floor, with its lamp entered after the sun.
  const CLgtAtc* part = nullptr;
  // Parts hang on the panel they are attached to, so all panels are searched and the parent is
  // checked afterwards to be the floor.
  for (size_t i = 0; i < inner->panels.size(); ++i) {
    const CLgtPanel* panel = inner->panels[i];
    for (size_t k = 0; k < panel->parts.size(); ++k) {
      if (panel->parts[k]->m_type == kTypePrt && panel->parts[k]->GetTreeInfo()->GetName() == "照明台") {
        part = panel->parts[k];
      }
    }
  }
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->parent->m_type, kTypeFlrPnl);
  EXPECT_NEAR(part->box.max.z - part->box.min.z, 700.0, 1e-3);
  ASSERT_EQ(lightDoc.lamps.GetSize(), 2);
  EXPECT_EQ(lightDoc.lamps[0]->GetTreeInfo()->GetName(), "太陽光");
  // The name joins the part's name and the lamp's in brackets, and its leading space is part of
  // the expected text.
  EXPECT_EQ(lightDoc.lamps[1]->GetTreeInfo()->GetName(), " 照明台 (電球)");
  ASSERT_EQ(lightDoc.lampItems.size(), 2u);
  const CLampItem& item = lightDoc.lampItems[1];
  EXPECT_EQ(item.lamp, lightDoc.lamps[1]);
  EXPECT_EQ(item.room, inner);
  EXPECT_EQ(item.mesh, part->mesh.get());
  // The stand was dropped at z = 0 and its box is 700 high, so the lamp lies 50 above that height;
  // x is where SetUp put the stand.
  EXPECT_NEAR(item.position.z, 750.0f, 1e-3f);
  EXPECT_NEAR(item.position.x, 1800.0f, 1e-3f);
}

namespace {

// Area of a planar loop.
double LoopArea(const CLoop3D& loop) {
  CVector3D sum;
  // The cross products of successive points add up to a vector twice as long as the area, in
  // whatever plane the loop lies; the modulo closes the loop. The window's 1200 by 900 gives a
  // length of 2160000 and so an area of 1080000. Taking the length makes the winding direction
  // irrelevant.
  for (size_t i = 0; i < loop.points.size(); ++i)
    sum += loop.points[i].Cross(loop.points[(i + 1) % loop.points.size()]);
  return sum.Length() / 2.0;
}

}  // namespace

TEST_F(ScriptedRoomTest, DecomposedPanelsCoverTheirOutlinesLessTheirHoles) {
  ASSERT_EQ(COrvModelApp::ModelToLight(doc, light), 1);
  int withHoles = 0;
  for (size_t r = 0; r < Light().rooms.size(); ++r) {
    const CLgtRoom* lightRoom = Light().rooms[r];
    for (size_t i = 0; i < lightRoom->panels.size(); ++i) {
      const CLgtPanel* panel = lightRoom->panels[i];
      // Only panels with a mesh, an outline and panelMesh set can be compared with their loops.
      if (panel->mesh == nullptr || panel->loops.IsEmpty() || panel->mesh->panelMesh == 0) continue;
      // Loop 0 is the outline and the later loops are holes, so their areas are taken off.
      double expected = LoopArea(*panel->loops[0]);
      for (int l = 1; l < panel->loops.GetSize(); ++l) expected -= LoopArea(*panel->loops[l]);
      withHoles += panel->loops.GetSize() > 1 ? 1 : 0;
      EXPECT_NEAR(PatchArea(*panel->mesh), expected, 1.0) << panel->GetTreeInfo()->GetName();
    }
  }
  EXPECT_GE(withHoles, 2) << "both faces of the wall carry the window's hole";
}

namespace {

constexpr int kViewSize = 400;
constexpr double kViewAngle = 80.0;  // degrees, vertical

}  // namespace

// The light view of the room from high on its back wall towards the window:
// the walls and the lamp stand lit by the view's lights, the sky opening in
// the window.
TEST_F(ScriptedRoomTest, LightViewShowsTheRoomAndTheSkyThroughTheWindow) {
  // A clear midsummer noon, not the clock's time.
  doc->m_state.m_lightTime = static_cast<int32_t>(CTime(2026, 6, 21, 12, 0, 0).GetTime());
  // The light time is set before this call because the conversion places the sun by it.
  ASSERT_EQ(COrvModelApp::ModelToLight(doc, light), 1);
  const std::vector<uint8_t> pixels =
      light_view_picture::Draw(light, {1800.0, 2550.0, 2200.0}, {1800.0, 0.0, 700.0}, kViewSize, kViewAngle);
  // Draw also returns nothing when the viewport or the final Finish fails, and those cases end
  // here too.
  if (pixels.empty()) ORV_SKIP_WITHOUT_GL("no off-screen render context");
  ASSERT_EQ(pixels.size(), static_cast<size_t>(kViewSize * kViewSize * 3));
  EXPECT_TRUE(MatchesExpectedImage(pixels, kViewSize, kViewSize, orv::GlPixelLayout::rgb, orv::GlRowOrder::bottomUp,
                                   ExpectedImages(ORV_TEST_DATA) / "light_view.png", RenderTolerance(2)));
  // Window x, y downwards; the buffer's rows come bottom first.
  const auto at = [&](int x, int y) {
    // For the sky sample at x = 200, y = 152 the row is 399 - 152 = 247, and the index is (247 *
    // 400 + 200) * 3 = 297000.
    const size_t i = (static_cast<size_t>(kViewSize - 1 - y) * kViewSize + static_cast<size_t>(x)) * 3;
    return std::array<int, 3>{pixels[i], pixels[i + 1], pixels[i + 2]};
  };
  // Multiplying before dividing keeps the percentage in whole numbers: 400 * 38 / 100 is 152,
  // whereas 38 / 100 alone would be 0.
  const std::array<int, 3> sky = at(kViewSize / 2, kViewSize * 38 / 100);
  const std::array<int, 3> wall = at(kViewSize * 18 / 100, kViewSize / 2);
  // The sky shines at full strength before any calculation; the wall is lit
  // by the view's lights only.
  for (int c = 0; c < 3; ++c) EXPECT_GE(sky[static_cast<size_t>(c)], 250) << "channel " << c;
  EXPECT_GT(wall[0] + wall[1] + wall[2], 150) << "the wall beside the window is lit";
  // The margin is on the sum of three channels: a pure white sky of 765 requires a wall below 705.
  EXPECT_LT(wall[0] + wall[1] + wall[2], sky[0] + sky[1] + sky[2] - 60);
  // This local hides the fixture's stand for the rest of the test.
  const std::array<int, 3> stand = at(kViewSize / 2, kViewSize * 93 / 100);
  EXPECT_GT(stand[0], stand[2] + 40) << "the reddish top of the lamp stand";
}
