#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QMouseEvent>
#include <QToolTip>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/scene/element/TreeElm.h"
#include "platform/ui/CommonDialogs.h"
#include "testing/PaintCounter.h"
#include "views/library/ElmLst.h"
#include "views/library/LmpLst.h"
#include "views/library/MtlLst.h"
#include "views/library/PrtLst.h"
#include "views/library/TxtLst.h"
#include "views/library/tests/LibraryFixture.h"

namespace {

using namespace library_fixture;
using Strings = std::vector<std::string>;

void Mouse(CLibLst& list, QEvent::Type type, Qt::MouseButton button, QPoint at) {
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
  QMouseEvent event(type, at, list.viewport()->mapToGlobal(at), button, held, Qt::NoModifier);
  QApplication::sendEvent(list.viewport(), &event);
}

// The centre of a row, laid out.
QPoint RowCentre(CLibLst& list, int row) {
  list.doItemsLayout();
  return list.visualItemRect(list.item(row)).center();
}

class LibraryListTest : public LibraryTest {
 protected:
  // The control shown, its lists laid out.
  CImageCtrl& Control() {
    if (!m_control) {
      m_control = std::make_unique<CImageCtrl>();
      m_control->resize(200, 800);
      m_control->show();
    }
    return *m_control;
  }
  // Right-clicks a row (or a point) and chooses `command` from the menu.
  void Menu(CLibLst& list, QPoint at, unsigned command) {
    menuChoice = command;
    Mouse(list, QEvent::MouseButtonPress, Qt::RightButton, at);
    Mouse(list, QEvent::MouseButtonRelease, Qt::RightButton, at);
    menuChoice = 0;
  }

