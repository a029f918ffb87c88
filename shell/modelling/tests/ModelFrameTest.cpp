#include "shell/modelling/ModelFrame.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QTabBar>
#include <array>
#include <fstream>
#include <memory>
#include <string>

#include "model/app/ModelApp.h"
#include "model/document/doc/ModelDoc.h"
#include "model/elements/structure/walls/Wall.h"
#include "platform/dialogs/Modal.h"
#include "platform/os/Registry.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/MessageBox.h"
#include "shell/app/HostStart.h"
#include "shell/app/Twips.h"
#include "shell/bands/BarControl.h"
#include "shell/bands/ToolKeys.h"
#include "shell/dispatch/Dispatcher.h"
#include "shell/main/MainWindow.h"
#include "shell/main/MdiDocumentArea.h"
#include "shell/program/FrameKinds.h"
#include "testing/TempFolder.h"
#include "testing/TempRegistry.h"
#include "views/doc/DocList.h"
#include "views/model/ModelCtrl.h"
#include "views/model/ModelViewDoc.h"
#include "views/module/SettingsStore.h"

namespace {

// The program's main window on the generated library, with message boxes
// answered by the test and saves going to the test's folder.
class ModelFrameTest : public testing::Test {
 protected:
  void SetUp() override {
    InstallHostDialogs();
    orv::RegistryKey::Create(kVessaroKey)->SetString(kInstallDirectoryValue, ORV_LIBRARY_DIR);
    orv::SetMessageBoxResponder([this](const std::string& text, const std::string&, unsigned flags) {
      messages.push_back(text);
      return answer != 0 ? answer : orv::DefaultButton(flags);
    });
    orv::SetModalHook([](QDialog& dialog) { dialog.reject(); });
    orv::SetFileDialogResponder([this](const orv::FileDialogRequest&) {
      return orv::FileDialogResult{true, Saved(), 1};
    });
    // The work-plane wizard of a new model finishes with its defaults.
    COrvModelApp::SetPlaneWizard([](CModelDoc&, std::string&) { return 1; });
    main = std::make_unique<CMainWindow>();
    RegisterFrameKinds(main->Kinds(), *main);
    main->Show();
    QApplication::processEvents();
  }
  void TearDown() override {
    main.reset();
    EndControlModule();
    COrvModelApp::SetPlaneWizard({});
    orv::SetFileDialogResponder({});
    orv::SetModalHook({});
    orv::SetMessageBoxResponder({});
  }

  std::string Saved() const { return (folder.Path() / "plan.kvm").string(); }
  std::vector<QWidget*> Windows() const { return main->Area().Windows(); }
  CModelFrame& Frame() const { return *qobject_cast<CModelFrame*>(Windows().at(0)); }
  CBarTool& Tool(const char* band, const char* name) const { return *main->Bar().Band(band)->Tool(name); }
  void Click(const char* band, const char* name) const { main->Dispatcher().ToolClick(Tool(band, name), name); }
  // Text typed into a field of the wall page: the field's text, then its
  // text-change event.
  void Type(const char* field, const char* text) const {
    CBarTool& tool = *main->Bar().Band("Model")->Page(0)->Tool(field);
    tool.SetText(text);
    main->Dispatcher().TextChange(tool);
  }
  CModelDoc& Engine() const { return *COrvModelApp::FindDocHandle(Frame().ModelView(0).GetDocument()->m_engine); }
  int Walls() const {
    int count = 0;
    for (CWall* wall : Engine().m_walls) count += wall->IsAlive() ? 1 : 0;
    return count;
  }
  // The plan of `walls` typed walls, made through the wall tool's fields.
  void TypeWalls(const std::vector<std::array<const char*, 4>>& walls) {
    if (Frame().CurCmd() != "MdlWalDrw") Click("Model", "MdlWalDrw");
    for (const auto& wall : walls) {
      Type("Val0", wall[0]);
      Type("Val1", wall[1]);
      Type("Val2", wall[2]);
      Type("Val3", wall[3]);
      Frame().EnterValue();
    }
  }

