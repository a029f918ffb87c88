/*
 * Builds a dialog's widgets from its template, turns their Qt signals into notifications for the
 * dialog, and takes the widgets down again while the object lives on. DoModal and Create both run
 * BuildControls, which makes, registers and wires each control, and then OnInitDialog, which loads
 * the members into the controls. After that a user's action travels from a Qt signal through
 * Wire's connections to Dispatch or to one of the scroll and spin virtuals. The map from
 * identifier to widget ties the parts together: AddControl fills it, the item functions and the
 * data exchange look controls up in it, and DestroyWindow empties it.
 */
#include "platform/dialogs/Dialog.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/DialogFont.h"
#include "platform/dialogs/Modal.h"
#include "platform/dialogs/controls/Buttons.h"
#include "platform/dialogs/controls/DateTimeCtrl.h"
#include "platform/dialogs/controls/ListControls.h"
#include "platform/dialogs/controls/ScrollControls.h"
#include "platform/dialogs/controls/StaticControls.h"

using namespace orv;

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Static texts show "&X" as X and "&&" as "&"; buttons keep the mnemonic.
QString WithoutMnemonics(const std::string& text) {
  QString result;
  const QString source = Q(text);
  for (qsizetype i = 0; i < source.size(); ++i) {
    // An ampersand is dropped and the character after it copied unexamined, so "&File" gives
    // "File" and "A&&B" gives "A&B". One at the very end has nothing after it and is kept.
    if (source[i] == u'&' && i + 1 < source.size()) {
      ++i;
    }
    result += source[i];
  }
  return result;
}

bool IsRadio(ControlKind kind) { return kind == ControlKind::kRadioButton; }

// The push-like style is tested before the kind, so a three-state box with that style becomes a
// plain two-state push button. A push-like radio button still gets its exclusivity, because
// CreateControl picks the group by kind, not by widget class.
QAbstractButton* MakeCheck(const ControlTemplate& control, QWidget* parent) {
  if (control.style & kPushLike) {
    auto* button = new QPushButton(Q(control.text), parent);
    button->setCheckable(true);
    // Inside a QDialog a push button is auto-default unless told otherwise, and Enter would then
    // press it whenever it has the focus.
    button->setAutoDefault(false);
    return button;
  }
  if (control.kind == ControlKind::kThreeStateCheckBox) {
    auto* box = new CThreeStateCheckBox(Q(control.text), parent);
    box->setTristate(true);
    return box;
  }
  if (control.kind == ControlKind::kRadioButton) {
    auto* radio = new QRadioButton(Q(control.text), parent);
    radio->setAutoExclusive(false);  // its group keeps it exclusive
    return radio;
  }
  return new QCheckBox(Q(control.text), parent);
}

