/*
 * Runs the real main window against a temporary registry and install folder, with message boxes
 * and dialogs logged and answered by hooks. Tests that load the window register its document kinds
 * before Load, then look at the toolbar, the stored placement, the document windows or the hosted
 * library and tree panes. Files and commands enter through the same signals and actions the
 * program uses, and their outcome is read from the log, the status text and the list of MDI
 * windows. Placement is stored in twips and compared in pixels, so those checks depend on the
 * screen's resolution.
 */
#include "shell/main/MainWindow.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QScreen>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialogs/Modal.h"
#include "platform/os/Registry.h"
#include "platform/ui/MessageBox.h"
#include "shell/app/HostStart.h"
#include "shell/app/Twips.h"
#include "shell/app/UserSettings.h"
#include "shell/bands/BarControl.h"
#include "shell/main/MdiDocumentArea.h"
#include "shell/program/FrameKinds.h"
#include "shell/tests/RecordingWindows.h"
#include "testing/TempFolder.h"
#include "testing/TempRegistry.h"
#include "views/library/ImageCtrl.h"
#include "views/module/SettingsStore.h"
#include "views/tree/ETreeCtrl.h"

namespace {

// A first start: an installed suite, no per-user settings; message boxes
// and dialogs are recorded and answered.
class MainWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    InstallHostDialogs();
    orv::RegistryKey::Create(kVessaroKey)->SetString(kInstallDirectoryValue, m_install.Path().string());
    orv::SetMessageBoxResponder([this](const std::string& text, const std::string&, unsigned flags) {
      m_log << QString::fromStdString(text);
      return orv::DefaultButton(flags);
    });
    orv::SetModalHook([this](QDialog& dialog) {
      // Logs the dialog's class and the object name of its parent, which is how tests see that a
      // dialog opened over the main window.
      m_log << QString("%1 over %2")
                   .arg(dialog.metaObject()->className(),
                        dialog.parentWidget() ? dialog.parentWidget()->objectName() : "nothing");
      // Each dialog ends as cancelled, so a test that triggers "open" follows the path on which no
      // file was chosen.
      dialog.reject();
    });
  }
  // Both hooks hold this fixture's pointer and are removed before it goes away.
  void TearDown() override {
    orv::SetMessageBoxResponder({});
    orv::SetModalHook({});
    EndControlModule();
  }

  static bool Enabled(CMainWindow& window, const char* band, const char* tool) {
    return window.Bar().Band(band)->Tool(tool)->IsEnabled();
  }
  static bool Shown(CMainWindow& window, const char* band) { return window.Bar().Band(band)->IsVisible(); }

  // Being a member, it is in place before SetUp writes the install directory and stays until
  // TearDown is done.
  TempRegistry m_registry;
  TempFolder m_install{"install"};
  QStringList m_log;
};

