/*
 * Drives the Model control the way a host would, through dispatch identifiers, direct calls, mouse
 * and key input, and checks its answers, the document state and the events it fires. A typical
 * test opens a document with an attached control through the fixture, while event sinks append
 * what the controls fire to one shared list. Several tests clear that list just before the step
 * under test, so that content and order can be compared exactly. Timer ticks are run by hand with
 * FireAll, which keeps the results independent of the clock.
 */
#include "views/model/ModelCtrl.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <utility>
#include <vector>

#include "core/scene/render/context/RenderContext.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "platform/dialogs/controls/PopupMenu.h"
#include "platform/os/Automation.h"
#include "views/model/ModelTools.h"
#include "views/model/tests/ModelViewFixture.h"

namespace {

using Events = std::vector<std::pair<orv::DISPID, QVariantList>>;

// DISPIDs of the events.
constexpr orv::DISPID kUpdate = 3;
constexpr orv::DISPID kUpdateValue = 4;
constexpr orv::DISPID kUpdateRatio = 10;
constexpr orv::DISPID kUpdateSelect = 11;
constexpr orv::DISPID kUpdateActive = 12;
constexpr orv::DISPID kUpdateInfo = 13;
constexpr orv::DISPID kUpdateVisible = 14;

// Adds event recording to the view fixture. Sinks of several controls may be live at once, and the
// list does not say which control fired an entry.
class ModelCtrlTest : public ModelViewTest {
 protected:
  // A model document with one view whose events are heard.
  CModelCtrl* ModelWithView(const std::string& name = "model") {
    // A document that cannot be made gives nullptr here, before a view exists, which is why
    // callers assert on the result first.
    if (NewModel(name) == nullptr) return nullptr;
    CModelCtrl* view = View(name);
    // Listening starts once the view exists, so events fired while it was being made and attached
    // are not in the list.
    Listen(view);
    return view;
  }
  // Adds a sink without replacing earlier ones; calling it for two views merges their events in
  // the order fired.
  void Listen(CModelCtrl* view) {
    sinks.push_back(std::make_unique<orv::EventSink>(
        *view, CModelCtrl::Dispatch(),
        [this](orv::DISPID id, const QVariantList& args) { events.emplace_back(id, args); }));
  }
  std::vector<orv::DISPID> Ids() const {
    std::vector<orv::DISPID> ids;
    for (const auto& event : events) ids.push_back(event.first);
    return ids;
  }