  TempRegistry registry;
  TempFolder folder{"frame"};
  std::unique_ptr<CMainWindow> main;
  std::vector<std::string> messages;
  int answer = 0;
};

TEST_F(ModelFrameTest, ANewModelOpensFourViewsWithView1ShownAndTheModelBandsActive) {
  main->NewModel();
  ASSERT_EQ(Windows().size(), 1u) << testing::PrintToString(messages);
  CModelFrame& frame = Frame();
  EXPECT_EQ(frame.windowTitle(), "ﾓﾃﾞﾘﾝｸﾞ1");
  EXPECT_TRUE(frame.EblDoc());
  EXPECT_EQ(frame.MltMod(), "MltViw1");
  EXPECT_EQ(main->ChildCount(), 1);
  const int modes[] = {2, 3, 5, 7};
  for (int k = 0; k < kFrameViews; ++k) {
    CModelCtrl& view = frame.ModelView(k);
    EXPECT_EQ(view.objectName(), QString("ModelView%1").arg(k + 1));
    EXPECT_EQ(view.ViewID(), k);
    EXPECT_EQ(view.ViewMode(), modes[k]) << k;
    EXPECT_EQ(view.Enable(), k == 0) << k;
    EXPECT_EQ(view.docName(), "ﾓﾃﾞﾘﾝｸﾞ1") << k;
  }
  EXPECT_EQ(frame.AtvViw(), &frame.ModelView(0));
  EXPECT_TRUE(frame.AtvFrm());
  // The activation made the new document the module's active one: its views take the pointer.
  ASSERT_NE(frame.ModelView(0).GetDocument(), nullptr);
  EXPECT_TRUE(frame.ModelView(0).GetDocument()->IsActiveDocument());
  EXPECT_TRUE(main->Bar().Band("Model")->IsVisible());
  EXPECT_TRUE(Tool("Standard", "save").IsEnabled());
  EXPECT_TRUE(Tool("Cam", "CamRotObt").IsEnabled());
  EXPECT_TRUE(Tool("Model", "MdlWalDrw").IsEnabled());
  EXPECT_FALSE(Tool("Standard", "Undo").IsEnabled());
  EXPECT_FALSE(Tool("Model", "Val0").IsEnabled()) << "no tool claims the fields yet";
}

TEST_F(ModelFrameTest, EachLayoutShowsItsViewsInTheirCells) {
  main->NewModel();
  CModelFrame& frame = Frame();
  frame.resize(600, 450);
  const double dpi = ScreenDpi(&frame);
  const auto width = static_cast<float>(PixelsToTwips(frame.width(), dpi));
  const auto height = static_cast<float>(PixelsToTwips(frame.height(), dpi));
  for (int layout = 1; layout <= 6; ++layout) {
    const QString name = QString("MltViw%1").arg(layout);
    Click("MltViw", name.toUtf8().constData());
    ASSERT_EQ(frame.MltMod(), name);
    for (int k = 0; k < kFrameViews; ++k)
      EXPECT_EQ(frame.ModelView(k).Enable(), LayoutShows(name, k)) << name.toStdString() << k;
    for (const ViewCell& cell : LayoutCells(name, width, height)) {
      const QRectF twips = InsetCell(cell.cell, width, height);
      EXPECT_EQ(frame.ModelView(cell.view).geometry(),
                QRect(TwipsToPixels(twips.left(), dpi), TwipsToPixels(twips.top(), dpi),
                      TwipsToPixels(twips.width(), dpi), TwipsToPixels(twips.height(), dpi)))
          << name.toStdString() << " view " << cell.view;
    }
  }
  // Hiding the active view makes view 1 active.
  Click("MltViw", "MltViw6");
  emit frame.ModelView(3).Activated();
  EXPECT_EQ(frame.AtvViw(), &frame.ModelView(3));
  Click("MltViw", "MltViw2");
  EXPECT_EQ(frame.AtvViw(), &frame.ModelView(0));
}

TEST_F(ModelFrameTest, WallsTypedIntoTheFieldsWithTabAndEnterAreBuiltAndUndone) {
  main->NewModel();
  Click("Model", "MdlWalDrw");
  CModelFrame& frame = Frame();
  EXPECT_EQ(frame.CurCmd(), "MdlWalDrw");
  for (const char* field : {"Val0", "Val1", "Val2", "Val3"}) {
    EXPECT_TRUE(main->Bar().Band("Model")->Page(0)->Tool(field)->IsEnabled()) << field;
  }
  EXPECT_EQ(frame.Slots().Tool(ValueSlot::ValueY0), main->Bar().Band("Model")->Page(0)->Tool("Val1"));

  // Tab goes from Val0 to Val1 and on round the four fields.
  main->Bar().Band("Model")->SetCurrentPage(0);
  CBarTool* val0 = main->Bar().Band("Model")->Page(0)->Tool("Val0");
  // Wide enough that the page's fields are on the bar, not in its overflow.
  main->resize(1800, 900);
  main->activateWindow();
  QApplication::processEvents();
  val0->Widget()->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), val0->Widget());
  main->Dispatcher().ToolKeyDown(kKeyTab, 0);
  EXPECT_EQ(QApplication::focusWidget(), main->Bar().Band("Model")->Page(0)->Tool("Val1")->Widget());
  main->Dispatcher().ToolKeyDown(kKeyTab, kShiftKey);
  EXPECT_EQ(QApplication::focusWidget(), val0->Widget());

  Type("Val0", "0");
  Type("Val1", "0");
  EXPECT_EQ(frame.ModelView(0).ValueX0(), "0");
  Type("Val2", "3600");
  Type("Val3", "0");
  EXPECT_TRUE(Tool("Model", "Ent").IsEnabled()) << "the typed wall can be entered";
  frame.EnterValue();
  EXPECT_EQ(Walls(), 1);
  EXPECT_FALSE(Tool("Model", "Ent").IsEnabled());
  TypeWalls({{"3600", "0", "3600", "2700"}, {"3600", "2700", "0", "2700"}, {"0", "2700", "0", "0"}});
  EXPECT_EQ(Walls(), 4);

  EXPECT_TRUE(Tool("Standard", "Undo").IsEnabled());
  EXPECT_FALSE(Tool("Standard", "Redo").IsEnabled());
  Click("Standard", "Undo");
  EXPECT_EQ(Walls(), 3);
  EXPECT_TRUE(Tool("Standard", "Redo").IsEnabled());
  Click("Standard", "Redo");
  EXPECT_EQ(Walls(), 4);
}

