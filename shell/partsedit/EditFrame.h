#pragma once

#include <QString>
#include <array>
#include <initializer_list>

#include "shell/frame/DocFrame.h"

class CBarPage;
class CBarTool;
class CEditBar;
class CEditCtrl;

// The parts-editor window ("frmEdit"): the document window of one part being
// edited, from a part file, an import or a copy of a placed part. It turns
// the tools the main window passes on into commands of its Edit views, moves
// typed numbers between the Edit band's fields and view 1, keeps its own
// display bar, and recomputes the toolbar's state after each step.
class CEditFrame : public CDocFrame {
  Q_OBJECT
  Q_PROPERTY(QString SelTyp READ SelTyp)
  Q_PROPERTY(QString ValCmd READ ValCmd)

 public:
  explicit CEditFrame(CFrameHost& main);
  ~CEditFrame() override;

  QString SelTyp() const { return m_selType; }
  QString ValCmd() const { return m_valCmd; }
  bool EblAtcVal() const { return m_atcVal; }
  bool EblPosVal() const { return m_posVal; }
  CEditCtrl& EditView(int index) const;
  CEditBar& DisplayBar() const { return *m_editBar; }

  // Opens the edited copy of a placed part registered under id.
  Q_INVOKABLE void OpenDoc(int id);
  // A toolbar tool the main window does not run itself.
  Q_INVOKABLE void Execute(QObject* tool);
  // Value entry from the Edit band's fields.
  Q_INVOKABLE void GotFocus(QObject* tool);
  Q_INVOKABLE void TextChange(QObject* tool);
  Q_INVOKABLE void NextValue();
  Q_INVOKABLE void PrevValue();
  Q_INVOKABLE void EnterValue();
  Q_INVOKABLE void UpdateActive(const QString& typ, const QString& prt);
  Q_INVOKABLE void UpdateSelect(const QString& typ, const QString& prt);
  // Toolbar state.
  Q_INVOKABLE void UpdateIcon() override;
  Q_INVOKABLE void UpdateStdMenu();
  void UpdateBands();
  // A click on a display bar tool.
  void DisplayToolClick(const QString& name);

 protected:
  void BandRefresh() override { UpdateBands(); }
  void DisplayBandRefresh() override { UpdateDspBand(); }
  std::array<CFrameHost::BandSwitch, kFrameViews> BandSwitches() const override;
  void LoadDocument(const QString& docType, const QString& docName) override;

 private:
  void WireEvents(CEditCtrl& view);
  CEditCtrl& ActiveView() const;
  bool FixedAreaAdding() const;

  // Value entry.
  void UpdateValueTools(bool enter);
  void UpdateEnterTools(bool enter);
  void ReleaseToolFocus();
  // A field whose text is no number within its range is refused: a message
  // names it and its range, and it keeps the focus with its text selected.
  // An empty field passes.
  bool RefuseField(CBarTool& tool);
  bool RefuseFocusedField();
  // The fields of the page shown, in turn, before Enter enters them.
  bool RefuseEntry();
  void SetFieldFromView(int page, const char* name);

  // Toolbar state.
  void RefreshStdBands();
  void UpdateCamBand();
  void UpdateDspBand();
  void UpdateEditBar();
  // The common step of page refreshes: tools from the refresh bound on
  // enabled and checked, those from the closing bound on disabled.
  void CommonPageStep(int page);
  void UpdateAttachPage();
  void UpdateStackPage();
  void UpdateSizePage();
  void UpdatePositionPage();
  void UpdateAnglePage();
  void UpdatePolygonPage();
  // Opens a page's fields: labels and fields enabled, Enter disabled.
  void OpenFields(int page, std::initializer_list<const char*> enabled, const char* enter);
  CBarPage* EditPage(int page) const;
  CBarTool* PageTool(int page, const char* name) const;
  void SetPageEnabled(int page, const char* name, bool enabled);
  void SetPageChecked(int page, const char* name, bool checked);

  CEditBar* m_editBar = nullptr;
  QString m_selType;
  QString m_valCmd;
  bool m_atcVal = false;
  bool m_posVal = false;
};
