// The solver on small scenes: shadows and filters, the same results on any
// number of threads, the driver's stop rules, status line and nested stop
// requests, recolouring and dimming.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/scene/element/ElementType.h"
#include "core/scene/surface/Texture.h"
#include "light/scene/LgtPanel.h"
#include "light/tests/ReferenceRoom.h"
#include "light/tests/SolverScene.h"
#include "platform/os/MessagePump.h"

using solver_test::Grey;
using solver_test::Grid;
using solver_test::PointLamp;
using solver_test::Scene;

namespace {

constexpr double kRoom = 4000.0;
constexpr double kLampHeight = 2000.0;

// A 4 x 4 m floor of 8 x 8 patches under a lamp at 2 m, with a 1 x 1 m
// panel halfway up, facing down, of the given material.
struct ShadowScene : Scene {
  explicit ShadowScene(CMaterial* occluderMaterial = nullptr, float floorReflectance = 0.0f) {
    CMaterial* floorMaterial = Material(Grey(floorReflectance));
    floor = Add(Grid({-kRoom / 2, -kRoom / 2, 0}, {kRoom, 0, 0}, {0, kRoom, 0}, 8, 8, floorMaterial));
    if (occluderMaterial != nullptr) Add(Grid({-500, -500, 1000}, {0, 1000, 0}, {1000, 0, 0}, 1, 1, occluderMaterial));
    lamp = AddLamp(PointLamp(1000.0f), {0, 0, kLampHeight});
  }
  // Light of the floor point nearest to (x, y).
  const CRecvPoint& FloorPoint(double x, double y) {
    const CRecvPoint* best = nullptr;
    double nearest = 1e300;
    for (const CElmClc& rec : clc.RecordsOf(floor)->pats) {
      for (const CRecvPoint& p : rec.points) {
        const double d = (p.pos.x - x) * (p.pos.x - x) + (p.pos.y - y) * (p.pos.y - y);
        if (d < nearest) {
          nearest = d;
          best = &p;
        }
      }
    }
    return *best;
  }
  CLgtMsh* floor = nullptr;
  CLamp* lamp = nullptr;
};

std::vector<float> AllLight(CLgtClc& clc) {
  std::vector<float> out;
  for (const CMeshClc& mc : clc.records) {
    for (const CElmClc& rec : mc.pats) {
      for (const CRecvPoint& p : rec.points) out.insert(out.end(), p.light.begin(), p.light.end());
    }
    for (const CElmClc& rec : mc.pgns) {
      for (const CRecvPoint& p : rec.points) out.insert(out.end(), p.light.begin(), p.light.end());
    }
    for (const CRecvPoint& p : mc.quad.verts.points) out.insert(out.end(), p.light.begin(), p.light.end());
  }
  return out;
}

std::vector<uint8_t> AllColors(const Scene& s) {
  std::vector<uint8_t> out;
  for (const auto& mesh : s.meshes) {
    for (const CLgtPat& p : mesh->patches) out.insert(out.end(), p.litColors.begin(), p.litColors.end());
  }
  return out;
}

}  // namespace

TEST(SolverDriverTest, AnOccluderShadowsTheFloorBelowItAndLightGetsThroughGlassByItsTransmission) {
  struct Case {
    const char* name;
    float transparency;  // 0: opaque
    int dimming;
    std::array<float, 3> passed;  // share of the unshadowed light under the panel
  };
  const Case cases[] = {
      {"opaque", 0.0f, 0, {0.0f, 0.0f, 0.0f}},
      {"red glass", 0.5f, 0, {0.5f, 0.0f, 0.0f}},
      {"red glass, dimming", 0.5f, 1, {1.0f / 6.0f, 1.0f / 6.0f, 1.0f / 6.0f}},
  };
  for (const Case& c : cases) {
    auto occluder = Grey(0.0f);
    occluder->m_color = CColor(1.0f, 0.0f, 0.0f);
    occluder->m_transparency = c.transparency;
    occluder->m_transparencyOn = c.transparency > 0.0f ? 1 : 0;
    ShadowScene s(nullptr);
    s.clc.dimming = c.dimming;
    s.Add(Grid({-500, -500, 1000}, {0, 1000, 0}, {1000, 0, 0}, 1, 1, s.Material(std::move(occluder))));
    s.Start();
    s.SolveTo(0.0f);
    ShadowScene open;
    open.Start();
    open.SolveTo(0.0f);
    // Under the panel's middle, and outside its shadow (which reaches 1 m from the centre).
    const CRecvPoint& under = s.FloorPoint(0, 0);
    const CRecvPoint& free = open.FloorPoint(0, 0);
    for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(under.light[k], free.light[k] * c.passed[k], 1e-3) << c.name;
    EXPECT_FLOAT_EQ(s.FloorPoint(1500, 1500).light[0], open.FloorPoint(1500, 1500).light[0]) << c.name;
    EXPECT_GT(free.light[0], 0.0f);
  }
}

