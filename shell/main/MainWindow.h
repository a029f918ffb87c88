#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QPrinter>
#include <QString>
#include <memory>
#include <string>

#include "shell/dispatch/DocumentKinds.h"
#include "shell/dispatch/LibraryControl.h"
#include "shell/frame/FrameHost.h"

class CBarControl;
class CBarTool;
class CDispatcher;
class CMdiDocumentArea;
class QDockWidget;
class QLabel;
class QMdiArea;

// The program's one top-level window: the menus and tool bars, the document
// windows in the middle, the scene-tree pane on the left, the library pane on
// the right and the status bar. Its public state and procedures are what the
// document windows use, as their host, and the panes, by name. The kinds of
// document window are registered with Kinds() before it loads; it names none.
class CMainWindow : public QMainWindow, public CFrameHost {
  Q_OBJECT
  Q_PROPERTY(QString LinkFile MEMBER m_linkFile)
  Q_PROPERTY(int ChildCount MEMBER m_childCount)
  Q_PROPERTY(QObject* ActiveKvv READ ActiveKvv WRITE SetActiveKvv)
  Q_PROPERTY(int lKvvCount MEMBER m_kvvCount)

 public:
  CMainWindow();
  ~CMainWindow() override;

  // Builds the window's controls and runs its load steps; Show() loads first.
  void Load();
  void Show();
  bool IsLoaded() const { return m_loaded; }

  CBarControl& Bar() const override { return *m_bar; }
  CDispatcher& Dispatcher() const { return *m_dispatcher; }
  CDocumentKinds& Kinds() { return m_kinds; }
  CMdiDocumentArea& Area() const { return *m_area; }
  QMdiArea& Mdi() const { return *m_mdi; }
  QWidget& TreePane() const;
  QWidget& LibraryPane() const;
  // The library browser control while it lives.
  CLibraryControl& Library() override { return m_library; }
  QObject* ElementTree() const override;

  QString& LinkFile() { return m_linkFile; }
  int ChildCount() const override { return m_childCount; }
  void SetChildCount(int count) override { m_childCount = count; }
  int KvvCount() const override { return m_kvvCount; }
  void SetKvvCount(int count) override { m_kvvCount = count; }
  QObject* ActiveKvv() const { return m_activeKvv; }
  void SetActiveKvv(QObject* viewer) override { m_activeKvv = viewer; }
  QSize ClientSize() const override;
  void FreezeDrawing(bool frozen) override { setUpdatesEnabled(!frozen); }

  // Panel 1 of the status bar.
  QString StatusText() const;
  Q_INVOKABLE void SetStatusText(const QString& text) override;

  // Offers a key to the toolbar's shortcuts; when it uses the key, key and
  // shift become 0 so that the control that received it ignores it.
  void ForwardKeyDown(int& key, int& shift) override;

  Q_INVOKABLE void OpenFile(const QString& path);
  Q_INVOKABLE void OpenDocument();
  Q_INVOKABLE void NewModel();
  Q_INVOKABLE void OpenLightView(const QString& modelName) override;
  Q_INVOKABLE void OpenViewer(const QString& path) override;
  Q_INVOKABLE void EditParts(int id) override;
  Q_INVOKABLE void SaveAllDocuments();
  Q_INVOKABLE void ImportParts();
  Q_INVOKABLE void ImportLibrary();
  Q_INVOKABLE void UpdateModelBand(bool active) override;
  Q_INVOKABLE void UpdateEditBand(bool active) override;
  Q_INVOKABLE void UpdateLightBand(bool active) override;
  Q_INVOKABLE void UpdateKvvBand(bool active) override;

  // Prints the active view on one page.
  void PrintView();

 public slots:
  // A file handed to the running program: opened at once.
  void LinkExecute(const QString& command);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();
  void RestorePlacement();
  // Disables the tools whose window kind or library member is not built.
  void DisableMissingTools();
  // Stores the placement (unless minimized) and the toolbar layout.
  void Unload();
  // Asks every document window whether it may close; false when one refuses.
  bool DocumentsMayClose();
  void UpdateClock();
  void HostLibraryControl();
  // The element tree control in the scene-tree pane.
  void HostTreeControl();

  bool m_loaded = false;
  QString m_linkFile;
  int m_childCount = 0;
  QPointer<QObject> m_activeKvv;
  int m_kvvCount = 0;

  std::unique_ptr<CBarControl> m_bar;
  QMdiArea* m_mdi = nullptr;
  std::unique_ptr<CMdiDocumentArea> m_area;
  QDockWidget* m_treePane = nullptr;
  QDockWidget* m_libraryPane = nullptr;
  QLabel* m_statusText = nullptr;
  QLabel* m_statusDate = nullptr;
  QLabel* m_statusTime = nullptr;
  CDocumentKinds m_kinds;
  CLibraryControl m_library;
  std::unique_ptr<CDispatcher> m_dispatcher;
  QPrinter m_printer;
};
