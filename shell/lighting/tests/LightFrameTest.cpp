/*
 * Runs the lighting window inside the real main window, on a model of one room built afresh for
 * each test. Tools are clicked through the main window's dispatcher and the results read from the
 * toolbar, the views and the engine's state. Dialogs and message boxes are answered by hooks, so
 * no test waits for a user. A pump hook lets a test act in the middle of a calculation, which
 * otherwise holds the caller until it ends.
 */
#include "shell/lighting/LightFrame.h"
#include "shell/viewer/KvvFrame.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <memory>

#include "light/app/LightApp.h"
#include "light/calc/LightSetup.h"
#include "light/doc/LightState.h"
#include "model/app/ModelApp.h"
#include "model/document/doc/ModelDoc.h"
#include "model/elements/faces/panels/tests/PanelFixture.h"
#include "model/tests/BoxRoom.h"
#include "platform/dialogs/Modal.h"
#include "platform/os/MessagePump.h"
#include "platform/os/Registry.h"
#include "platform/os/Time.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/MessageBox.h"
#include "shell/app/HostStart.h"
#include "shell/bands/BarControl.h"
#include "shell/dispatch/Dispatcher.h"
#include "shell/frame/CommandCursor.h"
#include "shell/main/MainWindow.h"
#include "shell/main/MdiDocumentArea.h"
#include "shell/modelling/ModelFrame.h"
#include "shell/program/FrameKinds.h"
#include "testing/TempFolder.h"
#include "testing/TempRegistry.h"
#include "views/light/LightCtrl.h"
#include "views/light/LightViewDoc.h"
#include "views/model/ModelCtrl.h"
#include "views/model/ModelViewDoc.h"
#include "views/module/SettingsStore.h"

namespace {

constexpr double kWidth = 3600.0;
constexpr double kDepth = 2700.0;

// The program's main window with a model of one room with a window through
// its front wall, daylight at noon in June and the quickest calculation.
class LightFrameTest : public testing::Test {
 protected:
  // The hooks are installed before the main window exists, so a message or dialog during its start
  // is answered too.
  void SetUp() override {
    InstallHostDialogs();
    orv::RegistryKey::Create(kVessaroKey)->SetString(kInstallDirectoryValue, ORV_LIBRARY_DIR);
    // Each text is recorded for later checks. The reply is the member answer, or the box's default
    // button while that is 0.
    orv::SetMessageBoxResponder([this](const std::string& text, const std::string&, unsigned flags) {
      messages.push_back(text);
      return answer != 0 ? answer : orv::DefaultButton(flags);
    });
    // Modal dialogs are rejected at once instead of blocking the test.
    orv::SetModalHook([](QDialog& dialog) { dialog.reject(); });
    // Each file dialog returns the same path in the temporary folder, so saving and reopening meet
    // at one file.
    orv::SetFileDialogResponder([this](const orv::FileDialogRequest&) {
      return orv::FileDialogResult{true, Saved(), 1};
    });
    // The wizard is replaced by one that leaves the document alone, so the model's content comes
    // from BuildRoom.
    COrvModelApp::SetPlaneWizard([](CModelDoc&, std::string&) { return 1; });
    main = std::make_unique<CMainWindow>();
    RegisterFrameKinds(main->Kinds(), *main);
    main->Show();
    QApplication::processEvents();
    main->NewModel();
    ASSERT_EQ(Windows().size(), 1u) << testing::PrintToString(messages);
    BuildRoom(Model());
  }
  // The pump hook goes first because it may refer to locals of a test that has ended. The
  // answering hooks stay until the main window is gone, as closing it may still ask something.
  void TearDown() override {
    orv::SetPumpHook({});
    main.reset();
    EndControlModule();
    COrvModelApp::SetPlaneWizard({});
    orv::SetFileDialogResponder({});
    orv::SetModalHook({});
    orv::SetMessageBoxResponder({});
  }

  // The order matters: the room can only be found after the walls have been added and the model
  // rebuilt. A failed assertion leaves just this function, which is why SetUp calls it last.
  static void BuildRoom(CModelDoc& doc) {
    AddBoxWalls(kWidth, kDepth);
    RebuildAll(doc);
    CRoom* room = FindRoom(doc, false);
    ASSERT_NE(room, nullptr);
    CParts* window = AddOpening(doc, 1200.0, 900.0);
    window->m_fixing = CParts::kFixThroughWall;
    window->m_attachLoops.push_back(std::make_unique<CLoop3D>(*window->m_attachLoops[0]));
    CLinPnl* inside = FaceAlong(*room, 0.0);
    ASSERT_NE(inside, nullptr);
    // Places the opening at half the width, 1800, along the front wall's face and at height 900.
    ASSERT_NE(inside->AttachAt(window, {kWidth / 2, inside->GetStart().y, 900.0}, 0), nullptr);
    CModelState& state = doc.m_state;
    state.m_lightQuality = -3;
    state.m_lightSwitch1 = 1;
    state.m_lightTime = static_cast<int32_t>(CTime(2026, 6, 21, 12, 0, 0).To32());
  }