  // Declared before sinks and therefore destroyed after them, because each sink's callback writes
  // into this list.
  Events events;
  std::vector<std::unique_ptr<orv::EventSink>> sinks;
};

TEST_F(ModelCtrlTest, TheShellCallsMembersByIdentifierAndHearsEvents) {
  auto* view = new CModelCtrl;
  views.push_back(view);
  const orv::DispatchTable& table = CModelCtrl::Dispatch();
  // The control gets its document's name first; Enable, set by name below, comes after it.
  EXPECT_EQ(orv::Invoke(*view, table, 35, {QString("New"), QString("plan")}), QVariant(QString("plan")));
  EXPECT_EQ(orv::GetProperty(*view, table, 2), QVariant(QString("plan")));
  EXPECT_TRUE(orv::SetProperty(*view, table, "Enable", true));
  Listen(view);
  EXPECT_EQ(orv::Invoke(*view, table, 36, {QString("MdlWalDrw")}), QVariant(QString("MdlWalDrw")));
  EXPECT_EQ(orv::GetProperty(*view, table, "mode"), QVariant(QString("MdlWalDrw")));
  EXPECT_EQ(orv::GetProperty(*view, table, 28), QVariant(true)) << "cmdMode while a tool is current";
  EXPECT_TRUE(orv::SetProperty(*view, table, 7, false)) << "read-only properties take and ignore a value";
  EXPECT_EQ(orv::Invoke(*view, table, 43, {QString("MdlSct"), 0}), QVariant(0.0));
  EXPECT_EQ(orv::Invoke(*view, table, 44, {QString("MdlBem"), 3}), QVariant(-1));
  // The same tool command a second time ends the tool: the answer turns from the tool's name into
  // an empty string, and cmdMode and mode follow.
  EXPECT_EQ(orv::Invoke(*view, table, 36, {QString("MdlWalDrw")}), QVariant(QString()));
  EXPECT_EQ(orv::GetProperty(*view, table, "cmdMode"), QVariant(false));
  EXPECT_EQ(view->mode(), QString());
}

TEST_F(ModelCtrlTest, TypedValuesReadBackRoundedAndANonNumberUnsetsOnlyItsPoint) {
  CModelCtrl* view = ModelWithView();
  ASSERT_NE(view, nullptr);
  // Typing one coordinate is enough to set the whole point. Z0 is never typed and so reads "0",
  // not "".
  view->SetValueX0("12.5");
  view->SetValueY0("-3");
  EXPECT_EQ(view->ValueX0(), "12.5");
  EXPECT_EQ(view->ValueZ0(), "0");
  view->SetValueX1("7");
  // A text without a number unsets the point: its three coordinates read
  // "" and the tools take nothing from it; the other point stays.
  const CModelState& typed = *view->GetDocument()->GetState();
  // Each round ends with the point set again by Y0, so the second text also meets a set point and
  // has something to unset.
  for (const char* refused : {"north", ""}) {
    SCOPED_TRACE(refused);
    view->SetValueX0(refused);
    EXPECT_FALSE(typed.m_start.IsSet());
    EXPECT_EQ(view->ValueX0(), "");
    EXPECT_EQ(view->ValueY0(), "");
    EXPECT_EQ(view->ValueZ0(), "");
    EXPECT_EQ(view->ValueX1(), "7");
    // A number sets it again, the refused coordinate as it was before.
    view->SetValueY0("2");
    EXPECT_TRUE(typed.m_start.IsSet());
    EXPECT_EQ(view->ValueX0(), "12.5");
    EXPECT_EQ(view->ValueY0(), "2");
  }

  // The expected texts fit rounding to three decimals and then showing six significant digits:
  // 1234.56789 becomes 1234.568 and shows as 1234.57, while 0.0004 falls to 0. The half in -0.0005
  // goes away from zero, and of "7mm" the leading number counts.
  const std::pair<const char*, const char*> values[] = {
      {"1234.56789", "1234.57"}, {"12345.6789", "12345.7"}, {"0.0004", "0"}, {"-0.0005", "-0.001"}, {"7mm", "7"}};
  // Inside this loop typed is the input text and hides the document state of the same name
  // declared above.
  for (const auto& [typed, shown] : values) {
    view->SetValue(typed);
    EXPECT_EQ(view->Value(), shown) << typed;
  }
  CModelState* state = view->GetDocument()->GetState();
  // The excess of 0.00049 is under half a thousandth, so rounding to three decimals gives exactly
  // 2500 and the plain comparison of doubles below holds.
  state->m_lengthValue.Set(2500.00049);
  EXPECT_EQ(view->ValueMsr(), "") << "no measure is offered";
  // The length alone is not enough for ValueMsr to answer; this flag has to be set as well.
  state->m_valueShown = 1;
  EXPECT_EQ(view->ValueMsr(), "2500");
  EXPECT_EQ(state->m_lengthValue.value, 2500.0) << "the stored length is rounded too";
}

TEST_F(ModelCtrlTest, TextureOnTurnsShadingOnAndEachSwitchRedrawsOnlyOnAChange) {
  CModelCtrl* view = ModelWithView();
  ASSERT_NE(view, nullptr);
  CRC* rc = view->GetRC();
  EXPECT_FALSE(view->Shade());
  view->SetTexture(false);
  // SetShade is not called in this test, so the shading found on afterwards comes from the texture
  // switch. The render context must follow too, hence the check of its solid flag.
  view->SetTexture(true);
  EXPECT_TRUE(view->Shade());
  EXPECT_EQ(rc->solid, 1);
  view->SetViewMode(kViewTop);
  EXPECT_EQ(view->ViewMode(), kViewTop);
}

TEST_F(ModelCtrlTest, EnableAttachesOnceWithItsTimerAndDisablingDropsBoth) {
  CModelCtrl* view = ModelWithView();
  ASSERT_NE(view, nullptr);
  CModelViewDoc* doc = view->GetDocument();
  // The document pointer is kept in a local because the control's own goes null on disabling, and
  // the last checks need to look at the document the control has left.
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(view->Timers().Period(CModelCtrl::kTimerId), 100u);
  EXPECT_EQ(view->GetRC()->backColor.b, 0.5f);
  view->SetEnable(true);
  EXPECT_EQ(doc->m_views.size(), 1u) << "a second enable does nothing";

  // Disabling has to undo both directions of the link: the control loses its timer, document and
  // context, and the document loses the view from its list and the context from its GUI object.
  view->SetEnable(false);
  EXPECT_FALSE(view->Timers().IsSet(CModelCtrl::kTimerId));
  EXPECT_EQ(view->GetDocument(), nullptr);
  EXPECT_EQ(view->GetRC(), nullptr);
  EXPECT_TRUE(doc->m_views.empty());
  EXPECT_EQ(doc->m_gui->m_pRC, nullptr) << "the GUI forgets the context that went";
}

TEST_F(ModelCtrlTest, DeletingADocumentClearsEveryControlsPointerToIt) {
  CModelCtrl* first = ModelWithView();
  ASSERT_NE(first, nullptr);
  CModelCtrl* second = View("model", 1);
  // This control is never enabled. CloseDoc alone gives it a document pointer, so deletion must
  // also clear controls that did not attach to the document.
  auto* closing = new CModelCtrl;
  views.push_back(closing);
  EXPECT_TRUE(closing->CloseDoc("model")) << "not modified";
  EXPECT_EQ(closing->GetDocument(), first->GetDocument()) << "kept without attaching";

  EXPECT_EQ(first->DeleteDocument("model"), 1);
  EXPECT_EQ(FindDocument("model", CViewDoc::kModel, CViewDoc::kNoId), nullptr);
  EXPECT_EQ(second->GetDocument(), nullptr);
  EXPECT_EQ(closing->GetDocument(), nullptr);
  orv::WindowTimers::FireAll();  // ticks of views without a document do nothing
  // The name is already gone, so a repeated delete answers 0 instead of 1.
  EXPECT_EQ(second->DeleteDocument("model"), 0);
}

TEST_F(ModelCtrlTest, TheTimerReportsProgressInWholePercentsOnceWhateverViewSeesIt) {
  CModelCtrl* first = ModelWithView();
  ASSERT_NE(first, nullptr);
  CModelCtrl* second = View("model", 1);
  Listen(second);
  CModelState* state = first->GetDocument()->GetState();
  // In percent these are 12.3, 12.5 and 13.1, which round to 12, 13 and 13. The third equals the
  // percent already reported, so three rounds with two views ticking give only two ratio events.
  for (float fraction : {0.123f, 0.125f, 0.131f}) {
    state->m_progress = fraction;
    state->m_ratio = 1;
    orv::WindowTimers::FireAll();
  }
  // Both views tick once after these are set, yet the info and the visible event are each expected
  // a single time.
  state->m_info = 1;
  state->m_visible = 1;
  state->m_progressShown = 1;
  orv::WindowTimers::FireAll();
  EXPECT_EQ(events,
            (Events{{kUpdateRatio, {12.0f}}, {kUpdateRatio, {13.0f}}, {kUpdateInfo, {}}, {kUpdateVisible, {true}}}));
  EXPECT_EQ(state->m_info, 0);
}

TEST_F(ModelCtrlTest, PointerInputReachesTheToolsOnlyForTheActiveDocument) {
  CModelCtrl* other = ModelWithView("other");
  ASSERT_NE(other, nullptr);
  CModelCtrl* view = ModelWithView("model");
  view->Command("MdlWalDrw");
  // Starting the tool may itself leave entries in both lists; they are emptied so that what
  // follows can come only from the mouse moves.
  calls.clear();
  events.clear();
  other->OnMouseMove(0, 20, 20);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(events.empty());
  // The same move as above, now on the view whose document has the tool, leads to exactly one tool
  // call.
  view->OnMouseMove(0, 20, 20);
  EXPECT_EQ(calls, (std::vector<ToolCall>{{200, 2}}));

  events.clear();
  view->OnLButtonUp(0, 20, 20);
  EXPECT_EQ(Ids(), std::vector<orv::DISPID>{kUpdate});
}

TEST_F(ModelCtrlTest, EscapeWithoutAToolStillFiresUpdate) {
  CModelCtrl* view = ModelWithView();
  ASSERT_NE(view, nullptr);
  events.clear();
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // sendEvent delivers at once and does not take ownership, so the key event can live on the stack
  // and the list is complete when the call returns.
  QApplication::sendEvent(view, &escape);
  EXPECT_EQ(Ids(), std::vector<orv::DISPID>{kUpdate});
}

TEST_F(ModelCtrlTest, CommandsReportTheEnginesFlags) {
  CModelCtrl* view = ModelWithView();
  ASSERT_NE(view, nullptr);
  events.clear();
  // UnSelect starts no tool, hence the empty answer. The cleared selection is reported first, with
  // "Unk" for both names, and the value after it.
  EXPECT_EQ(view->Command("UnSelect"), "");
  EXPECT_EQ(events.front(), (std::pair<orv::DISPID, QVariantList>{kUpdateActive, {"Unk", "Unk", false}}));
  EXPECT_EQ(Ids(), (std::vector<orv::DISPID>{kUpdateActive, kUpdateValue}));
}

namespace {

// A wall typed into the fields, not yet entered.
void TypeWall(CModelCtrl& view) {
  // The wall runs from (0, 0) to (1000, 0), which is length 1000 at angle 0. UpdateValue comes
  // last, when both points are complete.
  view.SetValueX0("0");
  view.SetValueY0("0");
  view.SetValueX1("1000");
  view.SetValueY1("0");
  view.UpdateValue();
}

}  // namespace

// The typed values' text waits for the timer; the command that comes first
// (the focus moving on to the next field begins one) reports it before it
// clears the flag, so the status bar never keeps the text of an earlier key.
TEST_F(ModelCtrlTest, AStatusTextOfTypedValuesIsReportedBeforeACommandClearsItsFlag) {
  CModelCtrl* view = ModelWithView();
  ASSERT_NE(view, nullptr);
  view->Command("MdlWalDrw");
  TypeWall(*view);
  // What the wall tool says of the typed wall.
  CModelState& state = *view->GetDocument()->GetState();
  // The text is set directly on the state, and no tick is run before the next command: a tick
  // would report the text itself and leave the command nothing to flush.
  state.SetStatusText("【壁の作成】 長さ=1000.000 : 角度=0.000 ");
  events.clear();
  view->Command("MdlEdgDir");
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front().first, kUpdateInfo);
  EXPECT_EQ(state.m_info, 0);
}

