// A library part edited in the real program: opened from the library pane,
// its size typed, saved, and the library list read again.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <filesystem>
#include <utility>

#include "shell/app/UserSettings.h"
#include "shell/tests/ProgramFixture.h"

namespace {

namespace fs = std::filesystem;

// What a wizard's Finish and a dialog's OK end with, and the confirmation's
// check box for every placement.
constexpr int kWizardFinish = 0x3025;
constexpr int kOk = 1;
constexpr int kApplyToAll = 1055;

class ProgramPartsEditScreenshotTest : public program_test::ProgramTest {
 protected:
  // The program on a copy of the generated library, so that saving a part
  // changes the test's copy.
  void SetUp() override {
    ProgramTest::SetUp();
    fs::copy(ORV_LIBRARY_DIR, Library(), fs::copy_options::recursive);
    orv::RegistryKey::Create(kVessaroKey)->SetString(kInstallDirectoryValue, Library().string());
  }
  fs::path Library() const { return m_folder.Path() / "library"; }
  static QJsonObject Window(const QJsonObject& state) { return state["windows"][0].toObject(); }
  static QString Value(const QJsonObject& state, const char* name) {
    return Window(state)["values"].toObject()[name].toString();
  }
  static QStringList PartsList(const QJsonObject& state) {
    QStringList names;
    for (const QJsonValue name : state["library"][0].toArray()) names << name.toString();
    return names;
  }
  // The program started with its main window wide enough for every toolbar.
  bool StartWide() {
    SaveSettingNumber("Settings", "MainWidth", 18900.0f);
    SaveSettingNumber("Settings", "MainHeight", 14850.0f);
    Start(m_program, {});
    return !WaitForReport(++m_reports).isEmpty();
  }
  // The program started, and the library's stool opened in the parts editor.
  QJsonObject StartOnStool() {
    if (!StartWide()) return {};
    return Send(QString::fromUtf8("open 1 椅子/スツール").toUtf8());
  }
  // The program started, and a box drawn in a DXF file imported into the
  // parts editor.
  QJsonObject StartOnImportedBox() {
    if (!StartWide()) return {};
    Send("file " + QByteArray(ORV_TEST_DATA) + "/box-crlf.dxf");
    return Send("click mnuFile EdtNew");
  }
  // The program started on a new model with a room of four walls typed in,
  // shown in four views; the state then.
  QJsonObject StartOnARoom() {
    if (!StartWide()) return {};
    Send("dialog mdl::CImgWiz " + QByteArray::number(kWizardFinish));
    Send("click Standard new");
    Send("click Model MdlWalDrw");
    const char* walls[][4] = {
        {"0", "0", "3600", "0"}, {"3600", "0", "3600", "2700"}, {"3600", "2700", "0", "2700"}, {"0", "2700", "0", "0"}};
    for (const auto& wall : walls) {
      Send(QByteArray("type Model 0 Val0 ") + wall[0]);
      for (int k = 1; k < 4; ++k) {
        Send("key tab");
        Send(QByteArray("keys ") + wall[k]);
      }
      Send("key enter");
    }
    return Send("click MltViw MltViw6");
  }
  void Keep(const char* saved, const char* kept) {
    const fs::path screenshot = fs::path(ORV_SCREENSHOT_DIR) / "program" / kept;
    fs::create_directories(screenshot.parent_path());
    ASSERT_TRUE(fs::exists(Report() / saved)) << saved;
    fs::copy_file(Report() / saved, screenshot, fs::copy_options::overwrite_existing);
  }
};

TEST_F(ProgramPartsEditScreenshotTest, ALibraryPartIsOpenedTypedSavedAndTheLibraryReadAgain) {
  QJsonObject state = StartOnStool();
  ASSERT_EQ(state["windows"].toArray().size(), 1) << QJsonDocument(state).toJson().constData();
  QJsonObject window = Window(state);
  const fs::path part = Library() / "Parts" / "椅子" / "スツール.kve";
  EXPECT_EQ(window["caption"].toString().toStdString(), part.string());
  EXPECT_TRUE(window["eblDoc"].toBool());
  EXPECT_TRUE(std::as_const(window)["views"][0]["shown"].toBool());
  EXPECT_TRUE(std::as_const(state)["bands"]["Edit"].toBool());
  EXPECT_FALSE(std::as_const(state)["bands"]["Model"].toBool());
  EXPECT_TRUE(std::as_const(state)["tools"]["Edit"]["EdtSizSel"].toBool());
  EXPECT_TRUE(std::as_const(state)["tools"]["Standard"]["save"].toBool());
  EXPECT_FALSE(std::as_const(state)["tools"]["Cam"]["CamRotWlk"].toBool());
  // The part's size as the view reports it.
  EXPECT_FALSE(std::as_const(window)["values"]["ValSX"].toString().isEmpty());

  // A width typed, Tab to the depth, a depth typed, Enter.
  Send("page Edit 2");
  state = Send("type Edit 2 ValSX 450");
  EXPECT_EQ(Window(state)["valCmd"].toString(), "EdtSizMov");
  EXPECT_EQ(Value(state, "ValSX"), "450");
  Send("key tab");
  state = Send("keys 380");
  EXPECT_EQ(Value(state, "ValSY"), "380") << "Tab moved on to the depth";
  state = Send("key enter");
  EXPECT_EQ(Window(state)["valCmd"].toString(), "") << "Enter committed the sizes";
  EXPECT_EQ(Value(state, "ValSX"), "450");
  EXPECT_EQ(Value(state, "ValSY"), "380");
  EXPECT_TRUE(std::as_const(state)["tools"]["Standard"]["Undo"].toBool()) << "the resize is a step to undo";
  Send("shot partsedit_window");
  Keep("partsedit_window.png", "partsedit_window.png");

  // Another part put into the folder shows in the list only once the list is read again.
  fs::copy_file(part, part.parent_path() / "小さなスツール.kve");
  state = Send("report");
  EXPECT_FALSE(PartsList(state).contains(QString::fromUtf8("小さなスツール")));
  const auto written = fs::last_write_time(part);
  state = Send("click Standard save");
  EXPECT_GE(fs::last_write_time(part), written);
  EXPECT_TRUE(PartsList(state).contains(QString::fromUtf8("小さなスツール")))
      << "saving read the library list again: " << PartsList(state).join(' ').toStdString();
  EXPECT_EQ(Window(state)["caption"].toString().toStdString(), part.string());

  state = Send("close");
  EXPECT_TRUE(state["windows"].toArray().isEmpty());
  EXPECT_TRUE(state["messages"].toArray().isEmpty()) << QJsonDocument(state).toJson().constData();
}

// A size that is no number within its range is refused where it was typed,
// by Tab as by Enter: a message names the field and its range, the field
// keeps the focus, and the part keeps its size.
TEST_F(ProgramPartsEditScreenshotTest, ATypedSizeThatIsNoNumberOrOutOfItsRangeIsRefusedWithAMessage) {
  QJsonObject state = StartOnStool();
  ASSERT_EQ(state["windows"].toArray().size(), 1);
  Send("page Edit 2");
  const QJsonObject opened = Send("report");
  const QString height = Value(opened, "ValSZ");
  const QString refused = QString::fromUtf8("「高さ」には 1 から 100000 までの数値を入力してください。");
  // A height of 0 is not left to a note in the status bar that goes at once.
  const struct {
    const char* typed;
    const char* key;
  } cases[] = {{"-5", "enter"}, {"0", "enter"}, {"abc", "tab"}, {"1e9", "enter"}, {"999999999", "tab"}};
  int messages = state["messages"].toArray().size();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " " + c.key);
    Send(QByteArray("type Edit 2 ValSZ ") + c.typed);
    state = Send(QByteArray("key ") + c.key);
    const QJsonArray shown = state["messages"].toArray();
    ASSERT_EQ(shown.size(), ++messages) << QJsonDocument(state).toJson().constData();
    EXPECT_EQ(shown.last().toString(), refused);
    EXPECT_EQ(state["focus"].toString(), "ValSZ") << "the field keeps the focus";
    EXPECT_FALSE(std::as_const(state)["tools"]["Standard"]["Undo"].toBool()) << "nothing was resized";
    // The digits typed before the value left its range (99999 on the way to
    // 999999999) are not left shown as the part's size.
    const auto size = [](const QJsonObject& report) {
      return QJsonDocument(Window(report)["partSize"].toArray()).toJson(QJsonDocument::Compact).toStdString();
    };
    ASSERT_NE(size(opened), "[]");
    EXPECT_EQ(size(state), size(opened)) << "the part is shown as it is";
  }
  Send("shot partsedit_refused");
  Keep("partsedit_refused.png", "partsedit_size_refused.png");

  // Put right, the same field resizes the part.
  Send("type Edit 2 ValSZ 600");
  state = Send("key enter");
  EXPECT_EQ(state["messages"].toArray().size(), messages);
  EXPECT_EQ(Value(state, "ValSZ"), "600");
  EXPECT_NE(height, "600");
  EXPECT_TRUE(std::as_const(state)["tools"]["Standard"]["Undo"].toBool());
}