  std::string Saved() const { return (folder.Path() / "lit.kvr").string(); }
  std::vector<QWidget*> Windows() const { return main->Area().Windows(); }
  // The model window is the first one opened, in SetUp, so it stays at index 0 while lighting
  // windows are added behind it.
  CModelFrame& ModelWindow() const { return *qobject_cast<CModelFrame*>(Windows().at(0)); }
  CModelDoc& Model() const { return *COrvModelApp::FindDocHandle(ModelWindow().ModelView(0).GetDocument()->m_engine); }
  // The lighting window made from the model, the last window opened.
  CLightFrame* OpenLight() {
    // The model document is named by its window's title.
    main->OpenLightView(ModelWindow().windowTitle());
    return qobject_cast<CLightFrame*>(Windows().back());
  }
  CLightState& State(CLightFrame& frame) const {
    // This is the engine's own state behind view 1, so a test can tell that a choice got past the
    // window and the control.
    return *COrvLightApp::GetState(frame.LightView(0).GetDocument()->m_engine);
  }
  CBarTool& Tool(const char* band, const char* name) const { return *main->Bar().Band(band)->Tool(name); }
  CBarTool& Page(int page, const char* name) const { return *main->Bar().Band("Light")->Page(page)->Tool(name); }
  // Takes the toolbar's own route, so the dispatcher decides whether the main window or the active
  // document window runs the tool.
  void Click(const char* band, const char* name) const { main->Dispatcher().ToolClick(Tool(band, name), name); }
  // Which of the calculation tools are enabled, in the order of the page.
  std::string CalcTools() const {
    // One digit per tool: four start tools, pause, abort, then two tools that do not depend on a
    // calculation. "00001111" is a running calculation, "11110011" an idle window.
    std::string shown;
    for (const char* name : {"ClcClr", "ClcStt", "ClcCnt", "ClcStp", "ClcPas", "ClcBrk", "LgtCtl", "LgtPrp"})
      shown += Page(0, name).IsEnabled() ? '1' : '0';
    return shown;
  }

  TempRegistry registry;
  TempFolder folder{"lightframe"};
  std::unique_ptr<CMainWindow> main;
  std::vector<std::string> messages;
  // 0 stands for the default button; a test sets another value to choose the reply.
  int answer = 0;
};

TEST_F(LightFrameTest, ALightingWindowIsMadeFromTheModelWithItsNameViewsAndTools) {
  CLightFrame* frame = OpenLight();
  ASSERT_NE(frame, nullptr) << testing::PrintToString(messages);
  EXPECT_EQ(frame->objectName(), "frmLight");
  EXPECT_EQ(frame->windowTitle(), "ﾗｲﾃｨﾝｸﾞ1");
  EXPECT_TRUE(frame->EblDoc());
  EXPECT_EQ(frame->Progress().objectName(), "ClcPgsBar");
  EXPECT_FALSE(frame->Progress().isVisible());
  // The view modes expected in views 1 to 4 of a new window; only view 1 is enabled at first.
  const int modes[] = {2, 3, 5, 7};
  for (int k = 0; k < kFrameViews; ++k) {
    const CLightCtrl& view = frame->LightView(k);
    EXPECT_EQ(view.objectName(), QString("LightView%1").arg(k + 1));
    EXPECT_EQ(view.ViewMode(), modes[k]) << k;
    EXPECT_EQ(view.Enable(), k == 0) << k;
    EXPECT_EQ(view.docName(), "ﾗｲﾃｨﾝｸﾞ1") << k;
  }
  // The model's rooms came over.
  ASSERT_NE(frame->LightView(0).GetDocument(), nullptr);
  // An empty list here would mean a window that opened without its model.
  EXPECT_FALSE(COrvLightApp::GetRoomAry(frame->LightView(0).GetDocument()->m_engine)->empty());
  EXPECT_TRUE(frame->AtvFrm());
  EXPECT_TRUE(main->Bar().Band("Light")->IsVisible());
  EXPECT_FALSE(main->Bar().Band("Model")->IsVisible());
  EXPECT_EQ(CalcTools(), "11110011");
  for (int page : {1, 2}) {
    for (CBarTool* tool : main->Bar().Band("Light")->Page(page)->Tools())
      EXPECT_TRUE(tool->IsEnabled()) << tool->Name();
  }
  EXPECT_EQ(Page(1, "AmbSwt").IsChecked(), frame->LightView(0).ambient());
  // "DspBrt" is button 0, and the window's quantity starts at 0.
  EXPECT_TRUE(Page(1, "DspBrt").IsChecked());
  EXPECT_FALSE(Tool("mnuFile", "MdlSavStg").IsEnabled());
  EXPECT_TRUE(Tool("mnuFile", "saveas").IsEnabled());

  // The dimming panel opens beside the window and stays.
  Click("Light", "LgtCtl");
  bool panel = false;
  // The panel is looked up by class name among the visible top-level windows, since it is no child
  // window of the document area.
  for (QWidget* window : QApplication::topLevelWidgets())
    panel = panel || (window->isVisible() && QString(window->metaObject()->className()) == "lgt::CEmtCtlDlg");
  EXPECT_TRUE(panel) << testing::PrintToString(messages);

  // A second window from the same model gets the next name.
  CLightFrame* second = OpenLight();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->windowTitle(), "ﾗｲﾃｨﾝｸﾞ2");
}