// A panel whose material has an emission is luminous whether its emission
// switch is on or off: it receives no light; without an emission it does.
TEST(SolverDriverTest, APanelWithAnEmissionReceivesNoLightEvenWithItsSwitchOff) {
  struct Case {
    const char* name;
    float emission;
    uint8_t switchOn;
    bool receives;
  };
  const Case cases[] = {{"no emission", 0.0f, 0, true}, {"switched off", 50.0f, 0, false}, {"on", 50.0f, 1, false}};
  for (const Case& c : cases) {
    ShadowScene s(nullptr, 0.5f);
    CMaterial* panelMaterial = s.Material(Grey(0.5f, c.emission));
    panelMaterial->m_emissionOn = c.switchOn;
    CLgtMsh* panel = s.Add(Grid({500, 500, 500}, {1000, 0, 0}, {0, 1000, 0}, 1, 1, panelMaterial));
    s.Start();
    s.SolveTo(0.0f);
    const CElmClc& rec = s.clc.RecordsOf(panel)->pats[0];
    const float received = rec.received[0] + rec.received[1] + rec.received[2];
    EXPECT_EQ(received > 0.0f, c.receives) << c.name << " " << received;
    EXPECT_GT(s.FloorPoint(-1500, -1500).light[0], 0.0f) << c.name;
  }
}

TEST(SolverDriverTest, TheLightIsTheSameOnOneThreadAndOnMany) {
  const auto run = [](int32_t threads) {
    Scene s;
    CMaterial* grey = s.Material(Grey(0.6f));
    const double a = 3000.0;
    s.Add(Grid({0, 0, 0}, {a, 0, 0}, {0, a, 0}, 5, 5, grey));
    s.Add(Grid({0, 0, a}, {0, a, 0}, {a, 0, 0}, 5, 5, grey));
    s.Add(Grid({0, 0, 0}, {0, 0, a}, {a, 0, 0}, 5, 5, grey));
    s.Add(Grid({0, a, 0}, {a, 0, 0}, {0, 0, a}, 5, 5, grey));
    s.Add(Grid({0, 0, 0}, {0, a, 0}, {0, 0, a}, 5, 5, grey));
    s.Add(Grid({a, 0, 0}, {0, 0, a}, {0, a, 0}, 5, 5, grey));
    s.Add(Grid({1000, 1000, 800}, {0, 700, 0}, {700, 0, 0}, 2, 2, grey));
    // A part of 150 vertices: its vertices receive in several units.
    s.Add(solver_test::Cube({1800, 600, 0}, 600.0, 4, grey));
    s.AddLamp(PointLamp(500.0f), {1400, 1500, 2500});
    s.clc.threadCount = threads;
    s.Start();
    s.SolveTo(30.0f);
    return AllLight(s.clc);
  };
  const std::vector<float> one = run(1);
  EXPECT_EQ(run(5), one);
}

TEST(SolverDriverTest, TheReferenceRoomIsLitBitForBitAlikeOnOneThreadAndOnEveryCore) {
  // The sky of both windows and the sun: quadtrees that split, parts of many faces.
  constexpr int32_t kShooters = 3;
  const auto run = [](int32_t threads) {
    reference_room::Room room(0);
    room.clc.threadCount = threads;
    room.clc.stopMode = CLgtClc::kStopCount;
    room.clc.iterationLimit = kShooters;
    room.clc.showProgress = 0;
    room.clc.Solve(0, 0);
    size_t cells = 0;
    for (const CMeshClc& mc : room.clc.records) cells += mc.quad.cells.size();
    std::vector<float> light = AllLight(room.clc);
    light.push_back(static_cast<float>(cells));
    return light;
  };
  const std::vector<float> one = run(1);
  const std::vector<float> all = run(0);
  ASSERT_EQ(all.size(), one.size());
  EXPECT_TRUE(std::memcmp(all.data(), one.data(), one.size() * sizeof(float)) == 0);
}

// Between shots the remaining energy comes from sums each mesh keeps as
// results merge; summed again from every element it is the same, bit for
// bit, through the lamps, the sun, the sky and the first reflections.
TEST(SolverDriverTest, TheRemainingEnergyKeptAsResultsMergeIsThatOfALookAtEveryElement) {
  constexpr int32_t kShooters = 10;
  reference_room::Room room(0);
  room.clc.stopMode = CLgtClc::kStopCount;
  room.clc.iterationLimit = kShooters;
  room.clc.showProgress = 0;
  // Pumps only between shots, where the driver asks for the remaining energy.
  room.clc.pumpInterval = std::chrono::hours(1);
  struct Seen {
    float kept;
    float full;
    int32_t keptUnshot;
    int32_t fullUnshot;
  };
  std::vector<Seen> seen;
  const orv::PumpHook previous = orv::SetPumpHook([&] {
    if (room.clc.calculating == 0) return;
    Seen s{};
    s.kept = room.clc.RemainingEnergy(s.keptUnshot);
    room.clc.InvalidateSums();
    s.full = room.clc.RemainingEnergy(s.fullUnshot);
    seen.push_back(s);
  });
  room.clc.Solve(0, 0);
  orv::SetPumpHook(previous);
  ASSERT_GE(seen.size(), static_cast<size_t>(kShooters));
  bool reflected = false;
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(std::memcmp(&seen[i].kept, &seen[i].full, sizeof(float)), 0)
        << i << ": " << seen[i].kept << " " << seen[i].full;
    EXPECT_EQ(seen[i].keptUnshot, seen[i].fullUnshot) << i;
    reflected = reflected || seen[i].full >= 0.0f;
  }
  EXPECT_TRUE(reflected) << "the run reaches the reflected light";
}

