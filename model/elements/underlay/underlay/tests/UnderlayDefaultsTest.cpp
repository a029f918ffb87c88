/*
 * Checks that the underlay's trim, axis, north and scale survive a round trip through four
 * registry texts, and that reading yields nothing as soon as one of them is unusable. Both tests
 * work in a temporary registry. Writing does not create the key, so each test creates it before it
 * expects a value to be stored.
 */
#include "model/elements/underlay/underlay/UnderlayDefaults.h"

#include <gtest/gtest.h>

#include "platform/os/Registry.h"
#include "testing/TempRegistry.h"

namespace {

UnderlayDefaults Marked() {
  UnderlayDefaults defaults;
  defaults.trim = CQuad2D({-120.5, -80.25}, {130, -80.25}, {130, 90.125}, {-120.5, 90.125});
  CVector2D direction(1, 0);
  // 0.5 radians are 28.647890 degrees, the third number expected in the axis text.
  direction.Rotate(0.5);
  defaults.axis = {{12.5, -3}, CVector2D(12.5, -3) + direction};
  defaults.north = 270;
  defaults.scale = 25.4;
  return defaults;
}

TEST(UnderlayDefaultsTest, WrittenValuesReadBackAsTheSamePlacement) {
  TempRegistry registry;
  EXPECT_EQ(WriteUnderlayDefaults(Marked()), 0);  // the installation makes the key
  EXPECT_FALSE(ReadUnderlayDefaults());
  ASSERT_TRUE(orv::RegistryKey::Create(kUnderlayDefaultsKey));

  ASSERT_EQ(WriteUnderlayDefaults(Marked()), 1);
  const auto key = orv::RegistryKey::Open(kUnderlayDefaultsKey);
  EXPECT_EQ(key->GetType("IWPTrim"), orv::REG_SZ);
  // Two opposite corners are enough for an upright rectangle; reading has to rebuild the other
  // two, which is why all four are compared below.
  EXPECT_EQ(key->GetString("IWPTrim"), "-120.500000 -80.250000 130.000000 90.125000");
  EXPECT_EQ(key->GetString("IWPAxis"), "12.500000 -3.000000 28.647890");
  EXPECT_EQ(key->GetString("IWPNorth"), "270.000000");
  EXPECT_EQ(key->GetString("IWPScale"), "25.400000");

  const auto read = ReadUnderlayDefaults();
  ASSERT_TRUE(read);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(read->trim.corners[i], Marked().trim.corners[i]) << i;
  // Six decimals of degrees keep the direction to about 1e-8.
  EXPECT_NEAR(read->axis.end.x, Marked().axis.end.x, 1e-7);
  EXPECT_NEAR(read->axis.end.y, Marked().axis.end.y, 1e-7);
  EXPECT_EQ(read->axis.start, Marked().axis.start);
  EXPECT_EQ(read->north, 270.0);
  EXPECT_EQ(read->scale, 25.4);
}

TEST(UnderlayDefaultsTest, AnyValueOrNumberMissingMakesNoDefaults) {
  TempRegistry registry;
  auto key = orv::RegistryKey::Create(kUnderlayDefaultsKey);
  ASSERT_TRUE(key);
  // Restores all four values before each case, so that a refusal comes from the one value changed.
  // The odd spellings are accepted: a leading space, a plus sign, and text after the last number
  // needed.
  const auto complete = [&] {
    key->SetString("IWPTrim", " 1 2 3 4");
    key->SetString("IWPAxis", "+5 6 90 and more");
    key->SetString("IWPNorth", "0");
    key->SetString("IWPScale", "2.5");
  };
  complete();
  ASSERT_TRUE(ReadUnderlayDefaults());
  // 90 degrees from the start (5, 6) puts the end one unit above it, at (5, 7).
  EXPECT_NEAR(ReadUnderlayDefaults()->axis.end.y, 7.0, 1e-12);

  struct Case {
    const char* value;
    const char* text;  // null: deleted
  };
  // A number too few, a deleted value, no number at all, a number that is not finite, and an empty
  // text must each be refused.
  const Case cases[] = {{"IWPTrim", "1 2 3"}, {"IWPAxis", nullptr},  {"IWPNorth", "north"},
                        {"IWPScale", "nan"},  {"IWPScale", "1e999"}, {"IWPTrim", ""}};
  for (const Case& c : cases) {
    complete();
    if (c.text) {
      key->SetString(c.value, c.text);
    } else {
      key->DeleteValue(c.value);
    }
    EXPECT_FALSE(ReadUnderlayDefaults()) << c.value << " " << (c.text ? c.text : "(none)");
  }
  complete();
  key->DeleteValue("IWPNorth");
  key->SetDword("IWPNorth", 0);  // not a text
  EXPECT_FALSE(ReadUnderlayDefaults());
}

}  // namespace
