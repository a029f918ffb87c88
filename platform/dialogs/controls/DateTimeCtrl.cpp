#include "platform/dialogs/controls/DateTimeCtrl.h"

#include <string>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include "platform/ui/FieldCheck.h"
#include "platform/ui/MessageBox.h"

namespace {

constexpr int kLastMonth = 12;
constexpr int kLastHour = 23;
constexpr int kLastMinute = 59;

// A part of a date or a time as its messages name it, with its range.
struct PartRange {
  const char* name;
  int min;
  int max;
};

bool IsModifierKey(int key) {
  return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
         key == Qt::Key_AltGr;
}

PartRange RangeOf(QDateTimeEdit::Section section, const QDateTimeEdit& picker) {
  switch (section) {
    case QDateTimeEdit::YearSection:
      return {"年", picker.minimumDate().year(), picker.maximumDate().year()};
    case QDateTimeEdit::MonthSection:
      return {"月", 1, kLastMonth};
    case QDateTimeEdit::DaySection:
      return {"日", 1, picker.date().daysInMonth()};
    case QDateTimeEdit::HourSection:
      return {"時", 0, kLastHour};
    case QDateTimeEdit::MinuteSection:
      return {"分", 0, kLastMinute};
    default:
      return {"秒", 0, kLastMinute};
  }
}

}  // namespace

CDateTimeCtrl::CDateTimeCtrl(Shows shows, QWidget* parent) : QDateTimeEdit(parent) {
  setTimeSpec(Qt::LocalTime);
  if (shows == Shows::kDate) {
    setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    setCalendarPopup(true);
  } else {
    setDisplayFormat(QStringLiteral("H:mm:ss"));
  }
  lineEdit()->installEventFilter(this);
  connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
    if (!m_setting) {
      emit Changed();
    }
  });
}

void CDateTimeCtrl::SetTime(const CTime& time) {
  m_setting = true;
  setDateTime(QDateTime::fromSecsSinceEpoch(time.GetTime()));
  m_setting = false;
}

CTime CDateTimeCtrl::GetTime() const { return CTime(dateTime().toSecsSinceEpoch()); }

void CDateTimeCtrl::keyPressEvent(QKeyEvent* event) {
  // Shift held for a separator (":" on many keyboards) types nothing and
  // leaves the part where the last digit left it.
  if (IsModifierKey(event->key())) {
    QDateTimeEdit::keyPressEvent(event);
    return;
  }
  const QString typed = event->text();
  const bool digit = typed.size() == 1 && typed[0].isDigit();
  const bool separator = typed.size() == 1 && typed[0].isPunct();
  // With everything selected the editor takes no digit at all; typing starts
  // over in the first section instead.
  const QLineEdit* edit = lineEdit();
  if (digit && edit->hasSelectedText() && edit->selectedText() == edit->text()) {
    setSelectedSection(sectionAt(0));
  }
  // A full section moves on by itself: the separator the user types after it
  // must not skip the next section as well.
  if (separator && m_movedOn) {
    m_movedOn = false;
    event->accept();
    return;
  }
  const int section = currentSectionIndex();
  const Section part = currentSection();
  const QString text = edit->text();
  const int cursor = edit->cursorPosition();
  const QString selected = edit->selectedText();
  QDateTimeEdit::keyPressEvent(event);
  m_movedOn = digit && currentSectionIndex() != section;
  // The editor of its own lets a refused digit go without a word.
  if (digit && part != NoSection && edit->text() == text && edit->cursorPosition() == cursor &&
      edit->selectedText() == selected) {
    RefuseDigit(part);
  }
}

void CDateTimeCtrl::RefuseDigit(Section section) {
  const PartRange range = RangeOf(section, *this);
  orv::MessageBox(orv::NamedMessage(range.name, orv::IntegerRangeMessage(range.min, range.max)),
                  std::string(orv::kApplicationTitle), orv::MB_OK | orv::MB_ICONWARNING);
  setFocus();
  setSelectedSection(section);
}

bool CDateTimeCtrl::eventFilter(QObject* watched, QEvent* event) {
  // The editor of its own only puts its cursor where the text is clicked,
  // where a digit typed would go into the middle of a part and be refused:
  // once the editor has taken the release, the part under the cursor is
  // chosen whole, so that the digits typed replace it.
  if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease && !m_releasing &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    m_releasing = true;
    QCoreApplication::sendEvent(watched, event);
    m_releasing = false;
    m_movedOn = false;
    if (currentSection() != NoSection) setSelectedSection(currentSection());
    return true;
  }
  return QDateTimeEdit::eventFilter(watched, event);
}