  std::unique_ptr<CImageCtrl> m_control;
};

TEST_F(LibraryListTest, FoldersComeFirstInTheirOrderThenThePartsByTitle) {
  const fs::path parts = Folder("Parts");
  for (const char* folder : {"b", "A", "c"}) fs::create_directories(parts / folder);
  WriteText(parts / "Parts.kvf", "ChildFolder:2:N:c\r\nChildFolder:1:U:b\r\nChildFolder:-1:N:A\r\n");
  for (const char* name : {"b.kve", "A.kve", "c.kve", "Chair (old).kve", "Chair.kve"}) WritePart(parts / name);
  WriteMaterial(parts / "x.kve", "Material in disguise");
  WritePart(parts / "plain.kve", false);
  const fs::path materials = Folder("Material");
  WriteMaterial(materials / "a.kvc", "Zinc");
  WriteMaterial(materials / "b.kvc", "Brass");
  WriteTexture(Folder("Texture") / "oak.kvt", "Oak");
  WriteLamp(Folder("Lamp") / "down.kvl", "Downlight");

  CImageCtrl& control = Control();
  // "Chair" before "Chair (old)": by title, not by the file's whole name.
  EXPECT_EQ(Captions(control.Parts()), (Strings{"B", "c", "A", "A", "b", "c", "Chair", "Chair (old)", "plain"}));
  EXPECT_EQ(control.Parts().Kinds(), (std::vector<int>{1, 1, 1, 2, 2, 2, 2, 2, 2}));
  EXPECT_EQ(Captions(control.Materials()), (Strings{"Zinc", "Brass"})) << "by file name, shown by element name";
  EXPECT_EQ(Captions(control.Textures()), (Strings{"Oak"}));
  EXPECT_EQ(Captions(control.Lamps()), (Strings{"Downlight"}));
  // Pictures: the thumbnail of a part, none for a part without one, the previews of the elements.
  ASSERT_NE(control.Parts().Picture(3), nullptr);
  EXPECT_EQ(control.Parts().Picture(3)->m_width, 40);
  EXPECT_EQ(control.Parts().Picture(8), nullptr);
  EXPECT_EQ(control.Parts().Picture(0), nullptr) << "folders have none";
  for (CLibLst* list : {static_cast<CLibLst*>(&control.Materials()), static_cast<CLibLst*>(&control.Textures()),
                        static_cast<CLibLst*>(&control.Lamps())}) {
    ASSERT_NE(list->Picture(0), nullptr) << list->ListKind();
    EXPECT_EQ(list->Picture(0)->m_width, CLibLst::kPictureWidth);
  }
  // A caption longer than the narrow pane shows whole under the pointer.
  const QPoint at = RowCentre(control.Parts(), 7);
  QHelpEvent help(QEvent::ToolTip, at, control.Parts().viewport()->mapToGlobal(at));
  QApplication::sendEvent(control.Parts().viewport(), &help);
  EXPECT_EQ(QToolTip::text(), "Chair (old)");
  QToolTip::hideText();
  // Opening the folder that the order file upper-cased: the folder on disk,
  // its own order file included, is found whatever the case of its name.
  for (const char* folder : {"y", "z"}) fs::create_directories(parts / "b" / folder);
  WriteText(parts / "b" / "b.kvf", "ChildFolder:1:N:z\r\n");
  WritePart(parts / "b" / "Armchair.kve");
  control.Parts().setCurrentRow(0);
  EXPECT_EQ(control.Parts().CurPath(), (parts / "B" / "").string());
  EXPECT_EQ(Captions(control.Parts()), (Strings{"z", "y", "Armchair"}));
}

// A whole redraw (the window uncovered, the repaint that ends a reload) shows
// the selected item pressed, as the selection change drew it: the item that
// a reload selected, and that a drag or a copy takes, stays marked.
TEST_F(LibraryListTest, AWholeRedrawShowsTheSelectedItemPressed) {
  WritePart(Folder("Parts") / "Desk.kve");
  WritePart(Folder("Parts") / "Stool.kve");
  CLibLst& list = Control().Parts();
  ASSERT_EQ(list.Load("Desk"), 1);
  ASSERT_EQ(list.Selected(), 0);
  list.doItemsLayout();
  const QRect row = list.visualItemRect(list.item(0));
  const QImage selected = list.viewport()->grab(row).toImage();
  list.Select(-1);
  const QImage raised = list.viewport()->grab(row).toImage();
  EXPECT_NE(selected, raised);
  list.Select(0);
  EXPECT_EQ(list.viewport()->grab(row).toImage(), selected);
}

// Switching lists and reloading draw the list before the call returns: the
// shell's next step may be a long call that pumps no drawing.
TEST_F(LibraryListTest, SwitchingAndReloadingDrawTheListAtOnce) {
  WriteMaterial(Folder("Material") / "a.kvc", "Zinc");
  fs::create_directories(Folder("Material") / "Metal");
  CImageCtrl& control = Control();
  const struct {
    const char* call;
    std::function<void()> run;
  } cases[] = {
      {"ChangeList", [&] { control.ChangeList(CImageCtrl::kMaterials); }},
      {"UpdateList", [&] { control.UpdateList(); }},
      {"opening a folder", [&] { control.Materials().setCurrentRow(0); }},
      {"UpPath", [&] { control.UpPath(); }},
  };
  for (const auto& entry : cases) {
    QApplication::processEvents();
    PaintCounter painted(*control.Materials().viewport());
    entry.run();
    EXPECT_GT(painted.count, 0) << entry.call;
  }
}

// A file that passes the header check but is damaged further on is left out
// (or, for a part's thumbnail, listed without a picture), and the reload
// ends with drawing unlocked.
TEST_F(LibraryListTest, DamagedFilesAreLeftOutAndTheReloadEndsUnlocked) {
  WriteMaterial(Folder("Material") / "good.kvc", "Good");
  WriteMaterial(Folder("Material") / "torn.kvc", "Torn");
  Truncate(Folder("Material") / "torn.kvc", 40);
  WriteLamp(Folder("Lamp") / "torn.kvl", "Torn");
  Truncate(Folder("Lamp") / "torn.kvl", 30);
  WritePart(Folder("Parts") / "chair.kve");
  Truncate(Folder("Parts") / "chair.kve", 60);

  CImageCtrl& control = Control();
  // Items are read when first shown; a damaged one leaves the list then.
  Captions(control.Materials());
  Captions(control.Lamps());
  QApplication::processEvents();
  EXPECT_EQ(Captions(control.Materials()), (Strings{"Good"}));
  EXPECT_TRUE(Captions(control.Lamps()).empty());
  EXPECT_EQ(Captions(control.Parts()), (Strings{"chair"}));
  EXPECT_EQ(control.Parts().Picture(0), nullptr);
  for (int kind = CImageCtrl::kParts; kind <= CImageCtrl::kLamps; ++kind) {
    EXPECT_TRUE(control.List(kind)->updatesEnabled()) << kind;
  }
  // Mended, the file is listed again.
  WriteMaterial(Folder("Material") / "torn.kvc", "Torn");
  fs::last_write_time(Folder("Material") / "torn.kvc", fs::file_time_type::clock::now() + std::chrono::seconds(5));
  control.Materials().Load();
  EXPECT_EQ(Captions(control.Materials()), (Strings{"Good", "Torn"}));
}

TEST_F(LibraryListTest, NavigationReportsTheFolderAndTheWayUp) {
  const fs::path home = Folder("Material");
  fs::create_directories(home / "Wood" / "Dark");
  WriteMaterial(home / "Wood" / "oak.kvc", "Oak");
  CImageCtrl& control = Control();
  control.ChangeList(CImageCtrl::kMaterials);
  CLibLst& list = control.Materials();
  std::vector<std::string> info;
  std::vector<bool> dirUp;
  QObject::connect(&control, &CImageCtrl::UpdateInfo, [&](const QString& text) { info.push_back(text.toStdString()); });
  QObject::connect(&control, &CImageCtrl::UpdateDirUp, [&](bool up) { dirUp.push_back(up); });
  EXPECT_TRUE(control.CheckHome());

  list.setCurrentRow(0);  // Wood
  EXPECT_EQ(list.CurPath(), (home / "Wood" / "").string());
  ASSERT_EQ(dirUp.size(), 1u);
  EXPECT_TRUE(dirUp[0]);
  ASSERT_EQ(info.size(), 1u);
  EXPECT_EQ(info[0], "【ﾘｽﾄで開いているﾌｫﾙﾀﾞ】 " + (home / "Wood").string());
  EXPECT_EQ(Captions(list), (Strings{"Dark", "Oak"}));
  EXPECT_FALSE(control.CheckHome());

  EXPECT_FALSE(control.UpPath()) << "the home folder holds no item files";
  EXPECT_EQ(list.CurPath(), (home / "").string());
  EXPECT_TRUE(control.CheckHome());
  EXPECT_FALSE(control.UpPath());
  EXPECT_EQ(list.CurPath(), (m_library.Path() / "").string()) << "up does not stop at home";
  // Selecting the home folder in its parent comes home.
  dirUp.clear();
  const Strings parent = Captions(list);
  list.setCurrentRow(static_cast<int>(std::find(parent.begin(), parent.end(), "Material") - parent.begin()));
  ASSERT_EQ(dirUp.size(), 1u);
  EXPECT_FALSE(dirUp[0]);

  list.SetCurPath((home / "Wood" / "Dark").string());  // no trailing separator still counts
  EXPECT_FALSE(control.CheckHome());
  EXPECT_TRUE(control.HomePath() == false && list.CurPath() == (home / "").string());

  // The folder chooser: cancel changes nothing, a choice is shown.
  orv::SetFolderDialogResponder([&](const orv::FolderDialogRequest&) { return (home / "Wood").string(); });
  EXPECT_TRUE(control.ChangePath(""));
  EXPECT_EQ(list.CurPath(), (home / "Wood" / "").string());
  orv::SetFolderDialogResponder([](const orv::FolderDialogRequest&) { return std::string(); });
  EXPECT_FALSE(control.ChangePath(""));
  orv::SetFolderDialogResponder({});

  info.clear();
  control.ChangeList(5);
  EXPECT_EQ(control.CurrentList(), &list) << "an unknown kind keeps the list";
  EXPECT_EQ(info.size(), 1u) << "and still reports its folder";
  control.ChangeList(CImageCtrl::kParts);
  EXPECT_EQ(control.CurrentList(), &control.Parts());
  EXPECT_TRUE(control.Parts().isVisible());
  EXPECT_FALSE(list.isVisible());

  // A folder that disappeared: the list keeps what it showed.
  control.ChangeList(CImageCtrl::kMaterials);
  ASSERT_EQ(Captions(list), (Strings{"Dark", "Oak"}));
  fs::remove_all(home / "Wood");
  control.UpdateList();
  EXPECT_EQ(Captions(list), (Strings{"Dark", "Oak"}));
}

TEST_F(LibraryListTest, ThePopupGraysItemCommandsOffItemsAndActsOnTheRowClicked) {
  WriteMaterial(Folder("Material") / "a.kvc", "Zinc");
  WriteMaterial(Folder("Material") / "b.kvc", "Brass");
  fs::create_directories(Folder("Material") / "Metal");
  CImageCtrl& control = Control();
  control.ChangeList(CImageCtrl::kMaterials);
  CLibLst& list = control.Materials();
  const auto enabled = [this] {
    std::vector<bool> states;
    for (const orv::MenuItem& item : menus.back()) states.push_back(item.enabled);
    return states;
  };
  Menu(list, QPoint(10, 790), 0);  // below the last row
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_EQ(menus[0][0].text, "新規作成(&N)");
  EXPECT_EQ(menus[0][1].id, 0u) << "a separator";
  EXPECT_EQ(enabled(), (std::vector<bool>{true, true, false, false, false}));
  Menu(list, RowCentre(list, 0), 0);  // the folder
  EXPECT_EQ(enabled(), (std::vector<bool>{true, true, false, false, false}));
  // A right click opens no folder: 新規作成 files into the folder shown.
  EXPECT_EQ(list.CurPath(), list.HomePathName());
  EXPECT_EQ(Captions(list), (Strings{"Metal", "Zinc", "Brass"}));
  Menu(list, RowCentre(list, 2), 0);
  EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true, true, true}));

  // Copy acts on the row clicked, which becomes the selection.
  list.setCurrentRow(1);
  orv::Clipboard().Clear();
  Menu(list, RowCentre(list, 2), CMtlLst::kCommands.copy);
  EXPECT_EQ(list.Selected(), 2);
  CMaterial copied;
  ASSERT_EQ(copied.SetGlobalData(orv::Clipboard().GetData(theApp.m_materialFormat)), 1);
  EXPECT_EQ(copied.GetName(), "Brass");

  // Delete asks first; No keeps the file, Yes removes the file it was listed from.
  answer = orv::IDNO;
  Menu(list, RowCentre(list, 1), CMtlLst::kCommands.remove);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "ﾏﾃﾘｱﾙ 『Zinc』 を削除しますか？");
  EXPECT_TRUE(fs::exists(Folder("Material") / "a.kvc"));
  answer = orv::IDYES;
  Menu(list, RowCentre(list, 1), CMtlLst::kCommands.remove);
  EXPECT_FALSE(fs::exists(Folder("Material") / "a.kvc"));
  EXPECT_TRUE(fs::exists(Folder("Material") / "b.kvc"));
  EXPECT_EQ(Captions(list), (Strings{"Metal", "Brass"}));
}

