/*
 * Runs a set of pages in one window, as tabs or as wizard steps. DoModal and Create both make the
 * widgets through BuildWindow and show the start page through Activate, where every later page
 * change ends too. OK, Apply, Back and Next ask the page in front through OnKillActive, and a
 * refusal leaves it there. The frame is made once and kept for reopening, while DestroyWindow
 * resets what each page remembers. Sheet and pages point at each other, so each destructor cuts
 * the link for the other side.
 */
#include "platform/dialogs/PropertySheet.h"

#include <algorithm>

#include <QBoxLayout>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>

#include "platform/dialogs/DialogFont.h"
#include "platform/dialogs/Modal.h"

using namespace orv;

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Kinds for the layout check: the sheet's page area and tab row are controls
// of the sheet beside its buttons.
constexpr int kPageAreaKind = 1000;
constexpr int kTabRowKind = 1001;

constexpr unsigned kInitialWizardButtons = PSWIZB_BACK | PSWIZB_NEXT;

}  // namespace

CPropertyPage::CPropertyPage(DialogTemplate dialogTemplate) : CDialog(std::move(dialogTemplate)) {}

CPropertyPage::~CPropertyPage() {
  if (m_sheet) {
    m_sheet->ForgetPage(this);
  }
}

void CPropertyPage::SetModified(bool changed) {
  m_modified = changed;
  if (m_sheet) {
    m_sheet->PageModified();
  }
}

// Writing the members out again shows values that changed while another page was in front.
bool CPropertyPage::OnSetActive() {
  // The first time, OnInitDialog has just written the fields.
  if (m_shownBefore) {
    UpdateData(false);
  }
  m_shownBefore = true;
  return true;
}

bool CPropertyPage::OnKillActive() { return UpdateData(true); }

void CPropertyPage::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (m_sheet && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)) {
    // In the sheet, QDialog's key handler clicks the default button on Enter and calls reject on
    // Escape.
    QCoreApplication::sendEvent(m_sheet, event);
    return;
  }
  CDialog::keyPressEvent(event);
}

// OnOK has no answer to give, so a page that may refuse overrides OnApply instead.
bool CPropertyPage::OnApply() {
  OnOK();
  return true;
}

// The start page is not checked here, since pages are added later; opening clamps it, so 7 with
// three pages opens page 2.
CPropertySheet::CPropertySheet(std::string caption, QWidget* parent, int selectPage)
    : QDialog(parent), m_caption(std::move(caption)), m_startPage(selectPage) {}

CPropertySheet::~CPropertySheet() {
  // The pages belong to their owner, which may outlive the sheet.
  for (CPropertyPage* page : m_pages) {
    page->DestroyWindow();
    // Qt deletes child widgets with their parent, so each page has to leave the stack before the
    // sheet's own destruction goes on.
    page->setParent(nullptr);
    page->m_sheet = nullptr;
  }
}

// m_pages and m_titles run in parallel, one title for each page. A page added while the window
// exists gets its controls and tab at the next opening.
void CPropertySheet::AddPage(CPropertyPage* page) {
  page->m_sheet = this;
  m_pages.push_back(page);
  m_titles.push_back(page->Template().caption);
}

void CPropertySheet::SetTitle(const std::string& caption) {
  m_caption = caption;
  ShowTitle();
}

int CPropertySheet::DoModal() {
  BuildWindow();
  // Set before the run starts, because EndSheet picks its way of closing by it: only done() ends a
  // modal run.
  m_modal = true;
  Activate(std::clamp(m_startPage, 0, GetPageCount() - 1));
  const int result = RunModal(*this);
  m_modal = false;
  DestroyWindow();
  return result;
}

void CPropertySheet::Create(QWidget* parent) {
  if (parent) {
    // Passing the flags keeps the sheet a window; setParent with the parent alone would embed it
    // as a child widget.
    setParent(parent, windowFlags());
  }
  BuildWindow();
  // A new number makes EndSheet's queued teardown from an earlier closing leave this opening
  // alone.
  ++m_opened;
  Activate(std::clamp(m_startPage, 0, GetPageCount() - 1));
  show();
}