// A band refresh between the typing and Enter (a display switch, a layout
// of the views, the fit to the model) leaves the typed wall to be entered:
// it is drawn, and Enter must not leave it without an undo step.
TEST_F(ModelFrameTest, ValuesTypedBeforeABandRefreshAreStillEntered) {
  main->NewModel();
  Click("Model", "MdlWalDrw");
  const std::pair<const char*, const char*> refreshes[] = {{"Cam", "DspShd"}, {"MltViw", "MltViw6"}, {"Cam", "CamSnp"}};
  int walls = 0;
  for (const auto& [band, tool] : refreshes) {
    SCOPED_TRACE(tool);
    Type("Val0", "0");
    Type("Val1", std::to_string(1000 * walls).c_str());
    Type("Val2", "3600");
    Type("Val3", std::to_string(1000 * walls).c_str());
    Click(band, tool);
    EXPECT_TRUE(Tool("Model", "Ent").IsEnabled());
    Frame().EnterValue();
    EXPECT_EQ(Walls(), ++walls);
    EXPECT_EQ(Engine().m_undoIndex, walls);
    EXPECT_FALSE(Tool("Model", "Ent").IsEnabled()) << "one Enter enters once";
  }
}

// The view keeps one set mark for the coordinates of a point: an end whose x
// is typed and whose y is still empty shows no wall, where it was taken at
// y 0 and could extend a wall that ends there.
TEST_F(ModelFrameTest, AnEndWithOnlyItsXTypedShowsNoWallUntilItsYIsTyped) {
  main->NewModel();
  Click("Model", "MdlWalDrw");
  CModelCtrl& view = Frame().ModelView(0);
  const CModelState& state = Engine().m_state;
  Type("Val0", "2500");
  EXPECT_FALSE(state.m_start.IsSet()) << "the start's y is still empty";
  Type("Val1", "-1500");
  EXPECT_TRUE(state.m_start.IsSet());
  EXPECT_EQ(view.ValueX0(), "2500");
  Type("Val2", "2500");
  EXPECT_FALSE(state.m_end.IsSet());
  EXPECT_EQ(Walls(), 0);
  Type("Val3", "-");
  EXPECT_EQ(Walls(), 0);
  Type("Val3", "-500");
  EXPECT_EQ(view.ValueX1(), "2500");
  EXPECT_EQ(view.ValueY1(), "-500");
  EXPECT_EQ(Walls(), 1);
  // Emptied again, the x takes the wall back.
  Type("Val2", "");
  EXPECT_EQ(Walls(), 0);
  Type("Val2", "2500");
  EXPECT_EQ(Walls(), 1);
}

