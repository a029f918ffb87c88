#pragma once

#include <QJsonObject>
#include <QStringList>
#include <memory>

class CMainWindow;

// The program's report for whole-program tests: started with
// VESSARO_TEST_REPORT naming a folder, the program answers every message box
// with its default button and every other dialog with Cancel, remembering
// them, and at each report writes its state as state.json and a picture of
// the main window as main.png into the folder, then the line "report <n>"
// on its output.
class CTestReport {
 public:
  // The report when the environment asks for one, else null.
  static std::unique_ptr<CTestReport> FromEnvironment();
  ~CTestReport();

  void Write(CMainWindow& window);

 private:
  explicit CTestReport(QString folder);

  QString m_folder;
  QStringList m_messages;
  QStringList m_dialogs;
  int m_reports = 0;
};

// The main window's state as the whole-program tests read it: caption,
// placement in twips, bands shown, tools enabled by band, combo choices,
// status text and document window count.
QJsonObject DescribeMainWindow(CMainWindow& window);