QWidget* MakeWidget(const ControlTemplate& control, QWidget* parent) {
  const unsigned style = control.style;
  const Qt::Orientation orientation = style & kVertical ? Qt::Vertical : Qt::Horizontal;
  switch (control.kind) {
    case ControlKind::kLabel: {
      auto* label = new QLabel(WithoutMnemonics(control.text), parent);
      label->setWordWrap(true);
      // Right alignment wins when both alignment styles are set.
      label->setAlignment(Qt::AlignTop | (style & kRightAlign ? Qt::AlignRight
                                          : style & kCentre   ? Qt::AlignHCenter
                                                              : Qt::AlignLeft));
      if (style & kFrame) {
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      }
      return label;
    }
    case ControlKind::kGroupBox:
      return new QGroupBox(Q(control.text), parent);
    case ControlKind::kEdit: {
      auto* edit = new QLineEdit(Q(control.text), parent);
      edit->setReadOnly(style & kReadOnly);
      if (style & kRightAlign) {
        edit->setAlignment(Qt::AlignRight);
      }
      return edit;
    }
    case ControlKind::kButton:
    case ControlKind::kDefaultButton: {
      auto* button = new QPushButton(Q(control.text), parent);
      button->setDefault(control.kind == ControlKind::kDefaultButton);
      // Only the default button may answer Enter. An ordinary button left auto-default would take
      // over that role while it has the focus.
      button->setAutoDefault(control.kind == ControlKind::kDefaultButton);
      button->setFlat(style & kFlat);
      return button;
    }
    case ControlKind::kCheckBox:
    case ControlKind::kThreeStateCheckBox:
    case ControlKind::kRadioButton:
      return MakeCheck(control, parent);
    case ControlKind::kComboBox:
      return new CComboBox(parent);
    case ControlKind::kListBox:
      return new CListBox(parent);
    case ControlKind::kListView:
      return new CListCtrl(parent);
    case ControlKind::kSlider: {
      auto* slider = new CSliderCtrl(orientation, parent);
      if (style & kAutoTicks) {
        slider->SetTicFreq(1);
      }
      return slider;
    }
    case ControlKind::kSpin:
      return new CSpinButtonCtrl(parent);
    case ControlKind::kScrollBar:
      return new CScrollBar(orientation, parent);
    case ControlKind::kPicture:
      return new CPictureCtrl(style & kFrame, style & kCentre, parent);
    case ControlKind::kColorButton:
      return new CColorButton(Q(control.text), parent);
    case ControlKind::kSampleButton:
      return new CSampleButton(Q(control.text), parent);
    case ControlKind::kDatePicker:
      return new CDateTimeCtrl(CDateTimeCtrl::Shows::kDate, parent);
    case ControlKind::kTimePicker:
      return new CDateTimeCtrl(CDateTimeCtrl::Shows::kTime, parent);
  }
  // Each kind has a case above, so this is reached only for a value outside the enumeration.
  // CreateControl uses the result without a null check.
  return new QWidget(parent);
}

}  // namespace

// Only stores the template. CreateControls and OnInitDialog are virtual, and a call from here
// would not reach a derived class's versions, so building waits for DoModal or Create.
CDialog::CDialog(DialogTemplate dialogTemplate, QWidget* parent)
    : QDialog(parent), m_template(std::move(dialogTemplate)) {}

CDialog::~CDialog() = default;

// The controls are destroyed only after the modal run has returned, so a handler that calls
// EndDialog still returns to live widgets.
int CDialog::DoModal() {
  BuildControls();
  InitDialog();
  const int result = RunModal(*this);
  DestroyWindow();
  return result;
}

void CDialog::Create(QWidget* parent) {
  if (parent) {
    // The Qt::Widget flag replaces the dialog's window flag, so it is embedded in the parent
    // instead of floating above it. Reparenting also hides a widget, which the show() at the end
    // undoes.
    setParent(parent, Qt::Widget);
  }
  BuildControls();
  InitDialog();
  show();
}

// Undoes BuildControls and may be called repeatedly. The registered handlers are not cleared, so
// they serve the next run as well.
void CDialog::DestroyWindow() {
  if (!m_hasWindow) {
    return;
  }
  hide();
  // Child dialogs inside this one are objects of their own: they lose their
  // window, not their life.
  for (CDialog* child : findChildren<CDialog*>()) {
    child->DestroyWindow();
    // Detaching is what keeps them alive: the deletion of direct children below would otherwise
    // take them along, even when they sit deeper inside a container.
    child->setParent(nullptr);
  }
  // Qt refuses a second layout on a widget that already has one, so the old one must go before
  // CreateControls can install another.
  delete layout();
  // Button groups are children of the dialog but not widgets, so the widget loop below would not
  // find them.
  for (QButtonGroup* group : m_radioGroups) {
    delete group;
  }
  m_radioGroups.clear();
  // Emptied before the widgets are deleted, so a lookup made during the deletion finds null rather
  // than a dying control.
  m_controls.clear();
  // Direct children only: deleting a container deletes what is inside it, and a recursive list
  // would still hold those pointers.
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    delete child;
  }
  m_openGroup = nullptr;
  m_refusedTexts.clear();
  m_hasWindow = false;
}

void CDialog::EndDialog(int result) { done(result); }

bool CDialog::UpdateData(bool saveAndValidate) {
  // The program's texts replace what was refused.
  if (!saveAndValidate) m_refusedTexts.clear();
  CDataExchange dx(*this, saveAndValidate);
  // The exception leaves DoDataExchange from the refused field, so an override can list its fields
  // without testing each one. Any other exception passes through to the caller.
  try {
    DoDataExchange(dx);
  } catch (const CDataExchange::Refused&) {
    return false;
  }
  return true;
}