// The occluders of a run are those of its scene: a shot after the run, with
// a panel taken away meanwhile, is not shaded by the panel.
TEST(SolverDriverTest, AShotAfterARunSeesTheSceneAsItIsNow) {
  ShadowScene s(nullptr);
  CLgtMsh* panel = s.Add(Grid({-500, -500, 1000}, {0, 1000, 0}, {1000, 0, 0}, 1, 1, s.Material(Grey(0.0f))));
  // A second lamp in the same place shoots after the first.
  s.AddLamp(PointLamp(1000.0f), {0, 0, kLampHeight});
  s.Start();
  s.clc.stopMode = CLgtClc::kStopCount;
  s.clc.iterationLimit = 1;
  s.clc.Solve(0, 0);
  ASSERT_EQ(s.clc.lamps[0].shot, 1);
  EXPECT_EQ(s.FloorPoint(0, 0).light[0], 0.0f) << "in the panel's shadow";
  panel->dspState = kDisplayHidden;
  s.clc.BuildActiveList(0);
  ASSERT_TRUE(s.clc.ChooseShooter());
  ASSERT_EQ(s.clc.lamps[1].shot, 1);
  EXPECT_GT(s.FloorPoint(0, 0).light[0], 0.0f);
}

TEST(SolverDriverTest, TheStatusLineIsWrittenByteForByte) {
  Scene s;
  s.clc.SetStatus(1, 12.345f, 7, 3725);
  EXPECT_EQ(s.state.info, "【計算中】 計算回数=7 : 間接光の残りのｴﾈﾙｷﾞｰ= 12.3% : ﾎﾟﾘｺﾞﾝ数=0 : 計算時間=1:2:5");
  s.clc.SetStatus(0, -1.0f, 2, 59);
  EXPECT_EQ(s.state.info, "【計算終了】 計算回数=2 : ﾎﾟﾘｺﾞﾝ数=0 : 計算時間=0:0:59");
  EXPECT_EQ(s.state.infoChanged, 1);
}

TEST(SolverDriverTest, AnIterationLimitOfThreeShootsThreeShootersAndShowsTwo) {
  Scene s;
  s.Add(Grid({0, 0, 0}, {4000, 0, 0}, {0, 4000, 0}, 2, 2, s.Material(Grey(0.5f))));
  for (int i = 0; i < 4; ++i) s.AddLamp(PointLamp(100.0f * static_cast<float>(4 - i)), {1000.0 * i, 0, 1000});
  s.Start();
  s.clc.stopMode = CLgtClc::kStopCount;
  s.clc.iterationLimit = 3;
  s.clc.Solve(1, 1);
  // The brightest lamps shoot first.
  EXPECT_EQ(s.clc.lamps[0].shot + s.clc.lamps[1].shot + s.clc.lamps[2].shot, 3);
  EXPECT_EQ(s.clc.lamps[3].shot, 0);
  EXPECT_EQ(s.state.info.rfind("【計算終了】 計算回数=2 : ", 0), 0u) << s.state.info;
  EXPECT_EQ(s.clc.calculating, 0);
}

TEST(SolverDriverTest, StopModeTwoRunsUntilTheDirectLightIsOutAndRestoresTheRule) {
  ShadowScene s(nullptr, 0.5f);
  s.AddLamp(PointLamp(300.0f), {1000, 0, 1500});
  s.Start();
  s.clc.stopMode = CLgtClc::kStopDirect;
  s.clc.energyThreshold = 30.0f;
  s.clc.Solve(1, 1);
  EXPECT_EQ(s.clc.lamps[0].shot + s.clc.lamps[1].shot, 2);
  EXPECT_EQ(s.clc.stopMode, CLgtClc::kStopDirect);
  EXPECT_EQ(s.clc.energyThreshold, 30.0f);
  // Nothing but the lamps has shot: the floor still holds all it reflects.
  int32_t unshot = 0;
  EXPECT_FLOAT_EQ(s.clc.RemainingEnergy(unshot), 100.0f);
}

TEST(SolverDriverTest, AMetEnergyRuleShootsNothingAndLeavesTheStatusLine) {
  ShadowScene s(nullptr, 0.5f);
  s.Start();
  s.SolveTo(10.0f);
  s.state.info = "kept";
  s.state.infoChanged = 0;
  const std::vector<float> before = AllLight(s.clc);
  s.SolveTo(50.0f);
  EXPECT_EQ(s.state.info, "kept");
  EXPECT_EQ(s.state.infoChanged, 0);
  EXPECT_EQ(AllLight(s.clc), before);
}

TEST(SolverDriverTest, ATimeLimitOfZeroEndsTheRunAfterTheFirstShooter) {
  ShadowScene s(nullptr, 0.5f);
  s.Start();
  s.clc.stopMode = CLgtClc::kStopTime;
  s.clc.timeLimit = 0.0f;
  s.clc.clock = [](std::time_t*) { return std::time_t{1000}; };
  s.clc.Solve(1, 1);
  EXPECT_EQ(s.clc.lamps[0].shot, 1);
  EXPECT_EQ(s.state.info.rfind("【計算終了】 計算回数=0 : ", 0), 0u) << s.state.info;
}