// A field refused or emptied while typing leaves no wall, and the view's
// next report leaves every field as typed.
TEST_F(ModelFrameTest, AFieldRefusedOrEmptiedLeavesTheOtherFieldsAsTyped) {
  main->NewModel();
  Click("Model", "MdlWalDrw");
  const std::array<const char*, 4> fields = {"Val0", "Val1", "Val2", "Val3"};
  std::array<std::string, 4> typed = {"0", "0", "3600", "-1000"};
  for (size_t k = 0; k < fields.size(); ++k) Type(fields[k], typed[k].c_str());
  ASSERT_EQ(Walls(), 1);
  for (const char* refused : {"99999999", ""}) {
    SCOPED_TRACE(refused);
    typed[3] = refused;
    Type("Val3", refused);
    EXPECT_EQ(Walls(), 0);
    // The view reports its values after the next pointer move.
    emit Frame().ModelView(0).UpdateValue(false);
    for (size_t k = 0; k < fields.size(); ++k) {
      EXPECT_EQ(main->Bar().Band("Model")->Page(0)->Tool(fields[k])->Text(), typed[k]) << fields[k];
    }
  }
}

// The column tool ends when its page is left for the beam page: a click in
// a view then makes no column.
TEST_F(ModelFrameTest, TurningToAnotherPageEndsTheToolOfThePageLeft) {
  main->NewModel();
  auto* tabs = main->findChild<QTabBar*>("ModelPages");
  ASSERT_NE(tabs, nullptr);
  tabs->setCurrentIndex(1);
  Click("Model", "MdlClm");
  ASSERT_EQ(Frame().CurCmd(), "MdlClm");
  tabs->setCurrentIndex(2);
  EXPECT_EQ(Frame().CurCmd(), "");
  EXPECT_EQ(Frame().ModelView(0).mode(), "");
}

