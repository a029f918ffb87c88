#pragma once

#include <QDateTimeEdit>

class QKeyEvent;

#include "platform/os/Time.h"

// A date picker or a time picker over one local date and time; only the
// user's changes are reported (Changed). A click into the text chooses the
// part under it (year, month, day, hour, minute, second) for the digits typed
// next, as Tab does. A whole value typed over a selection of all of it
// ("12:00:00", "2025/03/04") replaces it section by section. A digit the
// part cannot take (a 2 after the 3 of a day) is refused with a message
// that names the part and its range, and the part is chosen again.
class CDateTimeCtrl : public QDateTimeEdit {
  Q_OBJECT
 public:
  enum class Shows { kDate, kTime };
  explicit CDateTimeCtrl(Shows shows, QWidget* parent = nullptr);

  void SetTime(const CTime& time);
  CTime GetTime() const;

 signals:
  void Changed();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // Watches the clicks into the text.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void RefuseDigit(Section section);

  bool m_setting = false;
  bool m_releasing = false;
  // The last digit typed filled its section and moved on to the next one,
  // so a separator typed now is already done.
  bool m_movedOn = false;
};
