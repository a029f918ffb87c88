#pragma once

#include <QObject>
#include <QString>
#include <string>

#include "core/geometry/primitives/Vector.h"
#include "platform/os/Automation.h"
#include "platform/os/WindowTimer.h"
#include "views/control/OleOpenGL.h"

class CElement;
class CLightState;
class CLightViewDoc;
class CLightViewGUI;

// The view control of a lighting document ("ORVVIEW.LightCtrl.1"): one view
// of the lit scene. The shell drives it through its automation members and
// hears from it only through its events. It attaches to its document when
// enabled, turns mouse and key input and command names into the GUI's tools
// and commands, and on its 100 ms timer turns the engine's change flags into
// events, also while a calculation runs nested inside a command.
class CLightCtrl : public COleOpenGL {
  Q_OBJECT
  Q_PROPERTY(int ViewID READ ViewID WRITE SetViewID)
  Q_PROPERTY(QString docName READ docName WRITE SetDocName)
  Q_PROPERTY(QString mode READ mode WRITE SetMode)
  Q_PROPERTY(bool Enable READ Enable WRITE SetEnable)
  Q_PROPERTY(bool Shade READ Shade WRITE SetShade)
  Q_PROPERTY(int ViewMode READ ViewMode WRITE SetViewMode)
  Q_PROPERTY(bool undo READ undo WRITE SetReadOnly)
  Q_PROPERTY(bool redo READ redo WRITE SetReadOnly)
  Q_PROPERTY(bool Texture READ Texture WRITE SetTexture)
  Q_PROPERTY(bool Trans READ Trans WRITE SetTrans)
  Q_PROPERTY(bool calc READ calc WRITE SetReadOnly)
  Q_PROPERTY(bool stop READ stop WRITE SetReadOnly)
  Q_PROPERTY(bool ambient READ ambient WRITE SetReadOnly)
  Q_PROPERTY(bool WalkMode READ WalkMode WRITE SetReadOnly)
  Q_PROPERTY(QString Info READ Info WRITE SetReadOnlyText)
  // Automation name "break".
  Q_PROPERTY(bool calcBreak READ calcBreak WRITE SetReadOnly)

 public:
  static constexpr char kProgId[] = "ORVVIEW.LightCtrl.1";
  static constexpr unsigned kTimerId = 1;
  static constexpr unsigned kTimerPeriodMs = 100;

  // Command ids of the popup menu.
  enum PopupCommand : unsigned {
    kPopupPaste = 0xFFF0,
    kPopupCopy,
    kPopupDelete,
    kPopupSelectInTree,
    kPopupSelectMaterial,
    kPopupUnselect,
    kPopupHideOthers,
    kPopupFitView,
    kPopupShowAll,
    kPopupSettings,
  };

  // The members with their dispatch identifiers.
  static const orv::DispatchTable& Dispatch();

  explicit CLightCtrl(QWidget* parent = nullptr);
  ~CLightCtrl() override;

  // Properties. Getters answer false, 0 or "" without a document.
  int ViewID() const { return m_viewId; }
  void SetViewID(int id) { m_viewId = id; }
  QString docName() const { return QString::fromStdString(m_docName); }
  void SetDocName(const QString& name) { m_docName = name.toStdString(); }
  QString mode() const { return QString::fromStdString(m_mode); }
  void SetMode(const QString& mode);
  bool Enable() const { return m_enabled; }
  void SetEnable(bool enable);
  bool Shade() const { return m_shade != 0; }
  void SetShade(bool shade);
  int ViewMode() const;
  void SetViewMode(int mode);
  bool undo() const;
  bool redo() const;
  bool Texture() const { return m_texture != 0; }
  void SetTexture(bool on);
  bool Trans() const { return m_transparency != 0; }
  void SetTrans(bool on);
  // A calculation or another operation reporting progress runs.
  bool calc() const;
  // Nothing runs, or a stop or abort is requested.
  bool stop() const;
  bool ambient() const;
  bool WalkMode() const;
  QString Info() const;
  // Nothing runs, or an abort is requested.
  bool calcBreak() const;
  // The one setter of every read-only property: the value is ignored.
  void SetReadOnly(bool) {}
  void SetReadOnlyText(const QString&) {}

  // Methods.
  Q_INVOKABLE int DeleteDocument(const QString& documentName);
  Q_INVOKABLE void Activate();
  Q_INVOKABLE QString NewDoc(const QString& docType, const QString& docName);
  Q_INVOKABLE QString Command(const QString& command);
  Q_INVOKABLE QString SaveDoc(bool saveAs);
  Q_INVOKABLE bool CloseDoc(const QString& docName);
  Q_INVOKABLE bool OpenDoc();
  Q_INVOKABLE QString GetFB();
  Q_INVOKABLE bool SetDspTyp(short dspTyp);
  Q_INVOKABLE bool SetColTyp(short colTyp);
  Q_INVOKABLE void AboutBox();

  CLightViewDoc* GetDocument() const { return m_doc; }
  orv::WindowTimers& Timers() { return m_timers; }
  // The timer's handler: turns the engine's change flags into events.
  void OnTimer(unsigned id);
  // Runs a command of the popup menu on the selected element.
  void OnPopupCommand(unsigned id);

  void FireUpdate() override { emit Update(); }
  void FireUpdateInfo() override { emit UpdateInfo(); }
  void FireUpdateName(const std::string& name) override { emit UpdateName(QString::fromStdString(name)); }
  void ForgetDocument(CViewDoc* doc) override;

  // The window's messages.
  void OnPaint() override;
  void OnLButtonDown(unsigned flags, int x, int y) override;
  void OnLButtonUp(unsigned flags, int x, int y) override;
  void OnMouseMove(unsigned flags, int x, int y) override;
  void OnLButtonDblClk(unsigned flags, int x, int y) override;
  void OnRButtonDown(unsigned flags, int x, int y) override;
  void OnRButtonUp(unsigned flags, int x, int y) override;
  void OnKeyDown(unsigned key, int repeat, unsigned flags) override;

 signals:
  void Update();
  void UpdateCalc(bool calc);
  void UpdateRatio(float ratio);
  void UpdateVisible(bool vis);
  void UpdateInfo();
  void UpdateMenu();
  void UpdateStop(bool stop);
  // The event "Activate": a click into a view that did not have the focus.
  void Activated();
  void OpenKVV(const QString& name);
  void UpdateName(const QString& name);

 private:
  CLightState* State() const;
  CLightViewGUI* GUI() const;
  // Attaches the enabled view to its document and sets up its camera.
  void AttachDocument();
  // Sets the input code and hands the input to the GUI.
  void SendInput(int code, unsigned flags, int x, int y);
  // Fires UpdateInfo when the engine raised its status-text flag.
  void PollInfo();
  // Shade, Texture and Trans take the render context's display switches.
  void TakeDisplaySwitches();
  void ShowPopupMenu(int x, int y);
  // The first selected element, else null.
  CElement* SelectedElement() const;
  void RedrawThis();

  int m_viewId = 0;
  std::string m_docName;
  std::string m_mode;
  orv::WindowTimers m_timers;
  bool m_enabled = false;
  int m_viewMode = 0;
  CLightViewDoc* m_doc = nullptr;
  // Not used; kept in their place.
  CVector3D m_reserved[2];
};