TEST_F(ModelFrameTest, ClosingAModifiedPlanAsksAndCancelKeepsItOpen) {
  main->NewModel();
  TypeWalls({{"0", "0", "3600", "0"}});
  ASSERT_EQ(Walls(), 1);
  answer = orv::IDCANCEL;
  EXPECT_FALSE(Windows().front()->parentWidget()->close());
  EXPECT_EQ(messages, (std::vector<std::string>{"ﾓﾃﾞﾘﾝｸﾞ1 への変更を保存しますか？"}));
  ASSERT_EQ(Windows().size(), 1u);

  answer = orv::IDYES;
  EXPECT_TRUE(Windows().front()->parentWidget()->close());
  QApplication::processEvents();
  EXPECT_TRUE(Windows().empty());
  EXPECT_EQ(main->ChildCount(), 0);
  EXPECT_FALSE(Tool("Standard", "save").IsEnabled()) << "no document tools without a window";
  EXPECT_FALSE(Tool("Model", "MdlWalDrw").IsEnabled());

  main->OpenFile(QString::fromStdString(Saved()));
  ASSERT_EQ(Windows().size(), 1u);
  EXPECT_EQ(Frame().windowTitle().toStdString(), Saved());
  EXPECT_EQ(Walls(), 1);
}

// A file view 1 cannot read leaves no window and no document behind, and
// the user's file as it was.
TEST_F(ModelFrameTest, AFileThatFailsToLoadIsDiscardedWithoutAQuestion) {
  const std::pair<const char*, std::vector<char>> files[] = {
      {"damaged.kvm", {1, 0, 0, 0, 2, 1, 'x', 'y'}},
      // A version record of a model file of a later version.
      {"newer.kvm", {1, 0, 0, 0, 2, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& [name, bytes] : files) {
    const std::string path = (folder.Path() / name).string();
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    messages.clear();
    main->OpenFile(QString::fromStdString(path));
    EXPECT_EQ(messages, (std::vector<std::string>{path + " は読み込めませんでした。"})) << name;
    EXPECT_TRUE(Windows().empty()) << name;
    EXPECT_EQ(main->ChildCount(), 0) << name;
    EXPECT_EQ(FindDocument(path, CViewDoc::kModel, CViewDoc::kNoId), nullptr) << name;
    EXPECT_FALSE(Tool("Standard", "save").IsEnabled()) << name;
    std::ifstream read(path, std::ios::binary);
    EXPECT_EQ(std::vector<char>(std::istreambuf_iterator<char>(read), {}), bytes) << name;
  }
}

TEST_F(ModelFrameTest, SelectingAWallClaimsTheWallFieldsForItsValues) {
  main->NewModel();
  TypeWalls({{"0", "0", "3600", "0"}});
  Click("Model", "MdlWalDrw");
  ASSERT_EQ(Frame().CurCmd(), "") << "the running tool's name ends it";
  Frame().UpdateActive("Wal", "Unk", true);
  EXPECT_EQ(Frame().SelTyp(), "Wal");
  EXPECT_TRUE(Tool("Model", "MdlWalAtv").IsEnabled());
  EXPECT_TRUE(Tool("Model", "Val0").IsEnabled());
  CBarPage& columns = *main->Bar().Band("Model")->Page(1);
  EXPECT_FALSE(columns.Tool("Val0")->IsEnabled()) << "the wall holds the fields";
  EXPECT_EQ(Frame().Slots().Tool(ValueSlot::ValueX0), main->Bar().Band("Model")->Page(0)->Tool("Val0"));
}

TEST_F(ModelFrameTest, CameraAndDisplayToolsActOnTheActiveView) {
  main->NewModel();
  CModelFrame& frame = Frame();
  Click("MltViw", "MltViw6");
  CModelCtrl& top = frame.ModelView(1);
  emit top.Activated();
  Click("CamPrj", "ViwMod8");
  EXPECT_EQ(top.ViewMode(), 8);
  EXPECT_EQ(frame.ModelView(0).ViewMode(), 2);
  const bool shade = top.Shade();
  Click("Cam", "DspShd");
  EXPECT_NE(top.Shade(), shade);
  EXPECT_EQ(Tool("Cam", "DspShd").IsChecked(), top.Shade());
  Click("Cam", "CamRotWlk");
  EXPECT_EQ(frame.CurCmd(), "CamRotWlk");
  Click("Cam", "CamRotWlk");
  EXPECT_EQ(frame.CurCmd(), "");
}

// Only the active child has an active view; the other keeps its tools as
// they were until it is activated again.
TEST_F(ModelFrameTest, SwitchingWindowsMovesTheActiveViewAndTheBandsFollow) {
  main->NewModel();
  main->NewModel();
  ASSERT_EQ(Windows().size(), 2u);
  auto& first = *qobject_cast<CModelFrame*>(Windows()[0]);
  auto& second = *qobject_cast<CModelFrame*>(Windows()[1]);
  EXPECT_EQ(second.windowTitle(), "ﾓﾃﾞﾘﾝｸﾞ2");
  EXPECT_EQ(main->ChildCount(), 2);
  EXPECT_TRUE(second.AtvFrm());
  EXPECT_FALSE(first.AtvFrm());
  EXPECT_EQ(first.AtvViw(), nullptr);
  EXPECT_EQ(first.GetFB(), "") << "no picture from a window that is not active";
  EXPECT_TRUE(second.ModelView(0).GetDocument()->IsActiveDocument());

  // No active window reported (the main window lost the focus to a dialog)
  // leaves the active child as it was.
  emit main->Mdi().subWindowActivated(nullptr);
  EXPECT_TRUE(second.AtvFrm());
  EXPECT_EQ(second.AtvViw(), &second.ModelView(0));

  main->Mdi().setActiveSubWindow(qobject_cast<QMdiSubWindow*>(first.parentWidget()));
  EXPECT_TRUE(first.AtvFrm());
  EXPECT_FALSE(second.AtvFrm());
  EXPECT_TRUE(first.ModelView(0).GetDocument()->IsActiveDocument());
  EXPECT_EQ(main->StatusText(), first.ModelView(0).Info());

  // The current layout again changes nothing; another one shows its views.
  emit first.ModelView(0).Activated();
  Click("MltViw", "MltViw1");
  EXPECT_FALSE(second.ModelView(1).Enable());
  Click("MltViw", "MltViw3");
  EXPECT_TRUE(first.ModelView(1).Enable());
  EXPECT_FALSE(second.ModelView(1).Enable()) << "the other window keeps its layout";
}

// The running tool claims its page's fields: which fields take values.
TEST_F(ModelFrameTest, EachDrawingToolEnablesTheFieldsOfItsValues) {
  main->NewModel();
  struct Case {
    const char* tool;
    int page;
    std::vector<const char*> fields;
  };
  const Case cases[] = {
      {"MdlWalDrw", 0, {"Val0", "Val1", "Val2", "Val3"}},
      {"MdlClm", 1, {"Val0", "Val1"}},
      {"MdlBemHor", 2, {"Val1"}},
      {"MdlBemVer", 2, {"Val0", "Val1"}},
  };
  CBarBand& model = *main->Bar().Band("Model");
  for (const Case& c : cases) {
    Click("Model", c.tool);
    ASSERT_EQ(Frame().CurCmd(), c.tool);
    for (const char* field : {"Val0", "Val1", "Val2", "Val3"}) {
      const bool bound = std::find(c.fields.begin(), c.fields.end(), std::string(field)) != c.fields.end();
      CBarTool* tool = model.Page(c.page)->Tool(field);
      if (tool != nullptr) {
        EXPECT_EQ(tool->IsEnabled(), bound) << c.tool << " " << field;
      }
    }
    for (int page : {0, 1, 2}) {
      if (page == c.page) continue;
      EXPECT_FALSE(model.Page(page)->Tool("Val0")->IsEnabled()) << c.tool << " page " << page;
    }
    Click("Model", c.tool);
    EXPECT_EQ(Frame().CurCmd(), "") << c.tool << " ends when clicked again";
  }
}

}  // namespace