TEST_F(LightFrameTest, ADocumentThatCalculatesOnOpeningDoesSoInAShownActiveWindowBeforeNewDocReturns) {
  // Has to be set on the model before the lighting window is made from it.
  Model().m_state.m_lightWindow = CLightSetup::kOpenAndCalculate;
  bool seen = false;
  orv::SetPumpHook([&] {
    // The hook may run before the lighting window exists, hence the check of the count; seen
    // limits the checks to the first run during the calculation.
    if (seen || Windows().size() < 2) return;
    auto* frame = qobject_cast<CLightFrame*>(Windows().back());
    if (frame == nullptr || !frame->LightView(0).calc()) return;
    seen = true;
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->AtvFrm());
    EXPECT_TRUE(frame->EblDoc());
  });
  CLightFrame* frame = OpenLight();
  // Removed at once, because the hook holds references to this test's locals.
  orv::SetPumpHook({});
  EXPECT_TRUE(seen) << "the calculation ran inside the opening";
  ASSERT_NE(frame, nullptr);
  EXPECT_FALSE(frame->LightView(0).calc());
  EXPECT_EQ(frame->CurCmd(), "") << "the opening keeps no command";
}

TEST_F(LightFrameTest, DisplayQuantityAndColourRangeBelongToTheWindowAndReachTheView) {
  CLightFrame& frame = *OpenLight();
  // "DspCnt" is the second button, so index 1 has to appear in the window, the engine state and
  // the chooser alike.
  Click("Light", "DspCnt");
  EXPECT_EQ(frame.AdjTyp(), 1);
  EXPECT_EQ(State(frame).displayType, 1);
  EXPECT_EQ(Page(1, "DspTyp").ListIndex(), 1);
  EXPECT_TRUE(Page(1, "DspCnt").IsChecked());
  EXPECT_FALSE(Page(1, "DspBrt").IsChecked());

  // A choice in the chooser reaches the view at once, the buttons at the next refresh.
  CBarTool& quantity = Page(1, "DspTyp");
  quantity.SetListIndex(2);
  main->Dispatcher().TextChange(quantity);
  EXPECT_EQ(frame.AdjTyp(), 2);
  EXPECT_EQ(State(frame).displayType, 2);
  // TextChange does not refresh the bands, so the button of the earlier quantity is still pressed
  // here.
  EXPECT_TRUE(Page(1, "DspCnt").IsChecked());
  CBarTool& range = Page(1, "ColTyp");
  range.SetListIndex(3);
  main->Dispatcher().TextChange(range);
  EXPECT_EQ(frame.ColRng(), 3);
  EXPECT_EQ(State(frame).colorType, 3);
  // The refresh moves the check to "DspGma", the button for index 2.
  frame.UpdateBands();
  EXPECT_TRUE(Page(1, "DspGma").IsChecked());
  EXPECT_FALSE(Page(1, "DspCnt").IsChecked());

  // A second window starts again at 0; activation shows each window's own choice.
  CLightFrame& second = *OpenLight();
  EXPECT_EQ(second.AdjTyp(), 0);
  EXPECT_EQ(Page(1, "DspTyp").ListIndex(), 0);
  EXPECT_EQ(Page(1, "ColTyp").ListIndex(), 0);
  // Activating the first window again must bring back its 2 and 3 in place of the second window's
  // zeros.
  main->Mdi().setActiveSubWindow(qobject_cast<QMdiSubWindow*>(frame.parentWidget()));
  EXPECT_EQ(Page(1, "DspTyp").ListIndex(), 2);
  EXPECT_EQ(Page(1, "ColTyp").ListIndex(), 3);
}

