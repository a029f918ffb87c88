#include "shell/viewer/KvvFrame.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <filesystem>

#include "platform/dialogs/Modal.h"
#include "platform/os/Registry.h"
#include "platform/ui/MessageBox.h"
#include "player/core/render/RenderContext.h"
#include "player/desktop/dialogs/OrvKvvCtrl.h"
#include "player/desktop/dialogs/PlayerDlg.h"
#include "player/desktop/dialogs/PlayerWnd.h"
#include "player/desktop/doc/KvvDoc.h"
#include "player/desktop/tests/ViewerFileFixture.h"
#include "shell/app/HostStart.h"
#include "shell/bands/BarControl.h"
#include "shell/main/MainWindow.h"
#include "shell/program/FrameKinds.h"
#include "testing/TempFolder.h"
#include "testing/TempRegistry.h"
#include "views/module/SettingsStore.h"
#include "views/tree/ETreeCtrl.h"
#include "views/tree/KvvTreeCtrl.h"

namespace {

const QString kRoom =
    QString::fromStdString((std::filesystem::path(ORV_TEST_DATA) / "../../../../player/core/reader/tests/data/room.kvv")
                               .lexically_normal()
                               .string());
constexpr double kLookTolerance = 1e-9;
constexpr int kViewSize = 200;

class KvvFrameTest : public testing::Test {
 protected:
  void SetUp() override {
    InstallHostDialogs();
    orv::RegistryKey::Create(kVessaroKey)->SetString(kInstallDirectoryValue, m_install.Path().string());
    orv::SetMessageBoxResponder([this](const std::string& text, const std::string&, unsigned flags) {
      m_log << QString::fromStdString(text);
      return orv::DefaultButton(flags);
    });
    RegisterFrameKinds(m_window.Kinds(), m_window);
    m_window.Load();
    m_window.show();
  }
  void TearDown() override {
    orv::SetMessageBoxResponder({});
    EndControlModule();
  }

  // The viewer windows in the area, oldest first.
  std::vector<CKvvFrame*> Viewers() const {
    std::vector<CKvvFrame*> found;
    for (QMdiSubWindow* sub : m_window.Mdi().subWindowList()) {
      if (auto* frame = qobject_cast<CKvvFrame*>(sub->widget())) found.push_back(frame);
    }
    return found;
  }
  // The load that the view's timer starts once the window was painted.
  static void Load(CKvvFrame& frame) {
    kvv::CPlayerDlg& player = *frame.KvvView().Player();
    player.MarkPainted();
    player.View()->OnTimer();
  }
  // The tree number of the camera tree the element tree shows; 0 for another tree.
  int ShownCameraTree() const {
    auto* tree = m_window.TreePane().findChild<CETreeCtrl*>();
    auto* cameras = dynamic_cast<CKvvTreeCtrl*>(tree->ShownTree());
    return cameras != nullptr ? cameras->m_id : 0;
  }
  bool Enabled(const char* band, const char* tool) const { return m_window.Bar().Band(band)->Tool(tool)->IsEnabled(); }
  bool Checked(const char* band, const char* tool) const { return m_window.Bar().Band(band)->Tool(tool)->IsChecked(); }

  // A viewer file with a view icon for each of its cameras.
  QString LitFloor() {
    const std::filesystem::path path = m_install.Path() / "lit.kvv";
    if (!std::filesystem::exists(path)) {
      const viewer_fixture::LitFloorFile file(path, kViewSize, kViewSize);
      EXPECT_EQ(file.written, 1);
    }
    return QString::fromStdString(path.string());
  }