TEST_F(MainWindowTest, AFirstStartShowsTheToolbarForNoDocument) {
  CMainWindow window;
  RegisterFrameKinds(window.Kinds(), window);
  window.Load();

  EXPECT_EQ(window.windowTitle(), "Vessaro Version 1.0");
  EXPECT_TRUE(Shown(window, "Model"));
  for (const char* band : {"Edit", "Light", "Kvv"}) EXPECT_FALSE(Shown(window, band)) << band;
  for (const char* tool : {"save", "saveall", "print", "Select", "UnSelect", "Delete", "Undo", "Redo"}) {
    EXPECT_FALSE(Enabled(window, "Standard", tool)) << tool;
  }
  for (const char* tool : {"saveas", "MdlSavStg"}) EXPECT_FALSE(Enabled(window, "mnuFile", tool)) << tool;
  for (const char* tool : {"exit"}) EXPECT_TRUE(Enabled(window, "mnuFile", tool)) << tool;
  EXPECT_TRUE(Enabled(window, "mnuHelp", "miHAbout"));
  for (const char* tool : {"Model", "Edit", "Light", "Kvv"}) EXPECT_FALSE(Enabled(window, "mnuMain", tool)) << tool;
  for (CBarTool* tool : window.Bar().Band("Cam")->Tools()) EXPECT_FALSE(tool->IsEnabled()) << tool->Name();
  for (CBarTool* tool : window.Bar().Band("Model")->Tools()) {
    // Only tools with an id of 30000 or more have to be off; those below are not checked.
    if (tool->ToolId() >= 30000) {
      EXPECT_FALSE(tool->IsEnabled()) << tool->Name();
    }
  }
  // The library browser opens files and the settings, the modelling window
  // makes new models and the parts editor's window imports parts.
  EXPECT_TRUE(Enabled(window, "Standard", "open"));
  for (const char* tool : {"EnvPrp", "IniEnv"}) EXPECT_TRUE(Enabled(window, "mnuFile", tool)) << tool;
  EXPECT_TRUE(Enabled(window, "Standard", "new"));
  EXPECT_TRUE(Enabled(window, "mnuFile", "new"));
  EXPECT_TRUE(Enabled(window, "mnuFile", "EdtNew"));

  // The leading blanks belong to the combo's text: "   0mm" has three before the digit, and " 45°"
  // below has one.
  const CBarTool* length = window.Bar().Band("Model")->Page(6)->Tool("ValMsr");
  EXPECT_EQ(length->ItemCount(), 7);
  EXPECT_EQ(length->ListIndex(), 0);
  EXPECT_EQ(length->Text(), "   0mm");
  const CBarTool* smoothing = window.Bar().Band("Edit")->Page(5)->Tool("EdtSmtAgl");
  EXPECT_EQ(smoothing->ListIndex(), 4);
  EXPECT_EQ(smoothing->Text(), " 45°");
  EXPECT_EQ(window.Bar().Band("Light")->Page(1)->Tool("DspTyp")->Style(), 1);
  EXPECT_EQ(window.Bar().Band("Light")->Page(1)->Tool("ColTyp")->Text(), "全体");

  const double dpi = ScreenDpi(&window);
  EXPECT_EQ(window.pos(), QPoint(0, 0));
  // A twip is 1/1440 inch, so at 96 dpi 15 twips make a pixel and the default of 12000 by 9600
  // becomes 800 by 640 pixels.
  EXPECT_EQ(window.size(), QSize(TwipsToPixels(12000, dpi), TwipsToPixels(9600, dpi)));
  EXPECT_EQ(window.StatusText(), "");
  EXPECT_EQ(window.ChildCount(), 0);
  EXPECT_TRUE(m_log.isEmpty());
}

TEST_F(MainWindowTest, AWindowKindThatExistsEnablesItsTools) {
  CMainWindow window;
  // A recording document takes the place of the real modelling frame, which shows that the tools
  // follow the registration of the kind and not a particular window class.
  window.Kinds().Register(DocumentKind::model, [this] { return std::make_unique<RecordingDocument>(m_log, true); });
  window.Load();
  EXPECT_TRUE(Enabled(window, "Standard", "new"));
  EXPECT_TRUE(Enabled(window, "mnuFile", "new"));
}

// The first window stores its place on closing and the second must come up there. Each window
// lives in its own block, so that one is gone before the next loads.
TEST_F(MainWindowTest, ThePlacementIsStoredOnCloseUnlessMinimizedAndRestored) {
  const double dpi = ScreenDpi();
  {
    CMainWindow window;
    RegisterFrameKinds(window.Kinds(), window);
    window.Load();
    window.move(30, 40);
    window.resize(700, 500);
    EXPECT_TRUE(window.close());
  }
  // The default of -1 makes a value that was never stored fail the check. At 96 dpi the left edge
  // of 30 pixels is kept as 450 twips.
  EXPECT_FLOAT_EQ(GetSettingNumber("Settings", "MainLeft", -1), static_cast<float>(PixelsToTwips(30, dpi)));
  EXPECT_FLOAT_EQ(GetSettingNumber("Settings", "MainHeight", -1), static_cast<float>(PixelsToTwips(500, dpi)));
  {
    CMainWindow window;
    RegisterFrameKinds(window.Kinds(), window);
    window.Load();
    EXPECT_EQ(window.pos(), QPoint(30, 40));
    EXPECT_EQ(window.size(), QSize(700, 500));
    // Resized before it is minimized, so that storing the placement by mistake would show: the
    // width must still be the 700 pixels of the first close, not 300.
    window.resize(300, 200);
    window.setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(window.close());
  }
  EXPECT_FLOAT_EQ(GetSettingNumber("Settings", "MainWidth", -1), static_cast<float>(PixelsToTwips(700, dpi)));
}

