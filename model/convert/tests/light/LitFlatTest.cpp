// An L-shaped flat of four rooms with windows on its south walls, a column
// by the middle room's window and the library's floor uplight in that room,
// converted and calculated by the real lighting engine: the uplight lights
// the ceiling above it, and dimming changes recolour the calculated light
// within what the groups gave.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/geometry/primitives/Line.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/element/ElementType.h"
#include "core/scene/lamp/Lamp.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/parts/PartsFile.h"
#include "light/app/LightApp.h"
#include "light/doc/LightDoc.h"
#include "light/scene/LgtPanel.h"
#include "light/scene/LgtRoom.h"
#include "light/solver/driver/LgtClc.h"
#include "model/elements/faces/panels/LinPnl.h"
#include "model/elements/faces/panels/tests/PanelFixture.h"
#include "model/elements/structure/columns/Column.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/elements/structure/walls/Wall.h"
#include "model/tests/BoxRoom.h"
#include "model/tests/ModelFixture.h"
#include "platform/os/Time.h"

namespace {

namespace fs = std::filesystem;

// The flat: a bar of three rooms along the south side and one room north of
// its west end.
constexpr double kBarLength = 12000.0;
constexpr double kBarDepth = 4000.0;
constexpr double kRoomWidth = 4000.0;
constexpr double kArmDepth = 4000.0;
// The floor light stands towards the back of the middle room; the column
// stands by its window, where the winter sun throws its shadow.
constexpr double kLampX = 6000.0;
constexpr double kLampY = 3000.0;
constexpr double kColumnX = 6800.0;
constexpr double kColumnY = 1300.0;

class LitFlatTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    COrvLightApp::Init(1, 2, 3);
    doc = NewDoc(1);
    doc->m_basPln.SetExtents(-20000.0, 20000.0, -20000.0, 20000.0);
    const double x1 = kRoomWidth;
    const double x2 = 2.0 * kRoomWidth;
    const double y1 = kBarDepth;
    const double y2 = kBarDepth + kArmDepth;
    const CVector2D outline[] = {{0, 0}, {kBarLength, 0}, {kBarLength, y1}, {x1, y1}, {x1, y2}, {0, y2}};
    for (size_t i = 0; i < std::size(outline); ++i)
      new CWall(CLine2D(outline[i], outline[(i + 1) % std::size(outline)]));
    new CWall(CLine2D({x1, 0}, {x1, y1}));
    new CWall(CLine2D({x2, 0}, {x2, y1}));
    new CWall(CLine2D({0, y1}, {x1, y1}));
    const double angle = 0.0;
    new CColumn({kColumnX, kColumnY}, &angle);
    RebuildAll(*doc);
    // A window in the south wall of each room of the bar.
    for (const double x : {kRoomWidth / 2.0, kRoomWidth * 1.5, kRoomWidth * 2.5}) {
      CRoom* room = RoomAt(x, 1000.0);
      ASSERT_NE(room, nullptr) << x;
      CParts* window = AddOpening(*doc, 1600.0, 1200.0);
      window->m_fixing = CParts::kFixThroughWall;
      window->m_attachLoops.push_back(std::make_unique<CLoop3D>(*window->m_attachLoops[0]));
      CLinPnl* south = FaceAlong(*room, 0.0);
      ASSERT_NE(south, nullptr) << x;
      CAttach* placed = south->AttachAt(window, {x, south->GetStart().y, 900.0}, 0);
      ASSERT_TRUE(placed != nullptr && placed->IsAlive()) << x;
    }
    // The library's floor uplight.
    std::unique_ptr<CParts> uplight =
        LoadPartsFile((fs::path(ORV_LIBRARY_DIR) / "Parts" / "照明" / "フロアライト.kve").string());
    ASSERT_NE(uplight, nullptr);
    CParts* stand = doc->m_parts.Append(std::move(uplight));
    CRoom* middle = RoomAt(kLampX, kLampY);
    ASSERT_NE(middle, nullptr);
    CAttach* onFloor = middle->m_floor.m_surfaces.front()->AttachAt(stand, {kLampX, kLampY, 0.0}, 0);
    ASSERT_TRUE(onFloor != nullptr && onFloor->CElement::IsAlive());
  }
  void TearDown() override {
    COrvLightApp::Exit();
    ModelTest::TearDown();
  }

  CRoom* RoomAt(double x, double y) const {
    for (CRoom* room : doc->m_rooms) {
      if (!room->IsAlive() || room->IsOuter()) continue;
      const CBox3D box = room->GetBox();
      if (box.min.x < x && x < box.max.x && box.min.y < y && y < box.max.y) return room;
    }
    return nullptr;
  }
  CLightDoc& Light() { return *static_cast<CLightDoc*>(light); }
  // A new lighting document converted at the time.
  void Convert(const CTime& time) {
    doc->m_state.m_lightTime = static_cast<int32_t>(time.GetTime());
    if (light != nullptr) COrvLightApp::Delete(light);
    light = COrvLightApp::New();
    ASSERT_EQ(COrvModelApp::ModelToLight(doc, light), 1);
  }
  // Converted at noon of the month and calculated until `percent` of the indirect light is left.
  void Calculate(int month, float percent) {
    ASSERT_NO_FATAL_FAILURE(Convert(CTime(2026, month, 21, 12, 0, 0)));
    Light().clc->energyThreshold = percent;
    ASSERT_EQ(COrvLightApp::Calc(light, 1, 0), 1);
  }

  CModelDoc* doc = nullptr;
  void* light = nullptr;
};

}  // namespace

