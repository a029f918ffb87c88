// The sun of a prepared lighting document shining into a closed room
// through the one opening in its south wall: the floor is sunlit exactly
// where the opening's shadow-free image falls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/scene/surface/Material.h"
#include "light/app/LightApp.h"
#include "light/calc/LightSetup.h"
#include "light/doc/LightDoc.h"
#include "light/scene/LgtPanel.h"
#include "light/scene/SceneCopy.h"
#include "light/solver/driver/EmtTbl.h"
#include "light/solver/driver/LgtClc.h"
#include "platform/os/MessagePump.h"
#include "platform/os/Time.h"

namespace {

// The room, mm: 4 x 4 m, 2.4 m high; the opening 1 x 1 m in the wall on y = 0.
constexpr double kSide = 4000.0;
constexpr double kHeight = 2400.0;
constexpr double kOpeningLeft = 1000.0;
constexpr double kOpeningRight = 2000.0;
constexpr double kOpeningLow = 1000.0;
constexpr double kOpeningHigh = 2000.0;
constexpr float kGlassPass = 0.5f;
constexpr int kWhite = 0;
constexpr int kGlass = 1;
// Points whose ray crosses the wall this close to the opening's edge are not judged.
constexpr double kBorder = 150.0;

CLoop3D Loop(std::vector<CVector3D> points) {
  CLoop3D loop;
  loop.points = std::move(points);
  loop.CalcNormal();
  return loop;
}

// A rectangle in the wall plane y = 0, facing into the room (+y).
CLoop3D WallPiece(double x0, double x1, double z0, double z1) {
  return Loop({{x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}});
}

class SunPatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    handle = COrvLightApp::New();
    CBox3D box;
    box.Extend(CVector3D(0, 0, 0));
    box.Extend(CVector3D(kSide, kSide, kHeight));
    CLightSetup setup;
    setup.useDaylight = 1;
    // A spring afternoon: the sun stands in the south-west.
    setup.dateTime = static_cast<int32_t>(CTime(2026, 3, 21, 14, 0, 0).GetTime());
    COrvLightApp::Setup(handle, box, setup);
    materials.DeleteAll();
    placedPane = nullptr;
    auto white = std::make_unique<CMaterial>();
    white->SetName("白");
    materials.Append(std::move(white));
    // A clear glass that passes half the light.
    auto glass = std::make_unique<CMaterial>();
    glass->SetName("ガラス");
    glass->m_transparencyOn = 1;
    glass->m_transparency = kGlassPass;
    materials.Append(std::move(glass));
    COrvLightApp::CopyMaterialAry(handle, materials);
    modelRoom.m_type = kTypeRomIn;
    floorSurface.m_type = kTypeFlrPnl;
    ceilingSurface.m_type = kTypeCelPnl;
    wallSurface.m_type = kTypeWalPnl;
    paneSurface.m_type = kTypeWalPnl;
  }
  void TearDown() override { COrvLightApp::Exit(); }

  CLightDoc& Doc() { return *static_cast<CLightDoc*>(handle); }

  CLgtPanel* AddPanel(CLgtPanel* to, CTreeElm* room, CTreeElm& surface, const CLoop3D& loop, int material = kWhite) {
    CLoop3DAry loops;
    loops.Add(loop);
    return static_cast<CLgtPanel*>(COrvLightApp::AddPanel(to, room, &surface, loops, material, -1, nullptr));
  }

  // The closed room: floor, ceiling, three whole walls and the south wall
  // around its opening, with the opening's sun panel and, when asked, its
  // sky panel and a pane of the material `pane` standing just behind the
  // opening, as a door leaf or a window's glass stands in the wall.
  CLgtPanel* BuildRoom(bool sky = false, int pane = -1) {
    CTreeElm* room = COrvLightApp::AddRoom(handle, &modelRoom, 0);
    CLgtPanel* floor =
        AddPanel(nullptr, room, floorSurface, Loop({{0, 0, 0}, {kSide, 0, 0}, {kSide, kSide, 0}, {0, kSide, 0}}));
    AddPanel(nullptr, room, ceilingSurface,
             Loop({{0, 0, kHeight}, {0, kSide, kHeight}, {kSide, kSide, kHeight}, {kSide, 0, kHeight}}));
    AddPanel(nullptr, room, wallSurface, Loop({{0, 0, 0}, {0, kSide, 0}, {0, kSide, kHeight}, {0, 0, kHeight}}));
    AddPanel(nullptr, room, wallSurface,
             Loop({{kSide, 0, 0}, {kSide, 0, kHeight}, {kSide, kSide, kHeight}, {kSide, kSide, 0}}));
    AddPanel(nullptr, room, wallSurface,
             Loop({{0, kSide, 0}, {kSide, kSide, 0}, {kSide, kSide, kHeight}, {0, kSide, kHeight}}));
    CLgtPanel* south = AddPanel(nullptr, room, wallSurface, WallPiece(0, kSide, 0, kOpeningLow));
    AddPanel(south, room, wallSurface, WallPiece(0, kSide, kOpeningHigh, kHeight));
    AddPanel(south, room, wallSurface, WallPiece(0, kOpeningLeft, kOpeningLow, kOpeningHigh));
    AddPanel(south, room, wallSurface, WallPiece(kOpeningRight, kSide, kOpeningLow, kOpeningHigh));
    // The sun opening faces out of the room, as a cut in the wall does.
    CLoop3D opening = Loop({{kOpeningLeft, 0, kOpeningLow},
                            {kOpeningRight, 0, kOpeningLow},
                            {kOpeningRight, 0, kOpeningHigh},
                            {kOpeningLeft, 0, kOpeningHigh}});
    COrvLightApp::AddSunPanel(south, &opening, nullptr);
    if (sky) COrvLightApp::AddSkyPanel(south, &opening, nullptr);
    if (pane >= 0) {
      constexpr double kBehind = 50.0;
      // Larger than the opening, as a leaf overlaps its frame.
      constexpr double kOverlap = 200.0;
      CLgtPanel* part = AddPanel(nullptr, room, paneSurface,
                                 Loop({{kOpeningLeft - kOverlap, kBehind, kOpeningLow - kOverlap},
                                       {kOpeningRight + kOverlap, kBehind, kOpeningLow - kOverlap},
                                       {kOpeningRight + kOverlap, kBehind, kOpeningHigh + kOverlap},
                                       {kOpeningLeft - kOverlap, kBehind, kOpeningHigh + kOverlap}}),
                                 pane);
      placedPane = part;
      MarkPane();
    }
    return floor;
  }

  void* handle = nullptr;
  CMaterialAry materials;
  CTreeElm modelRoom;
  CTreeElm floorSurface;
  CTreeElm ceilingSurface;
  CTreeElm wallSurface;
  CTreeElm paneSurface;
  CLgtPanel* placedPane = nullptr;

  // Marked as the parts placed in openings are; a calculation that begins
  // anew cuts the panel's patches again.
  void MarkPane() {
    if (placedPane != nullptr) placedPane->mesh->SetAttrFlag(1);
  }
};

}  // namespace