// Null also before the controls are built, after DestroyWindow, and for IDC_STATIC, which is never
// registered. The item functions below accept that null and then do nothing or return an empty
// value.
QWidget* CDialog::GetDlgItem(int id) const {
  const auto found = m_controls.find(id);
  return found == m_controls.end() ? nullptr : found->second;
}

void CDialog::EnableItem(int id, bool enable) {
  if (QWidget* control = GetDlgItem(id)) {
    control->setEnabled(enable);
  }
}

void CDialog::ShowItem(int id, bool show) {
  if (QWidget* control = GetDlgItem(id)) {
    control->setVisible(show);
  }
}

// A label gives its text as shown, without the mnemonic marks it was set with, while a button
// gives them back: "&Name" reads as "Name" from a label and as "&Name" from a button. Kinds not
// tested here, such as lists, give an empty string.
std::string CDialog::GetItemText(int id) const {
  const QWidget* control = GetDlgItem(id);
  if (const auto* edit = qobject_cast<const QLineEdit*>(control)) {
    return edit->text().toStdString();
  }
  if (const auto* label = qobject_cast<const QLabel*>(control)) {
    return label->text().toStdString();
  }
  if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
    return button->text().toStdString();
  }
  if (const auto* box = qobject_cast<const QGroupBox*>(control)) {
    return box->title().toStdString();
  }
  return {};
}

void CDialog::SetItemText(int id, const std::string& text) {
  QWidget* control = GetDlgItem(id);
  if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    // QLineEdit::setText moves the cursor to the end and clears the selection, the undo history
    // and the modified flag even when the text is the same, so an equal text is left alone.
    if (edit->text() != Q(text)) {
      edit->setText(Q(text));
    }
  } else if (auto* label = qobject_cast<QLabel*>(control)) {
    label->setText(WithoutMnemonics(text));
  } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    button->setText(Q(text));
  } else if (auto* box = qobject_cast<QGroupBox*>(control)) {
    box->setTitle(Q(text));
  }
}

int CDialog::IsDlgButtonChecked(int id) const {
  const auto* button = qobject_cast<const QAbstractButton*>(GetDlgItem(id));
  return button ? ButtonState(*button) : 0;
}

void CDialog::CheckDlgButton(int id, int state) {
  if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id))) {
    SetButtonState(*button, state);
  }
}

// Walks the numeric range of identifiers, not the button group, and skips gaps. With 10 to 12 and
// checkId 11, the states passed are 0, 1, 0.
void CDialog::CheckRadioButton(int firstId, int lastId, int checkId) {
  for (int id = firstId; id <= lastId; ++id) {
    if (GetDlgItem(id)) {
      CheckDlgButton(id, id == checkId);
    }
  }
}

// QButtonGroup lists its buttons in the order they were added, which is the order CreateControl
// made them. Starting from a later button gives the rest of the group: for 20, 21, 22, a firstId
// of 21 yields 21 and 22. A control that is missing, no button or in no group yields an empty
// list.
std::vector<QAbstractButton*> CDialog::RadioGroup(int firstId) const {
  const auto* first = qobject_cast<const QAbstractButton*>(GetDlgItem(firstId));
  if (!first || !first->group()) {
    return {};
  }
  const QList<QAbstractButton*> buttons = first->group()->buttons();
  const auto start = std::find(buttons.begin(), buttons.end(), first);
  return std::vector<QAbstractButton*>(start, buttons.end());
}

DialogBaseUnits CDialog::BaseUnits() const { return BaseUnitsOf(font()); }

// Converts both edges and subtracts, rather than converting the width itself. A control ending at
// x 10 and its neighbour starting at x 10 thus share one pixel edge, where separately rounded
// widths could leave a gap or an overlap.
QRect CDialog::MapDialogRect(int x, int y, int width, int height) const {
  const DialogBaseUnits base = BaseUnits();
  const int left = DialogUnitsToPixelsX(x, base);
  const int top = DialogUnitsToPixelsY(y, base);
  return QRect(left, top, DialogUnitsToPixelsX(x + width, base) - left, DialogUnitsToPixelsY(y + height, base) - top);
}