TEST(SolverDriverTest, ANestedStopRequestEndsTheRunAfterTheShooterAndAnAbortAtOnce) {
  for (const uint8_t request : {uint8_t{1}, uint8_t{2}}) {
    ShadowScene s(nullptr, 0.5f);
    CMaterial* grey = s.Material(Grey(0.5f));
    CLgtMsh* wall = s.Add(Grid({-2000, 2000, 0}, {4000, 0, 0}, {0, 0, 2000}, 4, 4, grey));
    s.clc.threadCount = 1;
    s.clc.pumpInterval = std::chrono::milliseconds(0);
    s.Start();
    s.clc.stopMode = CLgtClc::kStopCount;
    s.clc.iterationLimit = 0;
    int pumps = 0;
    const orv::PumpHook previous = orv::SetPumpHook([&] {
      // The request arrives while the lamp shoots.
      if (s.clc.lamps[0].shot == 1 && ++pumps == 1) s.state.stopRequest = request;
    });
    s.clc.Solve(1, 1);
    orv::SetPumpHook(previous);
    EXPECT_EQ(s.clc.lamps[0].shot, 1);
    // After the floor received, the wall did too only when the shot could finish.
    bool wallLit = false;
    for (const CElmClc& rec : s.clc.RecordsOf(wall)->pats) wallLit = wallLit || rec.sides != 0;
    EXPECT_EQ(wallLit, request == 1) << int{request};
    // Nothing shot after the lamp.
    EXPECT_GT(s.clc.RecordsOf(s.floor)->pats[0].unshot[0], 0.0f) << int{request};
    EXPECT_EQ(s.state.info.rfind("【計算終了】 計算回数=0 : ", 0), 0u) << s.state.info;
  }
}

TEST(SolverDriverTest, ADisplayChangeRecoloursAndADimmingGroupSwitchedOffAndOnRestoresTheColours) {
  ShadowScene s(nullptr, 0.5f);
  CLamp* second = s.AddLamp(PointLamp(600.0f), {1500, 1500, 1200});
  s.Start();
  s.SolveTo(20.0f);
  s.clc.AdjustDisplay();
  const std::vector<uint8_t> shown = AllColors(s);
  ASSERT_FALSE(shown.empty());
  s.clc.display.Step(CLgtDsp::kExposure, 1);
  s.clc.InitAmbient(0);
  EXPECT_NE(AllColors(s), shown);
  s.clc.display.Step(CLgtDsp::kExposure, 0);
  s.clc.InitAmbient(0);
  EXPECT_EQ(AllColors(s), shown);

  CEmtEnt& group = s.clc.groups.GetAt(s.clc.groups.FindLamp(second));
  const float before = s.FloorPoint(1500, 1500).light[0];
  // The floor's refined cells as drawn.
  const auto refined = [&s] {
    std::vector<uint8_t> all;
    for (const CLgtPat& p : s.floor->patches) all.insert(all.end(), p.refined.colors.begin(), p.refined.colors.end());
    return all;
  };
  const std::vector<uint8_t> refinedShown = refined();
  ASSERT_FALSE(refinedShown.empty());
  group.Switch(0);
  EXPECT_LT(s.FloorPoint(1500, 1500).light[0], before * 0.5f);
  EXPECT_NE(AllColors(s), shown);
  EXPECT_NE(refined(), refinedShown);
  EXPECT_EQ(s.state.redrawRequest, 1);
  group.Switch(1);
  EXPECT_NEAR(s.FloorPoint(1500, 1500).light[0], before, before * 1e-5f);
  const std::vector<uint8_t> back = AllColors(s);
  ASSERT_EQ(back.size(), shown.size());
  for (size_t i = 0; i < back.size(); ++i) EXPECT_NEAR(back[i], shown[i], 1) << i;
  const std::vector<uint8_t> refinedBack = refined();
  ASSERT_EQ(refinedBack.size(), refinedShown.size());
  for (size_t i = 0; i < refinedBack.size(); ++i) EXPECT_NEAR(refinedBack[i], refinedShown[i], 1) << i;
  // With the level at 0, switching changes the switch only.
  group.SetValue(0.0f);
  const std::vector<uint8_t> dark = AllColors(s);
  group.Switch(0);
  EXPECT_EQ(AllColors(s), dark);
}

TEST(SolverDriverTest, TheSunLightsAFloorIndoorsOnlyThroughSunOpeningsAndAHiddenOneKeepsNoRecords) {
  Scene s;
  CMaterial* black = s.Material(Grey(0.0f));
  const CLgtMsh* floor = s.Add(Grid({-2000, -2000, 0}, {4000, 0, 0}, {0, 4000, 0}, 8, 8, black));
  // A roof facing down with its middle 1 x 1 m open to the sun.
  CLgtMsh* roof = s.Add(Grid({-2000, -2000, 2000}, {0, 4000, 0}, {4000, 0, 0}, 4, 4, black));
  for (CLgtPat& p : roof->patches) {
    const CVector3F& c = p.vtx[0].pos;
    if (c.x >= -1.0f && c.x <= 1.0f && c.y >= -1.0f && c.y <= 1.0f) p.attr.flags |= CLgtClc::kAttrSunOpening;
  }
  // A hidden pane in the opening takes part only in the sun pass, letting the sun through.
  CLgtMsh* pane = s.Add(Grid({0, 0, 1500}, {0, 1000, 0}, {1000, 0, 0}, 1, 1, black));
  pane->dspState = kDisplayHidden;
  pane->patches[0].active = 1;
  pane->patches[0].attr.flags |= CLgtClc::kAttrSunOpening;
  auto sun = std::make_unique<CLamp>();
  sun->m_lightType = CLamp::kLightDirectional;
  sun->m_intensity = 50000.0f;
  sun->m_direction = CVector3F(0.0f, 0.0f, -1.0f);  // straight down
  sun->Calc();
  s.AddLamp(std::move(sun), {0, 0, 0});
  s.Start();
  s.SolveTo(0.0f);
  EXPECT_TRUE(s.clc.RecordsOf(pane)->pats.empty()) << "its records go with the sun pass";
  EXPECT_TRUE(s.clc.RecordsOf(pane)->quad.Empty());
  for (const CElmClc& rec : s.clc.RecordsOf(floor)->pats) {
    for (const CRecvPoint& p : rec.points) {
      const bool underOpening = p.pos.x > 0.0 && p.pos.x < 1000.0 && p.pos.y > 0.0 && p.pos.y < 1000.0;
      EXPECT_FLOAT_EQ(p.light[0], underOpening ? 50000.0f : 0.0f) << p.pos.x << " " << p.pos.y;
    }
  }
}