TEST_F(SunPatchTest, TheSunLightsTheFloorOnlyWhereItShinesThroughTheOpening) {
  const CLgtPanel* floor = BuildRoom();
  ASSERT_NE(floor, nullptr);
  ASSERT_EQ(COrvLightApp::Prepare(handle, nullptr), 1);
  const CLamp& sun = *Doc().sunLamp;
  // The sun's light travels down, north and east, into the room.
  ASSERT_LT(sun.m_direction.z, 0.0f);
  ASSERT_GT(sun.m_direction.y, 0.0f);
  ASSERT_GT(sun.m_direction.x, 0.0f);
  // The sun shoots first: one step is its shot alone.
  ASSERT_EQ(COrvLightApp::Calc(handle, 1, 1), 1);

  // Where a floor point's ray towards the sun crosses the wall plane y = 0.
  const CVector3D d(sun.m_direction.x, sun.m_direction.y, sun.m_direction.z);
  const double direct = sun.m_intensity * -d.z;
  CMeshClc* records = Doc().clc->RecordsOf(floor->mesh.get());
  ASSERT_NE(records, nullptr);
  std::vector<const CRecvPoint*> points;
  for (const CElmClc& rec : records->pats) {
    for (const CRecvPoint& p : rec.points) points.push_back(&p);
  }
  for (const CRecvPoint& p : records->quad.verts.points) points.push_back(&p);
  int lit = 0;
  int dark = 0;
  for (const CRecvPoint* p : points) {
    const double along = -p->pos.y / d.y;
    const double x = p->pos.x + along * d.x;
    const double z = p->pos.z + along * d.z;
    const double inside = std::min({x - kOpeningLeft, kOpeningRight - x, z - kOpeningLow, kOpeningHigh - z});
    if (std::abs(inside) < kBorder) continue;
    if (inside > 0.0) {
      ++lit;
      EXPECT_NEAR(p->light[0], direct, 0.01 * direct) << p->pos.x << " " << p->pos.y;
    } else {
      ++dark;
      EXPECT_EQ(p->light[0], 0.0f) << p->pos.x << " " << p->pos.y;
    }
  }
  EXPECT_GT(lit, 4);
  EXPECT_GT(dark, 4);
}