// A model with a room and two tables; one table opened in the parts editor
// from its popup, made narrower, and the window closed: the confirmation
// applies the change to both tables.
TEST_F(ProgramPartsEditScreenshotTest, APlacedPartEditedAndClosedIsAppliedToEveryPlacement) {
  ASSERT_EQ(StartOnARoom()["windows"].toArray().size(), 1);
  // The list shows the folder's items once the first drag opened it.
  Send(QString::fromUtf8("drag 1 テーブル/ダイニングテーブル 2 1200 900").toUtf8());
  QJsonObject state = Send(QString::fromUtf8("drag 1 ダイニングテーブル 2 2400 1900").toUtf8());
  QJsonArray placed = Window(state)["placed"].toArray();
  ASSERT_EQ(placed.size(), 2) << QJsonDocument(state).toJson().constData();
  const double width = placed[0].toObject()["width"].toDouble();
  ASSERT_GT(width, 800.0);

  Send("popup " + QString::fromUtf8("設定").toUtf8());
  Send("mouse 2 rdown 1200 900");
  state = Send("mouse 2 rup 1200 900");
  ASSERT_EQ(state["windows"].toArray().size(), 2) << QJsonDocument(state).toJson().constData();
  Send("page Edit 2");
  Send("type Edit 2 ValSX 700");
  state = Send("key enter");
  const QJsonObject editor = state["windows"][1].toObject();
  EXPECT_EQ(editor["values"]["ValSX"].toString(), "700") << QJsonDocument(editor).toJson().constData();
  EXPECT_EQ(editor["valCmd"].toString(), "") << "Enter committed the width";
  EXPECT_TRUE(std::as_const(state)["tools"]["Standard"]["Undo"].toBool()) << QJsonDocument(state).toJson().constData();
  Send("shot placed_part_resized");
  Keep("placed_part_resized.png", "partsedit_placed_part_resized.png");

  Send("dialog mdl::CPrtEdtDlg " + QByteArray::number(kOk) + " " + QByteArray::number(kApplyToAll) + " " +
       QByteArray::number(kOk));
  state = Send("close");
  ASSERT_EQ(state["windows"].toArray().size(), 1) << QJsonDocument(state).toJson().constData();
  Keep("dialog_mdl::CPrtEdtDlg.png", "partsedit_confirm.png");
  placed = Window(state)["placed"].toArray();
  ASSERT_EQ(placed.size(), 2) << QJsonDocument(state).toJson().constData();
  for (const QJsonValue each : placed)
    EXPECT_EQ(each.toObject()["width"].toDouble(), 700.0) << QJsonDocument(state).toJson().constData();
  Send("shot model_after_edit");
  Keep("model_after_edit.png", "partsedit_model_after_edit.png");
}

