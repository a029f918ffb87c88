/*
 * Runs message boxes, colour, file and folder dialogs through the installed Qt backends and checks
 * what comes back to the caller. A modal hook receives the running dialog, inspects or operates it
 * and ends it, after which the call under test returns. The hook is set before the call and
 * captures the test's locals by reference, so the fixture clears the hooks, responders and
 * backends after each test. Several tests work in folders under the system's temporary directory
 * and remove them at the end.
 */
#include "platform/dialogs/Backends.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>

#include "platform/dialogs/Modal.h"
#include "platform/dialogs/testing/DialogDriver.h"
#include "platform/dialogs/testing/Screenshot.h"
#include "platform/dialogs/testing/UserInput.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/MessageBox.h"

using namespace orv;

namespace {

// The window system's dialogs, worked through the modal hook.
class BackendsTest : public testing::Test {
 protected:
  void SetUp() override { InstallDialogBackends(); }
  // These settings are global to the process. A hook left behind would refer to locals of a
  // finished test, and a backend left behind would change how later tests' dialogs are answered.
  void TearDown() override {
    SetModalHook({});
    SetMessageBoxResponder({});
    SetMessageBoxBackend({});
    SetColorDialogBackend({});
    SetFileDialogBackend({});
    SetFolderDialogBackend({});
  }
};

// Escape answers Cancel where the box has that button, and OK where OK is the only one. The empty
// caption passed below also shows that a default title is filled in.
TEST_F(BackendsTest, MessageBoxesShowTheTextAndAnswerTheButtonPressed) {
  const struct {
    unsigned flags;
    int press;  // 0: Escape
    int expected;
  } cases[] = {
      {MB_YESNO | MB_ICONQUESTION, IDNO, IDNO},   {MB_YESNOCANCEL, IDYES, IDYES},  {MB_YESNOCANCEL, 0, IDCANCEL},
      {MB_OKCANCEL | MB_ICONWARNING, IDOK, IDOK}, {MB_OK | MB_ICONERROR, 0, IDOK},
  };
  for (const auto& c : cases) {
    std::string shown;
    SetModalHook([&](QDialog& dialog) {
      auto& box = static_cast<QMessageBox&>(dialog);
      shown = box.windowTitle().toStdString() + "|" + box.text().toStdString();
      DialogDriver driver(dialog);
      // Button identifiers start at 1, which leaves 0 free to mean Escape.
      if (c.press) {
        driver.Click(c.press);
      } else {
        dialog.reject();
      }
    });
    EXPECT_EQ(MessageBox("壁を削除しますか？", "", c.flags), c.expected) << c.flags;
    EXPECT_EQ(shown, "Vessaro|壁を削除しますか？");
  }
}

// A box's text can be selected with the mouse and copied, as the address
// that a failed browser start gives to be opened by hand.
TEST_F(BackendsTest, AMessageBoxsTextCanBeSelectedAndCopied) {
  const QString text = QString::fromUtf8("次のｱﾄﾞﾚｽを開いてください。\nhttp://127.0.0.1:8080/部屋 1.htm");
  // A known earlier content proves that the text found later came from this copy and was not
  // already on the clipboard.
  QGuiApplication::clipboard()->setText("before");
  QString copied;
  SetModalHook([&](QDialog& dialog) {
    // This is the object name Qt gives the label that holds a message box's text.
    auto* label = dialog.findChild<QLabel*>("qt_msgbox_label");
    ASSERT_NE(label, nullptr);
    UserClick(*label, QPoint(2, 2));
    EXPECT_EQ(dialog.focusWidget(), label) << "a click gives the text the keys";
    // The selection spans the whole text, so the line break and the space in the address must
    // survive the copy.
    label->setSelection(0, static_cast<int>(text.size()));
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    // The key is sent straight to the label and would arrive even without focus; that is why the
    // focus is checked separately above.
    QApplication::sendEvent(label, &copy);
    copied = QGuiApplication::clipboard()->text();
    DialogDriver(dialog).Click(IDOK);
  });
  EXPECT_EQ(MessageBox(text.toStdString(), "", MB_OK | MB_ICONWARNING), IDOK);
  EXPECT_EQ(copied.toStdString(), text.toStdString());
}

TEST_F(BackendsTest, MessageBoxButtonsCarryTheSystemTexts) {
  std::vector<std::string> texts;
  SetModalHook([&](QDialog& dialog) {
    DialogDriver driver(dialog);
    // The texts are read while the box runs, since the buttons belong to it. The "&" remains in
    // them because Text returns the caption with its shortcut mark.
    for (const int id : {IDYES, IDNO, IDCANCEL}) {
      texts.push_back(driver.Text(id));
    }
    driver.Click(IDCANCEL);
  });
  MessageBox("保存しますか？", "Vessaro", MB_YESNOCANCEL);
  EXPECT_EQ(texts, (std::vector<std::string>{"はい(&Y)", "いいえ(&N)", "ｷｬﾝｾﾙ"}));
}

TEST_F(BackendsTest, TheColourDialogStartsAtTheColourAndAnswersTheChoice) {
  SetModalHook([](QDialog& dialog) {
    auto& colours = static_cast<QColorDialog&>(dialog);
    EXPECT_EQ(colours.currentColor(), QColor(255, 128, 0));
    colours.setCurrentColor(QColor(1, 2, 3));
    colours.accept();
  });
  // The colour goes in as the starting value and comes out as the choice, so one variable shows
  // both directions.
  COLORREF color = RGB(255, 128, 0);
  EXPECT_TRUE(ChooseColor(color, true));
  EXPECT_EQ(color, RGB(1, 2, 3));

  // Cancelling must answer false and leave the caller's colour at the value from the first run.
  SetModalHook([](QDialog& dialog) { dialog.reject(); });
  EXPECT_FALSE(ChooseColor(color, false));
  EXPECT_EQ(color, RGB(1, 2, 3));
}

TEST_F(BackendsTest, FileDialogsTakeTheFiltersAndAskBeforeOverwriting) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "orv_backends_test";
  std::filesystem::create_directories(folder);
  // The file has to exist beforehand, or accepting its name would raise no overwrite question.
  std::ofstream(folder / "old.kvm") << "x";
  std::vector<std::string> questions;
  SetMessageBoxResponder([&](const std::string& text, const std::string&, unsigned) {
    questions.push_back(text);
    // The first question gets No and the next Yes, so the hook runs twice: the first run ends in a
    // refusal, the second in the result.
    return questions.size() == 1 ? IDNO : IDYES;
  });
  int runs = 0;
  SetModalHook([&](QDialog& dialog) {
    auto& files = static_cast<QFileDialog&>(dialog);
    // The filter string holds pairs of description and pattern separated by "|", so its four parts
    // make two filters.
    EXPECT_EQ(files.nameFilters().size(), 2);
    EXPECT_EQ(files.directory().absolutePath().toStdString(), folder.string());
    ++runs;
    // Qt's list counts from 0 and the result's filterIndex from 1: entry 1 here is reported as 2.
    files.selectNameFilter(files.nameFilters()[1]);
    files.selectFile(QString::fromStdString((folder / "old.kvm").string()));
    // accept() is protected in QFileDialog but public in QDialog. The call through the base is
    // virtual, so the file dialog's own handling still runs.
    static_cast<QDialog&>(files).accept();
  });
  FileDialogRequest request;
  request.open = false;
  request.filter = "ﾓﾃﾞﾘﾝｸﾞﾌｧｲﾙ (*.kvm)|*.kvm|すべて (*.*)|*.*||";
  request.initialDir = folder.string();
  request.defaultExt = "kvm";
  request.flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
  const FileDialogResult result = RunFileDialog(request);
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.path, (folder / "old.kvm").string());
  EXPECT_EQ(result.filterIndex, 2);
  EXPECT_EQ(runs, 2);  // "No" brings the dialog back
  // Checked with ASSERT because the next line indexes the list.
  ASSERT_EQ(questions.size(), 2u);
  EXPECT_EQ(questions[0], (folder / "old.kvm").string() + " は既に存在します。\n上書きしますか？");
  std::filesystem::remove_all(folder);
}

