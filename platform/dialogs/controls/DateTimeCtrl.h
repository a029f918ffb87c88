#pragma once

#include <QDateTimeEdit>

#include "platform/os/Time.h"

// A date picker or a time picker over one local date and time; only the
// user's changes are reported (Changed).
class CDateTimeCtrl : public QDateTimeEdit {
  Q_OBJECT
 public:
  enum class Shows { kDate, kTime };
  explicit CDateTimeCtrl(Shows shows, QWidget* parent = nullptr);

  void SetTime(const CTime& time);
  CTime GetTime() const;

 signals:
  void Changed();

 private:
  bool m_setting = false;
};