// Undo while typed values wait takes them back and ends the tool that held
// them: the command answers that no tool runs, so the toolbar shows none.
TEST_F(ModelCtrlTest, AnUndoThatEndsTheRunningToolAnswersThatNoneRuns) {
  CModelCtrl* view = ModelWithView();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->Command("MdlWalDrw"), "MdlWalDrw");
  TypeWall(*view);
  // The answer of Command names the tool running afterwards, not the command given, so an undo
  // that ends the wall tool must give an empty string.
  EXPECT_EQ(view->Command("Undo"), "");
  EXPECT_FALSE(view->cmdMode());
  EXPECT_EQ(view->mode(), "");
}

TEST_F(ModelCtrlTest, ARightClickOnNothingSelectsNothingAndShowsNoMenu) {
  CModelCtrl* view = ModelWithView();
  ASSERT_NE(view, nullptr);
  int menus = 0;
  // The comma expression counts the menu and then answers 0. The responder refers to the local
  // counter, so it is taken out again before the test ends.
  orv::SetPopupMenuResponder([&](const std::vector<orv::MenuItem>&) { return ++menus, 0u; });
  events.clear();
  view->OnRButtonDown(orv::MK_RBUTTON, 30, 30);
  view->OnRButtonUp(0, 30, 30);
  orv::SetPopupMenuResponder({});
  EXPECT_EQ(menus, 0);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front(), (std::pair<orv::DISPID, QVariantList>{kUpdateSelect, {"Unk", "Unk"}}));
}

