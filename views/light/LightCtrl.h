#pragma once

#include <QObject>
#include <QString>
#include <string>

#include "core/geometry/primitives/Vector.h"
#include "platform/os/Automation.h"
#include "views/control/EngineCtrl.h"

class CElement;
class CLightCtrl;
class CLightViewDoc;

using CLightCtrlBase = CEngineCtrl<CLightCtrl, CLightViewDoc>;

// The view control of a lighting document ("ORVVIEW.LightCtrl.1"): one view
// of the lit scene. The shell drives it through its automation members and
// hears from it only through its events. It attaches to its document when
// enabled, turns mouse and key input and command names into the GUI's tools
// and commands, and on its 100 ms timer turns the engine's change flags into
// events, also while a calculation runs nested inside a command.
class CLightCtrl : public CLightCtrlBase {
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

  // The members with their dispatch identifiers.
  static const orv::DispatchTable& Dispatch();

  explicit CLightCtrl(QWidget* parent = nullptr);
  ~CLightCtrl() override;

  // Properties; the rest are the base's. Getters answer false, 0 or "" without a document.
  void SetEnable(bool enable);
  // Shade, Texture and Trans change only when the value differs from the control's.
  void SetShade(bool shade);
  void SetTexture(bool on);
  void SetTrans(bool on);
  bool undo() const;
  bool redo() const;
  // A calculation or another operation reporting progress runs.
  bool calc() const;
  // Nothing runs, or a stop or abort is requested.
  bool stop() const;
  bool ambient() const;
  QString Info() const;
  // Nothing runs, or an abort is requested.
  bool calcBreak() const;

  // Methods.
  Q_INVOKABLE int DeleteDocument(const QString& documentName);
  Q_INVOKABLE void Activate() { ActivateView(); }
  Q_INVOKABLE QString NewDoc(const QString& docType, const QString& docName);
  Q_INVOKABLE QString Command(const QString& command);
  Q_INVOKABLE QString SaveDoc(bool saveAs) { return SaveView(saveAs); }
  Q_INVOKABLE bool CloseDoc(const QString& docName);
  Q_INVOKABLE bool OpenDoc();
  Q_INVOKABLE QString GetFB() { return SaveFrame(); }
  Q_INVOKABLE bool SetDspTyp(short dspTyp);
  Q_INVOKABLE bool SetColTyp(short colTyp);
  Q_INVOKABLE void AboutBox();

  // The timer's handler: turns the engine's change flags into events.
  void OnTimer(unsigned id);
  // Runs a command of the popup menu on the selected element.
  void OnPopupCommand(unsigned id);

  // The window's messages.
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
  // Attaches the enabled view to its document and sets up its camera.
  void AttachDocument();
  // Fires UpdateInfo when the engine raised its status-text flag.
  void PollInfo();
  // Shade, Texture and Trans take the render context's display switches.
  void TakeDisplaySwitches();
  void ShowPopupMenu(int x, int y);
  // The first selected element, else null.
  CElement* SelectedElement() const;

  // Not used; kept in their place.
  CVector3D m_reserved[2];
};
