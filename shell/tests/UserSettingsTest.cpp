/*
 * Saves settings as text, bytes and numbers in a temporary folder and reads them back, with the
 * caller's default for what is absent or not a number.
 */
#include "shell/app/UserSettings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testing/TempRegistry.h"

namespace {

TEST(UserSettingsTest, ValuesAreKeptBesideTheRegistryAndReadBack) {
  TempRegistry registry;
  EXPECT_EQ(GetSetting("Settings", "MainLeft", "0"), "0");
  SaveSetting("Settings", "Name", "ﾓﾃﾞﾘﾝｸﾞ");
  // The length is given because the first byte is zero, which would otherwise end the data at
  // once.
  SaveSettingBytes("Toolbar", "Layout", QByteArray("\x00\x01\xff", 3));
  EXPECT_TRUE(std::filesystem::exists(registry.Folder() / "settings.ini"));
  EXPECT_EQ(GetSetting("Settings", "Name", ""), "ﾓﾃﾞﾘﾝｸﾞ");
  EXPECT_EQ(GetSettingBytes("Toolbar", "Layout"), QByteArray("\x00\x01\xff", 3));
  EXPECT_TRUE(GetSettingBytes("Toolbar", "Other").isEmpty());
}

TEST(UserSettingsTest, NumbersAreStoredAsTextAndUnreadableTextGivesTheDefault) {
  TempRegistry registry;
  SaveSettingNumber("Settings", "MainWidth", 12345.5f);
  SaveSettingNumber("Settings", "MainLeft", 0.0f);
  EXPECT_EQ(GetSetting("Settings", "MainWidth", ""), "12345.5");
  EXPECT_EQ(GetSetting("Settings", "MainLeft", ""), "0");
  // 12345.5 has an exact float value, so the comparison needs no tolerance.
  EXPECT_EQ(GetSettingNumber("Settings", "MainWidth", 1.0f), 12345.5f);
  SaveSetting("Settings", "MainHeight", "tall");
  // "tall" is no number, and MainTop was never saved: both give the default passed in.
  EXPECT_EQ(GetSettingNumber("Settings", "MainHeight", 9600.0f), 9600.0f);
  EXPECT_EQ(GetSettingNumber("Settings", "MainTop", 7.0f), 7.0f);
}

}  // namespace
