/*
 * Stands in for the user at message boxes and dialogs, and puts what the program shows into files
 * that a test can read. The constructor installs two hooks that note each message and dialog as it
 * comes; Write joins these notes with the window's state and the library lists. The line on
 * standard output comes last, so a reader who waits for it does not look at the files too early.
 */
#include "shell/main/TestReport.h"

#include <QDialog>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTabBar>
#include <cstdio>

#include "platform/dialogs/Modal.h"
#include "platform/dialogs/testing/Screenshot.h"
#include "platform/ui/MessageBox.h"
#include "shell/app/Twips.h"
#include "shell/bands/BarControl.h"
#include "shell/main/MainWindow.h"
#include "views/library/ImageCtrl.h"
#include "views/library/LibLst.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

std::unique_ptr<CTestReport> CTestReport::FromEnvironment() {
  // An unset variable and an empty one both mean no report.
  const QString folder = qEnvironmentVariable("VESSARO_TEST_REPORT");
  if (folder.isEmpty()) return nullptr;
  return std::unique_ptr<CTestReport>(new CTestReport(folder));
}

CTestReport::CTestReport(QString folder) : m_folder(std::move(folder)) {
  QDir().mkpath(m_folder);
  // Both hooks capture this object, so it must stay at its address while they are installed, and
  // the destructor has to remove them.
  orv::SetMessageBoxResponder([this](const std::string& text, const std::string&, unsigned flags) {
    m_messages << Q(text);
    return orv::DefaultButton(flags);
  });
  orv::SetModalHook([this](QDialog& dialog) {
    // For a dialog class without Q_OBJECT this is the name of its nearest base class that has it.
    m_dialogs << dialog.metaObject()->className();
    dialog.reject();
  });
}

CTestReport::~CTestReport() {
  orv::SetMessageBoxResponder({});
  orv::SetModalHook({});
}

namespace {

// The library pane on each of its tabs, as library1.png to library4.png, and
// the captions each list shows; the tab shown before is shown again.
QJsonArray WriteLibraryPane(CMainWindow& window, const QString& folder) {
  QJsonArray lists;
  auto* tabs = window.LibraryPane().findChild<QTabBar*>("ImageTab");
  auto* control = window.LibraryPane().findChild<CImageCtrl*>("ImageList");
  // Without the tab bar or the list control the result is an empty array and no pictures are
  // taken.
  if (tabs == nullptr || control == nullptr) return lists;
  const int shown = tabs->currentIndex();
  for (int tab = 0; tab < tabs->count(); ++tab) {
    tabs->setCurrentIndex(tab);
    orv::SaveScreenshot(window.LibraryPane(),
                        QDir(folder).filePath(QString("library%1.png").arg(tab + 1)).toStdString());
    QJsonArray names;
    for (const std::string& name : control->CurrentList()->Names()) names.append(QString::fromStdString(name));
    lists.append(names);
  }
  tabs->setCurrentIndex(shown);
  return lists;
}

}  // namespace

void CTestReport::Write(CMainWindow& window) {
  ++m_reports;
  // Taken before WriteLibraryPane switches tabs, so the picture shows the pane as the last command
  // left it.
  orv::SaveScreenshot(window, (QDir(m_folder).filePath("main.png")).toStdString());
  const QJsonArray library = WriteLibraryPane(window, m_folder);
  QJsonObject state = DescribeMainWindow(window);
  state["library"] = library;
  // Neither list is cleared between reports: what is new since the last report stands at the end.
  state["messages"] = QJsonArray::fromStringList(m_messages);
  state["dialogs"] = QJsonArray::fromStringList(m_dialogs);
  state["report"] = m_reports;
  // QSaveFile replaces the old file only at commit, so a reader never meets a half-written one.
  QSaveFile file(QDir(m_folder).filePath("state.json"));
  if (file.open(QIODevice::WriteOnly)) {
    file.write(QJsonDocument(state).toJson());
    file.commit();
  }
  std::printf("report %d\n", m_reports);
  // Output to a pipe is buffered, and the waiting test would not see the line without this.
  std::fflush(stdout);
}

QJsonObject DescribeMainWindow(CMainWindow& window) {
  QJsonObject state;
  state["caption"] = window.windowTitle();
  // A twip is 1/1440 inch, so at 96 dpi one pixel makes 15 twips. The position includes the window
  // frame, while width and height leave it out.
  const double dpi = ScreenDpi(&window);
  state["placement"] = QJsonObject{{"left", PixelsToTwips(window.pos().x(), dpi)},
                                   {"top", PixelsToTwips(window.pos().y(), dpi)},
                                   {"width", PixelsToTwips(window.width(), dpi)},
                                   {"height", PixelsToTwips(window.height(), dpi)}};
  QJsonObject bands;
  QJsonObject tools;
  QJsonObject combos;
  for (CBarBand* band : window.Bar().Bands()) {
    bands[Q(band->Name())] = band->IsVisible();
    QJsonObject enabled;
    for (CBarTool* tool : band->Tools()) {
      // The name is the key in the output, so a tool without one cannot be listed.
      if (tool->Name().empty()) continue;
      enabled[Q(tool->Name())] = tool->IsEnabled();
      if (tool->Kind() == BarToolKind::Combo) {
        // Combos are not grouped by band: of two with the same name the later one stays.
        combos[Q(tool->Name())] = QJsonObject{{"index", tool->ListIndex()}, {"text", Q(tool->Text())}};
      }
    }
    tools[Q(band->Name())] = enabled;
  }
  state["bands"] = bands;
  state["tools"] = tools;
  state["combos"] = combos;
  state["status"] = window.StatusText();
  state["childCount"] = window.ChildCount();
  return state;
}