TEST(SolverDriverTest, ASpotLampLightsOnlyInsideItsCutOff) {
  Scene s;
  const CLgtMsh* floor = s.Add(Grid({0, -100, 0}, {4000, 0, 0}, {0, 200, 0}, 40, 1, s.Material(Grey(0.0f))));
  auto spot = std::make_unique<CLamp>();
  spot->m_lightType = CLamp::kLightPoint;
  spot->m_distribution = CLamp::kDistributionSpot;
  spot->m_spotExponent = 2.0f;
  spot->m_cutoff = static_cast<float>(30.0 * 3.14159265358979 / 180.0);
  spot->m_intensity = 1000.0f;
  spot->Calc();
  s.AddLamp(std::move(spot), {0, 0, 1000});
  s.clc.lamps.back().item.placement.SetZAxis({0, 0, -1});
  s.Start();
  s.SolveTo(0.0f);
  for (const CElmClc& rec : s.clc.RecordsOf(floor)->pats) {
    for (const CRecvPoint& p : rec.points) {
      const double d = std::sqrt(p.pos.x * p.pos.x + p.pos.y * p.pos.y + 1000.0 * 1000.0);
      const double cosine = 1000.0 / d;
      const double angle = std::acos(cosine) * 180.0 / 3.14159265358979;
      if (angle > 30.0) {
        EXPECT_EQ(p.light[0], 0.0f) << angle;
      } else {
        // I cos^2 (spot) x cos (incidence) / d^2.
        const double expected = 1000.0 * cosine * cosine * cosine / (d * d / 1e6);
        EXPECT_NEAR(p.light[0], expected, expected * 1e-4) << angle;
      }
    }
  }
}

TEST(SolverDriverTest, ASpotsOwnGlowingShadeLightsBeyondTheCutOffByItsLuminousLevel) {
  // A downward spot whose fixture carries a glowing shade record above the
  // lamp, far outside the cut-off: the shade receives without cut-off and
  // exponent, scaled by its level (3: a factor of 3.16), while the reflecting
  // record beside it keeps to the cut-off.
  constexpr float kIntensity = 1000.0f;
  constexpr double kLevelFactor = 3.16;
  Scene s;
  auto fixture = std::make_unique<CLgtMsh>();
  fixture->mtl = s.Material(Grey(0.5f));
  for (const uint8_t flags : {CLgtClc::kAttrLuminous, uint8_t{0}}) {
    CLgtPgn& r = fixture->pgns.emplace_back();
    r.owner = fixture.get();
    r.attr.flags = flags;
    r.attr.second = 3;
    const double x = flags != 0 ? 0.0 : 1000.0;
    for (const auto& [dx, dy] : {std::pair{-100.0, -100.0}, {100.0, -100.0}, {100.0, 100.0}, {-100.0, 100.0}}) {
      CLgtVtx v;
      v.pos = CVector3F(static_cast<float>(x + dx), static_cast<float>(dy), 1200.0f);
      v.normal = CVector3F(0, 0, flags != 0 ? 1.0f : -1.0f);  // the shade faces away from the lamp below
      r.vtx.push_back(v);
    }
    r.faceSizes = {4};
    r.indices = {0, 1, 2, 3};
    r.faceCount = 1;
  }
  CLgtMsh* shade = s.Add(std::move(fixture));
  auto spot = std::make_unique<CLamp>();
  spot->m_lightType = CLamp::kLightPoint;
  spot->m_distribution = CLamp::kDistributionSpot;
  spot->m_spotExponent = 2.0f;
  spot->m_cutoff = static_cast<float>(30.0 * 3.14159265358979 / 180.0);
  spot->m_intensity = kIntensity;
  spot->Calc();
  s.AddLamp(std::move(spot), {0, 0, 1000}, shade);
  s.clc.lamps.back().item.placement.SetZAxis({0, 0, -1});
  s.Start();
  s.clc.stopMode = CLgtClc::kStopCount;
  s.clc.iterationLimit = 1;
  s.clc.Solve(0, 0);
  const CMeshClc& mc = *s.clc.RecordsOf(shade);
  for (const CRecvPoint& p : mc.pgns[0].points) {
    const CVector3D d = p.pos - CVector3D(0, 0, 1000);
    const double r2 = d.Dot(d);
    const double expected = kIntensity * (d.z / std::sqrt(r2)) * kLevelFactor / (r2 * 1e-6);
    EXPECT_NEAR(p.light[0], expected, expected * 1e-3);
  }
  for (const CRecvPoint& p : mc.pgns[1].points) EXPECT_EQ(p.light[0], 0.0f);
}