void CDialog::CreateControls() {
  std::vector<QWidget*> groupBoxes;
  // Qt's focus chain follows the order of creation, so the template's order becomes the tab order.
  for (const ControlTemplate& control : m_template.controls) {
    QWidget* widget = CreateControl(control);
    QRect place = MapDialogRect(control.x, control.y, control.width, control.height);
    // A drop-down list's template height counts its open list; closed it is one line.
    if (control.kind == ControlKind::kComboBox) {
      place.setHeight(widget->sizeHint().height());
    }
    widget->setGeometry(place);
    if (control.kind == ControlKind::kGroupBox) {
      groupBoxes.push_back(widget);
    }
  }
  // Group boxes frame the controls declared inside them; they must not cover them.
  for (QWidget* box : groupBoxes) {
    box->lower();
  }
}

QWidget* CDialog::CreateControl(const ControlTemplate& control) {
  QWidget* widget = MakeWidget(control, this);
  widget->setProperty("orvKind", static_cast<int>(control.kind));
  if (IsRadio(control.kind)) {
    // The cast holds because MakeCheck returns a QAbstractButton for each radio kind, push-like
    // ones included.
    GroupFor(control)->addButton(static_cast<QAbstractButton*>(widget));
  } else {
    // Any other control closes the open group, so the radio buttons after it start a new one even
    // without kGroup. Radio, radio, label, radio makes two groups.
    m_openGroup = nullptr;
  }
  // Set explicitly both ways: Qt leaves a child hidden when it is created after its parent is
  // already visible.
  widget->setHidden(control.style & kHidden);
  widget->setEnabled(!(control.style & kDisabled));
  AddControl(control.id, widget);
  return widget;
}

// A control already inside one of the dialog's containers keeps its parent; any other is adopted,
// so that DestroyWindow deletes it. If an identifier is used twice, lookups find the later
// control, though both stay wired.
void CDialog::AddControl(int id, QWidget* control) {
  if (control->parent() != this && !isAncestorOf(control)) {
    control->setParent(this);
  }
  control->setObjectName(QString::number(id));
  if (id != IDC_STATIC) {
    m_controls[id] = control;
  }
  Wire(id, control);
}

QButtonGroup* CDialog::GroupFor(const ControlTemplate& control) {
  if (!m_openGroup || (control.style & kGroup)) {
    m_openGroup = new QButtonGroup(this);
    m_openGroup->setExclusive(true);
    m_radioGroups.push_back(m_openGroup);
  }
  return m_openGroup;
}

// An override that wants the members loaded into the controls has to call this one or
// UpdateData(false) itself. InitDialog ignores the returned value.
bool CDialog::OnInitDialog() {
  UpdateData(false);
  return true;
}

void CDialog::DoDataExchange(CDataExchange& /*dx*/) {}