// The name inside a file chooses no file: an item named after another file,
// or after a path out of the folder, is deleted and copied from its own file.
TEST_F(LibraryListTest, CommandsUseTheFileAnItemWasListedFrom) {
  const fs::path outside = m_library.Path() / "precious.kvc";
  WriteMaterial(outside, "Precious");
  WriteMaterial(Folder("Material") / "a.kvc", "../precious");
  WriteMaterial(Folder("Material") / "b.kvc", "b");
  CImageCtrl& control = Control();
  control.ChangeList(CImageCtrl::kMaterials);
  CLibLst& list = control.Materials();
  list.setCurrentRow(0);
  EXPECT_EQ(list.GetSelectedPath(), (Folder("Material") / "a.kvc").string());
  answer = orv::IDYES;
  Menu(list, RowCentre(list, 0), CMtlLst::kCommands.remove);
  EXPECT_TRUE(fs::exists(outside));
  EXPECT_FALSE(fs::exists(Folder("Material") / "a.kvc"));
  EXPECT_EQ(Captions(list), (Strings{"b"}));
}

TEST_F(LibraryListTest, APressMovedFurtherThanFivePixelsStartsOneDragOfTheItem) {
  WritePart(Folder("Parts") / "chair.kve");
  WriteLamp(Folder("Lamp") / "spot.kvl", "Spot");
  std::vector<std::pair<std::string, CLIPFORMAT>> drags;
  const CImageCtrl::DragLoop previous = CImageCtrl::SetDragLoop([&](QWidget&, const COleDataSource& data, DROPEFFECT) {
    for (const auto& [format, block] : data.GetAllData()) drags.push_back({"", format});
    return DROPEFFECT_COPY;
  });
  CImageCtrl& control = Control();
  CLibLst& list = control.Parts();
  const QPoint at = RowCentre(list, 0);
  Mouse(list, QEvent::MouseButtonPress, Qt::LeftButton, at);
  Mouse(list, QEvent::MouseMove, Qt::NoButton, at + QPoint(3, 4));  // exactly 5
  EXPECT_TRUE(drags.empty());
  Mouse(list, QEvent::MouseMove, Qt::NoButton, at + QPoint(6, 0));
  ASSERT_EQ(drags.size(), 1u);
  EXPECT_EQ(drags[0].second, theApp.m_partsFormat);
  Mouse(list, QEvent::MouseMove, Qt::NoButton, at + QPoint(12, 0));
  EXPECT_EQ(drags.size(), 1u) << "one press starts one drag";
  Mouse(list, QEvent::MouseButtonRelease, Qt::LeftButton, at);

  // Another list than the current one drags nothing; the lamp list once shown does.
  control.Lamps().setCurrentRow(0);
  EXPECT_EQ(control.StartDrag(CImageCtrl::kLamps), 0);
  control.ChangeList(CImageCtrl::kLamps);
  EXPECT_EQ(control.StartDrag(CImageCtrl::kLamps), 1);
  EXPECT_EQ(drags.back().second, theApp.m_lampFormat);
  // A part file gone since the listing: the part drag still answers 1, with no message.
  fs::remove(Folder("Parts") / "chair.kve");
  control.ChangeList(CImageCtrl::kParts);
  EXPECT_EQ(control.StartDrag(CImageCtrl::kParts), 1);
  EXPECT_EQ(drags.size(), 2u);
  CImageCtrl::SetDragLoop(previous);
}

