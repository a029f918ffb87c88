/*
 * Implements the message box and the colour, file and folder dialogs with Qt widgets and registers
 * them as the back ends of the common dialog functions. Each dialog is built from its request, run
 * through RunModal and turned back into the caller's terms: a button id, a colour, a path with a
 * filter number, or a folder. Texts enter and leave as UTF-8. The file dialog asks its overwrite
 * question through MessageBox, and so through the back end registered here.
 */
#include "platform/dialogs/Backends.h"

#include <filesystem>
#include <utility>

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include "platform/dialogs/DialogFont.h"
#include "platform/dialogs/Modal.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/MessageBox.h"

namespace orv {
namespace {

constexpr const char* kUiFont = "ＭＳ Ｐゴシック";
constexpr int kUiPoints = 9;

QString Q(const std::string& text) { return QString::fromStdString(text); }

const char* ButtonText(int id) {
  switch (id) {
    case IDCANCEL:
      return "ｷｬﾝｾﾙ";
    case IDYES:
      return "はい(&Y)";
    case IDNO:
      return "いいえ(&N)";
    default:
      return "OK";
  }
}

QMessageBox::Icon IconOf(unsigned flags) {
  // The icon is a number held in these four bits, not a set of flags: the warning value 0x30
  // contains the bits of both error (0x10) and question (0x20), so the whole field is compared.
  switch (flags & 0xF0) {
    case MB_ICONERROR:
      return QMessageBox::Critical;
    case MB_ICONQUESTION:
      return QMessageBox::Question;
    case MB_ICONWARNING:
      return QMessageBox::Warning;
    case MB_ICONINFORMATION:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

int ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags) {
  QMessageBox box(QApplication::activeModalWidget());
  box.setFont(DialogFont(kUiFont, kUiPoints));
  box.setWindowTitle(Q(caption.empty() ? std::string(kApplicationTitle) : caption));
  box.setText(Q(text));
  // The user may need a box's text elsewhere (an address to open by hand, a
  // file name): it can be selected with the mouse and copied.
  box.setTextInteractionFlags(Qt::TextSelectableByMouse);
  box.setIcon(IconOf(flags));
  const int preferred = DefaultButton(flags);
  bool hasCancel = false;
  for (const int id : MessageBoxButtons(flags)) {
    // One role for every button keeps Qt from grouping them by meaning. The object name carries
    // the id, which is read back from the clicked button below.
    QPushButton* button = box.addButton(QString::fromUtf8(ButtonText(id)), QMessageBox::ActionRole);
    button->setObjectName(QString::number(id));
    if (id == preferred) {
      box.setDefaultButton(button);
    }
    // Qt finds no escape button by itself among several action buttons. Escape therefore means
    // cancel where that is offered and OK in a box with OK alone; a yes/no box gets none and
    // ignores Escape.
    if (id == IDCANCEL || (flags & kMessageBoxButtonsMask) == MB_OK) {
      box.setEscapeButton(button);
    }
    hasCancel = hasCancel || id == IDCANCEL;
  }
  RunModal(box);
  const QAbstractButton* clicked = box.clickedButton();
  if (clicked) {
    return clicked->objectName().toInt();
  }
  // Reached when the box ended without a click: cancel if it was offered, otherwise the default
  // button.
  return hasCancel ? IDCANCEL : preferred;
}

bool ShowColorDialog(ColorDialogRequest& request) {
  QColorDialog dialog(QColor(GetRValue(request.color), GetGValue(request.color), GetBValue(request.color)),
                      QApplication::activeModalWidget());
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  dialog.setFont(DialogFont(kUiFont, kUiPoints));
  // A cancelled dialog leaves the request's colour as it was.
  if (RunModal(dialog) != QDialog::Accepted) {
    return false;
  }
  const QColor chosen = dialog.selectedColor();
  request.color = RGB(chosen.red(), chosen.green(), chosen.blue());
  return true;
}

// Qt's file dialog in the system's font, without the desktop's own dialog.
void Prepare(QFileDialog& dialog, const std::string& title) {
  // Set before the other properties, as Qt asks. The child widgets that are looked up by name
  // later exist only in Qt's own dialog.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFont(DialogFont(kUiFont, kUiPoints));
  if (!title.empty()) {
    dialog.setWindowTitle(Q(title));
  }
}

// The system's labels and button texts. Set once the modes are: a change of
// mode puts back Qt's own button texts.
void ShowSystemTexts(QFileDialog& dialog, const char* accept) {
  dialog.setLabelText(QFileDialog::LookIn, QString::fromUtf8("ﾌｧｲﾙの場所(&I):"));
  dialog.setLabelText(QFileDialog::FileName, QString::fromUtf8("ﾌｧｲﾙ名(&N):"));
  dialog.setLabelText(QFileDialog::FileType, QString::fromUtf8("ﾌｧｲﾙの種類(&T):"));
  dialog.setLabelText(QFileDialog::Accept, QString::fromUtf8(accept));
  dialog.setLabelText(QFileDialog::Reject, QString::fromUtf8("ｷｬﾝｾﾙ"));
  // A label shows its "&" as the shortcut of the control it names; Qt names
  // one only for the file name.
  for (const auto& [label, control] : {std::pair{"lookInLabel", "lookInCombo"}, {"fileTypeLabel", "fileTypeCombo"}}) {
    auto* shown = dialog.findChild<QLabel*>(label);
    auto* named = dialog.findChild<QWidget*>(control);
    // The names are internal to Qt's dialog, so a label or control that is not found is passed
    // over and merely loses its shortcut.
    if (shown && named) {
      shown->setBuddy(named);
    }
  }
}

// The 1-based number of the filter chosen; the dialog names it without its
// pattern list.
int FilterIndex(const QStringList& filters, const QString& chosen) {
  for (qsizetype i = 0; i < filters.size(); ++i) {
    // The added " (" makes the name match as a whole: "Text" finds "Text (*.txt)" but not "Text
    // files (*.log)". Of two filters with the same name the first wins, and an unknown name counts
    // as 1.
    if (filters[i] == chosen || filters[i].startsWith(chosen + " (")) {
      return static_cast<int>(i) + 1;
    }
  }
  return 1;
}

// The extension of a filter of one pattern "*.ext"; "" for any other filter.
std::string SingleExtension(const FileFilter& filter) {
  if (filter.patterns.size() != 1) return {};
  const std::string& pattern = filter.patterns.front();
  // Three characters are the least that leave an extension after "*.".
  if (pattern.size() < 3 || pattern.compare(0, 2, "*.") != 0) return {};
  const std::string extension = pattern.substr(2);
  // "*.txt" gives "txt"; "*.*" and "*.tar.gz" give "", because what follows the first dot holds a
  // wildcard or a further dot.
  return extension.find_first_of("*?.") == std::string::npos ? extension : std::string();
}

FileDialogResult ShowFileDialog(const FileDialogRequest& request) {
  QFileDialog dialog(QApplication::activeModalWidget());
  Prepare(dialog, request.title);
  dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog.setFileMode(request.open && (request.flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                                         : QFileDialog::AnyFile);
  // The overwrite question is asked below, in our own words.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  ShowSystemTexts(dialog, request.open ? "開く(&O)" : "保存(&S)");
  QStringList filters;
  const std::vector<FileFilter> parsed = ParseFileFilter(request.filter);
  for (const FileFilter& filter : parsed) {
    QStringList patterns;
    for (const std::string& pattern : filter.patterns) {
      patterns << Q(pattern);
    }
    filters << Q(filter.name) + " (" + patterns.join(' ') + ")";
  }
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    // The request counts filters from 1. A number outside the list, 0 included, selects the first.
    dialog.selectNameFilter(filters.value(request.filterIndex - 1, filters.front()));
  }
  if (!request.initialDir.empty()) {
    dialog.setDirectory(Q(request.initialDir));
  }
  if (!request.defaultExt.empty()) {
    // A name typed without extension takes that of the filter shown, as the
    // system's dialog gives it, when the filter names one.
    const auto suffixFor = [&parsed, &filters, &request](const QString& shown) {
      // Without filters FilterIndex still answers 1, hence the check against the parsed list
      // below, which then leaves the request's default extension.
      const int index = FilterIndex(filters, shown) - 1;
      const std::string extension =
          index >= 0 && index < static_cast<int>(parsed.size()) ? SingleExtension(parsed[index]) : "";
      return Q(extension.empty() ? request.defaultExt : extension);
    };
    dialog.setDefaultSuffix(suffixFor(dialog.selectedNameFilter()));
    // The suffix must follow each change of filter. The lambda copies suffixFor, which goes out of
    // scope with this block while the connection lasts as long as the dialog.
    QObject::connect(&dialog, &QFileDialog::filterSelected,
                     [&dialog, suffixFor](const QString& shown) { dialog.setDefaultSuffix(suffixFor(shown)); });
  }
  if (!request.fileName.empty()) {
    // Comes after the initial directory: a bare name is taken within it, while a full path moves
    // the dialog to its own folder.
    dialog.selectFile(Q(request.fileName));
  }
  // Declining to overwrite runs the same dialog again, with its folder and filter as the user left
  // them. Cancelling, or accepting without a file, ends the loop with an empty result.
  while (RunModal(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
    const std::string path = dialog.selectedFiles().front().toStdString();
    // The question is asked only when saving, when the request wants it and when the path exists.
    // Any answer but yes counts as no.
    if (!request.open && (request.flags & OFN_OVERWRITEPROMPT) && std::filesystem::exists(path) &&
        MessageBox(path + " は既に存在します。\n上書きしますか？", request.title, MB_YESNO | MB_ICONWARNING) != IDYES) {
      continue;
    }
    return {true, path, FilterIndex(filters, dialog.selectedNameFilter())};
  }
  return {};
}

std::string ShowFolderDialog(const FolderDialogRequest& request) {
  QFileDialog dialog(QApplication::activeModalWidget());
  Prepare(dialog, request.title);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  ShowSystemTexts(dialog, "OK");
  // Only the folder part of the dialog: the folder shown is the one chosen.
  dialog.setLabelText(QFileDialog::LookIn, QString::fromUtf8("ﾌｫﾙﾀﾞ(&F):"));
  // Hides the name and type rows; a part that is not found is skipped.
  for (const char* name : {"fileNameLabel", "fileNameEdit", "fileTypeLabel", "fileTypeCombo"}) {
    if (auto* part = dialog.findChild<QWidget*>(name)) {
      part->hide();
    }
  }
  if (!request.initialDir.empty()) {
    dialog.setDirectory(Q(request.initialDir));
  }
  if (RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return {};
  }
  std::string folder = dialog.selectedFiles().front().toStdString();
  // "/home/a/" becomes "/home/a", while the root "/" keeps its only character.
  while (folder.size() > 1 && folder.back() == '/') {
    folder.pop_back();
  }
  return folder;
}

void InstallTranslation() {
  // Kept across calls so that a second one does nothing, even if the first found no translation to
  // load. The application object owns the translator and so must exist by now.
  static QTranslator* translator = nullptr;
  if (translator) {
    return;
  }
  translator = new QTranslator(qApp);
  if (translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(translator);
  }
}

}  // namespace

void InstallDialogBackends() {
  InstallTranslation();
  SetMessageBoxBackend(ShowMessageBox);
  SetColorDialogBackend(ShowColorDialog);
  SetFileDialogBackend(ShowFileDialog);
  SetFolderDialogBackend(ShowFolderDialog);
}

}  // namespace orv