// The stack, tabs and buttons stay for the next opening. Clearing m_initialised makes InitDialog
// run again then, and a second call in a row does nothing.
void CPropertySheet::DestroyWindow() {
  if (!m_hasWindow) {
    return;
  }
  hide();
  for (CPropertyPage* page : m_pages) {
    page->DestroyWindow();
    page->m_initialised = false;
    page->m_shownBefore = false;
    page->m_modified = false;
  }
  m_active = -1;
  m_hasWindow = false;
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
  return index >= 0 && index < GetPageCount() ? m_pages[index] : nullptr;
}

bool CPropertySheet::SetActivePage(int index) {
  if (!GetPage(index)) {
    return false;
  }
  if (m_hasWindow) {
    Activate(index);
  } else {
    // Without a window there is nothing to switch, so the index becomes the start page of the next
    // opening.
    m_startPage = index;
  }
  return true;
}

void CPropertySheet::SetPageTitle(int index, const std::string& title) {
  if (index < 0 || index >= GetPageCount()) {
    return;
  }
  m_titles[index] = title;
  // A page added since the window was built has a title but no tab yet; BuildWindow gives the
  // stored title to its tab.
  if (m_tabs && index < m_tabs->count()) {
    m_tabs->setTabText(index, Q(title));
  }
  ShowTitle();
}

void CPropertySheet::SetWizardButtons(unsigned flags) {
  if (!m_wizard || m_buttons.empty()) {
    return;
  }
  // Either finish flag puts the finish button in place of Next: PSWIZB_BACK |
  // PSWIZB_DISABLEDFINISH hides Next and shows the finish button greyed.
  const bool finish = flags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH);
  auto* back = static_cast<QPushButton*>(GetDlgItem(ID_WIZBACK));
  auto* next = static_cast<QPushButton*>(GetDlgItem(ID_WIZNEXT));
  auto* done = static_cast<QPushButton*>(GetDlgItem(ID_WIZFINISH));
  back->setEnabled(flags & PSWIZB_BACK);
  next->setVisible(!finish);
  next->setEnabled(flags & PSWIZB_NEXT);
  done->setVisible(finish);
  done->setEnabled(flags & PSWIZB_FINISH);
  (finish ? done : next)->setDefault(true);
}

// Matches the decimal id that AddButton stored as the object name, so an id of the other mode,
// such as ID_APPLY_NOW in a wizard, gives null.
QWidget* CPropertySheet::GetDlgItem(int id) const {
  const QString name = QString::number(id);
  for (QPushButton* button : m_buttons) {
    if (button->objectName() == name) {
      return button;
    }
  }
  return nullptr;
}

void CPropertySheet::PressButton(int id) {
  QWidget* button = GetDlgItem(id);
  // isHidden is true for a button hidden on purpose, such as Next on the last step, but not for
  // one whose sheet merely isn't on screen, as isVisible would be false for both.
  if (button && button->isEnabled() && !button->isHidden()) {
    static_cast<QPushButton*>(button)->click();
  }
}

// Goes through the cancel button's path so that the pages get OnReset before the sheet closes.
void CPropertySheet::reject() { OnCancelButton(); }

QPushButton* CPropertySheet::AddButton(int id, const char* text) {
  auto* button = new QPushButton(QString::fromUtf8(text), this);
  button->setObjectName(QString::number(id));
  button->setProperty("orvKind", static_cast<int>(ControlKind::kButton));
  // Otherwise QDialog would make whichever button has the focus the default, and Enter would press
  // that one.
  button->setAutoDefault(false);
  m_buttons.push_back(button);
  return button;
}