namespace {

// Every receiving point's light: polygon records, patches, quadtree vertices.
std::vector<std::array<float, 3>> Lights(const CLgtClc& clc) {
  std::vector<std::array<float, 3>> all;
  for (const CMeshClc& mc : clc.records) {
    for (const auto* list : {&mc.pats, &mc.pgns})
      for (const CElmClc& rec : *list)
        for (const CRecvPoint& p : rec.points) all.push_back(p.light);
    for (const CRecvPoint& p : mc.quad.verts.points) all.push_back(p.light);
  }
  return all;
}

// Every colour byte drawn: the elements' own, their texture layers' and their refined faces'.
std::vector<uint8_t> Colors(const CLgtClc& clc) {
  std::vector<uint8_t> all;
  const auto add = [&all](const std::vector<uint8_t>& bytes) { all.insert(all.end(), bytes.begin(), bytes.end()); };
  for (const CLgtMsh* mesh : clc.objects) {
    for (const CLgtPat& patch : mesh->patches) {
      add(patch.litColors);
      add(patch.layerColors);
      add(patch.refined.colors);
    }
    for (const CLgtPgn& record : mesh->pgns) {
      add(record.litColors);
      add(record.layerColors);
    }
  }
  return all;
}

// Mean light of the ceiling points of the lamp's room within a band of
// distances from the point above the lamp.
float CeilingLight(CLgtClc& clc, const CLampItem& lamp, double from, double to) {
  double sum = 0.0;
  int count = 0;
  for (size_t i = 0; i < lamp.room->panels.size(); ++i) {
    const CLgtPanel* panel = lamp.room->panels[i];
    if (panel->m_type != kTypeCelPnl || panel->mesh == nullptr) continue;
    const CMeshClc* mc = clc.RecordsOf(panel->mesh.get());
    if (mc == nullptr) continue;
    for (const CRecvPoint& p : mc->quad.verts.points) {
      const double d = std::hypot(p.pos.x - lamp.position.x, p.pos.y - lamp.position.y);
      if (d < from || d > to) continue;
      sum += p.light[0] + p.light[1] + p.light[2];
      ++count;
    }
  }
  return count > 0 ? static_cast<float>(sum / count) : 0.0f;
}

}  // namespace

