#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <string>

#include "platform/os/Automation.h"
#include "views/control/EngineCtrl.h"
#include "views/control/ValueText.h"

class CEditCtrl;
class CEditState;
class CEditViewDoc;
class CElement;

using CEditCtrlBase = CEngineCtrl<CEditCtrl, CEditViewDoc>;

// The view control of a parts-editor document ("ORVVIEW.EditCtrl.1"): one
// view of the part being edited. The shell drives it through its automation
// members and hears from it through its events; mouse and key input become
// the GUI's input codes, and after each input and command, and on its
// 100 ms timer, it reads the engine's flag bytes to fire the events.
class CEditCtrl : public CEditCtrlBase {
  Q_OBJECT
  Q_PROPERTY(int ViewID READ ViewID WRITE SetViewID)
  Q_PROPERTY(QString docName READ docName WRITE SetDocName)
  Q_PROPERTY(QString mode READ mode WRITE SetMode)
  Q_PROPERTY(int ActivePanel READ ActivePanel WRITE SetActivePanel)
  Q_PROPERTY(int PanelStatus READ PanelStatus WRITE SetPanelStatus)
  Q_PROPERTY(bool undo READ undo WRITE SetReadOnly)
  Q_PROPERTY(bool redo READ redo WRITE SetReadOnly)
  Q_PROPERTY(bool Enable READ Enable WRITE SetEnable)
  Q_PROPERTY(bool Shade READ Shade WRITE SetShade)
  Q_PROPERTY(int ViewMode READ ViewMode WRITE SetViewMode)
  Q_PROPERTY(QString Info READ Info WRITE SetReadOnlyText)
  Q_PROPERTY(bool DspBox READ DspBox WRITE SetDspBox)
  Q_PROPERTY(bool DspAtc READ DspAtc WRITE SetDspAtc)
  Q_PROPERTY(bool DspStcX READ DspStcX WRITE SetDspStcX)
  Q_PROPERTY(bool DspStcY READ DspStcY WRITE SetDspStcY)
  Q_PROPERTY(bool DspStcZ READ DspStcZ WRITE SetDspStcZ)
  Q_PROPERTY(bool DspSiz READ DspSiz WRITE SetDspSiz)
  Q_PROPERTY(bool ModelEdit READ ModelEdit WRITE SetReadOnly)
  Q_PROPERTY(bool Texture READ Texture WRITE SetTexture)
  Q_PROPERTY(bool Trans READ Trans WRITE SetTrans)
  Q_PROPERTY(bool SavImg READ SavImg WRITE SetSavImg)
  Q_PROPERTY(int docID READ docID WRITE SetDocID)
  Q_PROPERTY(bool DspPnl READ DspPnl WRITE SetDspPnl)
  Q_PROPERTY(bool cmdMode READ cmdMode WRITE SetReadOnly)
  Q_PROPERTY(int AtcMod READ AtcMod WRITE SetReadOnlyInt)

 public:
  static constexpr char kProgId[] = "ORVVIEW.EditCtrl.1";
  // The members with their dispatch identifiers.
  static const orv::DispatchTable& Dispatch();

  explicit CEditCtrl(QWidget* parent = nullptr);
  ~CEditCtrl() override;

  // Properties; the rest are the base's.
  int ActivePanel() const { return m_doc != nullptr ? 0 : -1; }
  void SetActivePanel(int value);
  int PanelStatus() const { return m_doc != nullptr ? 0 : -1; }
  void SetPanelStatus(int value);
  bool undo() const;
  bool redo() const;
  void SetEnable(bool enable);
  // The mode set; the part's stored view keeps it.
  int ViewMode() const { return m_viewMode; }
  void SetViewMode(int mode);
  QString Info() const;
  bool DspBox() const;
  void SetDspBox(bool on);
  bool DspAtc() const;
  void SetDspAtc(bool on);
  bool DspStcX() const;
  void SetDspStcX(bool on);
  bool DspStcY() const;
  void SetDspStcY(bool on);
  bool DspStcZ() const;
  void SetDspStcZ(bool on);
  bool DspSiz() const;
  void SetDspSiz(bool on);
  bool DspPnl() const;
  void SetDspPnl(bool on);
  bool ModelEdit() const;
  bool SavImg() const;
  void SetSavImg(bool on);
  int docID() const { return m_docId; }
  void SetDocID(int id) { m_docId = id; }
  int AtcMod() const;
  void SetReadOnlyInt(int) {}

  // Methods.
  Q_INVOKABLE int DeleteDocument(const QString& documentName);
  Q_INVOKABLE void Activate();
  Q_INVOKABLE QString NewDoc(const QString& docType, const QString& docName);
  Q_INVOKABLE QString Command(const QString& command);
  Q_INVOKABLE QString OpenDoc(int id);
  Q_INVOKABLE bool CloseDoc(const QString& docName);
  Q_INVOKABLE QString SaveDoc(bool saveAs);
  Q_INVOKABLE bool UpdateValue(const QString& type);
  Q_INVOKABLE bool EnterValue(const QString& type);
  Q_INVOKABLE bool OpenFile();
  Q_INVOKABLE QString GetFB() { return SaveFrame(); }
  // The property with an argument: the typed value of that name.
  Q_INVOKABLE QString Value(const QString& type) const;
  Q_INVOKABLE void SetValue(const QString& type, const QString& value);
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

  void FireUpdateList() override { emit UpdateList(); }

 signals:
  void ExitCommand();
  void LButtonDown();
  void Update();
  void UpdateActive(const QString& type, const QString& part);
  void UpdateValue(bool Enter);
  void UpdateEnter(bool Enter);
  void UpdateMenu();
  void EditParts(int id);
  void OpenLight();
  void UpdateList();
  void UpdateRatio(float ratio);
  void UpdateSelect(const QString& type, const QString& part);
  void UpdateInfo();
  void UpdateVisible(bool vis);
  // The event "Activate": a click into a view that did not have the focus.
  void Activated();
  void UpdateName(const QString& name);

 private:
  // Attaches the enabled view to its document and sets up its camera.
  void AttachDocument();
  // The input runs guarded: an engine error is recovered from.
  void SendInput(int code, unsigned flags, int x, int y);
  // After input: the value, menu and status-text events the engine asks for.
  void PollValues(bool clearInfo = true);
  void PollInfo();
  // Sets a display switch of the state and redraws every view.
  void SetDisplay(uint8_t CEditState::*field, bool on);
  bool GetDisplay(uint8_t CEditState::*field) const;
  // The first selected element, or null.
  CElement* SelectedElement() const;
  // The popup menu of the selected element at a point of the view.
  void ShowPopupMenu(int x, int y);

  // What the toolbar's fields typed into the position, the angles and the size.
  const vw::TypedPoint& TypedOf(COptVector3D CEditState::*group) const;
  vw::TypedPoint& TypedOf(COptVector3D CEditState::*group);

  int m_docId = -1;
  int m_restoreView = 0;  // this control made the document: its stored view comes back
  std::array<vw::TypedPoint, 3> m_typed;
};
