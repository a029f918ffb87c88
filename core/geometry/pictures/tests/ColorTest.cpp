/*
 * Pins down how a float colour converts to and from a packed COLORREF, how colours compare, and
 * what the named constants hold. Each test builds its own values and shares no state with the
 * others. Equality leaves alpha out, so wherever alpha matters it is checked on its own.
 */
#include "core/geometry/pictures/Color.h"

#include <gtest/gtest.h>

namespace {

TEST(ColorTest, DefaultsAreOpaque) {
  CColor black;
  EXPECT_EQ(black.r, 0.0f);
  EXPECT_EQ(black.a, 1.0f);
  CColor c(0.25f, 0.5f, 0.75f);
  EXPECT_EQ(c.a, 1.0f);
  // GL reads the four floats in order through one pointer.
  const float* gl = c;
  EXPECT_EQ(gl[0], 0.25f);
  EXPECT_EQ(gl[1], 0.5f);
  EXPECT_EQ(gl[2], 0.75f);
  EXPECT_EQ(gl[3], 1.0f);
}

TEST(ColorTest, GetRGBTruncatesEachComponent) {
  struct Case {
    CColor color;
    COLORREF expected;
  };
  // Each component is multiplied by 255 and cut, not rounded: 0.5 gives 127.5 and so 127, and
  // 0.999 gives 254.745 and so 254.
  const Case cases[] = {
      {{1.0f, 0.5f, 0.0f}, RGB(255, 127, 0)},
      {{0.0f, 0.0f, 0.0f}, RGB(0, 0, 0)},
      {{1.0f, 1.0f, 1.0f}, RGB(255, 255, 255)},
      {{0.999f, 0.1f, 0.004f}, RGB(254, 25, 1)},
      // Out of range: truncated, then taken modulo 256.
      {{1.2f, -0.5f, 2.0f}, RGB(50, 129, 254)},
  };
  for (const Case& c : cases) {
    COLORREF rgb = c.color.GetRGB();
    EXPECT_EQ(rgb, c.expected) << c.color.r << " " << c.color.g << " " << c.color.b;
  }
}

TEST(ColorTest, SetRGBKeepsAlphaAndRoundTrips) {
  CColor c;
  c.a = 0.25f;
  c.SetRGB(RGB(0, 128, 255));
  EXPECT_EQ(c.r, 0.0f);
  EXPECT_EQ(c.g, 128 / 255.0f);
  EXPECT_EQ(c.b, 1.0f);
  EXPECT_EQ(c.a, 0.25f);
  // All 256 levels must survive division by 255 and truncation on the way back; a product landing
  // just below v would come out as v - 1.
  for (int v = 0; v < 256; ++v) {
    c.SetRGB(RGB(static_cast<uint8_t>(v), static_cast<uint8_t>(255 - v), static_cast<uint8_t>(v)));
    EXPECT_EQ(c.GetRGB(), RGB(static_cast<uint8_t>(v), static_cast<uint8_t>(255 - v), static_cast<uint8_t>(v)));
  }
}

TEST(ColorTest, EqualityIgnoresAlpha) {
  CColor a(0.1f, 0.2f, 0.3f);
  CColor b = a;
  b.a = 0.0f;
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a != b);
  // Each of the three colours differs from a in one component only, so a comparison that skipped a
  // component would fail here.
  for (CColor other : {CColor(0.2f, 0.2f, 0.3f), CColor(0.1f, 0.3f, 0.3f), CColor(0.1f, 0.2f, 0.4f)}) {
    EXPECT_FALSE(a == other);
    EXPECT_TRUE(a != other);
  }
}

TEST(ColorTest, NamedColours) {
  struct Case {
    const CColor& color;
    float r, g, b;
  };
  const Case cases[] = {
      {CColor::Black, 0, 0, 0},
      {CColor::Red, 1, 0, 0},
      {CColor::Green, 0, 1, 0},
      {CColor::Blue, 0, 0, 1},
      {CColor::Yellow, 1, 1, 0},
      {CColor::Magenta, 1, 0, 1},
      {CColor::Cyan, 0, 1, 1},
      {CColor::White, 1, 1, 1},
      {CColor::Gray10, 0.1f, 0.1f, 0.1f},
      {CColor::Gray50, 0.5f, 0.5f, 0.5f},
      {CColor::Gray90, 0.9f, 0.9f, 0.9f},
      {CColor::Orange, 1, 0.5f, 0},
      {CColor::LightRed, 1, 0.5f, 0.5f},
      {CColor::LightGreen, 0.5f, 1, 0.5f},
      {CColor::LightBlue, 0.5f, 0.5f, 1},
      {CColor::LightYellow, 1, 1, 0.5f},
      {CColor::DarkRed, 0.5f, 0, 0},
      {CColor::DarkGreen, 0, 0.5f, 0},
      {CColor::DarkBlue, 0, 0, 0.5f},
      {CColor::Olive, 0.5f, 0.5f, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.color, CColor(c.r, c.g, c.b));
    // The comparison above ignores alpha, so opacity needs this separate check.
    EXPECT_EQ(c.color.a, 1.0f);
  }
  const CColor* greys[] = {&CColor::Gray10, &CColor::Gray20, &CColor::Gray30, &CColor::Gray40, &CColor::Gray50,
                           &CColor::Gray60, &CColor::Gray70, &CColor::Gray80, &CColor::Gray90};
  // The product 0.1f * (i + 1) may differ from the stored literal in the last bits, hence the
  // tolerant comparison.
  for (int i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(greys[i]->g, 0.1f * (i + 1));
}

}  // namespace
