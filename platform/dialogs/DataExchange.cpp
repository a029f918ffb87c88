/*
 * Moves values between a dialog's controls and its variables, in the direction m_bSaveAndValidate
 * gives: into the variables when set, into the controls when not. Each text field is parsed and
 * checked before its variable is assigned; a failed check goes to Refuse, which normally shows the
 * message and throws Refused to end the exchange, so fields handled earlier keep their new values.
 * A missing control or one of the wrong kind is a programming error and throws std::logic_error
 * instead. The dialog remembers the refused texts between exchanges.
 */
#include "platform/dialogs/DataExchange.h"

#include <cfloat>
#include <climits>
#include <stdexcept>

#include <QAbstractButton>
#include <QLineEdit>

#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/controls/Buttons.h"
#include "platform/dialogs/controls/DateTimeCtrl.h"
#include "platform/dialogs/controls/ListControls.h"
#include "platform/dialogs/controls/ScrollControls.h"
#include "platform/ui/FieldCheck.h"
#include "platform/ui/MessageBox.h"

using namespace orv;

QWidget& CDataExchange::Control(int id) const {
  QWidget* control = m_dialog.GetDlgItem(id);
  if (!control) {
    throw std::logic_error("data exchange with a missing control " + std::to_string(id) + " of " +
                           m_dialog.metaObject()->className());
  }
  return *control;
}

std::string CDataExchange::TextOf(int id) const {
  // Called for its check alone: it throws if the control is missing.
  Control(id);
  return m_dialog.GetItemText(id);
}

void CDataExchange::SetText(int id, const std::string& text) const {
  Control(id);
  m_dialog.SetItemText(id, text);
}

// Returns without throwing for a line edit the user has not changed and for a disabled control.
// Callers must therefore return right after it, which leaves the variable at its old value.
void CDataExchange::Refuse(int id, const std::string& message) const {
  QWidget& control = Control(id);
  auto* edit = qobject_cast<QLineEdit*>(&control);
  if (edit != nullptr && !edit->isModified()) return;
  if (!control.isEnabled()) return;
  const std::string text = TextOf(id);
  const int typing = m_dialog.m_typingField;
  const auto said = m_dialog.m_refusedTexts.find(id);
  const bool repeated = said != m_dialog.m_refusedTexts.end() && said->second == text;
  // Outside typing every refusal shows its message. During typing only the field being typed in
  // speaks, and once per text: "12a" is announced, an exchange with "12a" unchanged is refused
  // silently, and "12ab" is announced again. Other fields are refused silently.
  const bool aloud = typing == 0 || (typing == id && !repeated);
  if (aloud) {
    // Recorded before the box opens, so an exchange that runs while it is shown already finds this
    // text announced.
    m_dialog.m_refusedTexts[id] = text;
    MessageBox(message, std::string(kApplicationTitle), MB_OK | MB_ICONWARNING);
  }
  // While the user types, the focus and the selection stay the user's.
  if (aloud || typing == 0) {
    control.setFocus();
    if (edit != nullptr) edit->selectAll();
  }
  throw Refused{};
}

// Forgets the refused text, so that the same mistake made again after a valid entry is announced
// again.
void CDataExchange::Taken(int id) const { m_dialog.m_refusedTexts.erase(id); }

void CDataExchange::Text(int id, std::string& value, int maxChars, std::string_view field) {
  if (!m_bSaveAndValidate) {
    if (auto* edit = qobject_cast<QLineEdit*>(&Control(id)); edit && maxChars >= 0) {
      // The limit is set before the text, which a line edit cuts to its maximum length. A negative
      // maxChars means no limit.
      edit->setMaxLength(maxChars);
    }
    SetText(id, value);
    return;
  }
  std::string text = TextOf(id);
  if (maxChars >= 0 && CountCharacters(text) > maxChars) {
    Refuse(id, NamedMessage(field, TextLengthMessage(maxChars)));
    return;
  }
  Taken(id);
  value = std::move(text);
}

void CDataExchange::Name(int id, std::string& value, std::string_view field) {
  // A blank name is refused only on the way into the variable; showing one is allowed. Otherwise
  // the name is exchanged as text without a length limit.
  if (m_bSaveAndValidate && IsBlankText(TextOf(id))) {
    Refuse(id, NamedMessage(field, kNameMessage));
    return;
  }
  Text(id, value, -1, field);
}

void CDataExchange::Integer(int id, int& value, long long min, long long max, bool ranged, std::string_view field) {
  if (!m_bSaveAndValidate) {
    SetText(id, std::to_string(value));
    return;
  }
  // A named field held to a range names the range for any refused text.
  const std::string rangeMessage = NamedMessage(field, IntegerRangeMessage(min, max));
  const std::optional<long long> number = ParseInteger(TextOf(id));
  // The number is parsed wider than int, so that 3000000000 is refused here instead of wrapping in
  // the cast below.
  if (!number || *number < INT_MIN || *number > INT_MAX) {
    // With a range of 1 to 10, "abc" gets the range message in a named field and the plain integer
    // message in an unnamed one; 11 gets the range message in both.
    Refuse(id, ranged && !field.empty() ? rangeMessage : NamedMessage(field, kIntegerMessage));
    return;
  }
  if (*number < min || *number > max) {
    Refuse(id, rangeMessage);
    return;
  }
  Taken(id);
  value = static_cast<int>(*number);
}