void CPropertySheet::BuildWindow() {
  if (m_hasWindow) {
    return;
  }
  // The frame is built on the first opening only; the loop over the pages below runs on each
  // opening, as DestroyWindow took their controls down.
  if (!m_stack) {
    const DialogTemplate& first = m_pages.empty() ? DialogTemplate{} : m_pages.front()->Template();
    setFont(DialogFont(first.fontName, first.fontPoints));
    auto* column = new QVBoxLayout(this);
    column->setSizeConstraint(QLayout::SetFixedSize);
    m_stack = new QStackedWidget(this);
    m_stack->setProperty("orvKind", kPageAreaKind);
    m_stack->setFrameShape(QFrame::StyledPanel);
    if (!m_wizard) {
      m_tabs = new QTabBar(this);
      m_tabs->setProperty("orvKind", kTabRowKind);
      m_tabs->setDrawBase(false);
      column->addWidget(m_tabs);
      connect(m_tabs, &QTabBar::currentChanged, this, &CPropertySheet::OnTabChanged);
    }
    column->addWidget(m_stack);
    if (m_wizard) {
      auto* line = new QFrame(this);
      line->setFrameShape(QFrame::HLine);
      line->setFrameShadow(QFrame::Sunken);
      column->addWidget(line);
    }
    auto* row = new QHBoxLayout;
    row->addStretch();
    if (m_wizard) {
      connect(AddButton(ID_WIZBACK, "< 戻る(&B)"), &QPushButton::clicked, this, &CPropertySheet::OnBack);
      connect(AddButton(ID_WIZNEXT, "次へ(&N) >"), &QPushButton::clicked, this, &CPropertySheet::OnNext);
      connect(AddButton(ID_WIZFINISH, "完了"), &QPushButton::clicked, this, &CPropertySheet::OnFinish);
      connect(AddButton(IDCANCEL, "ｷｬﾝｾﾙ"), &QPushButton::clicked, this, &CPropertySheet::OnCancelButton);
    } else {
      connect(AddButton(IDOK, "OK"), &QPushButton::clicked, this, &CPropertySheet::OnOkButton);
      connect(AddButton(IDCANCEL, "ｷｬﾝｾﾙ"), &QPushButton::clicked, this, &CPropertySheet::OnCancelButton);
      connect(AddButton(ID_APPLY_NOW, "適用(&A)"), &QPushButton::clicked, this, &CPropertySheet::OnApplyNow);
      static_cast<QPushButton*>(GetDlgItem(IDOK))->setDefault(true);
    }
    for (QPushButton* button : m_buttons) {
      row->addWidget(button);
    }
    column->addLayout(row);
  }
  for (size_t i = 0; i < m_pages.size(); ++i) {
    CPropertyPage* page = m_pages[i];
    page->BuildControls();
    // Pages from an earlier opening are still in the stack. New ones go to the end of both lists,
    // so a tab's index is also its page's index, which OnTabChanged relies on.
    if (m_stack->indexOf(page) < 0) {
      m_stack->addWidget(page);
      if (m_tabs) {
        m_tabs->addTab(Q(m_titles[i]));
      }
    }
  }
  if (QWidget* apply = GetDlgItem(ID_APPLY_NOW)) {
    apply->setEnabled(false);
  }
  // Comes before Activate, so a page that calls SetWizardButtons in its OnSetActive has the last
  // word.
  SetWizardButtons(kInitialWizardButtons);
  m_hasWindow = true;
}

void CPropertySheet::Activate(int index) {
  CPropertyPage* page = GetPage(index);
  if (!page) {
    return;
  }
  if (!page->m_initialised) {
    // Set before the call, so that a page change made from inside InitDialog does not start it a
    // second time.
    page->m_initialised = true;
    page->InitDialog();
  }
  const int previous = m_active;
  m_active = index;
  // Moving the tab bar emits currentChanged at once; the flag keeps OnTabChanged from taking it
  // for the user's click.
  m_switching = true;
  m_stack->setCurrentWidget(page);
  if (m_tabs) {
    m_tabs->setCurrentIndex(index);
  }
  m_switching = false;
  ShowTitle();
  // A page that refuses gives way to the one before it. On the first activation previous is -1,
  // GetPage gives null and the page stays.
  if (!page->OnSetActive() && GetPage(previous)) {
    Activate(previous);
  }
}

void CPropertySheet::OnTabChanged(int index) {
  if (m_switching || index == m_active) {
    return;
  }
  CPropertyPage* current = GetActivePage();
  if (current && !current->OnKillActive()) {
    // The tab bar has already moved when its signal arrives, so a refusal has to move it back,
    // with the handler muted.
    m_switching = true;
    m_tabs->setCurrentIndex(m_active);
    m_switching = false;
    return;
  }
  Activate(index);
}

// Takes the front page's fields first, then offers OnApply to the pages in order. A refusal stops
// there: earlier pages have already applied, and every modified mark stays, so Apply remains
// enabled if it was.
bool CPropertySheet::ApplyPages() {
  CPropertyPage* active = GetActivePage();
  if (active && !active->OnKillActive()) {
    return false;
  }
  for (size_t i = 0; i < m_pages.size(); ++i) {
    CPropertyPage* page = m_pages[i];
    if (page->m_initialised && !page->OnApply()) {
      // Brings the refusing page to the front, so the user sees which one keeps the sheet open.
      if (page != active) {
        Activate(static_cast<int>(i));
      }
      return false;
    }
  }
  for (CPropertyPage* page : m_pages) {
    page->m_modified = false;
  }
  PageModified();
  return true;
}