TEST(SolverDriverTest, APolygonSourceNearAReceiverShootsEachFaceByItsOwnUnshotColour) {
  // Two faces side by side, 100 above a floor and facing it: the first has
  // red light to shoot, the second blue; the shared side's vertices half of each.
  Scene s;
  auto source = std::make_unique<CLgtMsh>();
  source->mtl = s.Material(Grey(0.5f));
  CLgtPgn& r = source->pgns.emplace_back();
  r.owner = source.get();
  for (int j = 0; j < 2; ++j) {
    for (int i = 0; i < 3; ++i) {
      CLgtVtx v;
      v.pos = CVector3F(static_cast<float>(i * 1000), static_cast<float>(j * 1000), 100.0f);
      v.normal = CVector3F(0, 0, -1);
      r.vtx.push_back(v);
    }
  }
  r.faceSizes = {4, 4};
  r.indices = {0, 3, 4, 1, 1, 4, 5, 2};  // each wound to face down
  r.faceCount = 2;
  const CLgtMsh* mesh = s.Add(std::move(source));
  const CLgtMsh* floor = s.Add(Grid({0, 0, 0}, {2000, 0, 0}, {0, 1000, 0}, 4, 1, s.Material(Grey(0.0f))));
  s.Start();
  CElmClc& rec = s.clc.RecordsOf(mesh)->pgns[0];
  const std::array<std::array<float, 3>, 3> byColumn{{{1, 0, 0}, {0.5f, 0, 0.5f}, {0, 0, 1}}};
  for (size_t v = 0; v < rec.points.size(); ++v) rec.points[v].unshot = byColumn[v % 3];
  rec.unshot = {0.5f, 0.0f, 0.5f};
  ASSERT_TRUE(s.clc.ShootPgn(0, 0));
  const std::vector<CElmClc>& pats = s.clc.RecordsOf(floor)->pats;
  for (const CRecvPoint& p : pats[0].points) {
    EXPECT_GT(p.light[0], 2.0f * p.light[2]) << "under the red face";
    EXPECT_EQ(p.light[1], 0.0f);
  }
  for (const CRecvPoint& p : pats[3].points) EXPECT_GT(p.light[2], 2.0f * p.light[0]) << "under the blue face";
  // Between them both faces light the floor: a flat source lights what lies before it.
  for (const CRecvPoint& p : pats[1].points) EXPECT_GT(p.light[0], 0.0f) << "a flat source lights what lies before it";
  for (const CRecvPoint& p : rec.points) EXPECT_EQ(p.unshot, (std::array<float, 3>{})) << "the shot took it";
}

TEST(SolverDriverTest, SelectedFacesOnlyShootsTheSelectedWallPanelAndNoLamp) {
  ShadowScene s(nullptr, 0.5f);
  CMaterial* glow = s.Material(Grey(0.0f, 100.0f));
  CLgtPanel panel(kTypeWalPnl);
  panel.mesh = Grid({-2000, 2000, 0}, {4000, 0, 0}, {0, 0, 2000}, 2, 2, glow);  // facing -y
  s.Start();
  s.clc.objects.push_back(panel.mesh.get());
  s.clc.records.emplace_back();
  s.clc.InitRadiosity(true);
  s.state.selection = {&panel};
  s.clc.stopMode = CLgtClc::kStopSelected;
  s.clc.Solve(1, 1);
  EXPECT_EQ(s.clc.selectedObject, panel.mesh.get());
  EXPECT_EQ(s.clc.lamps[0].shot, 0);
  EXPECT_GT(s.FloorPoint(0, 1500).light[0], 0.0f);
  // Only the wall shot: the floor keeps what it reflects.
  EXPECT_GT(s.clc.RecordsOf(s.floor)->pats[0].unshot[0], 0.0f);
}

namespace {

TEST(SolverDriverTest, ALampSwitchedOffTakesOutTheLightItsLitSurfacesPassedOnInTheirColour) {
  // A red floor under a white ceiling, lit by one lamp between them: the
  // ceiling's light is the lamp's and, reddened, the floor's passed on.
  Scene s;
  auto red = Grey(0.8f);
  red->m_color = CColor(0.8f, 0.2f, 0.2f);
  s.Add(Grid({-kRoom / 2, -kRoom / 2, 0}, {kRoom, 0, 0}, {0, kRoom, 0}, 4, 4, s.Material(std::move(red))));
  s.Add(Grid({-kRoom / 2, -kRoom / 2, kLampHeight}, {0, kRoom, 0}, {kRoom, 0, 0}, 4, 4, s.Material(Grey(0.8f))));
  CLamp* lamp = s.AddLamp(PointLamp(1000.0f), {0, 0, kLampHeight / 2});
  s.Start();
  s.SolveTo(1.0f);
  const std::vector<float> lit = AllLight(s.clc);
  const float brightest = *std::max_element(lit.begin(), lit.end());
  ASSERT_GT(brightest, 0.0f);
  CEmtEnt& group = s.clc.groups.GetAt(s.clc.groups.FindLamp(lamp));
  group.Switch(0);
  // Nothing else lights the room: every channel of every point goes dark.
  for (const float light : AllLight(s.clc)) EXPECT_NEAR(light, 0.0f, brightest * 1e-4f);
  group.Switch(1);
  const std::vector<float> back = AllLight(s.clc);
  ASSERT_EQ(back.size(), lit.size());
  for (size_t i = 0; i < back.size(); ++i) EXPECT_NEAR(back[i], lit[i], brightest * 1e-5f) << i;
}

// A 2 x 2 m grey floor under a 1 x 1 m glowing panel facing down at 1 m.
struct GlowScene : Scene {
  GlowScene() {
    glow = Material(Grey(0.0f, kEmission));
    floor = Add(Grid({-1000, -1000, 0}, {2000, 0, 0}, {0, 2000, 0}, 2, 2, Material(Grey(0.5f))));
    Add(Grid({-500, -500, 1000}, {0, 1000, 0}, {1000, 0, 0}, 1, 1, glow));
  }
  float FloorLight() { return clc.RecordsOf(floor)->pats[0].points[0].light[0]; }
  static constexpr float kEmission = 100.0f;
  CMaterial* glow = nullptr;
  CLgtMsh* floor = nullptr;
};

}  // namespace