TEST_F(LibraryListTest, AJpegIsHandedToTheShellAndOnlyItsOwnPictureComesBack) {
  WriteText(m_library.Path() / "photo0.bmp", "taken");
  const fs::path stranger = m_library.Path() / "keep.bmp";
  WriteText(stranger, "not ours");
  CImageCtrl& control = Control();
  std::vector<std::pair<std::string, std::string>> conversions;
  QObject::connect(&control, &CImageCtrl::ConvertJPG, [&](const QString& jpg, const QString& bmp) {
    conversions.push_back({jpg.toStdString(), bmp.toStdString()});
    // A caller naming another file is ignored, and the file stays.
    control.ConvertBMP(QString::fromStdString(stranger.string()));
  });
  EXPECT_EQ(control.HandOffJpeg("/pictures/photo.png"), 0);
  EXPECT_EQ(control.HandOffJpeg("/pictures/photo.JPG"), 1);
  ASSERT_EQ(conversions.size(), 1u);
  EXPECT_EQ(conversions[0].first, "/pictures/photo.JPG");
  EXPECT_EQ(conversions[0].second, (m_library.Path() / "photo1.bmp").string());
  EXPECT_TRUE(fs::exists(stranger));
  // Nor is the converted picture's path taken back once the hand-off is over.
  WriteText(m_library.Path() / "photo1.bmp", "late");
  control.ConvertBMP(QString::fromStdString((m_library.Path() / "photo1.bmp").string()));
  EXPECT_TRUE(fs::exists(m_library.Path() / "photo1.bmp"));
  EXPECT_TRUE(messages.empty());
}