TEST_F(BackendsTest, ANameWithoutExtensionTakesTheExtensionOfTheFilterChosen) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "orv_backends_suffix";
  std::filesystem::create_directories(folder);
  // Counted from 1 and captured by reference, so one hook serves both runs: 3 picks the *.bmp
  // entry and 4 the *.* entry.
  int filter = 3;
  SetModalHook([&](QDialog& dialog) {
    auto& files = static_cast<QFileDialog&>(dialog);
    files.selectNameFilter(files.nameFilters()[filter - 1]);
    // Selecting a filter from code does not emit filterSelected as a user's choice does, so the
    // signal is raised by hand for whatever listens to it.
    emit files.filterSelected(files.nameFilters()[filter - 1]);
    files.selectFile("view");
    static_cast<QDialog&>(files).accept();
  });
  FileDialogRequest request;
  request.open = false;
  request.filter = "ﾓﾃﾞﾘﾝｸﾞﾌｧｲﾙ (*.kvm)|*.kvm|画像ﾌｧｲﾙ (*.jpg)|*.jpg|画像ﾌｧｲﾙ (*.bmp)|*.bmp|すべて (*.*)|*.*||";
  request.initialDir = folder.string();
  request.defaultExt = "kvm";
  // The typed name "view" has no extension. The third filter supplies .bmp, taking precedence over
  // the default kvm.
  EXPECT_EQ(RunFileDialog(request).path, (folder / "view.bmp").string());
  filter = 4;
  EXPECT_EQ(RunFileDialog(request).path, (folder / "view.kvm").string()) << "a filter of any file keeps the default";
  std::filesystem::remove_all(folder);
}

