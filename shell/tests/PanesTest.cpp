/*
 * Tests the library pane and the scene pane as widgets, without the main window. The library tests
 * point the application's install directory at a temporary folder holding the four list folders,
 * then drive the tabs, folder buttons and picture hand-off and look at the lists and files that
 * result. The scene test emits the tree's signals and reads from a shared log which calls reached
 * the documents.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QStringList>
#include <QTabBar>
#include <QToolButton>
#include <QWidget>
#include <filesystem>
#include <utility>

#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Texture.h"
#include "shell/app/Twips.h"
#include "shell/bands/ToolKeys.h"
#include "shell/panes/LibraryPane.h"
#include "shell/panes/ScenePane.h"
#include "shell/tests/PaneDocument.h"
#include "testing/TempFolder.h"
#include "views/library/ImageCtrl.h"
#include "views/library/ItemDialogs.h"
#include "views/library/LibLst.h"
#include "views/library/TxtLst.h"
#include "views/module/OrvViewApp.h"
#include "views/tree/ETreeCtrl.h"

namespace {

namespace fs = std::filesystem;

class PanesTest : public testing::Test {
 protected:
  void SetUp() override {
    // theApp is shared by the whole process, so TearDown puts the old directory back for the tests
    // that follow.
    m_savedInstall = theApp.m_installDirectory;
    theApp.m_installDirectory = m_library.Path().string();
    for (const char* folder : {"Parts", "Material", "Texture", "Lamp"})
      fs::create_directories(m_library.Path() / folder);
  }
  void TearDown() override { theApp.m_installDirectory = m_savedInstall; }

  TempFolder m_library{"library"};
  std::string m_savedInstall;
  QStringList m_keys;
  // Both arguments are references: the handler records the key as it came, then sets both to zero
  // to say that it was taken. A key left unchanged goes on to the widget.
  KeyForward m_forward = [this](int& key, int& shift) {
    m_keys << QString("%1/%2").arg(key).arg(shift);
    if (shift == kAltKey) key = shift = 0;  // the toolbar takes Alt keys
  };
};

TEST_F(PanesTest, TabsChooseTheListAndUpIsEnabledAwayFromHome) {
  fs::create_directories(m_library.Path() / "Material" / "Metal");
  QWidget box;
  CLibraryPane pane(box, m_forward);
  CImageCtrl& control = pane.Control();
  EXPECT_EQ(pane.Tabs().count(), 4);
  EXPECT_EQ(pane.Tabs().tabText(1), "質感");
  EXPECT_FALSE(pane.DirUp().isEnabled());
  const std::pair<const char*, const char*> tips[] = {
      {"DirUp", "1つ上のﾌｫﾙﾀﾞへ"}, {"DirHome", "ﾎｰﾑﾌｫﾙﾀﾞへ"}, {"DirOpen", "ﾌｫﾙﾀﾞの選択"}, {"DirNew", "新規に作成"}};
  for (const auto& [name, tip] : tips) EXPECT_EQ(box.findChild<QToolButton*>(name)->toolTip(), tip) << name;

  pane.Tabs().setCurrentIndex(1);
  // Tabs count from 0 but this list's kind is 2, so the two numbers can't be interchanged.
  EXPECT_EQ(control.CurrentList()->ListKind(), 2);
  EXPECT_FALSE(pane.DirUp().isEnabled());
  // Metal is the sole folder made under Material, so it is row 0, and making it the current row is
  // enough to enter it.
  control.CurrentList()->setCurrentRow(0);  // into Metal
  EXPECT_TRUE(pane.DirUp().isEnabled());
  box.findChild<QToolButton*>("DirHome")->click();
  EXPECT_FALSE(pane.DirUp().isEnabled());
  control.CurrentList()->setCurrentRow(0);
  pane.DirUp().click();
  EXPECT_FALSE(pane.DirUp().isEnabled());
  // Appending an empty path adds a trailing separator, which CurPath is expected to carry.
  EXPECT_EQ(control.CurrentList()->CurPath(), (m_library.Path() / "Material" / "").string());

  // Keys reach the toolbar first; one it takes goes no further.
  QKeyEvent alt(QEvent::KeyPress, Qt::Key_F, Qt::AltModifier);
  EXPECT_TRUE(QCoreApplication::sendEvent(&pane.Tabs(), &alt));
  QKeyEvent plain(QEvent::KeyPress, Qt::Key_F, Qt::NoModifier);
  QCoreApplication::sendEvent(&pane.DirUp(), &plain);
  // Qt::Key_F is 70. The Alt key is logged with its original values because the handler records
  // before it zeroes them.
  EXPECT_EQ(m_keys, QStringList({QString("70/%1").arg(kAltKey), "70/0"}));
}

// The pane is as narrow as the main window makes it; the four tabs still
// show their captions whole, side by side.
TEST_F(PanesTest, TheFourTabsFitTheNarrowPane) {
  constexpr double kPaneTwips = 1695.0;
  QFrame box;
  box.setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  // A twip is 1/1440 inch, so at 96 dots an inch the pane is 1695 * 96 / 1440 = 113 pixels wide.
  box.setFixedWidth(TwipsToPixels(kPaneTwips, ScreenDpi(&box)));
  box.resize(box.width(), 400);
  CLibraryPane pane(box, m_forward);
  box.show();
  QCoreApplication::processEvents();
  const QTabBar& tabs = pane.Tabs();
  const QFontMetrics metrics(tabs.font());
  for (int tab = 0; tab < tabs.count(); ++tab) {
    const QRect rect = tabs.tabRect(tab);
    // QRect::right() is left + width - 1, so a tab ending flush with the bar has its right edge at
    // width - 1.
    EXPECT_LE(rect.right(), tabs.width() - 1) << tab;
    EXPECT_GE(rect.width(), metrics.horizontalAdvance(tabs.tabText(tab))) << tab;
  }
}

// The shell turns the JPEG picture into a BMP file and gives it back; the
// texture list makes a texture of it and the file is gone afterwards.
TEST_F(PanesTest, AJpegPictureBecomesATextureThroughTheShell) {
  const fs::path jpg = m_library.Path() / "photo.jpg";
  // Three bytes for each of 64 x 32 pixels, 6144 in all, with every channel at 120.
  std::vector<uint8_t> rows(64 * 3 * 32, 120);
  ASSERT_EQ(CBMP(64, 32, rows.data()).SaveFile(jpg.string()), 1);
  ItemDialogs dialogs;
  // Stands in for the texture dialog, so nothing waits for a user. The name it checks comes from
  // the file name without its extension.
  dialogs.texture = [](int mode, CTexture& texture) {
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(texture.GetName(), "photo");
    return ItemDialogResult{true, false};
  };
  // The dialogs are shared too; the earlier set is kept here and put back before the results are
  // checked.
  const ItemDialogs previous = SetItemDialogs(dialogs);
  QWidget box;
  CLibraryPane pane(box, m_forward);
  pane.Tabs().setCurrentIndex(2);
  EXPECT_EQ(pane.Control().HandOffJpeg(jpg.string()), 1);
  SetItemDialogs(previous);
  EXPECT_TRUE(fs::exists(m_library.Path() / "Texture" / "photo.kvt"));
  EXPECT_EQ(pane.Control().Textures().Names(), std::vector<std::string>{"photo"});
  EXPECT_FALSE(fs::exists(m_library.Path() / "photo0.bmp"));
}

TEST_F(PanesTest, TreeEventsGoToTheActiveWindowItsViewAndTheLastViewer) {
  QStringList log;
  PaneDocument window(log), view(log), viewer(log);
  window.m_view = &view;
  QObject* active = nullptr;
  QObject* kvv = nullptr;
  std::vector<int> edited;
  QWidget box;
  // The callbacks capture active and kvv by reference and so see later assignments, which lets one
  // pane serve both the case without a window and the case with one. The variables must outlive
  // the pane.
  CScenePane pane(box, {[&] { return active; }, [&] { return kvv; }, [&](int id) { edited.push_back(id); }}, m_forward);
  CETreeCtrl& tree = pane.Tree();
  // No window: nothing happens.
  emit tree.UpdateSelect("Model", "1");
  emit tree.UpdateCamera("Model");
  emit tree.Update();
  emit tree.SelectKvvCamera(2);
  EXPECT_TRUE(log.isEmpty());

  active = &window;
  kvv = &viewer;
  emit tree.UpdateSelect("Model", "1");
  emit tree.UpdateCamera("Model");
  emit tree.Update();
  emit tree.SelectKvvCamera(2);
  emit tree.EditParts(7);
  EXPECT_EQ(log, QStringList({"UpdateSelect(Model, 1)", "UpdateInfo()", "Command(CamSel)", "UpdateIcon()",
                              "UpdateStdMenu()", "SetViewID(2)"}));
  // Editing a part goes to the callback with the part's id and leaves no entry in the documents'
  // log.
  EXPECT_EQ(edited, std::vector<int>{7});
}

}  // namespace