TEST(SolverDriverTest, AnEditedEmissionAndADimmedGlowingMaterialReachTheLitPointsAndTheMaterialsFactor) {
  GlowScene s;
  s.Start();
  s.SolveTo(1.0f);
  const float lit = s.FloorLight();
  ASSERT_GT(lit, 0.0f);
  s.glow->m_emission = 2 * GlowScene::kEmission;
  s.clc.Update(*s.glow);
  EXPECT_NEAR(s.FloorLight(), 2 * lit, lit * 1e-4f) << "the edited emission doubles the light";

  CEmtEnt& group = s.clc.groups.GetAt(s.clc.groups.FindMaterial(nullptr, s.glow));
  group.SetValue(0.5f);
  EXPECT_NEAR(s.FloorLight(), lit, lit * 1e-4f);
  EXPECT_EQ(s.glow->m_factorOn, 1);
  EXPECT_EQ(s.glow->m_factor, 0.5f);
  group.Switch(0);
  EXPECT_NEAR(s.FloorLight(), 0.0f, lit * 1e-4f);
  EXPECT_EQ(s.glow->m_factor, 0.0f) << "a group switched off shows its material at 0";
}

TEST(SolverDriverTest, AnElementTheCalculationDidNotReachIsShownDarkOnceThereIsLightAndInItsMaterialBefore) {
  ShadowScene s(nullptr, 0.5f);
  // Above the lamp and facing up, away from it and from everything it lights.
  CMaterial* pale = s.Material(Grey(0.8f));
  CLgtMsh* away = s.Add(Grid({-kRoom / 2, -kRoom / 2, 3000}, {kRoom, 0, 0}, {0, kRoom, 0}, 2, 2, pale));
  s.Start();
  s.clc.ColorVertices();
  for (const auto& mesh : s.meshes)
    for (const CLgtPat& p : mesh->patches) EXPECT_TRUE(p.litColors.empty()) << "before any light: drawn lit by GL";

  s.SolveTo(20.0f);
  s.clc.AdjustDisplay();
  bool floorLit = false;
  for (const CLgtPat& p : s.floor->patches)
    floorLit = floorLit || std::any_of(p.litColors.begin(), p.litColors.end(), [](uint8_t c) { return c > 0; });
  EXPECT_TRUE(floorLit);
  const auto shows = [&](const std::array<uint8_t, 3>& expected) {
    for (size_t i = 0; i < away->patches.size(); ++i) {
      const CLgtPat& p = away->patches[i];
      ASSERT_EQ(s.clc.RecordsOf(away)->pats[i].sides, 0) << "patch " << i << " received nothing";
      ASSERT_EQ(p.litColors.size(), 4u * 3u) << "patch " << i;
      ASSERT_FALSE(p.refined.colors.empty()) << "patch " << i;
      for (const std::vector<uint8_t>* colors : {&p.litColors, &p.refined.colors})
        for (size_t k = 0; k < colors->size(); k += 3)
          EXPECT_EQ((std::array<uint8_t, 3>{(*colors)[k], (*colors)[k + 1], (*colors)[k + 2]}), expected)
              << "patch " << i << " byte " << k;
    }
  };
  shows({0, 0, 0});
  // With the ambient term it shows that term, as every element does.
  s.clc.ToggleAmbient();
  ASSERT_GT(s.clc.ambient[0], 0.0f);
  const float none[3] = {0.0f, 0.0f, 0.0f};
  const float colour[3] = {0.8f, 0.8f, 0.8f};
  std::array<uint8_t, 3> ambient{};
  s.clc.display.MapColors(none, colour, s.clc.ambient.data(), 1.0f, ambient.data());
  ASSERT_GT(ambient[0], 0);
  shows(ambient);
}