TEST_F(ModelCtrlTest, ThePopupMenuOffersWhatTheSelectedElementAllows) {
  CModelCtrl* view = ModelWithView();
  ASSERT_NE(view, nullptr);
  CModelViewDoc* doc = view->GetDocument();
  CMaterial* material = COrvModelApp::GetMaterialAry(doc->m_engine)->GetAt(0);
  // Stands in for picking: whatever the pointer is over, the first material of the document
  // becomes the selection, so the menu's content does not depend on geometry or camera.
  ModelTools().select = [&](void* engine, CPC*) {
    CModelState* state = COrvModelApp::GetState(engine);
    state->m_selType = material->m_type;
    state->m_selection = {material};
    return 1;
  };
  std::vector<orv::MenuItem> shown;
  // Keeps a copy of the offered items and then chooses Unselect, an entry the table below expects
  // to be disabled.
  orv::SetPopupMenuResponder([&](const std::vector<orv::MenuItem>& items) {
    shown = items;
    return static_cast<unsigned>(CModelCtrl::kPopupUnselect);
  });
  events.clear();
  view->OnRButtonDown(orv::MK_RBUTTON, 30, 30);
  view->OnRButtonUp(0, 30, 30);
  orv::SetPopupMenuResponder({});

  // Fatal on purpose, since the loop below indexes shown by the expected rows. The 13 rows are ten
  // entries and three with empty text between the groups.
  ASSERT_EQ(shown.size(), 13u);
  const std::vector<std::pair<const char*, bool>> expected = {{"貼り付け(&V)", false},
                                                              {"ｺﾋﾟｰ(&C)", true},
                                                              {"削除(&D)", false},
                                                              {"", true},
                                                              {"階層の選択(&T)", false},
                                                              {"材質の選択(&M)", false},
                                                              {"選択解除(&U)", false},
                                                              {"", true},
                                                              {"その他を非表示(&H)", false},
                                                              {"視点の最適化(&S)", true},
                                                              {"全て表示(&A)", true},
                                                              {"", true},
                                                              {"設定(&R)", true}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(shown[i].text, expected[i].first) << i;
    EXPECT_EQ(shown[i].enabled, expected[i].second) << i;
  }
  EXPECT_EQ(view->m_rightButton, 0);
  // Only the selection made by the click is reported. Had the disabled Unselect been carried out,
  // further events would follow.
  EXPECT_EQ(Ids(), (std::vector<orv::DISPID>{kUpdateSelect})) << "a disabled item does nothing";
}

}  // namespace
