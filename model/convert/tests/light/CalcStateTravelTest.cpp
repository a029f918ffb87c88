// The calculation settings travel with the model: a lighting document's
// settings, kept by the model with its stage, come back in the next
// conversion and in the stage file; a calculation applies the record's
// overrides and gives the settings back afterwards.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/scene/lamp/Lamp.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/surface/Material.h"
#include "light/app/LightApp.h"
#include "light/doc/LightDoc.h"
#include "light/solver/driver/LgtClc.h"
#include "model/elements/faces/panels/LinPnl.h"
#include "model/elements/faces/panels/tests/PanelFixture.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/tests/BoxRoom.h"
#include "model/tests/LampStand.h"
#include "model/tests/ModelFixture.h"
#include "platform/os/MessagePump.h"
#include "platform/os/Time.h"
#include "testing/ArchiveBytes.h"

namespace {

constexpr double kBoxWidth = 3600.0;
constexpr double kBoxDepth = 2700.0;

class CalcStateTravelTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    COrvLightApp::Init(1, 2, 3);
    doc = NewDoc(1);
    doc->m_basPln.SetExtents(-10000.0, 10000.0, -10000.0, 10000.0);
    AddBoxWalls(kBoxWidth, kBoxDepth);
    RebuildAll(*doc);
    CRoom* room = FindRoom(*doc, false);
    ASSERT_NE(room, nullptr);
    CParts* window = AddOpening(*doc, 1200.0, 900.0);
    window->m_fixing = CParts::kFixThroughWall;
    window->m_attachLoops.push_back(std::make_unique<CLoop3D>(*window->m_attachLoops[0]));
    CLinPnl* south = FaceAlong(*room, 0.0);
    ASSERT_NE(south, nullptr);
    ASSERT_NE(south->AttachAt(window, {1800.0, south->GetStart().y, 900.0}, 0), nullptr);
    CParts* stand = AddLampStand(*doc);
    ASSERT_NE(room->m_floor.m_surfaces.front()->AttachAt(stand, {1800.0, 1800.0, 0.0}, 0), nullptr);
    doc->m_state.m_lightTime = static_cast<int32_t>(CTime(2026, 6, 21, 12, 0, 0).GetTime());
  }
  void TearDown() override {
    orv::SetPumpHook({});
    COrvLightApp::Exit();
    ModelTest::TearDown();
  }

  // A new lighting document converted from the model.
  CLightDoc& Convert(CModelDoc* model) {
    void* light = COrvLightApp::New();
    EXPECT_EQ(COrvModelApp::ModelToLight(model, light), 1);
    return *static_cast<CLightDoc*>(light);
  }
  // The stored part of the document's settings record, filled as the stage dialog fills it.
  static std::vector<uint8_t> Settings(CLightDoc& light) {
    COrvLightApp::SetupLightCalcState(&light);
    const auto* record = static_cast<const CLightCalcState*>(COrvLightApp::GetLightCalcState(&light));
    EXPECT_NE(record, nullptr);
    return StoreBytes([&](CArchive& ar) { record->Write(ar); });
  }

  CModelDoc* doc = nullptr;
};

}  // namespace

TEST_F(CalcStateTravelTest, EverySettingComesBackInTheNextConversionAndInTheStageFile) {
  CLightDoc& first = Convert(doc);
  ASSERT_NE(first.clc, nullptr);
  // Settings as the lighting settings sheet and the display dialog leave them.
  CLgtClc& c = *first.clc;
  first.state.setup.quality = 2;
  first.state.setup.useDimming = 0;
  first.state.setup.northAngle = 30.0;
  first.state.setup.dateTime = static_cast<int32_t>(CTime(2026, 12, 21, 10, 0, 0).GetTime());
  c.directPrecision = 8;
  c.indirectPrecision = 7;
  c.skyPrecision = 2;
  c.sunOn = 0;
  c.skyOn = 1;
  c.subdivByBrightness = 0;
  c.patchSize = 777.0f;
  c.refineThreshold = 0.15f;
  c.refineFactor = 1.5f;
  c.minSpacing = 33.0f;
  c.uniformSpacing = 321.0f;
  c.subdivThreshold = 0.3f;
  c.clearness = 0.4;
  c.ambientOn = 1;
  c.ambientScale = 0.7f;
  c.stopMode = CLgtClc::kStopTime;
  c.iterationLimit = 12;
  c.energyThreshold = 20.0f;
  c.timeLimit = 3.0f;
  c.showProgress = 0;
  c.display.exposure = 123.5;
  c.display.gamma = 1.8;
  first.sunLamp->m_intensity = 54321.0f;
  first.sunLamp->m_color = CColor(0.9f, 0.8f, 0.7f);
  c.skyMaterial->m_emission = 4321.0f;
  c.skyMaterial->m_color = CColor(0.5f, 0.6f, 0.9f);
  const std::vector<uint8_t> settings = Settings(first);

  // The stage: the model keeps the record and writes it into the file.
  const std::vector<uint8_t> stage = StoreBytes([&](CArchive& ar) {
    ASSERT_EQ(COrvModelApp::WriteStage(doc, ar, COrvLightApp::GetLightCalcState(&first), nullptr), 1);
  });

  // Converted again, the new document carries every setting.
  CLightDoc& second = Convert(doc);
  EXPECT_EQ(second.clc->stopMode, CLgtClc::kStopTime);
  EXPECT_EQ(second.clc->display.exposure, 123.5);
  EXPECT_EQ(second.sunLamp->m_intensity, 54321.0f);
  EXPECT_EQ(Settings(second), settings);

  // The stage file keeps them for a model read from it.
  auto* read = static_cast<CModelDoc*>(NewDoc(0));
  LoadBytes(stage, [&](CArchive& ar) { COrvModelApp::Serialize(read, ar); });
  const auto* kept = static_cast<const CLightCalcState*>(COrvModelApp::GetLightCalcState(read));
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(StoreBytes([&](CArchive& ar) { kept->Write(ar); }), settings);
  EXPECT_EQ(Settings(Convert(read)), settings);
}