// A door set into a wall and opened in the parts editor: a width typed on
// the way to a refused one (700, then 0) leaves no preview behind, so that
// closing with 反映 keeps the door as it was; a height typed and entered is
// applied, and the door keeps the attach point it stands on.
TEST_F(ProgramPartsEditScreenshotTest, ARefusedTypedSizeIsNotAppliedAndAResizedDoorKeepsItsAttachPoint) {
  ASSERT_EQ(StartOnARoom()["windows"].toArray().size(), 1);
  QJsonObject state = Send(QString::fromUtf8("drag 1 建具/片開きドア 4 1800 0 1000").toUtf8());
  ASSERT_EQ(Window(state)["placed"].toArray().size(), 1) << QJsonDocument(state).toJson().constData();
  const QJsonObject door = Window(state)["placed"][0].toObject();
  ASSERT_NE(door["width"].toDouble(), 700.0);
  const auto openDoor = [this] {
    Send("popup " + QString::fromUtf8("設定").toUtf8());
    Send("mouse 4 rdown 1800 0 1000");
    const QJsonObject opened = Send("mouse 4 rup 1800 0 1000");
    Send("popup none");
    Send("page Edit 2");
    return opened;
  };
  const auto closeWithApply = [this] {
    Send("dialog mdl::CPrtEdtDlg " + QByteArray::number(kOk));
    return Send("close");
  };

  ASSERT_EQ(openDoor()["windows"].toArray().size(), 2);
  state = Send("type Edit 2 ValSX 700");
  EXPECT_EQ(state["windows"][1]["values"]["ValSX"].toString(), "700") << "the door shows the typed width";
  state = Send("type Edit 2 ValSX 0");
  EXPECT_EQ(state["status"].toString(), QString::fromUtf8("【寸法の変更】 これ以上寸法を変更できません"));
  EXPECT_EQ(state["windows"][1]["values"]["ValSX"].toString().toDouble(), door["width"].toDouble())
      << "the refusal took the door back to its width";
  state = closeWithApply();
  ASSERT_EQ(state["windows"].toArray().size(), 1) << QJsonDocument(state).toJson().constData();
  EXPECT_EQ(Window(state)["placed"][0].toObject(), door) << QJsonDocument(state).toJson().constData();

  ASSERT_EQ(openDoor()["windows"].toArray().size(), 2);
  Send("type Edit 2 ValSZ 2200");
  Send("key enter");
  state = closeWithApply();
  ASSERT_EQ(state["windows"].toArray().size(), 1) << QJsonDocument(state).toJson().constData();
  const QJsonObject resized = Window(state)["placed"][0].toObject();
  EXPECT_EQ(resized["height"].toDouble(), 2200.0) << QJsonDocument(state).toJson().constData();
  EXPECT_EQ(resized["reference"], door["reference"]) << QJsonDocument(state).toJson().constData();
  // Still standing on the floor in the same place: its point is its middle,
  // as it was before the resize.
  EXPECT_EQ(resized["at"][0], door["at"][0]);
  EXPECT_EQ(resized["at"][1], door["at"][1]);
  EXPECT_DOUBLE_EQ(resized["at"][2].toDouble(), 1100.0);
  Send("shot door_resized");
  Keep("door_resized.png", "partsedit_door_resized.png");
}