// A placement stored on a larger screen, partly off this one, comes onto it whole.
TEST_F(MainWindowTest, AStoredPlacementLargerThanTheScreenFitsIt) {
  // At 96 dpi these values mean 200 pixels off the left edge and a size of 6000 by 4000 pixels, so
  // both the position and the size have to be corrected.
  SaveSettingNumber("Settings", "MainLeft", -3000.0f);
  SaveSettingNumber("Settings", "MainTop", 600.0f);
  SaveSettingNumber("Settings", "MainWidth", 90000.0f);
  SaveSettingNumber("Settings", "MainHeight", 60000.0f);
  CMainWindow window;
  RegisterFrameKinds(window.Kinds(), window);
  window.Load();
  ASSERT_NE(window.screen(), nullptr);
  const QRect free = window.screen()->availableGeometry();
  EXPECT_TRUE(free.contains(QRect(window.pos(), window.size())))
      << window.x() << "," << window.y() << " " << window.width() << "x" << window.height();
}

TEST_F(MainWindowTest, ADocumentWindowThatRefusesKeepsEveryWindowOpen) {
  CMainWindow window;
  RegisterFrameKinds(window.Kinds(), window);
  window.Load();
  // The willing window goes in first. If closing removed windows one by one as they agreed, it
  // would be gone by the time the other refuses; both must still be there. The area takes
  // ownership of each.
  window.Mdi().addSubWindow(new RecordingDocument(m_log, true));
  window.Mdi().addSubWindow(new RefusingDocument);
  EXPECT_FALSE(window.close());
  EXPECT_EQ(window.Mdi().subWindowList().size(), 2);
}

namespace {

// A document window that sizes its frame when first shown, as the document
// frames do once the area has placed them.
class SizingDocument : public QWidget {
 public:
  explicit SizingDocument(QSize size) : m_size(size) {}

 protected:
  void showEvent(QShowEvent* event) override {
    QWidget::showEvent(event);
    // The parent is the frame the MDI area wraps around this widget, and the frame is what gets
    // resized. A widget shown on its own has no parent and keeps its size.
    if (parentWidget() != nullptr) parentWidget()->resize(m_size);
  }

 private:
  QSize m_size;
};

}  // namespace

TEST_F(MainWindowTest, DocumentWindowsOpenWithinTheArea) {
  QMdiArea area;
  area.resize(500, 400);
  area.show();
  CMdiDocumentArea documents(area);
  // The three equal windows check that successive placements do not drift over the edge of the 500
  // by 400 area; the last one is larger than the area and so has to be shrunk as well.
  for (const QSize size : {QSize(350, 300), QSize(350, 300), QSize(350, 300), QSize(800, 600)}) {
    documents.Add(std::make_unique<SizingDocument>(size));
    const QRect placed = area.subWindowList().last()->geometry();
    EXPECT_TRUE(area.viewport()->rect().contains(placed))
        << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height();
  }
}

TEST_F(MainWindowTest, FilesHandedOverOpenAtOnceAndDialogsOpenOverTheWindow) {
  CMainWindow window;
  RegisterFrameKinds(window.Kinds(), window);
  window.Load();
  // The two paths fail at different points: the first has a known ending but cannot be read, the
  // second is refused for its ending alone.
  window.LinkExecute("/d/house.kvm");
  window.LinkExecute("/d/notes.txt");
  window.Bar().Band("mnuHelp")->Tool("miHAbout")->Action()->trigger();
  // Made without a parent, yet logged over frmMain: running it modally has to place it over the
  // main window.
  QDialog dialog;
  orv::RunModal(dialog);
  // The missing file opens no window.
  EXPECT_EQ(m_log, QStringList({"/d/house.kvm は読み込めませんでした。", "無効なﾌｧｲﾙが指定されました。",
                                "CAboutBox over frmMain", "QDialog over frmMain"}));
  EXPECT_TRUE(window.Mdi().subWindowList().isEmpty());
}