TEST_F(BackendsTest, TheFolderDialogAnswersTheFolderWithoutTrailingSeparator) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path();
  SetModalHook([&](QDialog& dialog) {
    auto& files = static_cast<QFileDialog&>(dialog);
    files.selectFile(QString::fromStdString(folder.string()));
    static_cast<QDialog&>(files).accept();
  });
  FolderDialogRequest request{"ﾌｫﾙﾀﾞの選択", folder.string()};
  std::string chosen = folder.string();
  // The temporary directory may be given with a trailing "/", which the expected value must not
  // have. The size test keeps a bare root "/" from becoming empty.
  while (chosen.size() > 1 && chosen.back() == '/') {
    chosen.pop_back();
  }
  EXPECT_EQ(BrowseForFolder(request), chosen);

  // A cancelled folder dialog is told apart by its empty answer.
  SetModalHook([](QDialog& dialog) { dialog.reject(); });
  EXPECT_EQ(BrowseForFolder(request), "");
}

// What a label shows: an "&" marks the next letter as the shortcut of the
// control the label names, and shows as "&" only on a label that names none.
std::string Shown(const QLabel& label) {
  QString text = label.text();
  // The look-ahead requires a character after the "&", so one at the very end of the text stays. A
  // label "名(&N):" with a buddy becomes "名(N):".
  if (label.buddy()) text.remove(QRegularExpression("&(?=.)"));
  return text.toStdString();
}

// The labels and buttons of a file dialog as they are shown, and the control
// each label's shortcut reaches.
std::vector<std::string> FileDialogTexts(QFileDialog& files, std::initializer_list<const char*> labels = {
                                                                 "lookInLabel", "fileNameLabel", "fileTypeLabel"}) {
  std::vector<std::string> texts;
  for (const char* name : labels) {
    const auto* label = files.findChild<QLabel*>(name);
    // A missing label is recorded as a failure and skipped, so the remaining texts are still
    // gathered and the dialog can still be ended by the hook.
    EXPECT_NE(label, nullptr) << name;
    if (!label) continue;
    texts.push_back(Shown(*label));
    // A shortcut needs a buddy that is not hidden; a label whose control was hidden would have a
    // dead shortcut.
    EXPECT_TRUE(label->buddy() && label->buddy()->isVisibleTo(&files)) << name << " reaches no control";
  }
  const auto* buttons = files.findChild<QDialogButtonBox*>("buttonBox");
  EXPECT_NE(buttons, nullptr);
  if (!buttons) return texts;
  // Going through the roles in this order puts the accepting button before the rejecting one,
  // however the platform's style arranges them in the box.
  for (const auto role : {QDialogButtonBox::AcceptRole, QDialogButtonBox::RejectRole}) {
    for (QAbstractButton* button : buttons->buttons()) {
      if (buttons->buttonRole(button) == role) {
        texts.push_back(button->text().toStdString());
      }
    }
  }
  return texts;
}

