/*
 * Checks the conversion between local calendar fields and time values, with the zone fixed to
 * Japan so that results do not depend on the machine.
 */
#include "platform/os/Time.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class TimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "Asia/Tokyo", 1);
    // Makes the C library take up the changed TZ.
    tzset();
  }
};

TEST_F(TimeTest, BuildsFromLocalDateAndTime) {
  CTime t(2000, 1, 1, 9, 0, 0);  // midnight UTC in Japan
  EXPECT_EQ(t.GetTime(), 946684800);
  EXPECT_EQ(t.GetYear(), 2000);
  EXPECT_EQ(t.GetMonth(), 1);
  EXPECT_EQ(t.GetHour(), 9);
  EXPECT_EQ(t.GetDayOfWeek(), 7);  // Saturday
}

TEST_F(TimeTest, ThirtyTwoBitFormRoundTripsPast2038) {
  CTime t(2040, 6, 21, 12, 30, 15);
  EXPECT_EQ(CTime::From32(t.To32()), t);
  EXPECT_EQ(CTime::From32(t.To32()).GetMinute(), 30);
}

}  // namespace
