/*
 * Drives a light document through COrvLightApp's handle-based calls and checks the state they
 * leave behind. Setup fills the document's state and the engine settings, and SetupLightCalcState
 * makes the calculation record from that set-up. Further tests cover the end-of-calculation text,
 * the recording of tree changes and the clearing of selections.
 */
#include "light/doc/LightDoc.h"

#include <gtest/gtest.h>

#include "core/scene/element/ElementType.h"
#include "core/scene/render/camera/CameraElm.h"
#include "light/app/LightApp.h"
#include "light/calc/EngineSettings.h"
#include "light/solver/driver/LgtClc.h"

namespace {

class LightDocTest : public ::testing::Test {
 protected:
  void SetUp() override { m_doc = COrvLightApp::New(); }
  void TearDown() override { COrvLightApp::Exit(); }

  // The cast is unchecked and relies on New handing back a CLightDoc as an untyped pointer.
  CLightDoc& Doc() { return *static_cast<CLightDoc*>(m_doc); }

  void* m_doc = nullptr;
};

// Spans the origin and the given corner, so for sizes that are not negative box.max equals the
// arguments.
CBox3D Box(double x, double y, double z) {
  CBox3D box;
  box.Extend(CVector3D(0.0, 0.0, 0.0));
  box.Extend(CVector3D(x, y, z));
  return box;
}

TEST_F(LightDocTest, SetupTakesBoxAndSetupAndSizesThePatches) {
  struct Case {
    int32_t quality;
    double patchSize;
    float uniformSpacing;
  };
  // Patch size and spacing do not follow one another: -3 and 7 share 12000 but differ in spacing,
  // while 0 and 7 share 480 but differ in patch size. All rows run on one document, so each Setup
  // must replace the previous result. The last row leaves the 12000 that the refused call below
  // must not alter.
  const Case cases[] = {{1, 2000.0, 320.0f}, {-3, 12000.0, 1200.0f}, {0, 3000.0, 480.0f}, {7, 12000.0, 480.0f}};
  for (const Case& c : cases) {
    CBox3D box = Box(8000.0, 12000.0, 2400.0);
    CLightSetup setup;
    setup.quality = c.quality;
    setup.dateTime = 1750000000;
    setup.northAngle = 15.0;
    setup.windowMode = CLightSetup::kOpenAndCalculate;
    ASSERT_EQ(COrvLightApp::Setup(m_doc, box, setup), 1);
    const CLightState& state = *COrvLightApp::GetState(m_doc);
    EXPECT_DOUBLE_EQ(state.patchSize, c.patchSize) << c.quality;
    // The size must reach the engine settings as well, which are held apart from the document's
    // state.
    EXPECT_DOUBLE_EQ(LightEngineSettings().patchSize, c.patchSize) << c.quality;
    EXPECT_FLOAT_EQ(LightEngineSettings().uniformSpacing, c.uniformSpacing) << c.quality;
    EXPECT_EQ(state.sceneBox.max, box.max);
    EXPECT_EQ(state.setup.windowMode, CLightSetup::kOpenAndCalculate);
    EXPECT_EQ(state.setup.northAngle, 15.0);
  }

  // Not while a calculation runs.
  Doc().state.calculating = 1;
  CBox3D other = Box(1000.0, 1000.0, 1000.0);
  CLightSetup setup;
  EXPECT_EQ(COrvLightApp::Setup(m_doc, other, setup), 0);
  EXPECT_DOUBLE_EQ(Doc().state.patchSize, 12000.0);
  // Cleared so that the next refusal can only come from the handle.
  Doc().state.calculating = 0;
  // A non-null pointer that New did not return, so a null check alone would not refuse it.
  int stranger = 0;
  EXPECT_EQ(COrvLightApp::Setup(&stranger, other, setup), 0);
}

TEST_F(LightDocTest, TheCalculationRecordIsMadeFromTheSetupWithoutOverrides) {
  // The record does not exist until SetupLightCalcState is first called.
  EXPECT_EQ(COrvLightApp::GetLightCalcState(m_doc), nullptr);
  CBox3D box = Box(5000.0, 4000.0, 2500.0);
  CLightSetup setup;
  setup.quality = 2;
  setup.useDaylight = 0;
  setup.useDimming = 0;
  setup.dateTime = 1750000000;
  setup.northAngle = -30.0;
  COrvLightApp::Setup(m_doc, box, setup);

  COrvLightApp::SetupLightCalcState(m_doc);
  const auto* record = static_cast<const CLightCalcState*>(COrvLightApp::GetLightCalcState(m_doc));
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->overrideQuality, 0);
  EXPECT_EQ(record->overrideEnergy, 0);
  EXPECT_EQ(record->overrideDate, 0);
  EXPECT_EQ(record->quality, 2);
  EXPECT_EQ(record->useDaylight, 0);
  EXPECT_EQ(record->useDimming, 0);
  EXPECT_EQ(record->dateTime, 1750000000);
  EXPECT_EQ(record->northAngle, -30.0);

