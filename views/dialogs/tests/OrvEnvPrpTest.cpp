/*
 * Works the environment settings sheet as a user would and checks which settings reach the live
 * record, the model engine and the registry. The fixture resets theApp.m_state and installs the
 * sheet; Open plants a marked record in the engine, runs one scripted step and notes the messages
 * and what the engine holds afterwards. Values typed on the pages reach the record and the engine
 * on OK, while the display page writes its own registry value, on Apply as well. CheckLadder tests
 * the sliders against their fields in both directions. Two tests do without the fixture, to cover
 * a missing registry key and a sheet that is not installed.
 */
#include "views/dialogs/OrvEnvPrp.h"

#include <gtest/gtest.h>

#include <QTabBar>
#include <filesystem>
#include <optional>

#include "core/scene/element/OrvState.h"
#include "model/app/ModelApp.h"
#include "model/document/doc/ModelModule.h"
#include "platform/dialogs/controls/ListControls.h"
#include "platform/dialogs/testing/DialogDriver.h"
#include "platform/dialogs/testing/LayoutCheck.h"
#include "platform/dialogs/testing/Screenshot.h"
#include "platform/ui/FieldCheck.h"
#include "testing/ExpectedImage.h"
#include "testing/TempRegistry.h"
#include "views/dialogs/ViewDialogs.h"
#include "views/doc/CamGUI.h"
#include "views/module/EnvironmentSheet.h"
#include "views/module/OrvViewApp.h"
#include "views/module/SettingsStore.h"

namespace vw {
namespace {

using namespace orv;
using Bytes = std::array<uint8_t, COrvState::kSize>;
using W = COrvWrkPag;
using G = COrvPgnPag;
using I = COrvImgPag;
using S = COrvDspPag;
using O = COrvFilPag;

// The script finds the sheet by this class name.
constexpr char kSheet[] = "vw::COrvEnvPrp";
// The numbers are page positions, passed to ChoosePage and compared with GetActiveIndex, so the
// order has to follow the tabs. The first test checks that order by the captions.
enum Tab : int { kWorkTab, kPolygonTab, kImageTab, kDisplayTab, kOtherTab };

// The module's live record as start-up leaves it, the sheet installed as the
// host installs it, and a registry with the suite's key.
struct OrvEnvPrpTest : ::testing::Test {
  void SetUp() override {
    // Has to come first: `state` refers to theApp.m_state, so the next line overwrites the very
    // record being saved.
    saved = theApp.m_state;
    state = COrvState();
    // A fixed time that differs from kMarkedTime, so the live record can be told from the marker
    // in Open.
    state.m_time = 1000000000;
    // Has to follow the reset, which would otherwise wipe the derived sizes again.
    UpdateImageSize(state.m_sizeByPaper, state.m_paper, state.m_resolution, state.m_imageWidth, state.m_imageHeight);
    InstallViewDialogs();
  }
  void TearDown() override {
    // Clears the hooks so that a test running later does not find the sheet or the camera dialog
    // still installed.
    SetEnvironmentSheet({});
    CCamGUI::SetCameraDialog({});
    theApp.m_state = saved;
  }
  // Creates the key on first use and opens it later with its values kept, so one call can read
  // what another has written. A test that has not called this runs without the key.
  RegistryKey Key() { return *RegistryKey::Create(kVessaroKey); }
  // Opens the sheet as the library browser does; the steps work it and must
  // end it. The model engine holds a marked record before.
  bool Open(ModalScript::Step step) {
    // A record that no test works with. If the sheet passes nothing on, the engine still holds it
    // afterwards.
    COrvState marked;
    marked.m_time = kMarkedTime;
    COrvModelApp::SetOrvState(&marked);
    ModalScript script;
    script.Then(kSheet, std::move(step));
    const bool ok = OpenEnvironmentSheet();
    messages = script.Messages();
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    // Read after the sheet has closed, so it shows the final content of the engine, whether or not
    // anything was handed over.
    engine = ModelModule().orvState.ToBytes();
    // Compares whole records, but the time alone is enough to tell them apart: 7 in the marker
    // against 1000000000 in the live record.
    handed = engine != marked.ToBytes();
    return ok;
  }

