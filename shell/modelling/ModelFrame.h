#pragma once

#include <QString>
#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "shell/frame/DocFrame.h"
#include "shell/modelling/ValueCheck.h"
#include "shell/modelling/ValueSlots.h"

class CBarBand;
class CBarPage;
class CBarTool;
class CModelCtrl;

// The modelling window ("frmModel"): the document window of model documents.
// It turns the tools the main window passes on into commands of its Model
// views, keeps the toolbar's value fields in step with the running tool and
// the selection, sends typed values to view 1, and recomputes the toolbar's
// state from its document and active view after each step.
class CModelFrame : public CDocFrame {
  Q_OBJECT
  Q_PROPERTY(QString SelTyp READ SelTyp)
  Q_PROPERTY(QString SelPrt READ SelPrt)

 public:
  explicit CModelFrame(CFrameHost& main);
  ~CModelFrame() override;

  QString SelTyp() const { return m_selType; }
  QString SelPrt() const { return m_selPart; }
  CModelCtrl& ModelView(int index) const;
  const CValueSlots& Slots() const { return m_slots; }

  // A toolbar tool the main window does not run itself.
  Q_INVOKABLE void Execute(QObject* tool);
  // The active element changed (menu: from a view's press or popup).
  Q_INVOKABLE void UpdateActive(const QString& typ, const QString& prt, bool mnu = false);
  Q_INVOKABLE void UpdateSelect(const QString& typ, const QString& prt);
  // Value entry from the toolbar's fields.
  Q_INVOKABLE void GotFocus(QObject* tool);
  Q_INVOKABLE void TextChange(QObject* tool);
  Q_INVOKABLE void NextValue();
  Q_INVOKABLE void PrevValue();
  Q_INVOKABLE void EnterValue();
  Q_INVOKABLE void EnterMsr();
  Q_INVOKABLE void EnterAgl();
  // The Model band left a page: a tool of that page that still runs ends,
  // so that no click makes what the page no longer shows.
  Q_INVOKABLE void LeavePage(const QString& band, int page);
  // Toolbar state.
  Q_INVOKABLE void UpdateIcon() override;
  Q_INVOKABLE void UpdateStdMenu();
  void UpdateBands();
  void RefreshStdBands();
  void UpdateCamBand();
  void UpdateDspBand();

 protected:
  void BandRefresh() override { UpdateBands(); }
  void DisplayBandRefresh() override { UpdateDspBand(); }
  std::array<CFrameHost::BandSwitch, kFrameViews> BandSwitches() const override;
  void LoadDocument(const QString& docType, const QString& docName) override;

 private:
  void WireEvents(CModelCtrl& view);
  // What view 1's value events say of a typed entry: whether the running
  // tool holds values ready to enter (the events' Enter flag).
  void NoteEntry(bool enter);
  // A typed entry of the running tool waits for Enter.
  bool EntryWaits() const { return m_entryWaits && m_entryCommand == m_curCmd; }
  // The toolbar's value tools from view 1, and the Enter tools' state.
  void UpdateValueTools(bool enter);
  void UpdateMsrTools(bool enter);
  void UpdateEnterTools(bool enter);
  void FillValueTools();
  // The tool and selection that typed values are typed for.
  std::string TypingContext() const;
  void FillMsrTools();
  // Enter on one Enter slot: view 1 enters the values when its tool is enabled.
  void EnterSlot(ValueSlot slot);
  // The toolbar gives up the keyboard focus (to the active view).
  void ReleaseToolFocus();
  // Typed values are checked before they are handed on (ValueCheck.h).
  // The value slot a tool is bound to, or none.
  std::optional<ValueSlot> SlotOf(const CBarTool* tool) const;
  ValueLimits Limits(ValueSlot slot) const;
  // The field's name: its label, with X or Y when the label heads two fields.
  std::string FieldName(ValueSlot slot) const;
  // Refuses the slot's field when it holds no number within its limits (an
  // empty field only unless emptyAllowed): the message names the field and
  // its range, and the field keeps the focus with its text selected.
  bool RefuseField(ValueSlot slot, bool emptyAllowed);
  // Refuses the first field that the Enter slot would enter with.
  bool RefuseEntry(ValueSlot enter);
  void RunCommandOnActive(const QString& name);

  // Page refreshes of the Model band.
  void RefreshPage(int page);
  void RefreshWallPage();
  void RefreshColumnPage();
  void RefreshBeamPage();
  void RefreshDrawPage();
  void RefreshRoomPage();
  void RefreshAxisPage();
  void RefreshMeasurePage();
  void RefreshSettingsPages();
  // The common step of a page: tools from `base` on enabled and checked,
  // and the value tools (base + 800 on) disabled.
  void CommonPageStep(int page, bool enable, bool disableValues = true);
  // Binds the page's value tools: field name to slot, then the named labels
  // and fields enabled, Enter disabled and the fields filled.
  void Bind(int page, std::initializer_list<std::pair<const char*, ValueSlot>> binding,
            std::initializer_list<const char*> enabled);
  CBarPage* ModelPage(int page) const;
  CBarTool* PageTool(int page, const char* name) const;
  void SetPageEnabled(int page, const char* name, bool enabled);
  void SetPageChecked(int page, const char* name, bool checked);
  void SetPageCaption(int page, const char* name, const char* caption);

  CValueSlots m_slots;
  QString m_axsAddCmd = "AxsAddX";
  QString m_axsMovCmd = "AxsMovX";
  QString m_selType;
  QString m_selPart;
  bool m_valSel = false;
  // While the toolbar hands the keyboard focus back to the field that lost
  // it to a refresh: the field's focus is no new entry.
  bool m_refocusing = false;
  // Values typed for the running command wait for Enter: a band refresh
  // meanwhile (a display switch, a view layout) leaves Enter able to enter them.
  bool m_entryWaits = false;
  QString m_entryCommand;
};