// Parts imported by both routes a user has: the file menu's 部品の読み込み
// and the library pane's 新規作成 on the parts tab: a drawing of six faces
// on two layers, CRLF with a header section and LF with the entities alone,
// a library part (.lib beside its .srf and .mtl) and a scene. Each opens a
// parts-editor window on its part; a file that cannot be read says so and
// opens nothing, nor does a library part whose surface file breaks off.
TEST_F(ProgramPartsEditScreenshotTest, APartImportedByEitherRouteOpensInThePartsEditor) {
  SaveSettingNumber("Settings", "MainWidth", 18900.0f);
  SaveSettingNumber("Settings", "MainHeight", 14850.0f);
  Start(m_program, {});
  ASSERT_FALSE(WaitForReport(++m_reports).isEmpty());
  const QByteArray data = ORV_TEST_DATA;

  struct Import {
    const char* file;
    const char* click;
    const char* size[3];
  };
  const Import imports[] = {
      {"box-crlf.dxf", "click mnuFile EdtNew", {"1000", "600", "700"}},
      {"box-entities-lf.dxf", "press CMainWindow DirNew", {"1000", "600", "700"}},
      {"chair.lib", "press CMainWindow DirNew", {"100", "100", "5"}},
      {"table.sga", "click mnuFile EdtNew", {"700", "1100", "1800"}},
  };
  int opened = 0;
  for (const Import& import : imports) {
    Send("file " + data + "/" + import.file);
    const QJsonObject state = Send(import.click);
    ++opened;
    ASSERT_EQ(state["windows"].toArray().size(), opened) << import.file << QJsonDocument(state).toJson().constData();
    const QJsonObject window = state["windows"][opened - 1].toObject();
    EXPECT_EQ(window["caption"].toString(), import.file);
    EXPECT_TRUE(window["eblDoc"].toBool());
    EXPECT_TRUE(std::as_const(window)["views"][0]["shown"].toBool());
    const char* fields[] = {"ValSX", "ValSY", "ValSZ"};
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(std::as_const(window)["values"][fields[k]].toString(), import.size[k]) << import.file << fields[k];
    }
    EXPECT_TRUE(std::as_const(state)["bands"]["Edit"].toBool());
    EXPECT_TRUE(state["messages"].toArray().isEmpty()) << QJsonDocument(state).toJson().constData();
    if (opened == 2) {
      Send("shot dxf_imported");
      Keep("dxf_imported.png", "partsedit_dxf_imported.png");
    }
  }

  const QByteArray missing = QByteArray::fromStdString((m_folder.Path() / "missing.dxf").string());
  Send("file " + missing);
  const QJsonObject state = Send("click mnuFile EdtNew");
  EXPECT_EQ(state["windows"].toArray().size(), opened);
  EXPECT_EQ(state["messages"].toArray(),
            QJsonArray({QString::fromUtf8(missing) + QString::fromUtf8(" は読み込めませんでした。")}));

  // A library part whose surface file breaks off opens nothing of what it held.
  const fs::path broken = m_folder.Path() / "broken.lib";
  fs::copy_file(fs::path(data.toStdString()) / "chair.lib", broken);
  fs::copy_file(fs::path(data.toStdString()) / "chair.mtl", m_folder.Path() / "broken.mtl");
  const fs::path whole = fs::path(data.toStdString()) / "chair.srf";
  fs::copy_file(whole, m_folder.Path() / "broken.srf");
  fs::resize_file(m_folder.Path() / "broken.srf", fs::file_size(whole) - 40);
  Send("file " + QByteArray::fromStdString(broken.string()));
  const QJsonObject refused = Send("press CMainWindow DirNew");
  EXPECT_EQ(refused["windows"].toArray().size(), opened);
  // The messages so far: the missing drawing's, then this one.
  const QJsonArray messages = refused["messages"].toArray();
  ASSERT_EQ(messages.size(), 2) << QJsonDocument(refused).toJson().constData();
  EXPECT_EQ(messages[1].toString(),
            QString::fromStdString(broken.string()) + QString::fromUtf8(" は読み込めませんでした。"));
}