void CDialog::OnOK() {
  if (UpdateData(true)) {
    EndDialog(IDOK);
  }
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::OnHScroll(int /*code*/, int /*pos*/, int /*id*/) {}

void CDialog::OnVScroll(int /*code*/, int /*pos*/, int /*id*/) {}

bool CDialog::OnDeltaPos(int /*id*/, int /*pos*/, int /*delta*/) { return false; }

// QDialog sends Escape and the close box here. Going through Dispatch treats them as a click on
// IDCANCEL, and the dialog stays open unless the handler or OnCancel ends it.
void CDialog::reject() { Dispatch(IDCANCEL, Notify::kClicked); }

void CDialog::accept() { Dispatch(IDOK, Notify::kClicked); }

void CDialog::BuildControls() {
  if (m_hasWindow) {
    return;
  }
  setWindowTitle(Q(m_template.caption));
  // The font must be set before the controls are made, since MapDialogRect derives its pixels from
  // the dialog's current font.
  setFont(DialogFont(m_template.fontName, m_template.fontPoints));
  CreateControls();
  if (m_template.width > 0 && m_template.height > 0) {
    setFixedSize(MapDialogRect(0, 0, m_template.width, m_template.height).size());
  } else if (layout()) {
    layout()->setSizeConstraint(QLayout::SetFixedSize);
  }
  m_hasWindow = true;
}

void CDialog::InitDialog() { OnInitDialog(); }

// A later registration for the same control and notification replaces the earlier one. No widget
// is needed yet, so handlers can be registered before the window is built.
void CDialog::On(int id, Notify notify, Handler handler) { m_handlers[{id, notify}] = std::move(handler); }

// A registered handler replaces the built-in answer to IDOK and IDCANCEL; it does not run in
// addition to it.
void CDialog::Dispatch(int id, Notify notify) {
  const auto found = m_handlers.find({id, notify});
  if (found != m_handlers.end()) {
    // A copy: the handler may register another in its place.
    const Handler handler = found->second;
    // Restores the earlier value even if the handler throws, which keeps nested notifications
    // right. If the handler for edit 7 clicks a button that has its own handler, the field goes
    // from 7 to 0 for the click and back to 7 afterwards.
    struct Typing {
      int& field;
      const int before;
      ~Typing() { field = before; }
    } typing{m_typingField, m_typingField};
    m_typingField = notify == Notify::kChanged ? id : 0;
    handler();
  } else if (notify == Notify::kClicked && id == IDOK) {
    OnOK();
  } else if (notify == Notify::kClicked && id == IDCANCEL) {
    OnCancel();
  }
}

// The first matching class decides what is connected. A plain label or group box matches none and
// reports nothing.
void CDialog::Wire(int id, QWidget* control) {
  if (auto* slider = qobject_cast<CSliderCtrl*>(control)) {
    connect(slider, &CSliderCtrl::Scrolled, this, [this, id, slider](int code, int pos) {
      slider->orientation() == Qt::Horizontal ? OnHScroll(code, pos, id) : OnVScroll(code, pos, id);
    });
  } else if (auto* bar = qobject_cast<CScrollBar*>(control)) {
    connect(bar, &CScrollBar::Scrolled, this, [this, id, bar](int code, int pos) {
      bar->orientation() == Qt::Horizontal ? OnHScroll(code, pos, id) : OnVScroll(code, pos, id);
    });
  } else if (auto* spin = qobject_cast<CSpinButtonCtrl*>(control)) {
    // The answer returns through the pointer, which works because a connection within one thread
    // calls the lambda before the emitting code goes on.
    connect(spin, &CSpinButtonCtrl::DeltaPos, this,
            [this, id](int pos, int delta, bool* refuse) { *refuse = OnDeltaPos(id, pos, delta); });
    connect(spin, &CSpinButtonCtrl::Scrolled, this, [this, id](int code, int pos) { OnVScroll(code, pos, id); });
  } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    connect(button, &QAbstractButton::clicked, this, [this, id] { Dispatch(id, Notify::kClicked); });
  } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    // textEdited is emitted for the user's typing but not for setText, unlike textChanged, so
    // SetItemText does not trigger the change handler.
    connect(edit, &QLineEdit::textEdited, this, [this, id] { Dispatch(id, Notify::kChanged); });
  } else if (auto* combo = qobject_cast<CComboBox*>(control)) {
    connect(combo, &CComboBox::SelChanged, this, [this, id] { Dispatch(id, Notify::kSelChange); });
  } else if (auto* list = qobject_cast<CListBox*>(control)) {
    connect(list, &CListBox::SelChanged, this, [this, id] { Dispatch(id, Notify::kSelChange); });
    connect(list, &CListBox::DoubleClicked, this, [this, id] { Dispatch(id, Notify::kDoubleClick); });
  } else if (auto* view = qobject_cast<CListCtrl*>(control)) {
    connect(view, &CListCtrl::SelChanged, this, [this, id] { Dispatch(id, Notify::kSelChange); });
  } else if (auto* picker = qobject_cast<CDateTimeCtrl*>(control)) {
    connect(picker, &CDateTimeCtrl::Changed, this, [this, id] { Dispatch(id, Notify::kChanged); });
  }
}
