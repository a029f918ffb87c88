#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <initializer_list>

#include "shell/frame/FrameHost.h"
#include "shell/frame/FrameLayout.h"
#include "shell/frame/SubWindowWatch.h"

class CBarControl;
class CBarTool;
class QProgressBar;

// The frame of the four-view document windows (modelling, lighting, parts
// editor): up to four views of one document, view 1 owning it, the
// multi-view layouts, the progress bar of long operations, activation that
// switches the main window's bands to the kind's, and closing through view 1.
// A kind adds its views, its band refresh and its loading step; the main
// window calls the public members by name, the frame uses it through its host.
class CDocFrame : public QWidget {
  Q_OBJECT
  Q_PROPERTY(bool EblDoc READ EblDoc)
  Q_PROPERTY(QObject* AtvViw READ AtvViw)
  Q_PROPERTY(bool AtvFrm READ AtvFrm)
  Q_PROPERTY(bool MinFrm READ MinFrm)
  Q_PROPERTY(QString CurCmd READ CurCmd)
  Q_PROPERTY(QString MltMod READ MltMod)

 public:
  // share: of the main window's client area, the window's first size.
  explicit CDocFrame(CFrameHost& main, CSubWindowWatch::AreaShare share = CSubWindowWatch::kThreeQuarters);
  ~CDocFrame() override;

  bool EblDoc() const { return m_eblDoc; }
  QObject* AtvViw() const { return m_activeView; }
  bool AtvFrm() const { return m_activeFrame; }
  bool MinFrm() const;
  QString CurCmd() const { return m_curCmd; }
  QString MltMod() const { return m_layout; }
  // View 1 to 4 (index 0 to 3).
  QWidget& View(int index) const { return *m_views[static_cast<std::size_t>(index)]; }
  QProgressBar& Progress() const { return *m_progress; }

  // Attaches a new document (docType "New") or a document read from the
  // file docName ("Open"); EblDoc stays False when view 1 made none.
  Q_INVOKABLE void NewDoc(const QString& docType, const QString& docName);
  // Shows or hides one view; hiding the active view makes view 1 active.
  Q_INVOKABLE void SetView(QObject* view, bool flag);
  // Panel 1 of the status bar shows view 1's information text.
  Q_INVOKABLE void UpdateInfo();
  // A bitmap of the active view; "" when the window is not active.
  Q_INVOKABLE QString GetFB();
  // Asks view 1 whether the document may close (it offers to save it); a yes
  // stands for the close that follows, which then asks no second time.
  Q_INVOKABLE bool QueryUnload();
  // Another window refused: the yes no longer stands.
  Q_INVOKABLE void CancelUnload() { m_closeAllowed = false; }
  // Ends the running tool, then saves through view 1 (SaveAs: always ask).
  Q_INVOKABLE void SaveModel(bool SaveAs);
  // Chooses a layout "MltViw1" to "MltViw6"; the current one does nothing.
  void SetMultiView(const QString& layout);
  // The window became the active child (or was restored), or stopped being it.
  void Activation();
  void Deactivation();

 protected:
  // Each kind's own part.
  virtual void BandRefresh() = 0;
  virtual void DisplayBandRefresh() = 0;
  virtual void UpdateIcon() = 0;
  // The cursor of the running command, unless the progress bar shows.
  virtual void UpdateCursor();
  // The main window's band switches called on activation: the other kinds'
  // (switched off) first, the kind's own last.
  virtual std::array<CFrameHost::BandSwitch, kFrameViews> BandSwitches() const = 0;
  // The loading step at the end of NewDoc.
  virtual void LoadDocument(const QString& /*docType*/, const QString& /*docName*/) {}

  // The kind's views, hidden, with their view modes and ids; view 1 first.
  void AddViews(const std::array<QWidget*, kFrameViews>& views);
  // Runs a view's long operation with the progress bar and the hourglass.
  template <typename Operation>
  void UnderProgress(Operation operation) {
    ShowProgress(true);
    operation();
    ShowProgress(false);
  }
  void ShowProgress(bool visible);
  // The event handlers every kind wires to all its views.
  void OnViewActivate(QWidget& view);
  void OnUpdateVisible(bool visible);
  void OnUpdateRatio(float ratio);
  void OnUpdateName(const QString& name);
  // The document was saved under a new name: the caption and the views take it.
  void Rename(const QString& name);
  // A document that view 1 could not read goes without a question, and the
  // window is left without one, so that its creator unloads it.
  void DiscardDocument();
  // The unload steps: once, from the accepted close or from the kind's
  // destructor, while the kind's band refresh can still run.
  void Unload();
  void Layout();
  // A kind's own bar along the top edge; the views share what is below it.
  void SetTopBar(QWidget* bar);
  // The kind attached a document by its own way of opening one.
  void MarkLoaded() { m_eblDoc = true; }
  // Runs the activation again when the window is already the active one.
  void ActivateWithDocument();
  // Whether the window's refreshes reach the main window's bands: not before
  // the area has shown it (it keeps a window hidden until it has a document),
  // while the bands are another window's.
  bool DrivesBands() const;

  // Toolbar steps every kind shares (DocFrameTools.cpp).
  static bool OneOf(const QString& name, std::initializer_list<const char*> names);
  static QString ToolName(const CBarTool& tool);
  CBarTool* BandTool(const char* band, const char* name) const;
  void RedrawBand(const char* band);
  // The view that takes camera and display commands: the active one, else view 1.
  QWidget& CommandView() const;
  // The rows of Execute all kinds share: camera turns on the active view and
  // moves on view 1, view modes, layouts and display switches; false for
  // any other tool.
  bool ExecuteViewTool(const QString& name);
  // The Standard band's editing tools (ToolID 12000 on) and save tools follow
  // the window, undo and redo the active view; the file menu's "MdlSavStg"
  // is enabled only with stageSave.
  void RefreshStandardTools(bool stageSave);
  // Every Cam band tool follows the window and is checked while it runs;
  // then the named ones are disabled and the projection picture and the
  // cursor follow the active view.
  void RefreshCamTools(std::initializer_list<const char*> disabled);
  // The layout picture and the active view's display checks.
  void RefreshDisplayTools();
  // The projection tool and display switches enabled and shown for the active view.
  void ShowViewTools();
  // While a camera turn runs, the turn tools follow the active view's walk
  // mode, and the running one is swapped when it no longer matches.
  void FollowWalkMode();

  CFrameHost& Main() const { return m_main; }
  CBarControl& Bar() const;
  QWidget& First() const { return View(0); }

  QString m_curCmd;
  QString m_rotCmd = "CamRotObt";
  QString m_movCmd = "CamMovSft";
  QPointer<QWidget> m_activeView;
  bool m_activeFrame = false;

  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void SetChildCount(int delta);
  int ChildCount() const;

  CFrameHost& m_main;
  std::array<QWidget*, kFrameViews> m_views{};
  QProgressBar* m_progress = nullptr;
  QWidget* m_topBar = nullptr;
  CSubWindowWatch* m_watch = nullptr;
  bool m_eblDoc = false;
  bool m_unloaded = false;
  bool m_closeAllowed = false;
  // The area has shown the window: from then on its refreshes reach the bands.
  bool m_shown = false;
  QString m_layout;
};
