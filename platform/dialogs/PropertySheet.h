#pragma once

#include <string>
#include <vector>

#include <QDialog>

#include "platform/dialogs/Dialog.h"

class CPropertySheet;
class QPushButton;
class QStackedWidget;
class QTabBar;

// One page of a property sheet or wizard: a dialog without buttons of its
// own. Its controls are made when the sheet opens; OnInitDialog runs the first
// time the page is shown, so a page never shown gives back exactly the members
// it was given. The default OnKillActive takes the fields (a refused field
// keeps the page), OnApply accepts, and a page shown again has its fields
// written from the members.
class CPropertyPage : public CDialog {
  Q_OBJECT
 public:
  explicit CPropertyPage(orv::DialogTemplate dialogTemplate);
  ~CPropertyPage() override;

  CPropertySheet* GetSheet() const { return m_sheet; }
  // Enables the sheet's Apply button while any page is modified.
  void SetModified(bool changed = true);
  bool IsModified() const { return m_modified; }
  // The page has been shown (OnInitDialog ran) since the sheet opened.
  bool IsInitialised() const { return m_initialised; }

  // false keeps the page from showing.
  virtual bool OnSetActive();
  // false keeps the page in front (another page, Apply, OK, Back and Next wait).
  virtual bool OnKillActive();
  // OK and Apply, for every page shown: false keeps the sheet open.
  virtual bool OnApply();
  // The sheet's OK and Cancel reach the pages through OnApply and OnReset.
  void OnOK() override {}
  void OnCancel() override {}
  virtual void OnReset() {}
  // Wizards: kWizardDefaultPage goes to the next (previous) page in order,
  // kWizardStay stays, any other value is the template id of the page to show.
  virtual int OnWizardNext() { return orv::kWizardDefaultPage; }
  virtual int OnWizardBack() { return orv::kWizardDefaultPage; }
  // true ends the wizard with ID_WIZFINISH.
  virtual bool OnWizardFinish() { return true; }

 protected:
  // Enter and Escape inside a page go to the sheet's buttons.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  friend class CPropertySheet;

  CPropertySheet* m_sheet = nullptr;
  bool m_modified = false;
  bool m_initialised = false;
  bool m_shownBefore = false;
};

// A tabbed property sheet (OK, "ｷｬﾝｾﾙ", "適用") or, in wizard mode, a wizard
// ("< 戻る", "次へ >" or "完了", "ｷｬﾝｾﾙ"). The pages are not owned. DoModal
// answers IDOK, IDCANCEL or ID_WIZFINISH. The buttons carry their identifiers
// (IDOK, IDCANCEL, ID_APPLY_NOW, ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH).
class CPropertySheet : public QDialog {
  Q_OBJECT
 public:
  explicit CPropertySheet(std::string caption, QWidget* parent = nullptr, int selectPage = 0);
  ~CPropertySheet() override;

  void AddPage(CPropertyPage* page);
  void SetWizardMode() { m_wizard = true; }
  bool IsWizard() const { return m_wizard; }
  void SetTitle(const std::string& caption);

  int DoModal();
  // Opens the sheet without waiting (a modeless panel); OK and Cancel close it.
  void Create(QWidget* parent = nullptr);
  void DestroyWindow();
  bool HasWindow() const { return m_hasWindow; }

  int GetPageCount() const { return static_cast<int>(m_pages.size()); }
  CPropertyPage* GetPage(int index) const;
  int GetActiveIndex() const { return m_active; }
  CPropertyPage* GetActivePage() const { return GetPage(m_active); }
  // Shows a page as the program does: the page in front is not asked first.
  bool SetActivePage(int index);
  // The tab text of a page (its template caption until set).
  void SetPageTitle(int index, const std::string& title);
  // PSWIZB_BACK, PSWIZB_NEXT, PSWIZB_FINISH, PSWIZB_DISABLEDFINISH combined.
  void SetWizardButtons(unsigned flags);
  // One of the sheet's own buttons, null when there is none.
  QWidget* GetDlgItem(int id) const;
  // Presses a button of the sheet as the user does.
  void PressButton(int id);

 protected:
  // Escape and the close box cancel.
  void reject() override;

 private:
  void BuildWindow();
  void Activate(int index);
  void OnTabChanged(int index);
  void OnApplyNow();
  void OnOkButton();
  void OnCancelButton();
  void OnBack();
  void OnNext();
  void OnFinish();
  bool ApplyPages();
  int IndexOfTemplate(int templateId) const;
  void PageModified();
  void ForgetPage(CPropertyPage* page);
  void EndSheet(int result);
  void ShowTitle();
  QPushButton* AddButton(int id, const char* text);

  friend class CPropertyPage;

  std::string m_caption;
  int m_startPage;
  bool m_wizard = false;
  bool m_hasWindow = false;
  bool m_modal = false;
  int m_opened = 0;  // counts modeless openings
  int m_active = -1;
  bool m_switching = false;
  std::vector<CPropertyPage*> m_pages;
  std::vector<std::string> m_titles;
  QTabBar* m_tabs = nullptr;
  QStackedWidget* m_stack = nullptr;
  std::vector<QPushButton*> m_buttons;
};
