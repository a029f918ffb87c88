#include "views/light/LightCtrl.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "light/doc/LightDoc.h"
#include "light/scene/LgtRoom.h"
#include "views/light/tests/engine/LightViewFixture.h"

namespace {

using namespace light_view_test;

constexpr char kFinished[] = "照明計算が終了しました。";

TEST_F(LightViewTest, MembersAnswerByIdentifierAndFalseWithoutADocument) {
  const orv::DispatchTable& table = CLightCtrl::Dispatch();
  CLightCtrl bare;
  for (orv::DISPID id : {7, 8, 11, 12, 13, 14, 16}) EXPECT_EQ(orv::GetProperty(bare, table, id), QVariant(false)) << id;
  EXPECT_EQ(orv::GetProperty(bare, table, 15), QVariant(QString()));
  EXPECT_EQ(orv::Invoke(bare, table, 25, {2}), QVariant(false));
  EXPECT_EQ(bare.Command("ClcStt"), QString());

  CLightCtrl* view = LitRoomView();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->GetDocument(), nullptr);
  EXPECT_EQ(orv::GetProperty(*view, table, 2), QVariant(QString("light")));
  EXPECT_EQ(orv::GetProperty(*view, table, 4), QVariant(true));
  // Nothing runs: calc is off, stop and break are on.
  EXPECT_EQ(orv::GetProperty(*view, table, 11), QVariant(false));
  EXPECT_EQ(orv::GetProperty(*view, table, "stop"), QVariant(true));
  EXPECT_EQ(orv::GetProperty(*view, table, "break"), QVariant(true));
  EXPECT_TRUE(orv::SetProperty(*view, table, 11, true)) << "read-only: the value is ignored";
  EXPECT_EQ(orv::GetProperty(*view, table, 11), QVariant(false));
  EXPECT_EQ(orv::Invoke(*view, table, 25, {2}), QVariant(true));
  EXPECT_EQ(orv::Invoke(*view, table, "SetColTyp", {3}), QVariant(true));
  EXPECT_EQ(State(*view).displayType, 2);
  EXPECT_EQ(State(*view).colorType, 3);
  // A converted document is untitled and modified.
  EXPECT_EQ(view->GetDocument()->m_untitled, 1);
  EXPECT_EQ(State(*view).modified, 1);

  // The mode: a tool sets it, naming it again ends it, the lighting
  // commands keep it.
  EXPECT_EQ(view->Command("ClcClr"), "");
  EXPECT_EQ(view->Command("Select"), "Select");
  EXPECT_EQ(view->GetDocument()->m_mode, "Select");
  EXPECT_EQ(view->Command("AmbSwt"), "Select");
  EXPECT_EQ(view->Command("Select"), "");
  EXPECT_EQ(view->GetDocument()->GetGUI()->m_tool, 0);

  // A name in use is refused with a message; so is a model that is not open.
  CLightCtrl other;
  EXPECT_EQ(other.NewDoc("model", "light"), "");
  EXPECT_EQ(messages, std::vector<std::string>{"light は既に使用しているので開けません。"});
  EXPECT_EQ(other.NewDoc("no model", "light 2"), "");
  EXPECT_EQ(FindDocument("light 2", CViewDoc::kLight, CViewDoc::kNoId), nullptr);
}

