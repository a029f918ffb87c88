#include "platform/dialogs/controls/DateTimeCtrl.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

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
  QDateTimeEdit::keyPressEvent(event);
  m_movedOn = digit && currentSectionIndex() != section;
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
