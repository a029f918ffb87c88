#include "platform/dialogs/controls/DateTimeCtrl.h"

CDateTimeCtrl::CDateTimeCtrl(Shows shows, QWidget* parent) : QDateTimeEdit(parent) {
  setTimeSpec(Qt::LocalTime);
  if (shows == Shows::kDate) {
    setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    setCalendarPopup(true);
  } else {
    setDisplayFormat(QStringLiteral("H:mm:ss"));
  }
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