TEST(SolverDriverTest, ANewMaterialOrTextureOfAMeshRecoloursItWithoutCalculating) {
  ShadowScene s(nullptr, 0.5f);
  s.Start();
  s.SolveTo(20.0f);
  s.clc.AdjustDisplay();
  const CElmClc before = s.clc.RecordsOf(s.floor)->pats[0];
  const std::vector<uint8_t> shown = AllColors(s);
  CMaterial* darker = s.Material(Grey(0.25f));
  darker->m_factorOn = 1;
  darker->m_factor = 0.5f;
  s.clc.SetMeshMtl(s.floor, darker);
  const CElmClc& rec = s.clc.RecordsOf(s.floor)->pats[0];
  EXPECT_EQ(s.floor->mtl, darker);
  EXPECT_FLOAT_EQ(rec.reflect[0], 0.125f) << "the colour with the material's brightness factor";
  EXPECT_FLOAT_EQ(rec.unshot[0], 0.125f * before.received[0] - (0.5f * before.received[0] - before.unshot[0]));
  EXPECT_EQ(rec.points[0].light, before.points[0].light) << "nothing was calculated";
  EXPECT_NE(AllColors(s), shown);

  CTexture tiles;
  tiles.m_color = CColor(0.8f, 0.6f, 0.4f);
  s.clc.SetMeshTxt(s.floor, &tiles);
  EXPECT_FLOAT_EQ(rec.reflect[1], 0.3f) << "the texture's colour with the material's factor";
  s.clc.SetMeshTxt(s.floor, nullptr);
  EXPECT_FLOAT_EQ(rec.reflect[1], 0.125f) << "back to the material";
}

TEST(SolverDriverTest, ATexturedSurfaceReflectsItsTexturesMeanColourWhenEverTheTextureCame) {
  // A white floor under a dark texture: textured before the calculation
  // starts, or once it has started.
  CTexture dark;
  dark.m_color = CColor(0.2f, 0.2f, 0.2f);
  ShadowScene first(nullptr, 1.0f);
  first.floor->txt = &dark;
  first.Start();
  ShadowScene later(nullptr, 1.0f);
  later.Start();
  later.clc.SetMeshTxt(later.floor, &dark);
  const CElmClc& textured = first.clc.RecordsOf(first.floor)->pats[0];
  EXPECT_FLOAT_EQ(textured.reflect[0], 0.2f);
  EXPECT_EQ(textured.reflect, later.clc.RecordsOf(later.floor)->pats[0].reflect);
  EXPECT_FLOAT_EQ(first.clc.meanReflectance[0], 0.2f) << "the interreflection takes the texture too";
  // A calculation that goes on keeps it.
  later.SolveTo(20.0f);
  EXPECT_FLOAT_EQ(later.clc.RecordsOf(later.floor)->pats[0].reflect[0], 0.2f);
}

TEST(SolverDriverTest, AResetRestoresTheSubdivisionAndTheNoonSunOfNewYearOnTheEquator) {
  ShadowScene s;
  s.Start();
  s.clc.minSpacing = 10.0f;
  s.clc.subdivByBrightness = 0;
  s.clc.daylight.hour = 6;
  s.clc.calculating = 1;
  s.clc.Reset();
  EXPECT_EQ(s.clc.minSpacing, 125.0f);
  EXPECT_EQ(s.clc.subdivByBrightness, 1);
  EXPECT_EQ(s.clc.daylight.hour, 12);
  EXPECT_TRUE(s.clc.lamps.empty());
  EXPECT_EQ(s.clc.calculating, 0);
  // The sun stands 23 degrees south of the zenith then, near the meridian.
  constexpr double kDegree = 3.14159265358979323846 / 180.0;
  EXPECT_NEAR(s.clc.daylight.altitude / kDegree, 67.0, 0.5);
  EXPECT_NEAR(s.clc.daylight.azimuth / kDegree, 0.0, 2.0);
}

TEST(SolverDriverTest, TheInterreflectionCountsOnlyTheShownSurfacesAtEveryStart) {
  // A grey floor, and a hidden white shell four times its area (the outer
  // room of a converted model). Each start takes the scene's mean
  // reflectance anew: the records' start, a calculation's start, the
  // display's start of its ambient term, and the reset of the results.
  struct Case {
    const char* start;
    std::function<void(ShadowScene&)> run;
  };
  const Case cases[] = {
      {"the records' start", [](ShadowScene& s) { s.clc.InitRadiosity(true); }},
      {"a calculation", [](ShadowScene& s) { s.SolveTo(50.0f); }},
      {"the display's ambient", [](ShadowScene& s) { s.clc.InitAmbient(0); }},
      {"a reset of the results", [](ShadowScene& s) { s.clc.Calc(0, -1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    ShadowScene s(nullptr, 0.2f);
    CMaterial* white = s.Material(Grey(0.8f));
    CLgtMsh* outer = s.Add(Grid({-kRoom, -kRoom, -1}, {2 * kRoom, 0, 0}, {0, 2 * kRoom, 0}, 2, 2, white));
    outer->dspState = kDisplayHidden;
    s.Start();
    // Counted wrongly before the start, so that only the start under test can make it right.
    s.clc.meanReflectance = {0.5f, 0.5f, 0.5f};
    s.clc.interreflection = {2.0f, 2.0f, 2.0f};
    s.clc.totalArea = 0.0f;
    c.run(s);
    EXPECT_FLOAT_EQ(s.clc.meanReflectance[0], 0.2f);
    EXPECT_FLOAT_EQ(s.clc.interreflection[0], 1.0f / 0.8f);
    EXPECT_FLOAT_EQ(s.clc.totalArea, static_cast<float>(kRoom * kRoom));
  }
}