TEST_F(SunPatchTest, DimmingTheSkyDimsTheLightOfItsShotOnTheFloorAndDimmingTheSunLeavesItAlone) {
  // The room lit by its sky opening alone, the sun kept out: the floor's
  // patch corners and quadtree vertices hold the sky's light and its group.
  Doc().state.setup.useDimming = 1;
  const CLgtPanel* floor = BuildRoom(true);
  ASSERT_NE(floor, nullptr);
  ASSERT_EQ(COrvLightApp::Prepare(handle, nullptr), 1);
  CLgtClc& clc = *Doc().clc;
  ASSERT_EQ(clc.dimming, 1);
  clc.sunOn = 0;
  // One step: the sky's shot alone.
  ASSERT_EQ(COrvLightApp::Calc(handle, 1, 1), 1);
  const auto floorLight = [&] {
    std::vector<float> light;
    const CMeshClc* records = clc.RecordsOf(floor->mesh.get());
    for (const CElmClc& rec : records->pats)
      for (const CRecvPoint& p : rec.points) light.push_back(p.light[1]);
    for (const CRecvPoint& p : records->quad.verts.points) light.push_back(p.light[1]);
    return light;
  };
  const std::vector<float> lit = floorLight();
  ASSERT_GT(*std::max_element(lit.begin(), lit.end()), 0.0f);

  CEmtEnt& sun = clc.groups.GetAt(clc.groups.FindLamp(Doc().sunLamp));
  sun.SetValue(0.5f);
  EXPECT_EQ(floorLight(), lit) << "the sun lit nothing of the room";
  CEmtEnt& sky = clc.groups.GetAt(clc.groups.FindMaterial(nullptr, SkyMaterial(Doc())));
  sky.SetValue(0.5f);
  const std::vector<float> dimmed = floorLight();
  ASSERT_EQ(dimmed.size(), lit.size());
  for (size_t i = 0; i < lit.size(); ++i) EXPECT_NEAR(dimmed[i], 0.5f * lit[i], 1e-3f * lit[i] + 1e-6f) << i;
  sky.Switch(0);
  for (const float light : floorLight()) EXPECT_NEAR(light, 0.0f, 1e-6f);
}

TEST_F(SunPatchTest, TheAutomaticBrightnessCountsTheSunComingInThroughTheSkyOpeningUntilItHasShot) {
  ASSERT_NE(BuildRoom(true), nullptr);
  ASSERT_EQ(COrvLightApp::Prepare(handle, nullptr), 1);
  CLgtClc& clc = *Doc().clc;
  const float expected = clc.SceneTotal();
  EXPECT_NEAR(clc.display.exposure, 0.25 * expected, 1e-4 * expected) << "a quarter of the light expected";
  clc.sunOn = 0;
  const float withoutSun = clc.SceneTotal();
  clc.sunOn = 1;
  EXPECT_LT(withoutSun, 0.5f * expected) << "the sun brings most of the light";
  // Once the sun has shot, its light is in the surfaces and counts there
  // alone: what they received and, as the ambient term shows it, what they
  // will still pass on.
  ASSERT_EQ(COrvLightApp::Calc(handle, 1, 1), 1);
  ASSERT_EQ(COrvLightApp::SetAmbient(handle, 1), 1);
  const float shot = clc.SceneTotal();
  EXPECT_GT(shot, 0.5f * expected) << shot << " against " << expected;
  EXPECT_LT(shot, 2.0f * expected) << shot << " against " << expected;
}

TEST_F(SunPatchTest, WithoutTheAmbientTermTheAutomaticBrightnessCountsOnlyTheLightTheSurfacesReceived) {
  ASSERT_NE(BuildRoom(), nullptr);
  ASSERT_EQ(COrvLightApp::Prepare(handle, nullptr), 1);
  CLgtClc& clc = *Doc().clc;
  ASSERT_EQ(clc.ambientOn, 0);
  // The sun has shot: the sunlit floor holds light to pass on that the picture does not show.
  ASSERT_EQ(COrvLightApp::Calc(handle, 0, 1), 1);
  clc.BuildActiveList(0);
  double area = 0.0;
  double received = 0.0;
  for (const int32_t m : clc.active) {
    const CMeshClc& mc = clc.records[static_cast<size_t>(m)];
    for (const auto* recs : {&mc.pats, &mc.pgns}) {
      for (const CElmClc& rec : *recs) {
        area += rec.area;
        received += rec.area * (rec.received[0] + rec.received[1] + rec.received[2]);
      }
    }
  }
  ASSERT_GT(received, 0.0);
  EXPECT_NEAR(clc.SceneTotal(), received / area, 1e-4 * received / area);
  ASSERT_EQ(COrvLightApp::SetAmbient(handle, 1), 1);
  EXPECT_GT(clc.SceneTotal(), 1.5 * received / area) << "the light still to pass on, shown by the ambient term";
}