void CPropertySheet::OnApplyNow() { ApplyPages(); }

void CPropertySheet::OnOkButton() {
  if (ApplyPages()) {
    EndSheet(IDOK);
  }
}

// OnKillActive is not asked here, so a field with a refused value cannot hold up a cancel.
void CPropertySheet::OnCancelButton() {
  for (CPropertyPage* page : m_pages) {
    if (page->m_initialised) {
      page->OnReset();
    }
  }
  EndSheet(IDCANCEL);
}

void CPropertySheet::OnBack() {
  CPropertyPage* page = GetActivePage();
  if (!page) {
    return;
  }
  const int answer = page->OnWizardBack();
  const int target = answer == kWizardDefaultPage ? m_active - 1 : IndexOfTemplate(answer);
  // The order matters: the fields are taken only once there is a page to go to. On the first page
  // the default target is -1, which GetPage turns into null, so nothing happens.
  if (answer == kWizardStay || !GetPage(target) || !page->OnKillActive()) {
    return;
  }
  Activate(target);
}

void CPropertySheet::OnNext() {
  CPropertyPage* page = GetActivePage();
  if (!page) {
    return;
  }
  // Runs before OnKillActive, so the members may still lack what the user just typed unless the
  // page calls UpdateData itself. On the last page the default target equals the page count and
  // the wizard stays.
  const int answer = page->OnWizardNext();
  const int target = answer == kWizardDefaultPage ? m_active + 1 : IndexOfTemplate(answer);
  if (answer == kWizardStay || !GetPage(target) || !page->OnKillActive()) {
    return;
  }
  Activate(target);
}

// Neither OnKillActive nor OnApply runs on this way out; a last page that needs its fields takes
// them in OnWizardFinish.
void CPropertySheet::OnFinish() {
  CPropertyPage* page = GetActivePage();
  if (page && page->OnWizardFinish()) {
    EndSheet(ID_WIZFINISH);
  }
}

int CPropertySheet::IndexOfTemplate(int templateId) const {
  for (size_t i = 0; i < m_pages.size(); ++i) {
    if (m_pages[i]->TemplateId() == templateId) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

void CPropertySheet::PageModified() {
  if (QWidget* apply = GetDlgItem(ID_APPLY_NOW)) {
    apply->setEnabled(
        std::any_of(m_pages.begin(), m_pages.end(), [](const CPropertyPage* page) { return page->m_modified; }));
  }
}

// Called from the page's destructor, when its derived part is already gone, so the pointer serves
// only to find the entry.
void CPropertySheet::ForgetPage(CPropertyPage* page) {
  const auto found = std::find(m_pages.begin(), m_pages.end(), page);
  if (found == m_pages.end()) {
    return;
  }
  const auto index = found - m_pages.begin();
  if (m_tabs && index < m_tabs->count()) {
    // Removing the current tab selects a neighbour and emits currentChanged, which would activate
    // a page while the lists still hold the dying one.
    m_switching = true;
    m_tabs->removeTab(static_cast<int>(index));
    m_switching = false;
  }
  m_titles.erase(m_titles.begin() + index);
  m_pages.erase(found);
  if (m_active >= GetPageCount()) {
    m_active = -1;
  }
}

void CPropertySheet::EndSheet(int result) {
  if (m_modal) {
    done(result);
    return;
  }
  // A modeless sheet closes now and loses its controls once the click that
  // closed it has been handled.
  setResult(result);
  hide();
  // Queued with the sheet as context, so Qt drops the call if the sheet is deleted first. Closed
  // at count 1 and reopened at 2, the sheet keeps its controls, because the captured 1 no longer
  // matches.
  QMetaObject::invokeMethod(
      this,
      [this, opened = m_opened] {
        if (opened == m_opened && !isVisible()) DestroyWindow();
      },
      Qt::QueuedConnection);
}

void CPropertySheet::ShowTitle() {
  const CPropertyPage* page = GetActivePage();
  // The page test also guards the index: with no active page m_active is -1 and m_titles must not
  // be read.
  const bool pageTitle = m_wizard && page && !m_titles[m_active].empty();
  setWindowTitle(Q(pageTitle ? m_titles[m_active] : m_caption));
}