TEST_F(BackendsTest, FileDialogsShowTheSystemTextsWithShortcutsNotAmpersands) {
  std::vector<std::string> texts;
  SetModalHook([&](QDialog& dialog) {
    texts = FileDialogTexts(static_cast<QFileDialog&>(dialog));
    dialog.reject();
  });
  FileDialogRequest request;
  request.filter = "ﾓﾃﾞﾘﾝｸﾞﾌｧｲﾙ (*.kvm)|*.kvm||";
  request.initialDir = std::filesystem::temp_directory_path().string();
  // The open and save dialogs should differ only in the accepting button's text. The hook
  // overwrites the list on each run, so each comparison sees its own dialog.
  for (const bool open : {true, false}) {
    request.open = open;
    EXPECT_FALSE(RunFileDialog(request).ok);
    // The labels have lost their "&" through Shown, while button captions are compared raw and
    // keep theirs.
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "ﾌｧｲﾙの場所(I):", "ﾌｧｲﾙ名(N):", "ﾌｧｲﾙの種類(T):", open ? "開く(&O)" : "保存(&S)", "ｷｬﾝｾﾙ"}))
        << (open ? "open" : "save");
  }
}

TEST_F(BackendsTest, TheFolderDialogShowsOnlyItsFolderPart) {
  std::string caption;
  std::vector<std::string> texts;
  std::vector<std::string> shown;
  SetModalHook([&](QDialog& dialog) {
    auto& files = static_cast<QFileDialog&>(dialog);
    caption = files.windowTitle().toStdString();
    // Only this label is asked for, because the file name and file type rows are expected to be
    // hidden here.
    texts = FileDialogTexts(files, {"lookInLabel"});
    for (const char* name : {"lookInCombo", "fileNameEdit", "fileTypeCombo"}) {
      const auto* part = files.findChild<QWidget*>(name);
      // A part counts as gone whether it was hidden or does not exist at all.
      if (part && part->isVisibleTo(&files)) shown.push_back(name);
    }
    dialog.reject();
  });
  EXPECT_EQ(BrowseForFolder({"ﾌｫﾙﾀﾞの選択", std::filesystem::temp_directory_path().string()}), "");
  EXPECT_EQ(caption, "ﾌｫﾙﾀﾞの選択");
  EXPECT_EQ(texts, (std::vector<std::string>{"ﾌｫﾙﾀﾞ(F):", "OK", "ｷｬﾝｾﾙ"}));
  EXPECT_EQ(shown, (std::vector<std::string>{"lookInCombo"})) << "no file name and no file types";

  // Without a name to type, OK takes the folder shown.
  const std::filesystem::path plan = std::filesystem::temp_directory_path() / "vessaro_folder_part" / "Plan";
  std::filesystem::create_directories(plan);
  SetModalHook([&](QDialog& dialog) {
    // The dialog opens in the parent folder and is moved to Plan, so the answer must come from
    // where the dialog stands and not from the request.
    static_cast<QFileDialog&>(dialog).setDirectory(QString::fromStdString(plan.string()));
    dialog.accept();
  });
  EXPECT_EQ(BrowseForFolder({"ﾌｫﾙﾀﾞの選択", plan.parent_path().string()}), plan.string());
  // Removing the parent takes both created folders away.
  std::filesystem::remove_all(plan.parent_path());
}

// Under xvfb-run: the save dialog as the window system draws it, labels and
// buttons in the system's texts.
TEST_F(BackendsTest, FileDialogScreenshot) {
  // A picture of the window system's drawing needs a real display; the off-screen platform would
  // yield a rendering of the widget instead.
  ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under xvfb-run";
  const std::filesystem::path shot = std::filesystem::path(ORV_SCREENSHOT_DIR) / "platform" / "file_save_dialog.png";
  std::vector<std::string> texts;
  SetModalHook([&](QDialog& dialog) {
    texts = FileDialogTexts(static_cast<QFileDialog&>(dialog));
    EXPECT_TRUE(SaveScreenshot(dialog, shot));
    dialog.reject();
  });
  FileDialogRequest request;
  request.open = false;
  request.title = "名前を付けて保存";
  request.filter = "ﾓﾃﾞﾘﾝｸﾞﾌｧｲﾙ (*.kvm)|*.kvm||";
  request.initialDir = std::filesystem::temp_directory_path().string();
  request.fileName = "間取り";
  EXPECT_FALSE(RunFileDialog(request).ok);
  // FileDialogTexts appends the rejecting button after the others, so Cancel is the last entry.
  EXPECT_EQ(texts.back(), "ｷｬﾝｾﾙ");
  // Reading the file back shows that a decodable image was written, beyond the success
  // SaveScreenshot reported.
  EXPECT_FALSE(QImage(QString::fromStdString(shot.string())).isNull());
}

}  // namespace
