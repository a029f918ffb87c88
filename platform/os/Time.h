#pragma once

#include <compare>
#include <cstdint>
#include <ctime>

// A point in time in whole seconds, built from and split into local date and
// time (TZ). Files and records store it as 32-bit seconds.
class CTime {
 public:
  CTime() = default;
  explicit CTime(std::time_t t) : m_time(t) {}
  // Local date and time; daylight saving as the time zone has it.
  CTime(int year, int month, int day, int hour, int minute, int second);

  static CTime GetCurrentTime();

  std::time_t GetTime() const { return m_time; }
  int GetYear() const { return Local().tm_year + 1900; }
  int GetMonth() const { return Local().tm_mon + 1; }
  int GetDay() const { return Local().tm_mday; }
  int GetHour() const { return Local().tm_hour; }
  int GetMinute() const { return Local().tm_min; }
  int GetSecond() const { return Local().tm_sec; }
  int GetDayOfWeek() const { return Local().tm_wday + 1; }

  // The 32-bit form that files hold (seconds since 1970, unsigned).
  uint32_t To32() const { return static_cast<uint32_t>(m_time); }
  static CTime From32(uint32_t seconds) { return CTime(static_cast<std::time_t>(seconds)); }

  bool operator==(const CTime&) const = default;
  auto operator<=>(const CTime&) const = default;

 private:
  std::tm Local() const;

  std::time_t m_time = 0;
};