TEST_F(LightViewTest, TheTimerTurnsEachFlagIntoItsEventInOrder) {
  CLightCtrl* view = LitRoomView();
  ASSERT_NE(view, nullptr);
  CLightState& state = State(*view);
  CLightViewDoc& doc = *view->GetDocument();
  CKvvState& kvv = *doc.GetKvvState();
  kvv.outputName = "/tmp/room.kvv";
  events.clear();
  state.redrawRequest = state.infoChanged = state.calcChanged = state.stopChanged = 1;
  state.ratioChanged = state.visibleChanged = state.calcFinished = 1;
  state.calculating = 1;
  state.stopRequest = 1;
  state.progress = 0.413f;
  doc.m_kvvWritten = 1;
  view->OnTimer(CLightCtrl::kTimerId);
  EXPECT_EQ(EventIds(), (std::vector<orv::DISPID>{kUpdateInfo, kUpdateCalc, kUpdateStop, kUpdateRatio, kUpdateVisible,
                                                  kMessage, kOpenKVV}));
  ASSERT_EQ(events.size(), 7u);
  EXPECT_EQ(events[1].second, QVariantList{true});
  EXPECT_EQ(events[2].second, QVariantList{false}) << "a pause is requested";
  EXPECT_EQ(events[3].second, QVariantList{41.0f});
  EXPECT_EQ(events[5].second, QVariantList{QString(kFinished)});
  EXPECT_EQ(events[6].second, QVariantList{QString("/tmp/room.kvv")});
  EXPECT_EQ(state.redrawRequest + state.infoChanged + state.calcChanged + state.stopChanged + state.ratioChanged +
                state.visibleChanged + state.calcFinished + doc.m_kvvWritten,
            0);

  // The percentage fires only when its whole number changes.
  const struct {
    float progress;
    int fired;  // -1: nothing
  } steps[] = {{0.418f, -1}, {0.425f, 42}, {0.429f, -1}, {0.0f, 0}};
  for (const auto& step : steps) {
    events.clear();
    state.progress = step.progress;
    state.ratioChanged = 1;
    view->OnTimer(CLightCtrl::kTimerId);
    if (step.fired < 0) {
      EXPECT_TRUE(events.empty()) << step.progress;
    } else {
      EXPECT_EQ(events, (Events{{kUpdateRatio, {static_cast<float>(step.fired)}}})) << step.progress;
    }
  }

  // A running calculation shows how far it is from its end condition; once
  // it has ended only the step progress counts again.
  for (const auto& [running, fired] : {std::pair{uint8_t{1}, 63}, std::pair{uint8_t{0}, 0}}) {
    events.clear();
    state.running = running;
    state.overallProgress = 0.637f;
    state.ratioChanged = 1;
    view->OnTimer(CLightCtrl::kTimerId);
    EXPECT_EQ(events, (Events{{kUpdateRatio, {static_cast<float>(fired)}}})) << int{running};
  }

  // The engine's end text, when it has one, is the message.
  events.clear();
  state.stopRequest = 0;
  state.endText = std::string(kFinished) + "\n間接光のｴﾈﾙｷﾞｰがまだ 12.5% 残っています。";
  state.calcFinished = 1;
  view->OnTimer(CLightCtrl::kTimerId);
  EXPECT_EQ(events, (Events{{kMessage, {QString::fromStdString(state.endText)}}}));

  // After an abort the end of the calculation shows nothing.
  events.clear();
  state.calcFinished = 1;
  state.stopRequest = 2;
  view->OnTimer(CLightCtrl::kTimerId);
  EXPECT_TRUE(events.empty());
}

TEST_F(LightViewTest, TheCalculationRunsInsideItsCommandWhileTicksAndAPauseArriveNested) {
  CLightCtrl* view = LitRoomView();
  ASSERT_NE(view, nullptr);
  CLightState& state = State(*view);
  events.clear();
  int pumps = 0;
  bool closed = true;
  std::vector<bool> calcWhileRunning;
  orv::SetPumpHook([&] {
    ++pumps;
    // The shell's timer ticks and clicks while the calculation pumps.
    view->OnTimer(CLightCtrl::kTimerId);
    if (pumps == 1) {
      calcWhileRunning.push_back(view->calc());
      closed = view->CloseDoc("light");
      answer = orv::IDNO;
      view->Command("ClcBrk");
      EXPECT_EQ(state.stopRequest, 0) << "abort declined";
      answer = 0;
      view->Command("ClcPas");
    }
  });
  EXPECT_EQ(view->Command("ClcStt"), "") << "the calculation keeps the mode";
  orv::SetPumpHook({});
  EXPECT_GT(pumps, 0);
  EXPECT_EQ(calcWhileRunning, std::vector<bool>{true});
  EXPECT_FALSE(closed) << "no close while calculating";
  EXPECT_EQ(std::count(messages.begin(), messages.end(), "照明計算を終了させてください。"), 1);
  EXPECT_EQ(state.calculating, 0);
  view->OnTimer(CLightCtrl::kTimerId);
  const std::vector<orv::DISPID> ids = EventIds();
  // UpdateCalc (true) came from a tick during the run, before the pause's
  // UpdateStop (false); the end: UpdateCalc (false) and the message.
  const auto running = std::find(events.begin(), events.end(), Events::value_type{kUpdateCalc, {true}});
  const auto paused = std::find(events.begin(), events.end(), Events::value_type{kUpdateStop, {false}});
  const auto ended = std::find(events.begin(), events.end(), Events::value_type{kUpdateCalc, {false}});
  ASSERT_NE(running, events.end());
  ASSERT_NE(paused, events.end());
  ASSERT_NE(ended, events.end());
  EXPECT_LT(running, paused);
  EXPECT_LT(paused, ended);
  // Paused: the end says so with the view's own message, and no more.
  EXPECT_EQ(std::count(messages.begin(), messages.end(), kFinished), 1);
  EXPECT_EQ(State(*view).endText, "");
  EXPECT_EQ(view->Command("ClcCnt"), "") << "a paused calculation continues";
}