TEST_F(LightFrameTest, TheViewsEventsMoveTheCalculationToolsOfTheActiveWindowOnly) {
  CLightFrame& frame = *OpenLight();
  CLightCtrl& view = frame.LightView(0);
  // The events are emitted by hand and no calculation runs, so only the window's answer to them is
  // tested.
  emit view.UpdateCalc(true);
  EXPECT_EQ(CalcTools(), "00001111");
  emit view.UpdateStop(false);
  EXPECT_EQ(CalcTools(), "00000111") << "a pause leaves the abort usable";
  // After the abort nothing can be started or stopped; the start tools return with the event that
  // ends the calculation.
  emit view.UpdateStop(true);
  EXPECT_EQ(CalcTools(), "00000011");
  emit view.UpdateCalc(false);
  EXPECT_EQ(CalcTools(), "11110011");

  // Another window's calculation leaves the active window's tools alone.
  main->Mdi().setActiveSubWindow(qobject_cast<QMdiSubWindow*>(ModelWindow().parentWidget()));
  EXPECT_FALSE(frame.AtvFrm());
  main->Mdi().setActiveSubWindow(qobject_cast<QMdiSubWindow*>(frame.parentWidget()));
  CLightFrame& second = *OpenLight();
  ASSERT_TRUE(second.AtvFrm());
  // This view belongs to the first window, which is no longer active, so the tools must not move.
  emit view.UpdateCalc(true);
  EXPECT_EQ(CalcTools(), "11110011");
  emit second.LightView(0).UpdateCalc(true);
  emit view.UpdateStop(false);
  EXPECT_EQ(CalcTools(), "00001111") << "another window's pause leaves the pause of this one usable";
  emit second.LightView(0).UpdateCalc(false);

  // Progress shows the bar and the hourglass; hiding it brings the command cursor back.
  emit second.LightView(2).UpdateVisible(true);
  EXPECT_TRUE(second.Progress().isVisible());
  EXPECT_EQ(second.cursor().shape(), Qt::WaitCursor);
  emit second.LightView(2).UpdateRatio(42.0f);
  EXPECT_EQ(second.Progress().value(), 42);
  emit second.LightView(0).UpdateVisible(false);
  EXPECT_FALSE(second.Progress().isVisible());
  EXPECT_EQ(second.cursor().shape(), Qt::BitmapCursor);
}

TEST_F(LightFrameTest, APauseClickedWhileTheCalculationRunsStopsItAndTheToolsComeBack) {
  CLightFrame& frame = *OpenLight();
  CLightCtrl& view = frame.LightView(0);
  std::string during;
  bool paused = false;
  // The user's click on the pause arrives while the calculation pumps.
  orv::SetPumpHook([&] {
    // The flag is set before the click, so a hook called again from inside the click returns at
    // once.
    if (paused || !view.calc()) return;
    paused = true;
    // The view's timer is run by hand before each reading of the tools, so the result does not
    // depend on when a real timer would fire.
    view.OnTimer(CLightCtrl::kTimerId);
    during = CalcTools();
    Click("Light", "ClcPas");
    view.OnTimer(CLightCtrl::kTimerId);
    during += " " + CalcTools();
  });
  // This call returns only when the calculation has stopped; the pause above is clicked inside it.
  Click("Light", "ClcStt");
  orv::SetPumpHook({});
  ASSERT_TRUE(paused) << "the calculation pumped messages";
  // The first group is the running calculation, the second the state after the pause: the abort
  // alone is left beside the last two tools.
  EXPECT_EQ(during, "00001111 00000111");
  EXPECT_FALSE(view.calc());
  view.OnTimer(CLightCtrl::kTimerId);
  EXPECT_EQ(CalcTools(), "11110011");
  EXPECT_EQ(frame.CurCmd(), "");

  // "ClcBrk" asks first; No leaves the calculation running.
  answer = orv::IDNO;
  bool asked = false;
  orv::SetPumpHook([&] {
    if (asked || !view.calc()) return;
    asked = true;
    view.OnTimer(CLightCtrl::kTimerId);
    Click("Light", "ClcBrk");
    EXPECT_TRUE(view.calc());
    answer = orv::IDYES;
    Click("Light", "ClcBrk");
    view.OnTimer(CLightCtrl::kTimerId);
    during = CalcTools();
  });
  // Continues the paused calculation, which gives the hook a second run to abort.
  Click("Light", "ClcCnt");
  orv::SetPumpHook({});
  ASSERT_TRUE(asked);
  EXPECT_EQ(during, "00000011") << "an abort leaves nothing to stop";
  EXPECT_FALSE(view.calc());
}