// A drawing of a line, a light-weight polyline and a face: the face becomes
// the part, and a message names what was read only as a line and what was
// left out, kind by kind; a drawing of nothing the import reads opens no
// window and says why.
TEST_F(ProgramPartsEditScreenshotTest, ADrawingImportSaysWhatItReadAndWhatItLeftOut) {
  SaveSettingNumber("Settings", "MainWidth", 18900.0f);
  SaveSettingNumber("Settings", "MainHeight", 14850.0f);
  Start(m_program, {});
  ASSERT_FALSE(WaitForReport(++m_reports).isEmpty());
  const QByteArray data = ORV_TEST_DATA;

  Send("file " + data + "/line-lwpolyline-face.dxf");
  QJsonObject state = Send("click mnuFile EdtNew");
  ASSERT_EQ(state["windows"].toArray().size(), 1) << QJsonDocument(state).toJson().constData();
  EXPECT_EQ(Value(state, "ValSX"), "1000");
  EXPECT_EQ(Value(state, "ValSY"), "600");
  EXPECT_EQ(state["messages"].toArray(),
            QJsonArray({QString::fromUtf8("line-lwpolyline-face.dxf の図形を読み込みました。\n\n"
                                          "読み込んだ図形: 3DFACE 1個\n"
                                          "面のない線として読み込んだ図形 (部品には表示されません): LINE 1個\n"
                                          "読み込まなかった図形: LWPOLYLINE 1個")}));
  Send("shot dxf_report");
  Keep("dxf_report.png", "partsedit_dxf_report.png");

  const QByteArray flat = data + "/lwpolyline-text.dxf";
  Send("file " + flat);
  state = Send("click mnuFile EdtNew");
  EXPECT_EQ(state["windows"].toArray().size(), 1);
  const QJsonArray messages = state["messages"].toArray();
  ASSERT_EQ(messages.size(), 2);
  EXPECT_EQ(messages[1].toString(),
            QString::fromUtf8(flat) + QString::fromUtf8(" は読み込めませんでした。\n\n"
                                                        "読み込まなかった図形: LWPOLYLINE 1個、TEXT 1個"));
}

