/*
 * Checks how typed text becomes a number or is refused, and the messages that go with a refusal.
 * The parsing tests run through tables of a text and its expected value, where nullopt stands for
 * a refused text. A failure prints the text in quotes, so that blanks at its ends can be seen.
 */
#include "platform/ui/FieldCheck.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// One sign at most and ASCII digits only: "+-1" and the full-width "１２" are refused. The row of
// nines lies beyond long long, whose largest value is about 9.2e18, and must give nothing rather
// than a clamped value.
TEST(FieldCheckTest, IntegersAreWholeTextsWithBlanksAround) {
  const struct {
    const char* text;
    std::optional<long long> expected;
  } cases[] = {
      {"12", 12},
      {" -7 ", -7},
      {"+3", 3},
      {"0", 0},
      {"", std::nullopt},
      {"  ", std::nullopt},
      {"1.5", std::nullopt},
      {"12a", std::nullopt},
      {"a12", std::nullopt},
      {"+-1", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"１２", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseInteger(c.text), c.expected) << '"' << c.text << '"';
  }
}

// "1e999" has the form of a number but exceeds the range of double, so it is refused as not
// finite. A comma does not count as a decimal point.
TEST(FieldCheckTest, NumbersAreFiniteDecimalTexts) {
  const struct {
    const char* text;
    std::optional<double> expected;
  } cases[] = {
      {"150", 150.0},          {" 12.5\t", 12.5},
      {"-0.5", -0.5},          {"+2", 2.0},
      {"1e3", 1000.0},         {".5", 0.5},
      {"", std::nullopt},      {"-", std::nullopt},
      {"1,5", std::nullopt},   {"inf", std::nullopt},
      {"nan", std::nullopt},   {"0x10", std::nullopt},
      {"1e999", std::nullopt}, {"12mm", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseNumber(c.text), c.expected) << '"' << c.text << '"';
  }
}

// The longest valid start counts: "1e3e" gives 1000 with the second e left over. A start that
// overflows, such as "1e999", gives nothing rather than a shorter number.
TEST(FieldCheckTest, LeadingNumbersIgnoreWhatFollows) {
  const struct {
    const char* text;
    std::optional<double> expected;
  } cases[] = {
      {"12mm", 12.0},     {" -60.5 度", -60.5},   {"+2x", 2.0},          {"1e3e", 1000.0},        {"-", std::nullopt},
      {"", std::nullopt}, {"mm12", std::nullopt}, {"inf", std::nullopt}, {"1e999", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseLeadingNumber(c.text), c.expected) << '"' << c.text << '"';
  }
}

TEST(FieldCheckTest, OnlyTextsOfBlanksAreBlank) {
  // The ideographic space is spelt in its bytes, E3 80 80, and the empty text counts as blank too.
  for (const char* blank : {"", " ", "   ", "\t \n", "\xE3\x80\x80", " \xE3\x80\x80 "}) {
    EXPECT_TRUE(IsBlankText(blank)) << '"' << blank << '"';
  }
  // A name with blanks round it, or a character whose bytes begin as the
  // ideographic space's do ("、" is E3 80 81), names something.
  for (const char* named : {" a ", "\xE3\x80\x80居間", "\xE3\x80\x81", "_"}) {
    EXPECT_FALSE(IsBlankText(named)) << '"' << named << '"';
  }
}

TEST(FieldCheckTest, MessagesNameTheLimitsAsFieldsShowNumbers) {
  EXPECT_EQ(IntegerRangeMessage(1, 100000), "1 から 100000 までの整数を入力してください。");
  EXPECT_EQ(NumberRangeMessage(-10000, 10000, kDoubleDigits), "-10000 から 10000 までの数値を入力してください。");
  EXPECT_EQ(NumberRangeMessage(0.1, 1000000, kDoubleDigits), "0.1 から 1000000 までの数値を入力してください。");
  EXPECT_EQ(FieldRangeMessage("高さ", 0, 100000, kDoubleDigits),
            "「高さ」には 0 から 100000 までの数値を入力してください。");
  EXPECT_EQ(TextLengthMessage(80), "80 文字以内で入力してください。");
  // A named field's messages name it, a blank before a number.
  EXPECT_EQ(NamedMessage("識別番号", kIntegerMessage), "「識別番号」には整数を入力してください。");
  EXPECT_EQ(NamedMessage("名前", TextLengthMessage(32)), "「名前」には 32 文字以内で入力してください。");
  EXPECT_EQ(NamedMessage("回数指定", IntegerRangeMessage(1, 100000)),
            "「回数指定」には 1 から 100000 までの整数を入力してください。");
  EXPECT_EQ(NamedMessage("", kNumberMessage), "数値を入力してください。");
  EXPECT_EQ(NamedMessage("部屋の名前", kNameMessage), "「部屋の名前」には空白以外の文字を入力してください。");
  // 0.333f widened to double is not exactly 0.333, and 0.1 + 0.2 is 0.30000000000000004; rounding
  // to 6 and 15 significant digits hides both errors.
  EXPECT_EQ(FormatNumber(0.333f, kFloatDigits), "0.333");
  EXPECT_EQ(FormatNumber(0.1 + 0.2, kDoubleDigits), "0.3");
  // Each of these characters takes three bytes in UTF-8, so a count of bytes would give 12.
  EXPECT_EQ(CountCharacters("壁の設定"), 4);
}

}  // namespace
}  // namespace orv