TEST_F(LightFrameTest, CameraTurnsGoToTheActiveViewMovesToView1AndTheCursorFollows) {
  CLightFrame& frame = *OpenLight();
  // The layout with all four views, so that view 3 can become the active one.
  Click("MltViw", "MltViw6");
  EXPECT_TRUE(frame.LightView(3).Enable());
  emit frame.LightView(2).Activated();
  EXPECT_EQ(frame.AtvViw(), &frame.LightView(2));
  Click("Cam", "CamRotObt");
  EXPECT_EQ(frame.CurCmd(), "CamRotObt");
  EXPECT_EQ(frame.LightView(2).mode(), "CamRotObt");
  // View 3 is still active, yet the move has to arrive in view 1.
  Click("Cam", "CamMovGo");
  EXPECT_EQ(frame.CurCmd(), "CamMovGo");
  EXPECT_EQ(frame.LightView(0).mode(), "CamMovGo");
  EXPECT_TRUE(Tool("Cam", "CamMovGo").IsChecked());
  Click("Standard", "Select");
  EXPECT_EQ(frame.CurCmd(), "Select");
  EXPECT_EQ(CursorImage(frame.CurCmd()), 8);
  EXPECT_EQ(CursorImage("ClcStt"), 10);

  Click("CamPrj", "ViwMod5");
  EXPECT_EQ(frame.LightView(2).ViewMode(), 5);
  // The test compares with the shading found here, so it holds whichever way the view starts.
  const bool shade = frame.LightView(2).Shade();
  Click("Cam", "DspShd");
  EXPECT_NE(frame.LightView(2).Shade(), shade);
  EXPECT_EQ(Tool("Cam", "DspShd").IsChecked(), !shade);
}

TEST_F(LightFrameTest, ALightingFileSavedReopensUnderItsPathOnceAndAViewerFileAsksForAViewer) {
  CLightFrame& frame = *OpenLight();
  // The file dialog hook supplies the path, and the window takes it as its title.
  main->Dispatcher().ToolClick(Tool("Standard", "save"), "save");
  EXPECT_EQ(frame.windowTitle().toStdString(), Saved());
  ASSERT_TRUE(std::filesystem::exists(Saved()));

  // Open already: refused with the view's message, no second window.
  const std::size_t windows = Windows().size();
  main->OpenFile(QString::fromStdString(Saved()));
  EXPECT_EQ(Windows().size(), windows);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back(), Saved() + " は既に使用しているので開けません。");

  // Closing gives the file free. The frame reference must not be used after this, only the
  // reopened window.
  qobject_cast<QMdiSubWindow*>(frame.parentWidget())->close();
  ASSERT_EQ(Windows().size(), windows - 1) << testing::PrintToString(messages);
  main->OpenFile(QString::fromStdString(Saved()));
  ASSERT_EQ(Windows().size(), windows);
  auto* reopened = qobject_cast<CLightFrame*>(Windows().back());
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->windowTitle().toStdString(), Saved());
  EXPECT_TRUE(reopened->EblDoc());
  EXPECT_FALSE(reopened->Progress().isVisible());
  // The rooms now come from the file, no longer from the model.
  EXPECT_FALSE(COrvLightApp::GetRoomAry(reopened->LightView(0).GetDocument()->m_engine)->empty());

  // Each viewer file a view reports opens one more viewer window on it.
  const std::size_t before = Windows().size();
  // Two views report the same path and still get a window each: requests for one file are not
  // merged.
  emit reopened->LightView(0).OpenKVV("/o/lit.kvv");
  emit reopened->LightView(1).OpenKVV("/o/lit.kvv");
  ASSERT_EQ(Windows().size(), before + 2);
  for (std::size_t k = before; k < Windows().size(); ++k) {
    EXPECT_EQ(Windows()[k]->windowTitle().toStdString(), "/o/lit.kvv");
    EXPECT_NE(qobject_cast<CKvvFrame*>(Windows()[k]), nullptr);
  }
}

}  // namespace