// An imported part in its window: a face has a popup menu whose 設定 opens
// the face's settings, a texture dropped on it shows its pattern, and
// 名前をつけて保存 proposes the part's name in the parts folder.
TEST_F(ProgramPartsEditScreenshotTest, AnImportedPartHasFaceMenusTakesATextureAndIsSavedIntoThePartsFolder) {
  ASSERT_EQ(StartOnImportedBox()["windows"].toArray().size(), 1);

  // The top face of the box, 700 high, right-clicked.
  Send("popup " + QString::fromUtf8("設定").toUtf8());
  Send("mouse 1 rdown 500 300 700");
  QJsonObject state = Send("mouse 1 rup 500 300 700");
  EXPECT_TRUE(state["dialogs"].toArray().contains(QString("edt::CShpPrpDlg")))
      << QJsonDocument(state).toJson().constData();
  Send("popup none");

  state = Send(QString::fromUtf8("drag 3 /壁/レンガ 1 500 300 700").toUtf8());
  EXPECT_TRUE(std::as_const(state)["tools"]["Standard"]["Undo"].toBool()) << QJsonDocument(state).toJson().constData();
  Send("shot texture_dropped");
  Keep("texture_dropped.png", "partsedit_texture_dropped.png");

  const fs::path saved = m_folder.Path() / "box.kve";
  Send("file " + QByteArray::fromStdString(saved.string()));
  state = Send("click mnuFile saveas");
  const QJsonArray proposed = state["fileNames"].toArray();
  ASSERT_FALSE(proposed.isEmpty());
  EXPECT_EQ(proposed.last().toString().toStdString(), (Library() / "Parts" / "box-crlf").string());
  EXPECT_TRUE(fs::exists(saved));
  EXPECT_EQ(Window(state)["caption"].toString().toStdString(), saved.string());
}

// A double click on a face of an imported part opens the face's settings
// once. Closing the changed part, Yes at the question and a name in the
// parts folder save it, and the library pane, showing the parts folder,
// lists it at once.
TEST_F(ProgramPartsEditScreenshotTest, AnImportedPartSavedAtTheClosePromptIsListedInTheLibrary) {
  ASSERT_EQ(StartOnImportedBox()["windows"].toArray().size(), 1);

  // The top face of the box, 700 high, double-clicked with the selection tool.
  Send("click Standard Select");
  Send("dialog edt::CShpPrpDlg 0");
  QJsonObject state = Send("mouse 1 double 500 300 700");
  EXPECT_EQ(state["dialogs"].toArray().toVariantList().count(QString("edt::CShpPrpDlg")), 1)
      << QJsonDocument(state).toJson().constData();

  // The part's attach surface fixed: a change to keep.
  Send("page Edit 0");
  state = Send("click Edit EdtAtcFix");
  EXPECT_TRUE(std::as_const(state)["tools"]["Standard"]["Undo"].toBool()) << QJsonDocument(state).toJson().constData();
  const int messages = state["messages"].toArray().size();
  const fs::path saved = Library() / "Parts" / "固定した箱.kve";
  Send("file " + QByteArray::fromStdString(saved.string()));
  Send("answer 6");
  state = Send("close");
  EXPECT_TRUE(state["windows"].toArray().isEmpty()) << QJsonDocument(state).toJson().constData();
  ASSERT_EQ(state["messages"].toArray().size(), messages + 1);
  EXPECT_TRUE(state["messages"].toArray().last().toString().endsWith(QString::fromUtf8(" への変更を保存しますか？")));
  EXPECT_TRUE(fs::exists(saved));
  EXPECT_TRUE(PartsList(state).contains(QString::fromUtf8("固定した箱")))
      << "the library read again: " << PartsList(state).join(' ').toStdString();
}