TEST_F(LightViewTest, OpeningWithCalculateAtOnceStartsTheCalculation) {
  ASSERT_NE(RoomModel(), nullptr);
  for (int32_t windowMode : {CLightSetup::kOpenWindow, CLightSetup::kOpenAndCalculate}) {
    const std::string name = "light " + std::to_string(windowMode);
    CLightCtrl maker;
    ASSERT_EQ(maker.NewDoc("model", QString::fromStdString(name)).toStdString(), name);
    CLightCtrl* view = View(name);
    State(*view).setup.windowMode = windowMode;
    events.clear();
    EXPECT_EQ(view->Command("OpnStt"), "");
    EXPECT_EQ(EventIds().front(), kUpdateMenu);
    EXPECT_EQ(State(*view).calcFinished, windowMode == CLightSetup::kOpenAndCalculate ? 1 : 0) << windowMode;
  }
}

}  // namespace

namespace {

// The rooms of the lit scene other than the outer room that are hidden.
int HiddenRooms(const CLightViewDoc& doc) {
  const auto& light = *static_cast<const CLightDoc*>(doc.m_engine);
  int hidden = 0;
  for (size_t r = 0; r < light.rooms.size(); ++r) {
    hidden += light.rooms[r]->outerRoom == 0 && light.rooms[r]->IsHidden() ? 1 : 0;
  }
  return hidden;
}

TEST_F(LightViewTest, TheRightButtonMenuActsOnTheSelectionOfTheActiveDocumentOnly) {
  CLightCtrl* view = LitRoomView();
  ASSERT_NE(view, nullptr);
  CLightViewDoc& doc = *view->GetDocument();
  std::vector<orv::MenuItem> shown;
  unsigned chosen = 0;
  int menus = 0;
  orv::SetPopupMenuResponder([&](const std::vector<orv::MenuItem>& items) {
    ++menus;
    shown = items;
    return chosen;
  });
  const QPoint wall = At(*view, {1.0, kDepth / 2, 1500.0});

  // A view whose document is not the active one neither selects nor opens a menu.
  CLightCtrl maker;
  ASSERT_EQ(maker.NewDoc("", "empty"), "empty");
  CLightCtrl* other = View("empty", 1);
  view->Activate();
  other->OnRButtonDown(0, wall.x(), wall.y());
  other->OnRButtonUp(0, wall.x(), wall.y());
  EXPECT_EQ(menus, 0);

  const auto click = [&](unsigned id) {
    chosen = id;
    view->OnRButtonDown(0, wall.x(), wall.y());
    view->OnRButtonUp(0, wall.x(), wall.y());
  };
  // "削除(&D)" is no choice on a wall: nothing changes.
  click(CLightCtrl::kPopupDelete);
  ASSERT_EQ(menus, 1);
  ASSERT_EQ(State(*view).selection.size(), 1u) << "the right button selected the wall";
  ASSERT_EQ(shown.size(), 13u);
  EXPECT_EQ(shown[8].text, "その他の部屋を非表示(&H)");
  EXPECT_FALSE(shown[2].enabled);
  EXPECT_TRUE(shown[8].enabled);
  EXPECT_EQ(view->m_rightButton, 0);
  EXPECT_EQ(HiddenRooms(doc), 0);

  // The selected wall's room stays shown; the tree hears of the change.
  click(CLightCtrl::kPopupHideOthers);
  EXPECT_EQ(HiddenRooms(doc), 0);
  EXPECT_EQ(State(*view).treeChanged, 1);
  click(CLightCtrl::kPopupShowAll);
  EXPECT_EQ(HiddenRooms(doc), 0);

  const CVector3D eye = view->GetRC()->camera.m_eye;
  click(CLightCtrl::kPopupFitView);
  EXPECT_NE(view->GetRC()->camera.m_eye, eye);
}

}  // namespace