  // Must stay different from the time that SetUp gives the live record, or `handed` could miss a
  // hand-over.
  static constexpr int32_t kMarkedTime = 7;
  COrvState saved;
  // A reference, not a copy: a test that sets a field here changes what the sheet opens on, and
  // after OK reads the result in the same place.
  COrvState& state = theApp.m_state;
  // As a member it is built before SetUp and destroyed after TearDown, so the registry is replaced
  // for the whole test.
  TempRegistry registry;
  std::vector<std::string> messages;
  Bytes engine{};  // what the model engine holds afterwards
  bool handed = false;
};

TEST_F(OrvEnvPrpTest, TabsCaptionAndOkRightAfterOpeningChangeNothing) {
  // This is 25.4 in single precision, widened to double. With a plain 25.4 the byte comparison
  // would depend on whether the page rounds it.
  state.m_unit = 25.399999618530273;  // as the page holds it
  state.m_illuminanceOutput = 1;
  state.m_paper = 0;  // the image page is never shown: no size is derived
  state.m_resolution = 0;
  // A mark in bytes that have no control, to show that they survive the trip through the sheet.
  state.m_reserved80[0] = 0x5A;
  const Bytes before = state.ToBytes();
  EXPECT_TRUE(Open([](DialogDriver& d) {
    EXPECT_EQ(d.Window().windowTitle().toStdString(), "環境設定");
    const auto* tabs = d.Window().findChild<QTabBar*>();
    // Inside a lambda ASSERT leaves just the lambda, not the test, and it compiles because the
    // lambda returns nothing.
    ASSERT_NE(tabs, nullptr);
    std::vector<std::string> texts;
    for (int i = 0; i < tabs->count(); ++i) texts.push_back(tabs->tabText(i).toStdString());
    EXPECT_EQ(texts, (std::vector<std::string>{"作業平面", "ﾎﾟﾘｺﾞﾝ変換", "画像出力", "3次元表示", "その他"}));
    EXPECT_EQ(tabs->currentIndex(), kWorkTab);
    d.Click(IDOK);
  }));
  EXPECT_EQ(state.ToBytes(), before);
  EXPECT_EQ(engine, before) << "the engines get the record";
}

TEST_F(OrvEnvPrpTest, CancelAfterChangesOnEveryPageLeavesTheRecordAndTheEngines) {
  Key().SetString("OpenGL", "0 0 1 0 0");
  const Bytes before = state.ToBytes();
  EXPECT_FALSE(Open([](DialogDriver& d) {
    d.Type(W::kGrid, "30");
    d.Drag(W::kDrawRangeSlider, 4);
    d.ChoosePage(kPolygonTab);
    d.Click(G::kConnect);
    d.Choose(G::kUnit, 4);
    d.ChoosePage(kImageTab);
    d.Choose(I::kPaper, 1);
    d.Click(I::kAntiAlias);
    d.ChoosePage(kOtherTab);
    d.Click(O::kFixWalkHeight);
    // Apply checks and takes over the pages' fields but does not touch the live record, so the
    // Cancel that follows still discards the changes.
    d.Click(ID_APPLY_NOW);
    d.Click(IDCANCEL);
  }));
  EXPECT_EQ(state.ToBytes(), before);
  EXPECT_FALSE(handed);
  EXPECT_EQ(Key().GetString("OpenGL"), "0 0 1 0 0") << "the display page was never shown";
}

TEST_F(OrvEnvPrpTest, OkHandsEveryPageBackThroughTheCopyTable) {
  // Set to 1 so that the check at the end can tell a switch that was passed through from one that
  // was reset to 0.
  state.m_illuminanceOutput = 1;
  const Bytes untouched = state.ToBytes();
  EXPECT_TRUE(Open([](DialogDriver& d) {
    const std::pair<int, const char*> work[] = {
        {W::kDrawRange, "30000"}, {W::kAxisSpacing, "1500"}, {W::kHandleSize, "300"}, {W::kGrid, "50"},
        {W::kDispGrid, "250"},    {W::kAngleGrid, "45"},     {W::kLengthGrid, "500"}};
    for (const auto& [id, text] : work) d.Type(id, text);
    d.ChoosePage(kPolygonTab);
    // The order matters: kOrient and kSmooth are greyed until kConnect is on, so kConnect has to
    // be clicked before them. Likewise the angle and the size are typed after their switches are
    // on.
    for (const int id : {G::kReverse, G::kConnect, G::kOrient, G::kSmooth, G::kCollect}) d.Click(id);
    d.Type(G::kSmoothAngle, "30");
    d.Type(G::kCollectSize, "500");
    d.Type(G::kCircleDivisions, "24");
    d.Type(G::kConnectRange, "0.01");
    // Row 3 is feet, stored as millimetres per unit.
    d.Choose(G::kUnit, 3);
    d.ChoosePage(kImageTab);
    d.Click(I::kAntiAlias);
    d.ChoosePage(kOtherTab);
    EXPECT_FALSE(d.IsShown(O::kIlluminanceOutput));
    d.Click(O::kAutoUpdatePattern);
    d.Click(O::kFixWalkHeight);
    d.Click(IDOK);
  }));
  EXPECT_EQ(state.m_drawRange, 30000);
  EXPECT_EQ(state.m_axisSpacing, 1500);
  EXPECT_EQ(state.m_handleSize, 300);
  EXPECT_EQ(state.m_gridSpacing, 50);
  EXPECT_EQ(state.m_dispGridSpacing, 250);
  EXPECT_EQ(state.m_angleGrid, 45);
  EXPECT_EQ(state.m_lengthGrid, 500);
  EXPECT_EQ(state.m_pgnReverse, 1);
  EXPECT_EQ(state.m_pgnConnect, 1);
  EXPECT_EQ(state.m_pgnOrient, 1);
  EXPECT_EQ(state.m_pgnSmooth, 1);
  EXPECT_EQ(state.m_pgnCollect, 1);
  EXPECT_EQ(state.m_smoothAngle, 30);
  EXPECT_EQ(state.m_collectSize, 500);
  EXPECT_EQ(state.m_circleDivisions, 24);
  EXPECT_EQ(state.m_connectRange, 0.01);
  EXPECT_EQ(state.m_unit, 304.79998779296875) << "kept with single precision";
  EXPECT_EQ(state.m_antiAlias, 0);
  EXPECT_EQ(state.m_autoUpdatePattern, 0);
  EXPECT_EQ(state.m_fixWalkHeight, 0);
  EXPECT_EQ(state.m_illuminanceOutput, 1) << "the hidden switch passes through";
  // What the sheet does not show is never changed.
  const Bytes after = state.ToBytes();
  // The two slices are half open: bytes 0 to 15 here and 136 to 167 below. They are fixed offsets
  // into the record, so a change to its layout has to be followed here.
  EXPECT_EQ(std::vector<uint8_t>(after.begin(), after.begin() + 16),
            std::vector<uint8_t>(untouched.begin(), untouched.begin() + 16));
  EXPECT_EQ(std::vector<uint8_t>(after.begin() + 136, after.begin() + 168),
            std::vector<uint8_t>(untouched.begin() + 136, untouched.begin() + 168));
  // The engine gets the whole record, including the parts that the sheet does not show.
  EXPECT_EQ(engine, after);
}

// Each slider's ladder both ways: a drag to the position shows the value, and
// the value, applied, puts the slider at the position (or at `back`, where
// the scale sends the value to another step).
struct Rung {
  int slider;
  int field;
  int pos;
  const char* text;
  // -1 means that the value leads back to `pos`; it cannot clash with a real position, since those
  // start at 0.
  int back = -1;
};

// Makes two passes over the rungs. The first drags and reads the field; the second types and
// applies, then reads the slider. The caller must have the right page in front and the rows
// enabled, and the last value of each field is left applied.
void CheckLadder(DialogDriver& d, const std::vector<Rung>& rungs) {
  for (const Rung& r : rungs) {
    d.Drag(r.slider, r.pos);
    EXPECT_EQ(d.Text(r.field), r.text) << r.slider << " at " << r.pos;
  }
  for (const Rung& r : rungs) {
    // The target position must not be the starting one, or an Apply that moves nothing could pass.
    // A rung at 0 therefore starts from 1 and the others from 0.
    d.Drag(r.slider, r.pos == 0 ? 1 : 0);  // moved away first
    d.Type(r.field, r.text);
    d.Click(ID_APPLY_NOW);
    EXPECT_EQ(d.Position(r.slider), r.back < 0 ? r.pos : r.back) << r.slider << " for " << r.text;
  }
}

TEST_F(OrvEnvPrpTest, WorkPlaneLadders) {
  Open([](DialogDriver& d) {
    // The draw range climbs by 2500 from 5000, so position 6 is 5000 + 6 * 2500 = 20000. The grid
    // ladders change their step at position 18: up to there 10 + 5 * 18 = 100, then 50 a step, so
    // 19 gives 150 and 36 gives 1000. The length grid does the same with steps of 50 and 500.
    CheckLadder(d, {
                       {W::kDrawRangeSlider, W::kDrawRange, 0, "5000"},
                       {W::kDrawRangeSlider, W::kDrawRange, 6, "20000"},
                       {W::kDrawRangeSlider, W::kDrawRange, 18, "50000"},
                       {W::kAxisSpacingSlider, W::kAxisSpacing, 0, "0"},
                       {W::kAxisSpacingSlider, W::kAxisSpacing, 8, "2000"},
                       {W::kAxisSpacingSlider, W::kAxisSpacing, 20, "5000"},
                       {W::kHandleSizeSlider, W::kHandleSize, 0, "50"},
                       {W::kHandleSizeSlider, W::kHandleSize, 8, "250"},
                       {W::kHandleSizeSlider, W::kHandleSize, 18, "500"},
                       {W::kGridSlider, W::kGrid, 0, "10"},
                       {W::kGridSlider, W::kGrid, 1, "15"},
                       {W::kGridSlider, W::kGrid, 17, "95"},
                       {W::kGridSlider, W::kGrid, 18, "100"},
                       {W::kGridSlider, W::kGrid, 19, "150"},
                       {W::kGridSlider, W::kGrid, 35, "950"},
                       {W::kGridSlider, W::kGrid, 36, "1000"},
                       {W::kDispGridSlider, W::kDispGrid, 20, "200"},
                       {W::kDispGridSlider, W::kDispGrid, 36, "1000"},
                       {W::kAngleGridSlider, W::kAngleGrid, 0, "10"},
                       {W::kAngleGridSlider, W::kAngleGrid, 1, "15"},
                       {W::kAngleGridSlider, W::kAngleGrid, 16, "90"},
                       {W::kLengthGridSlider, W::kLengthGrid, 0, "100"},
                       {W::kLengthGridSlider, W::kLengthGrid, 18, "1000"},
                       {W::kLengthGridSlider, W::kLengthGrid, 36, "10000"},
                   });
    // The ladder has already applied its values, but Cancel keeps them out of the record.
    d.Click(IDCANCEL);
  });
}

TEST_F(OrvEnvPrpTest, WorkPlaneValuesBetweenAndOffTheSteps) {
  state.m_drawRange = 1000;  // below the ladder: the left end
  state.m_gridSpacing = 100;
  state.m_lengthGrid = 1000;
  state.m_angleGrid = 1;
  Open([](DialogDriver& d) {
    // The field shows the stored number as it is, although the slider has no position for it and
    // rests at its end.
    EXPECT_EQ(d.Text(W::kDrawRange), "1000");
    EXPECT_EQ(d.Position(W::kDrawRangeSlider), 0);
    // 100 and, for the length grid, 1000 are the values where the two step sizes meet, and both
    // belong to position 18.
    EXPECT_EQ(d.Position(W::kGridSlider), 18);
    EXPECT_EQ(d.Position(W::kLengthGridSlider), 18);
    EXPECT_EQ(d.Position(W::kAngleGridSlider), 0);
    // Typed values between steps stand; the slider shows the step below.
    d.Type(W::kGrid, "37");
    // 1240 lies above the change of step at 1000, where a step is 500, so the slider stays at 18.
    // The grid's 37 lies between 35, which is position 5, and 40.
    d.Type(W::kLengthGrid, "1240");
    d.Click(ID_APPLY_NOW);
    EXPECT_EQ(d.Text(W::kGrid), "37");
    EXPECT_EQ(d.Position(W::kGridSlider), 5);
    EXPECT_EQ(d.Position(W::kLengthGridSlider), 18);
    // A slider replaces text typed elsewhere and not yet applied.
    d.Type(W::kHandleSize, "123");
    d.Drag(W::kDrawRangeSlider, 1);
    // Position 1 of the ladder is 5000 + 2500.
    EXPECT_EQ(d.Text(W::kDrawRange), "7500");
    EXPECT_EQ(d.Text(W::kHandleSize), "250");
    d.Click(IDOK);
  });
  // What OK stores is the dragged, typed and restored numbers, not the nearest slider steps: 37
  // and 1240 arrive unchanged.
  EXPECT_EQ(state.m_drawRange, 7500);
  EXPECT_EQ(state.m_gridSpacing, 37);
  EXPECT_EQ(state.m_lengthGrid, 1240);
  EXPECT_EQ(state.m_handleSize, 250);
}

// Covers values just past a limit, text that is no number, and 4.5, which lies within 4 to 40 but
// is refused because that field takes whole numbers.
TEST_F(OrvEnvPrpTest, RefusedNumbersKeepTheSheetOpenOnTheField) {
  struct Case {
    int tab;
    int field;
    const char* text;
    std::string message;
  };
  const Case cases[] = {
      {kWorkTab, W::kDrawRange, "999", FieldRangeMessage("作図範囲", 1000, 1000000, kDoubleDigits)},
      {kWorkTab, W::kAngleGrid, "91", FieldRangeMessage("角度のｸﾞﾘｯﾄﾞ", 1, 90, kDoubleDigits)},
      {kWorkTab, W::kAxisSpacing, "abc", FieldRangeMessage("基準線の間隔", 0, 1000000, kDoubleDigits)},
      {kPolygonTab, G::kCircleDivisions, "3", NamedMessage("円の分割数", IntegerRangeMessage(4, 40))},
      {kPolygonTab, G::kCircleDivisions, "4.5", NamedMessage("円の分割数", IntegerRangeMessage(4, 40))},
      {kPolygonTab, G::kConnectRange, "1001", FieldRangeMessage("接続の範囲", 0, 1000, kDoubleDigits)},
      {kImageTab, I::kWidth, "10001", NamedMessage("横", IntegerRangeMessage(1, 10000))},
  };
  for (const Case& c : cases) {
    // Sizing by paper greys the pixel fields, so the width in the last case could not be typed
    // with it on.
    state.m_sizeByPaper = 0;
    const Bytes before = state.ToBytes();
    EXPECT_FALSE(Open([&c](DialogDriver& d) {
      d.ChoosePage(c.tab);
      d.Type(c.field, c.text);
      // OK is refused here. The sheet must stay visible with the focus on the faulty field, and
      // the step then has to cancel to end it.
      d.Click(IDOK);
      EXPECT_TRUE(d.Window().isVisible()) << c.text;
      EXPECT_EQ(d.Window().focusWidget(), d.Find(c.field)) << c.text;
      d.Click(IDCANCEL);
    })) << c.text;
    ASSERT_FALSE(messages.empty()) << c.text;
    // Looks at the last message instead of the count, because the pixel fields are also checked
    // while they are being typed.
    EXPECT_EQ(messages.back(), c.message) << c.text;
    EXPECT_EQ(state.ToBytes(), before) << c.text;
  }
}

TEST_F(OrvEnvPrpTest, ARefusalOnAPageBehindBringsItToTheFront) {
  // Both switches have to be on, or the smoothing angle would be greyed.
  state.m_pgnConnect = 1;
  state.m_pgnSmooth = 1;
  Open([](DialogDriver& d) {
    d.ChoosePage(kPolygonTab);
    d.Type(G::kSmoothAngle, "91");
    // Leaving the page checks it.
    d.ChoosePage(kImageTab);
    // The change of page was refused, so the polygon page is still in front. After 90, the highest
    // angle allowed, the next change succeeds.
    EXPECT_EQ(static_cast<CPropertySheet&>(d.Window()).GetActiveIndex(), kPolygonTab);
    d.Type(G::kSmoothAngle, "90");
    d.ChoosePage(kWorkTab);
    // Bad text left behind before Cancel: the single message expected below shows that cancelling
    // does not check the fields.
    d.Type(W::kDrawRange, "abc");
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(messages, std::vector<std::string>{FieldRangeMessage("ｽﾑｰｼﾞﾝｸﾞ", 0, 90, kDoubleDigits)});
}

TEST_F(OrvEnvPrpTest, PolygonLaddersAndUnits) {
  // These three switches enable the rows that the ladder check drags and types in.
  state.m_pgnConnect = 1;
  state.m_pgnSmooth = 1;
  state.m_pgnCollect = 1;
  state.m_circleDivisions = 21;
  state.m_connectRange = 0.001;
  Open([](DialogDriver& d) {
    d.ChoosePage(kPolygonTab);
    // The divisions go 4, 8, 12 and so on, so 21 lies past position 4, which is 20, and short of
    // position 5, which is 24.
    EXPECT_EQ(d.Position(G::kCircleDivisionsSlider), 4);
    EXPECT_EQ(d.Position(G::kConnectRangeSlider), 0);
    EXPECT_EQ(d.Selection(G::kUnit), 0);
    const auto* units = qobject_cast<CComboBox*>(d.Find(G::kUnit));
    ASSERT_NE(units, nullptr);
    std::vector<std::string> names;
    for (int i = 0; i < units->GetCount(); ++i) names.push_back(units->GetLBText(i));
    EXPECT_EQ(names, (std::vector<std::string>{"ﾐﾘﾒｰﾄﾙ(㎜)", "ｾﾝﾁﾒｰﾄﾙ(㎝)", "ｲﾝﾁ(inch)", "ﾌｨｰﾄ(feet)", "ﾒｰﾄﾙ(m)",
                                               "ｷﾛﾒｰﾄﾙ(㎞)"}));
    // The collect size has two rungs that do not return to their position: dragging to 1 shows 20,
    // but applying 20 puts the slider at 0, and 200, shown at 10, goes back to 9. The fifth member
    // records this.
    CheckLadder(d, {
                       {G::kSmoothAngleSlider, G::kSmoothAngle, 0, "0"},
                       {G::kSmoothAngleSlider, G::kSmoothAngle, 9, "45"},
                       {G::kSmoothAngleSlider, G::kSmoothAngle, 18, "90"},
                       {G::kCollectSizeSlider, G::kCollectSize, 0, "10"},
                       {G::kCollectSizeSlider, G::kCollectSize, 1, "20", 0},
                       {G::kCollectSizeSlider, G::kCollectSize, 9, "100"},
                       {G::kCollectSizeSlider, G::kCollectSize, 10, "200", 9},
                       {G::kCollectSizeSlider, G::kCollectSize, 17, "900"},
                       {G::kCollectSizeSlider, G::kCollectSize, 18, "1000"},
                       {G::kCircleDivisionsSlider, G::kCircleDivisions, 0, "4"},
                       {G::kCircleDivisionsSlider, G::kCircleDivisions, 4, "20"},
                       {G::kCircleDivisionsSlider, G::kCircleDivisions, 9, "40"},
                       {G::kConnectRangeSlider, G::kConnectRange, 0, "0.001"},
                       {G::kConnectRangeSlider, G::kConnectRange, 9, "0.01"},
                       {G::kConnectRangeSlider, G::kConnectRange, 18, "0.1"},
                   });
    d.Choose(G::kUnit, 2);
    d.Click(IDOK);
  });
  // Row 2, the inch, is stored as 25.4 in single precision, widened to double.
  EXPECT_EQ(state.m_unit, 25.399999618530273);
  // The last rung that CheckLadder applied for this field, so the range is stored as typed.
  EXPECT_EQ(state.m_connectRange, 0.1);
}

TEST_F(OrvEnvPrpTest, ADrawingUnitOffTheListShowsNoChoiceAndStays) {
  // 2.0 matches no row, so nothing is selected; 1000000 is a kilometre in millimetres, the last
  // row. Either has to come through OK unchanged.
  for (const double unit : {2.0, 1000000.0}) {
    state.m_unit = unit;
    Open([unit](DialogDriver& d) {
      d.ChoosePage(kPolygonTab);
      EXPECT_EQ(d.Selection(G::kUnit), unit == 2.0 ? -1 : 5);
      // Changes another setting on the same page, so that OK has something to write back while the
      // unit is left alone.
      d.Click(G::kReverse);
      d.Click(IDOK);
    });
    EXPECT_EQ(state.m_unit, unit);
  }
}

// Orientation and smoothing depend on the connect switch, the angle row on connect and smooth
// together, and the size row on collect alone. The divisions and the connect range stay enabled
// throughout.
TEST_F(OrvEnvPrpTest, PolygonSwitchesEnableTheirRowsAndKeepTheirValues) {
  struct Case {
    int connect;
    int smooth;
    int collect;
  };
  state.m_pgnOrient = 1;
  for (const Case& c : {Case{0, 1, 0}, Case{1, 0, 1}, Case{1, 1, 0}}) {
    state.m_pgnConnect = static_cast<uint8_t>(c.connect);
    state.m_pgnSmooth = static_cast<uint8_t>(c.smooth);
    state.m_pgnCollect = static_cast<uint8_t>(c.collect);
    Open([&c](DialogDriver& d) {
      d.ChoosePage(kPolygonTab);
      // Takes the expected switch states, so that the same rules can be checked once as opened and
      // once after the clicks.
      auto check = [&d](int connect, int smooth, int collect) {
        EXPECT_EQ(d.IsEnabled(G::kOrient), connect != 0);
        EXPECT_EQ(d.IsEnabled(G::kSmooth), connect != 0);
        for (const int id : {G::kSmoothAngleSlider, G::kSmoothAngle, G::kSmoothAngleUnit}) {
          EXPECT_EQ(d.IsEnabled(id), connect != 0 && smooth != 0) << id;
        }
        for (const int id : {G::kCollectSizeSlider, G::kCollectSize, G::kCollectSizeUnit}) {
          EXPECT_EQ(d.IsEnabled(id), collect != 0) << id;
        }
        for (const int id :
             {G::kCircleDivisions, G::kCircleDivisionsSlider, G::kConnectRange, G::kConnectRangeSlider}) {
          EXPECT_TRUE(d.IsEnabled(id)) << id;
        }
      };
      check(c.connect, c.smooth, c.collect);
      d.Click(G::kConnect);
      d.Click(G::kCollect);
      // Connect and collect were clicked and are reversed, but smooth was not. In the first case
      // its row goes from greyed to live merely because connect came on.
      check(!c.connect, c.smooth, !c.collect);
      d.Click(IDOK);
    });
    EXPECT_EQ(state.m_pgnConnect, !c.connect);
    EXPECT_EQ(state.m_pgnSmooth, c.smooth) << "a disabled switch keeps its value";
    EXPECT_EQ(state.m_pgnOrient, 1);
    EXPECT_EQ(state.m_pgnCollect, !c.collect);
  }
}

TEST_F(OrvEnvPrpTest, ImagePageDerivesTheSizeFromPaperAndResolution) {
  // Neither 0 is a real choice. The page falls back to the first row of both lists and works out
  // the size from there, so the zero width and height do not show.
  state.m_paper = 0;
  state.m_resolution = 0;
  state.m_imageWidth = 0;
  state.m_imageHeight = 0;
  state.m_antiAliasSamples = 7;
  state.m_jpegQuality = 83;
  Open([](DialogDriver& d) {
    d.ChoosePage(kImageTab);
    EXPECT_EQ(d.Selection(I::kPaper), 0);
    EXPECT_EQ(d.Selection(I::kResolution), 0);
    // 297 by 210 mm at 100 dots per inch: 297 / 25.4 * 100 = 1169.3 and 210 / 25.4 * 100 = 826.8,
    // both rounded to the nearest pixel.
    EXPECT_EQ(d.Text(I::kWidth), "1169");
    EXPECT_EQ(d.Text(I::kHeight), "827");
    // 7 samples match no row, so the list shows no choice, and the stored 7 must then survive OK.
    EXPECT_EQ(d.Selection(I::kSamples), -1);
    // A slider step is five quality points: 83 / 5 = 16.6 goes to 17.
    EXPECT_EQ(d.Position(I::kQualitySlider), 17);
    for (const int id : {I::kPaperLabel, I::kPaper, I::kResolutionLabel, I::kResolution}) {
      EXPECT_TRUE(d.IsEnabled(id)) << id;
    }
    for (const int id :
         {I::kPixelGroup, I::kWidthLabel, I::kWidth, I::kWidthUnit, I::kHeightLabel, I::kHeight, I::kHeightUnit}) {
      EXPECT_FALSE(d.IsEnabled(id)) << id;
    }
    EXPECT_TRUE(d.IsEnabled(I::kSamples));
    EXPECT_FALSE(d.IsShown(I::kSlowNote));
    struct Size {
      int paper;
      int resolution;
      const char* width;
      const char* height;
    };
    // The size must follow either list at once, without Apply. Rows are mixed so that a paper is
    // not tied to one resolution.
    for (const Size& s : {Size{3, 3, "4299", "3035"}, Size{1, 1, "2480", "1754"}, Size{2, 2, "2024", "1433"},
                          Size{0, 4, "7016", "4961"}}) {
      d.Choose(I::kPaper, s.paper);
      d.Choose(I::kResolution, s.resolution);
      EXPECT_EQ(d.Text(I::kWidth), s.width);
      EXPECT_EQ(d.Text(I::kHeight), s.height);
    }
    d.Choose(I::kPaper, 3);
    d.Choose(I::kResolution, 3);
    d.Click(IDOK);
  });
  // The record counts papers from 1, so row 3 is stored as 4, while the resolution is stored as
  // its value, 300, and not as its row.
  EXPECT_EQ(state.m_paper, 4);
  EXPECT_EQ(state.m_resolution, 300);
  EXPECT_EQ(state.m_imageWidth, 4299);
  EXPECT_EQ(state.m_imageHeight, 3035);
  EXPECT_EQ(state.m_antiAliasSamples, 7) << "no entry chosen";
  // Writing the slider back regardless would have turned 83 into 17 * 5 = 85.
  EXPECT_EQ(state.m_jpegQuality, 83) << "the slider was not moved";
}

TEST_F(OrvEnvPrpTest, ImagePagePixelsSamplesAndQuality) {
  state.m_jpegQuality = 80;
  Open([](DialogDriver& d) {
    d.ChoosePage(kImageTab);
    EXPECT_EQ(d.Position(I::kQualitySlider), 16);
    // Switches sizing by paper off, which swaps the enabled rows: paper is greyed and the pixel
    // fields become live.
    d.Click(I::kSizeByPaper);
    EXPECT_FALSE(d.IsEnabled(I::kPaper));
    EXPECT_TRUE(d.IsEnabled(I::kWidth));
    EXPECT_EQ(d.Text(I::kWidth), "1169") << "the derived size is the starting pixel size";
    d.Type(I::kWidth, "640");
    d.Type(I::kHeight, "480");
    // The click refreshes the page. The typed 640 has to be there afterwards, unlike text on the
    // work page, which is lost when it was not applied.
    d.Click(I::kAntiAlias);
    EXPECT_FALSE(d.IsEnabled(I::kSamples));
    EXPECT_FALSE(d.IsEnabled(I::kSamplesLabel));
    EXPECT_EQ(d.Text(I::kWidth), "640") << "typed sizes are taken as they are typed";
    d.Click(I::kAntiAlias);
    d.Choose(I::kSamples, 3);
    d.Drag(I::kQualitySlider, 19);
    d.Click(IDOK);
  });
  EXPECT_EQ(state.m_sizeByPaper, 0);
  EXPECT_EQ(state.m_imageWidth, 640);
  EXPECT_EQ(state.m_imageHeight, 480);
  // Row 3 of the list stands for 5 samples, so the row number is not the value stored.
  EXPECT_EQ(state.m_antiAliasSamples, 5);
  EXPECT_EQ(state.m_antiAlias, 1);
  // Position 19 times five points a step.
  EXPECT_EQ(state.m_jpegQuality, 95);
  EXPECT_EQ(state.m_paper, 1) << "paper and resolution stay as derived";
  EXPECT_EQ(state.m_resolution, 100);
}

TEST_F(OrvEnvPrpTest, TypedPixelsShowOneMessagePerRefusedValue) {
  state.m_sizeByPaper = 0;
  state.m_imageWidth = 800;
  state.m_imageHeight = 600;
  Open([](DialogDriver& d) {
    d.ChoosePage(kImageTab);
    // Nothing has been changed yet, so Apply starts greyed; it is live further down, once good
    // sizes have been typed.
    EXPECT_FALSE(static_cast<CPropertySheet&>(d.Window()).GetDlgItem(ID_APPLY_NOW)->isEnabled());
    d.Type(I::kWidth, "");
    // The same refused text a second time in a row gives no new message.
    d.Type(I::kWidth, "");
    // Typing in the other field does not repeat the width's refusal.
    d.Type(I::kHeight, "48");
    d.Type(I::kHeight, "480");
    d.Type(I::kWidth, "6");
    d.Type(I::kWidth, "64");
    // Above the limit of 10000, the second refusal. The shorter 6 and 64 before it are valid sizes
    // and pass without a message.
    d.Type(I::kWidth, "640000");
    d.Type(I::kWidth, "640");
    EXPECT_TRUE(static_cast<CPropertySheet&>(d.Window()).GetDlgItem(ID_APPLY_NOW)->isEnabled());
    // The same text refused again after a good one shows again.
    d.Type(I::kWidth, "");
    d.Type(I::kWidth, "640");
    d.Click(IDOK);
  });
  const std::string width = NamedMessage("横", IntegerRangeMessage(1, 10000));
  // One for the first empty text, one for 640000 and one for the empty text typed after a good
  // value.
  EXPECT_EQ(messages, (std::vector<std::string>{width, width, width}));
  EXPECT_EQ(state.m_imageWidth, 640);
  EXPECT_EQ(state.m_imageHeight, 480);
}

TEST_F(OrvEnvPrpTest, OtherPageSwitches) {
  state.m_illuminanceOutput = 0;
  state.m_autoUpdatePattern = 1;
  state.m_fixWalkHeight = 0;
  Open([](DialogDriver& d) {
    d.ChoosePage(kOtherTab);
    // The switch for illuminance output is hidden with the setting off as well as on; another test
    // covers the value 1.
    EXPECT_FALSE(d.IsShown(O::kIlluminanceOutput));
    EXPECT_EQ(d.Checked(O::kAutoUpdatePattern), 1);
    EXPECT_EQ(d.Checked(O::kFixWalkHeight), 0);
    d.Click(O::kFixWalkHeight);
    d.Click(IDOK);
  });
  EXPECT_EQ(state.m_illuminanceOutput, 0);
  EXPECT_EQ(state.m_autoUpdatePattern, 1);
  EXPECT_EQ(state.m_fixWalkHeight, 1);
}

TEST_F(OrvEnvPrpTest, DisplayPageReadsAndWritesTheOpenGLValue) {
  // Shows the page once and presses OK without touching it, so `written` is what the page makes of
  // `stored`. The first number is the renderer, 0 for hardware. The third is 1 when the
  // change-method box is unchecked and 0 when it is checked, and the remaining numbers are written
  // as 0: "0 1 0 1 1" becomes "0 0 0 0 0".
  struct Case {
    std::optional<std::string> stored;  // none: the key has no value
    int renderer;
    int checked;
    std::string written;
  };
  const Case cases[] = {
      {"1 0 1 0 0", 1, 0, "1 0 1 0 0"},
      {"0 1 0 1 1", 0, 1, "0 0 0 0 0"},
      {std::nullopt, 0, 0, "0 0 1 0 0"},
  };
  for (const Case& c : cases) {
    RegistryKey key = Key();
    // The rounds share one registry, and the OK of the round before has written the value. Without
    // this the last case would not start without one.
    key.DeleteValue("OpenGL");
    if (c.stored) key.SetString("OpenGL", *c.stored);
    const Bytes before = state.ToBytes();
    Open([&c](DialogDriver& d) {
      d.ChoosePage(kDisplayTab);
      EXPECT_EQ(d.Checked(c.renderer == 0 ? S::kHardware : S::kSoftware), 1);
      EXPECT_EQ(d.Checked(c.renderer == 0 ? S::kSoftware : S::kHardware), 0);
      EXPECT_EQ(d.Checked(S::kChangeMethod), c.checked);
      EXPECT_EQ(d.IsEnabled(S::kChangeMethod), c.renderer == 0);
      EXPECT_EQ(d.IsEnabled(S::kChangeMethodNote), c.renderer == 0);
      d.Click(IDOK);
    });
    EXPECT_EQ(Key().GetString("OpenGL"), c.written) << c.stored.value_or("none");
    // The display page keeps its settings in the registry alone, so the record must not change.
    EXPECT_EQ(state.ToBytes(), before);
  }
}

TEST_F(OrvEnvPrpTest, DisplayApplyWritesAtOnceAndCancelKeepsIt) {
  Key().SetString("OpenGL", "0 0 1 0 0");
  const Bytes before = state.ToBytes();
  // Captures `this` because the step reads the registry through Key() while the sheet is still
  // open.
  EXPECT_FALSE(Open([this](DialogDriver& d) {
    d.ChoosePage(kDisplayTab);
    d.Click(S::kSoftware);
    EXPECT_FALSE(d.IsEnabled(S::kChangeMethod));
    d.Click(ID_APPLY_NOW);
    EXPECT_EQ(Key().GetString("OpenGL"), "1 0 1 0 0");
    // These later clicks are not applied. Neither changing to another page nor Cancel may write
    // them, so the value from Apply stands.
    d.Click(S::kHardware);
    d.Click(S::kChangeMethod);
    d.ChoosePage(kWorkTab);
    d.Type(W::kGrid, "20");
    d.Click(IDCANCEL);
  }));
  EXPECT_EQ(Key().GetString("OpenGL"), "1 0 1 0 0");
  EXPECT_EQ(state.ToBytes(), before);
  // Cancel also keeps the record from the engine, even though Apply was pressed earlier.
  EXPECT_FALSE(handed);
}

TEST(OrvEnvPrpNoKeyTest, WithoutTheKeyTheDisplayPageStartsCheckedAndClosesQuietly) {
  // An empty registry without the key, which is why this test does not use the fixture or its
  // Key().
  TempRegistry registry;
  COrvState state;
  ModalScript script;
  script.Then(kSheet, [](DialogDriver& d) {
    d.ChoosePage(kDisplayTab);
    EXPECT_EQ(d.Checked(S::kHardware), 1);
    // Differs from a key that merely lacks the value: there the box starts unchecked, here
    // checked.
    EXPECT_EQ(d.Checked(S::kChangeMethod), 1);
    d.Click(IDOK);
  });
  // Hands a local record straight to the sheet, so neither theApp.m_state nor the installed hook
  // is involved.
  EXPECT_TRUE(RunEnvironmentSheet(state));
  EXPECT_TRUE(script.Messages().empty());
  // Pressing OK with the display page shown must not create the key.
  EXPECT_FALSE(RegistryKey::Open(kVessaroKey));
}

TEST(OrvEnvPrpNotInstalledTest, WithoutTheViewDialogsNothingOpens) {
  // Removes the hook whatever earlier tests left there and keeps it, so that it can be put back at
  // the end.
  const EnvironmentSheet previous = SetEnvironmentSheet({});
  // No step is queued, because no window is expected; a call that finds no sheet installed simply
  // returns false.
  ModalScript script;
  EXPECT_FALSE(OpenEnvironmentSheet());
  EXPECT_TRUE(script.Problems().empty());
  SetEnvironmentSheet(previous);
}

TEST_F(OrvEnvPrpTest, EnvironmentSheetScreenshot) {
  // Fixes what the display page shows, since its look depends on this value.
  Key().SetString("OpenGL", "0 0 1 0 0");
  // Turns the connect switch on so that the rows depending on it are drawn enabled.
  state.m_pgnConnect = 1;
  Open([](DialogDriver& d) {
    // Indexed by the tab number, so the order has to match the Tab enum. The names are also the
    // file names of the saved and the expected images.
    const char* names[] = {"env-work", "env-polygon", "env-image", "env-display", "env-other"};
    for (int tab = kWorkTab; tab <= kOtherTab; ++tab) {
      d.ChoosePage(tab);
      EXPECT_TRUE(LayoutProblems(d.Window()).empty()) << names[tab] << ": " << LayoutProblems(d.Window()).front();
      const std::string name = std::string(names[tab]) + ".png";
      const std::filesystem::path file = std::filesystem::path(ORV_SCREENSHOT_DIR) / "views" / name;
      EXPECT_TRUE(SaveScreenshot(d.Window(), file));
      EXPECT_TRUE(SavedImageMatchesExpected(file, ExpectedImages(ORV_TEST_DATA) / name, kWindowTolerance));
    }
    d.Click(IDCANCEL);
  });
}

}  // namespace
}  // namespace vw