// A floor light placed in a room and opened in the parts editor: a library
// lamp dropped on the part's lamp in the scene tree takes its place, and once
// the edit is applied the converted room's dimming panel lists the new lamp.
TEST_F(ProgramPartsEditScreenshotTest, ALampDroppedOnThePartsLampInTheTreeReplacesItUpToTheDimmingPanel) {
  ASSERT_EQ(StartOnARoom()["windows"].toArray().size(), 1);
  QJsonObject state = Send(QString::fromUtf8("drag 1 照明/フロアライト 2 1800 1350").toUtf8());
  ASSERT_EQ(Window(state)["placed"].toArray().size(), 1) << QJsonDocument(state).toJson().constData();

  Send("popup " + QString::fromUtf8("設定").toUtf8());
  Send("mouse 2 rdown 1800 1350");
  state = Send("mouse 2 rup 1800 1350");
  ASSERT_EQ(state["windows"].toArray().size(), 2) << QJsonDocument(state).toJson().constData();
  const QJsonArray before = state["windows"][1]["lamps"].toArray();
  ASSERT_EQ(before.size(), 1) << QJsonDocument(state).toJson().constData();
  const QString old = before[0].toString();

  state = Send(QString::fromUtf8("droptree 4 ダウンライト/ダウンライト(拡散) 光源/").toUtf8() + old.toUtf8());
  const QJsonArray after = state["windows"][1]["lamps"].toArray();
  ASSERT_EQ(after.size(), 1) << QJsonDocument(state).toJson().constData();
  const QString replaced = after[0].toString();
  EXPECT_NE(replaced, old) << QJsonDocument(state).toJson().constData();
  EXPECT_TRUE(std::as_const(state)["tools"]["Standard"]["Undo"].toBool()) << "the drop is a step to undo";
  Send("shot lamp_dropped_on_tree");
  Keep("lamp_dropped_on_tree.png", "partsedit_lamp_dropped_on_tree.png");

  Send("dialog mdl::CPrtEdtDlg " + QByteArray::number(kOk) + " " + QByteArray::number(kApplyToAll) + " " +
       QByteArray::number(kOk));
  ASSERT_EQ(Send("close")["windows"].toArray().size(), 1);
  Send("dialog lgt::CLgtClcWiz " + QByteArray::number(kWizardFinish));
  Send("page Model 8");
  ASSERT_EQ(Send("click Model MdlLgtWiz")["windows"].toArray().size(), 2);
  state = Send("click Light LgtCtl");
  // A row reads "part (lamp)".
  const QJsonArray dimming = state["windows"][1]["dimming"].toArray();
  ASSERT_EQ(dimming.size(), 1) << QJsonDocument(state).toJson().constData();
  EXPECT_TRUE(dimming[0].toString().contains("(" + replaced + ")")) << QJsonDocument(state).toJson().constData();
  EXPECT_FALSE(dimming[0].toString().contains(old)) << QJsonDocument(state).toJson().constData();
  Send("shot dimming_new_lamp lgt::CEmtCtlDlg");
  Keep("dimming_new_lamp.png", "partsedit_dimming_new_lamp.png");
}

}  // namespace