TEST_F(LibraryListTest, OpenPartEditorAsksForTheSelectedPartOnly) {
  WritePart(Folder("Parts") / "desk.kve");
  CImageCtrl& control = Control();
  std::vector<QString> opened;
  QObject::connect(&control, &CImageCtrl::OpenEditView, [&](const QString& type) { opened.push_back(type); });
  EXPECT_EQ(control.OpenPartEditor("List"), 0) << "nothing selected";
  control.Parts().setCurrentRow(0);
  EXPECT_EQ(control.OpenPartEditor("List"), 1);
  EXPECT_EQ(control.fileName().toStdString(), (Folder("Parts") / "desk.kve").string());
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "List");
  // New: a drawing opens an import; any other file nothing.
  orv::SetFileDialogResponder([](const orv::FileDialogRequest&) {
    return orv::FileDialogResult{true, "/d/Chair.LIB", 1};
  });
  EXPECT_EQ(control.Parts().NewItem(), 1);
  EXPECT_EQ(opened.back(), "Glimra");
  EXPECT_EQ(control.fileName(), "/d/Chair.LIB");
  orv::SetFileDialogResponder([](const orv::FileDialogRequest&) {
    return orv::FileDialogResult{true, "/d/chair.txt", 1};
  });
  EXPECT_EQ(control.Parts().NewItem(), 0);
  orv::SetFileDialogResponder({});
  EXPECT_EQ(opened.size(), 2u);
  control.ChangeList(CImageCtrl::kLamps);
  EXPECT_EQ(control.OpenPartEditor("List"), 0) << "only from the parts list";
}

}  // namespace