TEST_F(SunPatchTest, TheAutomaticExposureFollowsTheLightEachCalculationBroughtUntilTheUserChoosesOne) {
  ASSERT_NE(BuildRoom(true), nullptr);
  ASSERT_EQ(COrvLightApp::Prepare(handle, nullptr), 1);
  CLgtClc& clc = *Doc().clc;
  const double expected = clc.display.exposure;
  // The calculation stops with light still to pass on, which the picture
  // does not show: the exposure is a quarter of what it shows.
  ASSERT_EQ(COrvLightApp::Calc(handle, 1, 1), 1);
  const double shown = 0.25 * clc.SceneTotal();
  EXPECT_NEAR(clc.display.exposure, shown, 1e-4 * shown);
  EXPECT_NE(clc.display.exposure, expected);
  // A brightness the user chose stays through the next calculation.
  ASSERT_EQ(COrvLightApp::SetDisplay(handle, 1, 1), 1);
  const double chosen = clc.display.exposure;
  ASSERT_EQ(COrvLightApp::Calc(handle, 0, 1), 1);
  EXPECT_EQ(clc.display.exposure, chosen);
}

// A continued calculation passes on the light the sunlit floor holds: its
// picture is exposed for that light from its start, not for the picture of
// the pause, which the arriving light would wash out; its end exposes for
// what it brought, as every calculation's does.
TEST_F(SunPatchTest, AContinuedCalculationIsExposedForTheLightStillToPassOn) {
  ASSERT_NE(BuildRoom(true), nullptr);
  ASSERT_EQ(COrvLightApp::Prepare(handle, nullptr), 1);
  CLgtClc& clc = *Doc().clc;
  ASSERT_EQ(clc.ambientOn, 0);
  ASSERT_EQ(COrvLightApp::Calc(handle, 1, 1), 1);
  const double paused = clc.display.exposure;
  ASSERT_EQ(COrvLightApp::SetAmbient(handle, 1), 1);
  const double toCome = 0.25 * clc.SceneTotal();
  ASSERT_EQ(COrvLightApp::SetAmbient(handle, 1), 1);
  ASSERT_EQ(clc.ambientOn, 0);
  ASSERT_GT(toCome, paused) << "the floor holds light still to pass on";

  std::vector<double> during;
  const orv::PumpHook previous = orv::SetPumpHook([&] {
    if (Doc().state.calculating != 0) during.push_back(clc.display.exposure);
  });
  // One more step stands for the run: its first picture is what counts.
  ASSERT_EQ(COrvLightApp::Calc(handle, 0, 1), 1);
  orv::SetPumpHook(previous);
  ASSERT_FALSE(during.empty());
  EXPECT_NEAR(during.front(), toCome, 1e-4 * toCome);
  EXPECT_EQ(clc.ambientOn, 0) << "the ambient switch is the user's";
  const double shown = 0.25 * clc.SceneTotal();
  EXPECT_NEAR(clc.display.exposure, shown, 1e-4 * shown);
}

TEST_F(SunPatchTest, TheAutomaticBrightnessCountsTheDaylightThatThePartInTheOpeningLetsIn) {
  // The daylight the brightness expects of the opening: the total with it
  // less the total without sun and sky.
  const auto daylight = [](CLgtClc& clc) {
    const float with = clc.SceneTotal();
    clc.sunOn = clc.skyOn = 0;
    const float without = clc.SceneTotal();
    clc.sunOn = clc.skyOn = 1;
    return with - without;
  };
  ASSERT_NE(BuildRoom(true), nullptr);
  ASSERT_EQ(COrvLightApp::Prepare(handle, nullptr), 1);
  const float open = daylight(*Doc().clc);
  ASSERT_GT(open, 1.0f);
  const struct {
    int pane;
    float share;
  } cases[] = {{kGlass, kGlassPass}, {kWhite, 0.0f}};
  for (const auto& c : cases) {
    TearDown();
    SetUp();
    ASSERT_NE(BuildRoom(true, c.pane), nullptr);
    ASSERT_EQ(COrvLightApp::Prepare(handle, nullptr), 1);
    EXPECT_NEAR(daylight(*Doc().clc), c.share * open, 0.02f * open) << "pane " << c.pane;
  }
}

TEST_F(SunPatchTest, ADoorLeafStandingInTheSunDoesNotBrightenTheRoomBehindIt) {
  // The closed room has no light but what falls on its door's outer face.
  ASSERT_NE(BuildRoom(false, kWhite), nullptr);
  ASSERT_EQ(COrvLightApp::Prepare(handle, nullptr), 1);
  CLgtClc& clc = *Doc().clc;
  EXPECT_EQ(clc.display.exposure, 1.0) << "no light expected in the room";
  ASSERT_EQ(COrvLightApp::Calc(handle, 1, 1), 1);
  MarkPane();
  EXPECT_LE(clc.SceneTotal(), 0.001f);
}