  // An existing record keeps what the set-up does not give; its overrides go.
  Doc().calcState->overrideEnergy = 1;
  // CLightSetup does not supply gamma, so 2.2 survives only if the record is updated rather than
  // reset.
  Doc().calcState->gamma = 2.2;
  COrvLightApp::SetupLightCalcState(m_doc);
  // The same address means the record is refilled in place, and a pointer fetched earlier still
  // reaches it.
  EXPECT_EQ(record, COrvLightApp::GetLightCalcState(m_doc));
  EXPECT_EQ(record->overrideEnergy, 0);
  EXPECT_EQ(record->gamma, 2.2);
}

TEST(LightDocEndTest, OnlyACalculationThatCalculatedNothingTellsMoreThanItsEnd) {
  const std::string nothing = "終了条件に達しているので、計算しませんでした。";
  const std::string goOn =
      "\n「計算の継続」で続きを計算できます。終了条件は「照明計算の設定」の「終了条件」で変えられます。";
  const std::string energyMet =
      "\n終了条件の「ｴﾈﾙｷﾞｰ指定」（50％）に達しているので、このまま「計算の継続」を押しても計算は進みません。"
      "続きを計算するには、先に「照明計算の設定」の「終了条件」で「ｴﾈﾙｷﾞｰ指定」の割合を上げてください。";
  const std::string directMet =
      "\n終了条件が「直接光だけの計算」なので、このまま「計算の継続」を押しても計算は進みません。"
      "続きを計算するには、先に「照明計算の設定」の「終了条件」を変えてください。";
  // The remaining 49.84 is shown with one decimal, as 49.8.
  const std::string left = "\n間接光のｴﾈﾙｷﾞｰがまだ 49.8% 残っています。";
  // Takes the place of the energy sentence when remaining is negative, as in the -1 case.
  const std::string direct = "\n直接光の計算がまだ終わっていません。";
  constexpr int32_t kEnergy = CLgtClc::kStopEnergy;
  // The CalcEnd values are the remaining energy in percent, the stop mode, the percentage of the
  // energy condition and whether anything was calculated. With the last one true the text is empty
  // whatever the others say. Otherwise it joins the opening, what is left and the advice; 0.04
  // rounds to 0.0, so both later parts are dropped.
  const struct {
    CalcEnd end;
    std::string text;
  } cases[] = {
      // A calculation that ran: the view's own end message alone.
      {{0.0f, kEnergy, 50.0f, true}, ""},
      {{49.84f, kEnergy, 50.0f, true}, ""},
      {{-1.0f, kEnergy, 50.0f, true}, ""},
      // A continue under a met end condition calculated nothing, and says why.
      {{49.84f, kEnergy, 50.0f, false}, nothing + left + energyMet},
      {{49.84f, CLgtClc::kStopDirect, 50.0f, false}, nothing + left + directMet},
      {{0.04f, kEnergy, 50.0f, false}, nothing},  // shown as 0.0 %
      {{49.84f, CLgtClc::kStopCount, 50.0f, false}, nothing + left + goOn},
      {{-1.0f, kEnergy, 50.0f, false}, nothing + direct + goOn},
  };
  for (const auto& c : cases) EXPECT_EQ(EndOfCalcText(c.end), c.text) << c.end.remaining << " " << c.end.stopMode;
}

TEST_F(LightDocTest, TreeChangesAreNotedOnlyWhileRecordedAndByCategory) {
  CLightState& state = Doc().state;
  CCameraElm camera;
  EXPECT_EQ(state.NoteAdded(&camera, 0), 0) << "no change set started";
  // A stale entry, put in directly, so that the empty list below shows BeginTreeChanges clearing
  // it.
  state.treeRemoved = {&camera};
  state.BeginTreeChanges();
  EXPECT_EQ(state.treeChanged, 1);
  EXPECT_TRUE(state.treeRemoved.empty());
  EXPECT_EQ(state.NoteAdded(&camera, 0), 1);
  // The camera's own category is accepted, as category 0 was above; a different one returns 0 and
  // records nothing.
  EXPECT_EQ(state.NoteRemoved(&camera, kCategoryAtt), 1);
  EXPECT_EQ(state.NoteUpdated(&camera, kCategoryRom), 0) << "another category";
  EXPECT_EQ(state.treeAdded, std::vector<CElement*>{&camera});
  // Exactly one entry: had the stale one survived, the camera would be listed twice.
  EXPECT_EQ(state.treeRemoved, std::vector<CElement*>{&camera});
  EXPECT_TRUE(state.treeUpdated.empty());

  Doc().state.selectType = 62;
  Doc().state.selection = {&camera};
  Doc().state.highlightType = 62;
  Doc().state.highlight = {&camera};
  Doc().ClearSelection();
  EXPECT_EQ(Doc().state.selectType + Doc().state.highlightType, 0);
  EXPECT_TRUE(Doc().state.selection.empty() && Doc().state.highlight.empty());
}

}  // namespace
