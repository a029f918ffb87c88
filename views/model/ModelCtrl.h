#pragma once

#include <QObject>
#include <QString>
#include <string>

#include "platform/os/Automation.h"
#include "views/control/EngineCtrl.h"
#include "views/control/ValueText.h"

class CElement;
class CModelCtrl;
class CModelViewDoc;

using CModelCtrlBase = CEngineCtrl<CModelCtrl, CModelViewDoc>;

// The view control of a model document ("ORVVIEW.ModelCtrl.1"): the shell
// drives it through its automation members and hears from it only through
// its events. It attaches to its document when enabled, turns mouse and key
// input and command names into the GUI's tools, and polls the engine's flag
// bytes after each input and on its 100 ms timer to fire the events.
class CModelCtrl : public CModelCtrlBase {
  Q_OBJECT
  Q_PROPERTY(int ViewID READ ViewID WRITE SetViewID)
  Q_PROPERTY(QString docName READ docName WRITE SetDocName)
  Q_PROPERTY(QString mode READ mode WRITE SetMode)
  Q_PROPERTY(bool Enable READ Enable WRITE SetEnable)
  Q_PROPERTY(bool Shade READ Shade WRITE SetShade)
  Q_PROPERTY(int ViewMode READ ViewMode WRITE SetViewMode)
  Q_PROPERTY(bool undo READ undo WRITE SetReadOnly)
  Q_PROPERTY(bool redo READ redo WRITE SetReadOnly)
  Q_PROPERTY(QString ValueX0 READ ValueX0 WRITE SetValueX0)
  Q_PROPERTY(QString ValueY0 READ ValueY0 WRITE SetValueY0)
  Q_PROPERTY(QString ValueX1 READ ValueX1 WRITE SetValueX1)
  Q_PROPERTY(QString ValueY1 READ ValueY1 WRITE SetValueY1)
  Q_PROPERTY(QString ValueZ0 READ ValueZ0 WRITE SetValueZ0)
  Q_PROPERTY(QString ValueZ1 READ ValueZ1 WRITE SetValueZ1)
  Q_PROPERTY(QString Info READ Info WRITE SetReadOnlyText)
  Q_PROPERTY(bool GridX READ GridX WRITE SetGridX)
  Q_PROPERTY(bool GridY READ GridY WRITE SetGridY)
  Q_PROPERTY(bool GridFree READ GridFree WRITE SetGridFree)
  Q_PROPERTY(bool GridWall READ GridWall WRITE SetGridWall)
  Q_PROPERTY(bool GridPole READ GridPole WRITE SetGridPole)
  Q_PROPERTY(bool Measure READ Measure WRITE SetReadOnly)
  Q_PROPERTY(bool Angle READ Angle WRITE SetReadOnly)
  Q_PROPERTY(QString ValueMsr READ ValueMsr WRITE SetValueMsr)
  Q_PROPERTY(QString ValueAgl READ ValueAgl WRITE SetValueAgl)
  Q_PROPERTY(QString Value READ Value WRITE SetValue)
  Q_PROPERTY(bool Texture READ Texture WRITE SetTexture)
  Q_PROPERTY(bool Trans READ Trans WRITE SetTrans)
  Q_PROPERTY(bool cmdMode READ cmdMode WRITE SetReadOnly)
  Q_PROPERTY(bool WalkMode READ WalkMode WRITE SetReadOnly)
  Q_PROPERTY(bool IWP READ IWP WRITE SetReadOnly)
  Q_PROPERTY(bool DspIWP READ DspIWP WRITE SetDspIWP)
  Q_PROPERTY(bool FlrTrn READ FlrTrn WRITE SetFlrTrn)

 public:
  static constexpr char kProgId[] = "ORVVIEW.ModelCtrl.1";
  // The members with their dispatch identifiers.
  static const orv::DispatchTable& Dispatch();

  explicit CModelCtrl(QWidget* parent = nullptr);
  ~CModelCtrl() override;

  // Properties; the rest are the base's.
  void SetEnable(bool enable);
  bool undo() const;
  bool redo() const;
  QString ValueX0() const;
  void SetValueX0(const QString& text);
  QString ValueY0() const;
  void SetValueY0(const QString& text);
  QString ValueX1() const;
  void SetValueX1(const QString& text);
  QString ValueY1() const;
  void SetValueY1(const QString& text);
  QString ValueZ0() const;
  void SetValueZ0(const QString& text);
  QString ValueZ1() const;
  void SetValueZ1(const QString& text);
  QString Info() const;
  bool GridX() const;
  void SetGridX(bool on);
  bool GridY() const;
  void SetGridY(bool on);
  bool GridFree() const;
  void SetGridFree(bool on);
  bool GridWall() const;
  void SetGridWall(bool on);
  bool GridPole() const;
  void SetGridPole(bool on);
  bool Measure() const;
  bool Angle() const;
  QString ValueMsr();
  void SetValueMsr(const QString& text);
  QString ValueAgl() const;
  void SetValueAgl(const QString& text);
  QString Value() const;
  void SetValue(const QString& text);
  bool IWP() const;
  bool DspIWP() const;
  void SetDspIWP(bool on);
  bool FlrTrn() const;
  void SetFlrTrn(bool on);

  // Methods.
  Q_INVOKABLE int DeleteDocument(const QString& documentName);
  Q_INVOKABLE void Activate() { ActivateView(); }
  Q_INVOKABLE QString NewDoc(const QString& docType, const QString& docName);
  Q_INVOKABLE QString Command(const QString& command);
  Q_INVOKABLE void UpdateValue();
  Q_INVOKABLE void EnterValue();
  Q_INVOKABLE QString SaveDoc(bool saveAs) { return SaveView(saveAs); }
  Q_INVOKABLE bool CloseDoc(const QString& docName);
  Q_INVOKABLE bool OpenDoc();
  Q_INVOKABLE QString GetFB() { return SaveFrame(); }
  Q_INVOKABLE double doubleValue(const QString& mode, int id) const;
  Q_INVOKABLE int longValue(const QString& mode, int id) const;
  Q_INVOKABLE void AboutBox();

  // The timer's handler: polls the engine's flags of the document.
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
  void LButtonDown();
  void ExitCommand();
  void Update();
  void UpdateValue(bool Enter);
  void UpdateEnter(bool Enter);
  void UpdateMsrValue(bool Enter);
  void UpdateMenu();
  void EditParts(int id);
  void OpenLight();
  void UpdateRatio(float ratio);
  void UpdateSelect(const QString& type, const QString& part);
  void UpdateActive(const QString& type, const QString& part, bool menu);
  void UpdateInfo();
  void UpdateVisible(bool vis);
  // The event "Activate": a click into a view that did not have the focus.
  void Activated();
  void UpdateName(const QString& name);

 private:
  // After input: the value, measure, menu and info events the engine asks for.
  void PollValues(bool withInfo = true);
  void PollInfo();
  void FireActive(bool menu);
  void FireSelect();
  // The document's part to edit, opened in the parts editor.
  void FireEditParts(void* attach, void* part);
  void ShowPopupMenu(int x, int y);
  // The first selected element when something is selected, else null.
  CElement* SelectedElement() const;
  // Ctrl+V: what the menu's paste does on the selected element, at the
  // pointer's place in the view.
  void PasteAtPointer();

  // Where the pointer last moved in the view (client pixels).
  int m_pointerX = 0;
  int m_pointerY = 0;
};