TEST_F(MainWindowTest, TheLibraryBrowserIsHostedAndHeard) {
  CMainWindow window;
  RegisterFrameKinds(window.Kinds(), window);
  window.Load();
  auto* library = window.LibraryPane().findChild<CImageCtrl*>("ImageList");
  ASSERT_NE(library, nullptr);
  emit library->UpdateInfo("部品: 椅子");
  EXPECT_EQ(window.StatusText(), "部品: 椅子");
  // A lighting file that cannot be read: the window stays on the empty document.
  emit library->OpenLightView("/s/stage.kvr");
  // An unreadable model file leaves no window behind, but a lighting window stays open with the
  // path as its title.
  ASSERT_EQ(window.Mdi().subWindowList().size(), 1);
  EXPECT_EQ(window.Mdi().subWindowList()[0]->widget()->windowTitle(), "/s/stage.kvr");
  // The open dialog comes up over the window; cancelled, nothing opens.
  window.Bar().Band("Standard")->Tool("open")->Action()->trigger();
  ASSERT_EQ(m_log.size(), 2) << m_log.join(" / ").toStdString();
  EXPECT_EQ(m_log[0], "/s/stage.kvr は読み込めませんでした。");
  // Only the parent is checked, leaving the class of the open dialog free to change.
  EXPECT_TRUE(m_log[1].endsWith("over frmMain")) << m_log[1].toStdString();
}

TEST_F(MainWindowTest, TheElementTreeIsHostedInTheScenePane) {
  CMainWindow window;
  RegisterFrameKinds(window.Kinds(), window);
  window.Load();
  auto* tree = window.TreePane().findChild<CETreeCtrl*>("ETree");
  ASSERT_NE(tree, nullptr);
  // findChild also searches deeper levels, so this is what pins the tree as a direct child of the
  // pane.
  EXPECT_EQ(tree->parentWidget(), &window.TreePane());
}

// Long names of the tree read whole once the pane is widened: its splitter
// drags it wider, and never narrower than it opened.
TEST_F(MainWindowTest, TheSplitterWidensTheTreePane) {
  CMainWindow window;
  RegisterFrameKinds(window.Kinds(), window);
  window.Load();
  window.Show();
  QWidget& pane = window.TreePane();
  auto* splitter = pane.findChild<QWidget*>("imgSplitter");
  ASSERT_NE(splitter, nullptr);
  EXPECT_TRUE(splitter->isEnabled());
  // The width on opening is also the lower limit, so it is kept for both drags.
  const int opened = pane.width();
  // Drags the splitter to x, given in the pane's coordinates. Mouse events carry positions
  // relative to the widget that receives them, hence the subtraction of the splitter's own x. Each
  // call starts with a fresh press, so a second drag does not depend on the first.
  const auto dragTo = [&](int x) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 10), splitter->mapToGlobal(QPointF(1, 10)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(splitter, &press);
    const QPointF at(x - splitter->x(), 10);
    QMouseEvent move(QEvent::MouseMove, at, splitter->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(splitter, &move);
    QApplication::processEvents();
  };
  dragTo(opened + 200);
  // The splitter is gripped one pixel inside its edge, so the width may miss the target by a few
  // pixels.
  EXPECT_NEAR(pane.width(), opened + 200, 4);
  dragTo(opened / 2);
  // Asking for half the width must give exactly the opening width, not something near it.
  EXPECT_EQ(pane.width(), opened);
}

// ForwardKeyDown changes both arguments in place: zeros tell the control that the toolbar has
// taken the key. A plain Q comes back untouched, while Alt+F is taken, and the shift state is
// cleared along with it.
TEST_F(MainWindowTest, KeysTheToolbarUsesAreTakenFromTheControl) {
  CMainWindow window;
  RegisterFrameKinds(window.Kinds(), window);
  window.Show();
  int key = 'Q';
  int shift = 0;
  window.ForwardKeyDown(key, shift);
  EXPECT_EQ(key, 'Q');
  key = 'F';
  shift = kAltKey;
  window.ForwardKeyDown(key, shift);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(shift, 0);
}

}  // namespace