TEST_F(LitFlatTest, TheUplightLightsTheCeilingAboveItMoreThanTheCeilingFarFromIt) {
  Calculate(6, 50.0f);
  const CLampItem& uplight = Light().lampItems.back();
  ASSERT_NE(uplight.lamp, Light().sunLamp);
  const float above = CeilingLight(*Light().clc, uplight, 0.0, 500.0);
  const float far = CeilingLight(*Light().clc, uplight, 2500.0, 4000.0);
  EXPECT_GT(far, 0.0f) << "daylight reaches the far ceiling";
  EXPECT_GT(above, 3.0f * far);
}

// The season is set after the scene was made, as the date page of
// "照明計算の設定" sets it: the sun is placed anew, then calculated, and its
// dimming group must be measured from the light it gave.
TEST_F(LitFlatTest, DimmingChangesStayWithinWhatTheGroupsGaveAndUndoneGiveTheColoursBack) {
  constexpr float kLampLevel = 0.2f;
  constexpr float kSunLevel = 0.5f;
  for (const int month : {6, 12}) {
    // Converted on a spring morning, set to noon of the season.
    ASSERT_NO_FATAL_FAILURE(Convert(CTime(2026, 3, 21, 7, 0, 0)));
    CLightSetup& setup = Light().state.setup;
    setup.dateTime = static_cast<int32_t>(CTime(2026, month, 21, 12, 0, 0).GetTime());
    Light().PlaceSunAndSky(setup.dateTime, setup.northAngle, 1.0f);
    Light().clc->energyThreshold = 50.0f;
    ASSERT_EQ(COrvLightApp::Calc(light, 1, 0), 1);
    ASSERT_EQ(COrvLightApp::AdjustDisplay(light), 1);
    CLgtClc& clc = *Light().clc;
    const std::vector<std::array<float, 3>> lights = Lights(clc);
    const std::vector<uint8_t> colors = Colors(clc);
    CEmtEnt& lamp = clc.groups.GetAt(clc.groups.FindLamp(Light().lampItems.back().lamp));
    CEmtEnt& sun = clc.groups.GetAt(clc.groups.FindLamp(Light().sunLamp));

    // Dimmed, no point gets more light than it had nor less than the lowest level leaves.
    lamp.SetValue(kLampLevel);
    sun.SetValue(kSunLevel);
    const std::vector<std::array<float, 3>> dimmed = Lights(clc);
    ASSERT_EQ(dimmed.size(), lights.size());
    int brighter = 0;
    int darker = 0;
    for (size_t i = 0; i < lights.size(); ++i) {
      for (size_t c = 0; c < 3; ++c) {
        const float slack = 1e-4f * lights[i][c] + 1e-3f;
        brighter += dimmed[i][c] > lights[i][c] + slack ? 1 : 0;
        darker += dimmed[i][c] < kLampLevel * lights[i][c] - slack ? 1 : 0;
      }
    }
    EXPECT_EQ(brighter, 0) << "month " << month;
    EXPECT_EQ(darker, 0) << "month " << month;
    const std::vector<uint8_t> dimmedColors = Colors(clc);
    ASSERT_EQ(dimmedColors.size(), colors.size());
    int brighterBytes = 0;
    for (size_t i = 0; i < colors.size(); ++i) brighterBytes += dimmedColors[i] > colors[i] + 1 ? 1 : 0;
    EXPECT_EQ(brighterBytes, 0) << "month " << month;

    // Undone, the colours are as they were.
    lamp.SetValue(1.0f);
    sun.SetValue(1.0f);
    const std::vector<uint8_t> undone = Colors(clc);
    int changed = 0;
    for (size_t i = 0; i < colors.size(); ++i) changed += std::abs(undone[i] - colors[i]) > 1 ? 1 : 0;
    EXPECT_EQ(changed, 0) << "month " << month;
  }
}
