#pragma once

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "core/geometry/primitives/Vector.h"

class CMainWindow;

// The program's report for whole-program tests: started with
// VESSARO_TEST_REPORT naming a folder, the program answers every message box
// with its default button and every other dialog with Cancel, remembering
// them, and at each report, once the program has come to rest, writes its
// state as state.json into the folder, then the line "report <n>" on its
// output; pictures are taken only when the test asks for them. Files that
// the program hands to the desktop to open (pages, the guide) are recorded
// in the state instead, until UseSystemDesktop.
class CTestReport {
 public:
  // The report when the environment asks for one, else null.
  static std::unique_ptr<CTestReport> FromEnvironment();
  ~CTestReport();

  void Write(CMainWindow& window);
  // How dialogs of a class end from now on (QDialog result codes; the
  // default is Cancel), after the controls of the ids are clicked in turn (a
  // dialog that one of them ends keeps that end); each dialog shown is also
  // saved as a picture of the screen, dialog_<class>.png.
  void AnswerDialogs(const QString& className, int code, const QList<int>& clicks = {});
  // Dialogs of the class from now on run as they run for a user, modal over
  // the program, until the test's commands end them; `shown` is called once
  // each is on the screen.
  void RunDialogsLive(const QString& className) { m_liveDialogs << className; }
  void OnLiveDialogShown(std::function<void()> shown) { m_liveShown = std::move(shown); }
  // The path every file dialog answers from now on ("" cancels them).
  void AnswerFiles(const QString& path);
  // The paths the next file dialogs answer, one each, in turn; the dialogs
  // after them answer the path of AnswerFiles.
  void AnswerFilesInTurn(const QStringList& paths) { m_filesInTurn = paths; }
  // World points whose places in the main window's picture the reports give
  // as "probes": for each document window, [x, y] through the camera of its
  // active view (lighting and viewer windows), null where a point falls
  // outside the view or behind the eye.
  void SetProbes(std::vector<CVector3D> points) { m_probes = std::move(points); }
  // Whether the reports list the library pane's items on each tab (on at
  // the start).
  void ShowLibrary(bool shown) { m_library = shown; }
  // Pictures of the library pane on each of its tabs, library1.png to
  // library4.png; false when one could not be saved.
  bool SaveLibraryPictures(CMainWindow& window) const;
  // The buttons the next message boxes are answered with, one each, in turn;
  // the boxes after them take their default button.
  void AnswerMessages(const QList<int>& buttons) { m_messageAnswers = buttons; }
  // Addresses handed to the desktop go to its real opener from now on
  // (a test that puts an opener of its own on the program's path).
  void UseSystemDesktop();
  // A value the driver found, reported under "notes" until it is noted again.
  void Note(const QString& key, const QJsonValue& value) { m_notes[key] = value; }
  const QString& Folder() const { return m_folder; }

 private:
  explicit CTestReport(QString folder);

  QString m_folder;
  QHash<QString, int> m_dialogAnswers;
  QHash<QString, QList<int>> m_dialogClicks;
  QStringList m_liveDialogs;
  std::function<void()> m_liveShown;
  QString m_file;
  QStringList m_filesInTurn;
  QList<int> m_messageAnswers;
  QStringList m_messages;
  QStringList m_dialogs;
  QJsonObject m_notes;
  QStringList m_opened;
  std::vector<CVector3D> m_probes;
  bool m_library = true;
  // The names file dialogs proposed, in turn.
  QStringList m_fileNames;
  std::unique_ptr<QObject> m_desktop;
  int m_reports = 0;
  // How many times the area has made a document window the active one.
  int m_activations = 0;
};

// The main window's state as the whole-program tests read it: caption,
// placement in twips, bands shown, tools enabled by band, combo choices,
// status text, the toolbar tool with the keyboard focus, document window
// count, and each document window's state with its selection type, its
// views, its document's walls, rooms, undo steps, placed parts and the
// materials its room faces wear.
QJsonObject DescribeMainWindow(CMainWindow& window);