void CDataExchange::Text(int id, int& value, std::string_view field) {
  // The full int range never triggers the range check, as Integer has already refused anything
  // beyond it.
  Integer(id, value, INT_MIN, INT_MAX, false, field);
}

void CDataExchange::Text(int id, int& value, int min, int max, std::string_view field) {
  Integer(id, value, min, max, true, field);
}

void CDataExchange::Number(int id, double& value, double min, double max, bool ranged, int digits,
                           std::string_view field) {
  if (!m_bSaveAndValidate) {
    SetText(id, FormatNumber(value, digits));
    return;
  }
  const std::string rangeMessage = NamedMessage(field, NumberRangeMessage(min, max, digits));
  const std::optional<double> number = ParseNumber(TextOf(id));
  if (!number) {
    Refuse(id, ranged && !field.empty() ? rangeMessage : NamedMessage(field, kNumberMessage));
    return;
  }
  // Without a range, min and max are ignored, so callers may pass 0 for both.
  if (ranged && (*number < min || *number > max)) {
    Refuse(id, rangeMessage);
    return;
  }
  Taken(id);
  value = *number;
}

void CDataExchange::Text(int id, double& value, std::string_view field) {
  Number(id, value, 0, 0, false, kDoubleDigits, field);
}

void CDataExchange::Text(int id, double& value, double min, double max, std::string_view field) {
  Number(id, value, min, max, true, kDoubleDigits, field);
}

void CDataExchange::LeadingNumber(int id, double& value, double min, double max, std::string_view field) {
  // Works in one direction only: it never writes to the control. Text without a leading number is
  // no error and leaves the value alone.
  if (!m_bSaveAndValidate) return;
  const std::optional<double> number = ParseLeadingNumber(TextOf(id));
  if (!number) return;
  if (*number < min || *number > max) {
    Refuse(id, FieldRangeMessage(field, min, max, kDoubleDigits));
    return;
  }
  Taken(id);
  value = *number;
}

void CDataExchange::Text(int id, float& value, std::string_view field) {
  double wide = value;
  // Unnamed, the field keeps to what a float holds with the range message.
  Number(id, wide, -FLT_MAX, FLT_MAX, field.empty(), kFloatDigits, field);
  // When nothing was read, wide still holds the original value, and a float survives the trip
  // through double unchanged.
  value = static_cast<float>(wide);
}

void CDataExchange::Text(int id, float& value, float min, float max, std::string_view field) {
  double wide = value;
  Number(id, wide, min, max, true, kFloatDigits, field);
  value = static_cast<float>(wide);
}

void CDataExchange::Check(int id, int& value) {
  if (!qobject_cast<QAbstractButton*>(&Control(id))) {
    throw std::logic_error("check exchange with control " + std::to_string(id) + ", which is no button");
  }
  m_bSaveAndValidate ? void(value = m_dialog.IsDlgButtonChecked(id)) : m_dialog.CheckDlgButton(id, value);
}

void CDataExchange::Radio(int firstId, int& index) {
  // Throws for a missing first button before the group is collected.
  Control(firstId);
  const std::vector<QAbstractButton*> group = m_dialog.RadioGroup(firstId);
  if (m_bSaveAndValidate) {
    // Stays -1 when no button of the group is checked.
    index = -1;
    for (size_t i = 0; i < group.size(); ++i) {
      if (group[i]->isChecked()) {
        index = static_cast<int>(i);
      }
    }
    return;
  }
  for (size_t i = 0; i < group.size(); ++i) {
    // Each button is set, not just the chosen one; an index outside the group, such as -1, asks
    // for all of them to be cleared.
    SetButtonState(*group[i], static_cast<int>(i) == index);
  }
}

void CDataExchange::Index(int id, int& index) {
  QWidget& control = Control(id);
  // The three list kinds name their selection calls differently, so the control's class decides
  // which pair is used.
  if (auto* combo = qobject_cast<CComboBox*>(&control)) {
    m_bSaveAndValidate ? void(index = combo->GetCurSel()) : combo->SetCurSel(index);
  } else if (auto* list = qobject_cast<CListBox*>(&control)) {
    m_bSaveAndValidate ? void(index = list->GetCurSel()) : list->SetCurSel(index);
  } else if (auto* view = qobject_cast<CListCtrl*>(&control)) {
    m_bSaveAndValidate ? void(index = view->GetSelectedIndex()) : view->SetSelected(index);
  } else {
    throw std::logic_error("index exchange with control " + std::to_string(id) + ", which is no list");
  }
}

void CDataExchange::Slider(int id, int& pos) {
  auto* slider = qobject_cast<CSliderCtrl*>(&Control(id));
  if (!slider) {
    throw std::logic_error("slider exchange with control " + std::to_string(id) + ", which is no slider");
  }
  m_bSaveAndValidate ? void(pos = slider->GetPos()) : slider->SetPos(pos);
}

void CDataExchange::Time(int id, CTime& time) {
  auto* picker = qobject_cast<CDateTimeCtrl*>(&Control(id));
  if (!picker) {
    throw std::logic_error("time exchange with control " + std::to_string(id) + ", which is no picker");
  }
  m_bSaveAndValidate ? void(time = picker->GetTime()) : picker->SetTime(time);
}