  TempRegistry m_registry;
  TempFolder m_install{"install"};
  QStringList m_log;
  CMainWindow m_window;
};

TEST_F(KvvFrameTest, TheOpenCommandShowsTheFileAndTheKvvBandDrivesTheViewer) {
  m_window.OpenFile(kRoom);
  ASSERT_EQ(Viewers().size(), 1u);
  CKvvFrame& frame = *Viewers()[0];
  EXPECT_TRUE(frame.EblDoc());
  EXPECT_EQ(frame.TreeID(), 1);
  EXPECT_EQ(frame.windowTitle(), kRoom);
  Load(frame);
  EXPECT_EQ(m_window.ActiveKvv(), &frame.KvvView());
  EXPECT_TRUE(m_window.StatusText().startsWith(QString::fromUtf8("ﾌｧｲﾙｻｲｽﾞ=")));
  // An orbit camera: rotation checked, walking disabled; no camera or editing tool works.
  EXPECT_FALSE(Enabled("Kvv", "KvvWlk"));
  EXPECT_TRUE(Enabled("Kvv", "KvvRot"));
  EXPECT_TRUE(Checked("Kvv", "KvvRot"));
  for (CBarTool* tool : m_window.Bar().Band("Cam")->Tools()) EXPECT_FALSE(tool->IsEnabled()) << tool->Name();
  EXPECT_FALSE(Enabled("Standard", "save"));

  // "KvvMen" twice gives the panel and its check back.
  CBarTool& menu = *m_window.Bar().Band("Kvv")->Tool("KvvMen");
  frame.Execute(&menu);
  EXPECT_TRUE(frame.KvvView().DspMenu());
  EXPECT_TRUE(Checked("Kvv", "KvvMen"));
  frame.Execute(&menu);
  EXPECT_FALSE(frame.KvvView().DspMenu());
  frame.Execute(m_window.Bar().Band("Kvv")->Tool("KvvZom"));
  EXPECT_TRUE(Checked("Kvv", "KvvZom"));

  frame.SaveModel(false);
  EXPECT_EQ(m_log, QStringList{QString::fromUtf8("ﾋﾞｭｰﾜｰﾃﾞｰﾀは保存できません。")});
}

TEST_F(KvvFrameTest, ACameraChosenInTheTreeMovesTheViewerAndTheArrowKeysWalk) {
  m_window.OpenFile(kRoom);
  CKvvFrame& frame = *Viewers().at(0);
  Load(frame);
  kvv::CPlayerWnd& view = *frame.KvvView().Player()->View();
  auto* tree = m_window.TreePane().findChild<CETreeCtrl*>();
  ASSERT_NE(tree, nullptr);
  emit tree->SelectKvvCamera(3);
  const kvv::CKvvScene& scene = view.Document()->Scene();
  // The record has no clip planes: the viewer looks along it at the whole room.
  const CCamera& record = *scene.cameras[2];
  const CVector3D look = (view.Renderer()->camera.m_eye - view.Renderer()->camera.m_target).GetUnit();
  EXPECT_NEAR(look.Dot((record.m_eye - record.m_target).GetUnit()), 1.0, kLookTolerance);
  const CVector3D before = view.Renderer()->camera.m_eye;
  QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
  QApplication::sendEvent(&view, &up);
  EXPECT_NE(view.Renderer()->camera.m_eye, before);
}

// The file's view icons give the camera tree its cameras, shown as the
// window opens; a click on the second one moves the viewer to the file's
// second camera.
TEST_F(KvvFrameTest, AClickOnACameraOfTheCameraTreeMovesTheViewerThere) {
  m_window.OpenFile(LitFloor());
  CKvvFrame& frame = *Viewers().at(0);
  EXPECT_EQ(ShownCameraTree(), 1) << "the opened window shows its camera tree";
  Load(frame);
  auto* tree = m_window.TreePane().findChild<CETreeCtrl*>();
  auto* cameras = dynamic_cast<CKvvTreeCtrl*>(tree->ShownTree());
  ASSERT_NE(cameras, nullptr);
  EXPECT_EQ(cameras->m_count, viewer_fixture::LitFloorFile::kCameras);
  const QModelIndexList found = cameras->model()->match(cameras->model()->index(0, 0), Qt::DisplayRole,
                                                        QString::fromUtf8("視点-2"), 1,
                                                        Qt::MatchExactly | Qt::MatchRecursive);
  ASSERT_EQ(found.size(), 1);
  const QPointF at = QRectF(cameras->visualRect(found[0])).center();
  QMouseEvent press(QEvent::MouseButtonPress, at, cameras->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(cameras->viewport(), &press);
  kvv::CPlayerWnd& view = *frame.KvvView().Player()->View();
  const CCamera& record = *view.Document()->Scene().cameras[1];
  const CCamera& camera = view.Renderer()->camera;
  EXPECT_NEAR((camera.m_eye - camera.m_target).GetUnit().Dot((record.m_eye - record.m_target).GetUnit()), 1.0,
              kLookTolerance);
}

TEST_F(KvvFrameTest, TreeNumbersAreNeverReusedAndClosingRemovesTheCameraTree) {
  m_window.OpenFile(kRoom);
  m_window.OpenViewer(kRoom);
  ASSERT_EQ(Viewers().size(), 2u);
  EXPECT_EQ(Viewers()[1]->TreeID(), 2);
  EXPECT_EQ(m_window.ChildCount(), 2);
  Viewers()[0]->parentWidget()->close();
  EXPECT_EQ(m_window.ChildCount(), 1);
  m_window.OpenFile(kRoom);
  EXPECT_EQ(Viewers().back()->TreeID(), 3);
}

// Activated again, a viewer window shows its camera tree again, even when the
// main window was inactive meanwhile and the tree showed another one.
TEST_F(KvvFrameTest, AViewerWindowActivatedAgainShowsItsCameraTreeAgain) {
  m_window.OpenFile(LitFloor());
  m_window.OpenFile(LitFloor());
  ASSERT_EQ(Viewers().size(), 2u);
  CKvvFrame& first = *Viewers()[0];
  auto* firstSub = qobject_cast<QMdiSubWindow*>(first.parentWidget());
  m_window.Mdi().setActiveSubWindow(firstSub);
  EXPECT_EQ(ShownCameraTree(), 1);

  emit m_window.Mdi().subWindowActivated(nullptr);
  m_window.TreePane().findChild<CETreeCtrl*>()->ActivateKvv(2);
  m_window.SetActiveKvv(&Viewers()[1]->KvvView());
  emit m_window.Mdi().subWindowActivated(firstSub);
  EXPECT_EQ(ShownCameraTree(), 1);
  EXPECT_EQ(m_window.ActiveKvv(), &first.KvvView());
  EXPECT_TRUE(first.AtvFrm());
  EXPECT_FALSE(Viewers()[1]->AtvFrm());
}

// A key pressed in the viewer's view goes to the main toolbar's key check
// first: F1 is the help's shortcut (here without a help file set).
TEST_F(KvvFrameTest, KeysOfTheViewerGoToTheToolbarFirst) {
  m_window.OpenFile(kRoom);
  CKvvFrame& frame = *Viewers().at(0);
  Load(frame);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  QApplication::sendEvent(frame.KvvView().Player()->View(), &press);
  EXPECT_EQ(m_log, QStringList{QString::fromUtf8("Vessaro のﾍﾙﾌﾟの設定が見つかりません。")});
}

}  // namespace