// A table edited in the parts editor and opened there again; the model then
// undoes the first edit, so that the table no longer stands on the part the
// editor holds. Closing the editor with 反映 drops its edit and says so: the
// table stays as the undo left it, and undo and redo go on over the first
// edit alone.
TEST_F(ProgramPartsEditScreenshotTest, AnEditOfAPartTheModelHasSinceUndoneIsDroppedAtTheClose) {
  ASSERT_EQ(StartOnARoom()["windows"].toArray().size(), 1);
  QJsonObject state = Send(QString::fromUtf8("drag 1 テーブル/ダイニングテーブル 2 1200 900").toUtf8());
  ASSERT_EQ(Window(state)["placed"].toArray().size(), 1) << QJsonDocument(state).toJson().constData();
  const double width = Window(state)["placed"][0]["width"].toDouble();
  ASSERT_NE(width, 700.0);
  const auto openTable = [this] {
    Send("popup " + QString::fromUtf8("設定").toUtf8());
    Send("mouse 2 rdown 1200 900");
    const QJsonObject opened = Send("mouse 2 rup 1200 900");
    Send("popup none");
    Send("page Edit 2");
    return opened;
  };
  const auto typeWidth = [this](const char* text) {
    Send(QByteArray("type Edit 2 ValSX ") + text);
    return Send("key enter");
  };
  Send("dialog mdl::CPrtEdtDlg " + QByteArray::number(kOk));

  ASSERT_EQ(openTable()["windows"].toArray().size(), 2);
  typeWidth("700");
  state = Send("close");
  ASSERT_EQ(state["windows"].toArray().size(), 1) << QJsonDocument(state).toJson().constData();
  ASSERT_EQ(Window(state)["placed"][0]["width"].toDouble(), 700.0) << QJsonDocument(state).toJson().constData();

  ASSERT_EQ(openTable()["windows"].toArray().size(), 2);
  Send("activate 0");
  state = Send("click Standard Undo");
  ASSERT_EQ(Window(state)["placed"][0]["width"].toDouble(), width) << QJsonDocument(state).toJson().constData();
  Send("activate 1");
  typeWidth("600");
  state = Send("close");
  ASSERT_EQ(state["windows"].toArray().size(), 1) << QJsonDocument(state).toJson().constData();
  EXPECT_EQ(Window(state)["placed"][0]["width"].toDouble(), width) << QJsonDocument(state).toJson().constData();
  EXPECT_EQ(state["status"].toString(),
            QString::fromUtf8("【設置部品の編集】 部品が編集を始めたときと変わっているので、編集を反映しませんでした"));
  Send("shot edit_dropped");
  Keep("edit_dropped.png", "partsedit_edit_dropped.png");

  for (const auto& [step, expected] : {std::pair{"Redo", 700.0}, {"Undo", width}, {"Redo", 700.0}}) {
    state = Send(QByteArray("click Standard ") + step);
    ASSERT_EQ(Window(state)["placed"].toArray().size(), 1) << step << QJsonDocument(state).toJson().constData();
    EXPECT_EQ(Window(state)["placed"][0]["width"].toDouble(), expected) << step;
  }
}

// The top of an imported box (700 high) clicked in the 3-D view with the
// polygon selection: its top face is chosen, and with Shift held a face
// behind it, below the top.
TEST_F(ProgramPartsEditScreenshotTest, ShiftChoosesTheFaceBehindThePointerInThePartsEditor) {
  ASSERT_EQ(StartOnImportedBox()["windows"].toArray().size(), 1);
  Send("page Edit 5");
  Send("click Edit EdtPgnSel");
  const auto choose = [this](const QByteArray& keys) {
    Send("mouse 1 move 500 300 700");
    Send("mouse 1 " + keys + "down 500 300 700");
    const QJsonObject state = Send("mouse 1 " + keys + "up 500 300 700");
    const QJsonArray faces = Window(state)["selFaces"].toArray();
    EXPECT_EQ(faces.size(), 1) << QJsonDocument(state).toJson().constData();
    Send("click Standard UnSelect");
    return faces.isEmpty() ? -1.0 : faces[0].toDouble();
  };
  EXPECT_EQ(choose(""), 700.0);
  const double behind = choose("shift+");
  EXPECT_GE(behind, 0.0);
  EXPECT_LT(behind, 700.0);
}
