/*
 * Operates dialogs from code as a user would and reads back what they show. Controls are found by
 * number; actions on them go through Reachable, which throws for a hidden or disabled control,
 * while reads go through Get and accept both. ModalScript installs itself as the modal hook and
 * message box responder for its lifetime. It matches each dialog that comes up with the next step
 * by class name and hands that step a driver. Dialogs out of turn are noted, not thrown, and
 * Problems reports them together with the steps left over.
 */
#include "platform/dialogs/testing/DialogDriver.h"

#include <stdexcept>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabBar>

#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/PropertySheet.h"
#include "platform/dialogs/controls/Buttons.h"
#include "platform/dialogs/controls/DateTimeCtrl.h"
#include "platform/dialogs/controls/ListControls.h"
#include "platform/dialogs/controls/ScrollControls.h"

namespace orv {
namespace {

// Returns the exception instead of throwing it, so that each caller's throw visibly ends its path.
// A message reads like "CDialog: control 7 is hidden".
std::runtime_error Fault(const QDialog& dialog, int id, const std::string& what) {
  return std::runtime_error(std::string(dialog.metaObject()->className()) + ": control " + std::to_string(id) + " " +
                            what);
}

}  // namespace

std::string DialogDriver::ClassName() const { return m_dialog.metaObject()->className(); }

// Null when nothing matches. A sheet's own controls win over a page's with the same number, and
// only the active page is searched, so its page has to be chosen first.
QWidget* DialogDriver::Find(int id) const {
  if (auto* sheet = qobject_cast<CPropertySheet*>(&m_dialog)) {
    if (QWidget* button = sheet->GetDlgItem(id)) {
      return button;
    }
    CPropertyPage* page = sheet->GetActivePage();
    return page ? page->GetDlgItem(id) : nullptr;
  }
  if (auto* dialog = qobject_cast<CDialog*>(&m_dialog)) {
    return dialog->GetDlgItem(id);
  }
  // The window system's dialogs: message box buttons carry their codes.
  return m_dialog.findChild<QWidget*>(QString::number(id));
}

QWidget& DialogDriver::Get(int id) const {
  QWidget* control = Find(id);
  if (!control) {
    throw Fault(m_dialog, id, "does not exist");
  }
  return *control;
}

QWidget& DialogDriver::Reachable(int id) const {
  QWidget& control = Get(id);
  // Visibility is judged relative to the dialog, so a control passes even while the dialog itself
  // is not on screen.
  if (!control.isVisibleTo(&m_dialog)) {
    throw Fault(m_dialog, id, "is hidden");
  }
  if (!control.isEnabled()) {
    throw Fault(m_dialog, id, "is disabled");
  }
  return control;
}

void DialogDriver::Type(int id, const std::string& text) {
  auto* edit = qobject_cast<QLineEdit*>(&Reachable(id));
  if (!edit || edit->isReadOnly()) {
    throw Fault(m_dialog, id, "takes no typing");
  }
  // setText clears the modified mark and does not emit textEdited, so both follow by hand. The
  // mark comes first, so that slots see it, and the signal carries the text the field kept, which
  // its maximum length may have cut.
  edit->setText(QString::fromStdString(text));
  // Typed, not set by the program.
  edit->setModified(true);
  emit edit->textEdited(edit->text());
}

void DialogDriver::Click(int id) {
  auto* button = qobject_cast<QAbstractButton*>(&Reachable(id));
  if (!button) {
    throw Fault(m_dialog, id, "is no button");
  }
  // Sends no mouse events and leaves the focus where it is; MouseClick is for code that depends on
  // either.
  button->click();
}

void DialogDriver::MouseClick(int id) {
  QWidget& control = Reachable(id);
  // Focus moves before the press, so the field that loses it can react before the button does.
  // Controls without click focus leave it where it was.
  if ((control.focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus) control.setFocus(Qt::MouseFocusReason);
  const QPointF at = QRectF(control.rect()).center();
  QMouseEvent press(QEvent::MouseButtonPress, at, control.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(&control, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, control.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(&control, &release);
}

// The key goes to the control first; if it ignores the key, Qt passes it up to its parents, where
// the dialog can press its default button.
void DialogDriver::PressEnter(int id) {
  QWidget& control = Reachable(id);
  control.setFocus(Qt::TabFocusReason);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(&control, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(&control, &release);
}

// The two ways differ in focus: Enter is pressed in the field, while a click can take the focus
// from it. The field is not used when clicked is true.
void DialogDriver::EndWithOk(int field, bool clicked) {
  if (clicked) {
    MouseClick(IDOK);
  } else {
    PressEnter(field);
  }
}

void DialogDriver::Choose(int id, int index) {
  QWidget& control = Reachable(id);
  if (auto* combo = qobject_cast<CComboBox*>(&control)) {
    combo->setCurrentIndex(index);
    // Qt emits activated only for a user's choice, not for setCurrentIndex. It is sent even when
    // the index was already current, as when a user picks the same entry again.
    emit combo->activated(index);
  } else if (auto* list = qobject_cast<QListWidget*>(&control)) {
    // Drops earlier choices, so that a list allowing several ends with this row alone.
    list->clearSelection();
    list->setCurrentRow(index);
  } else {
    throw Fault(m_dialog, id, "is no list");
  }
}

void DialogDriver::Drag(int id, int pos) {
  auto* slider = qobject_cast<QAbstractSlider*>(&Reachable(id));
  if (!slider) {
    throw Fault(m_dialog, id, "is no slider");
  }
  // Held down, the slider reports the move as a drag with sliderMoved. One without tracking takes
  // the new value only on release.
  slider->setSliderDown(true);
  slider->setSliderPosition(pos);
  slider->setSliderDown(false);
}

void DialogDriver::Spin(int id, int delta) {
  auto* spin = qobject_cast<CSpinButtonCtrl*>(&Reachable(id));
  if (!spin) {
    throw Fault(m_dialog, id, "is no spin");
  }
  spin->Step(delta);
}

void DialogDriver::SetTime(int id, const CTime& time) {
  auto* picker = qobject_cast<CDateTimeCtrl*>(&Reachable(id));
  if (!picker) {
    throw Fault(m_dialog, id, "is no date or time picker");
  }
  // The time counts as seconds since 1970, which Qt turns into local date and time.
  picker->setDateTime(QDateTime::fromSecsSinceEpoch(time.GetTime()));
}

void DialogDriver::ChoosePage(int index) {
  auto* tabs = m_dialog.findChild<QTabBar*>();
  // Qt ignores an index out of range without a word, so it is caught here.
  if (!tabs || index < 0 || index >= tabs->count()) {
    throw std::runtime_error(ClassName() + ": no tab " + std::to_string(index));
  }
  tabs->setCurrentIndex(index);
}

// Texts come back as set: a button's keeps the ampersand of its shortcut, as in "&Apply".
std::string DialogDriver::Text(int id) const {
  const QWidget& control = Get(id);
  if (const auto* edit = qobject_cast<const QLineEdit*>(&control)) {
    return edit->text().toStdString();
  }
  if (const auto* label = qobject_cast<const QLabel*>(&control)) {
    return label->text().toStdString();
  }
  if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) {
    return button->text().toStdString();
  }
  if (const auto* combo = qobject_cast<const CComboBox*>(&control)) {
    return combo->currentText().toStdString();
  }
  throw Fault(m_dialog, id, "shows no text");
}

int DialogDriver::Checked(int id) const {
  const auto* button = qobject_cast<const QAbstractButton*>(&Get(id));
  if (!button) {
    throw Fault(m_dialog, id, "is no button");
  }
  return ButtonState(*button);
}

int DialogDriver::Selection(int id) const {
  const QWidget& control = Get(id);
  if (const auto* combo = qobject_cast<const CComboBox*>(&control)) {
    return combo->GetCurSel();
  }
  if (const auto* list = qobject_cast<const QListWidget*>(&control)) {
    const QList<QListWidgetItem*> chosen = list->selectedItems();
    // The selection is read, not the current row, which can remain after the selection is cleared.
    // No selection gives -1; of several, the first that Qt lists counts.
    return chosen.isEmpty() ? -1 : list->row(chosen.front());
  }
  throw Fault(m_dialog, id, "is no list");
}

int DialogDriver::Position(int id) const {
  const QWidget& control = Get(id);
  // Asked before the general slider, so that GetScrollPos answers for a control that is both.
  if (const auto* bar = qobject_cast<const CScrollBar*>(&control)) {
    return bar->GetScrollPos();
  }
  if (const auto* slider = qobject_cast<const QAbstractSlider*>(&control)) {
    // The handle's position, which differs from the value during a drag without tracking.
    return slider->sliderPosition();
  }
  if (const auto* spin = qobject_cast<const CSpinButtonCtrl*>(&control)) {
    return spin->GetPos32();
  }
  throw Fault(m_dialog, id, "has no position");
}

bool DialogDriver::IsEnabled(int id) const { return Get(id).isEnabled(); }

bool DialogDriver::IsShown(int id) const { return Get(id).isVisibleTo(&m_dialog); }

// Both callbacks hold this object's address, so it has to stay in place while installed. The
// previous ones are kept for the destructor, and nested scripts have to end in reverse order.
ModalScript::ModalScript() {
  m_previousHook = SetModalHook([this](QDialog& dialog) { Run(dialog); });
  m_previousResponder = SetMessageBoxResponder([this](const std::string& text, const std::string&, unsigned flags) {
    m_messages.push_back(text);
    return m_answer ? m_answer(text, flags) : DefaultButton(flags);
  });
}

ModalScript::~ModalScript() {
  SetModalHook(std::move(m_previousHook));
  SetMessageBoxResponder(std::move(m_previousResponder));
}

ModalScript& ModalScript::Then(std::string className, Step step) {
  m_steps.push_back({std::move(className), std::move(step)});
  return *this;
}

// Empty when every dialog came in turn and every step was started. Ask after the dialogs have run,
// since steps still waiting count as problems.
std::vector<std::string> ModalScript::Problems() const {
  std::vector<std::string> problems = m_problems;
  for (size_t i = m_next; i < m_steps.size(); ++i) {
    problems.push_back("step for " + m_steps[i].className + " never ran");
  }
  return problems;
}

void ModalScript::Run(QDialog& dialog) {
  DialogDriver driver(dialog);
  const std::string shown = driver.ClassName();
  // A dialog out of turn uses up no step: with steps for A and B, a B that comes first is noted
  // and rejected, and a later A still matches.
  if (m_next >= m_steps.size() || m_steps[m_next].className != shown) {
    m_problems.push_back(shown + " ran unexpectedly");
    // Without this the modal dialog would wait for a user.
    dialog.reject();
    return;
  }
  // Copied out: a nested dialog of this step takes the next one.
  const Step step = m_steps[m_next++].step;
  // What the driver throws in a step is not caught here but leaves through the hook.
  step(driver);
}

}  // namespace orv