TEST_F(CalcStateTravelTest, ACalculationRunsWithTheOverridesAndGivesTheSettingsBackAfterwards) {
  CLightDoc& light = Convert(doc);
  // An exposure still chosen automatically follows the light a run brings;
  // one the user stepped stays, so every setting must come back below.
  light.clc->ScaleDisplay(1, 1);
  COrvLightApp::SetupLightCalcState(&light);
  const std::vector<uint8_t> before = Settings(light);
  const CVector3F noonSun = light.sunLamp->m_direction;
  CLightCalcState& record = *light.calcState;
  record.overrideQuality = 1;
  record.qualityOverride = -3;
  record.overrideEnergy = 1;
  record.energyOverride = 80.0f;
  record.overrideDate = 1;
  record.dateOverride = static_cast<int32_t>(CTime(2026, 12, 21, 9, 0, 0).GetTime());
  record.clearnessOverride = 0.5f;
  // What the calculation works with, seen from inside it.
  struct Seen {
    int32_t stopMode = 0;
    float threshold = 0.0f;
    int32_t directPrecision = 0;
    float uniformSpacing = 0.0f;
    CVector3F sun;
  } seen;
  orv::SetPumpHook([&] {
    if (light.state.calculating == 0) return;
    seen = {light.clc->stopMode, light.clc->energyThreshold, light.clc->directPrecision, light.clc->uniformSpacing,
            light.sunLamp->m_direction};
  });
  ASSERT_EQ(COrvLightApp::Calc(&light, 1, 0), 1);
  orv::SetPumpHook({});
  EXPECT_EQ(seen.stopMode, CLgtClc::kStopEnergy);
  EXPECT_EQ(seen.threshold, 80.0f);
  EXPECT_EQ(seen.directPrecision, 3) << "the lowest quality's";
  EXPECT_FLOAT_EQ(seen.uniformSpacing, static_cast<float>(light.state.sceneBox.GetMaxSize() * 0.1));
  EXPECT_FALSE(seen.sun == noonSun) << "the morning sun of the override";
  EXPECT_LE(light.clc->remainingAtEnd, 80.0f);

  // Afterwards the settings are as they were; the overrides stay for the next run.
  EXPECT_EQ(light.clc->stopMode, CLgtClc::kStopEnergy);
  EXPECT_EQ(light.clc->energyThreshold, 50.0f);
  EXPECT_EQ(light.clc->directPrecision, 5);
  EXPECT_EQ(light.calcState->overrideEnergy, 1);
  EXPECT_EQ(Settings(light), before);
}

TEST_F(CalcStateTravelTest, TheWizardsDefaultsRunToTheirStopRuleAndAContinueThatCalculatesNothingTellsHowToGoOn) {
  // The wizard's set-up as it comes, with its lighting window calculating at once.
  const CLightSetup wizard;
  doc->m_state.m_lightQuality = wizard.quality;
  doc->m_state.m_lightSwitch1 = wizard.useDaylight;
  doc->m_state.m_lightSwitch2 = wizard.useDimming;
  CLightDoc& light = Convert(doc);
  const float threshold = light.clc->energyThreshold;
  ASSERT_EQ(COrvLightApp::Calc(&light, 1, 0), 1);
  // Ended by its own rule: no more than the threshold left, and some left.
  const float left = light.clc->remainingAtEnd;
  EXPECT_GE(left, 0.0f);
  EXPECT_LE(left, threshold);
  EXPECT_EQ(light.state.calcFinished, 1);
  // A calculation that ran leaves the end to the view's own message.
  EXPECT_EQ(light.state.endText, "");

  // A continue under the same end condition shoots nothing, and tells so: the
  // end condition is met, and continuing needs it changed first.
  const std::string changeFirst = "「照明計算の設定」の「終了条件」で「ｴﾈﾙｷﾞｰ指定」の割合を上げてください。";
  const std::string info = light.state.info;
  light.state.calcFinished = 0;
  ASSERT_EQ(COrvLightApp::Calc(&light, 0, 0), 1);
  EXPECT_EQ(light.clc->remainingAtEnd, left);
  EXPECT_EQ(light.state.info, info);
  EXPECT_EQ(light.state.calcFinished, 1);
  EXPECT_TRUE(light.state.endText.starts_with("終了条件に達しているので、計算しませんでした。")) << light.state.endText;
  EXPECT_NE(light.state.endText.find(changeFirst), std::string::npos) << light.state.endText;

  // With more of the light to distribute, the continue goes on from where it was.
  light.clc->energyThreshold = left / 2.0f;
  ASSERT_EQ(COrvLightApp::Calc(&light, 0, 0), 1);
  EXPECT_LT(light.clc->remainingAtEnd, left);
  EXPECT_NE(light.state.info, info);
  EXPECT_EQ(light.state.endText, "");
}
