#pragma once

#include <optional>
#include <string>
#include <string_view>

// Reading numbers typed into dialog fields, and the one message of each kind
// that a field shows when its text is refused: not an integer, not a number,
// outside its range, too long.
namespace orv {

inline constexpr std::string_view kIntegerMessage = "整数を入力してください。";
inline constexpr std::string_view kNumberMessage = "数値を入力してください。";
// A name field left empty or holding only blanks.
inline constexpr std::string_view kNameMessage = "空白以外の文字を入力してください。";

// "%1 から %2 までの整数を入力してください。" with the limits.
std::string IntegerRangeMessage(long long min, long long max);
// The same for numbers; limits shown with `digits` significant digits (15 for
// double fields, 6 for float fields), as the fields show their values.
std::string NumberRangeMessage(double min, double max, int digits);
// "%1 文字以内で入力してください。"
std::string TextLengthMessage(int maxChars);
// One of the messages above with the name of the field it refuses before it,
// so that the user knows which field to mend: "「%1」には" and the message,
// a blank between them before a number ("「幅」には 1 から 100000 までの数値を
// 入力してください。", "「角度」には数値を入力してください。"). An empty name
// leaves the message as it is.
std::string NamedMessage(std::string_view field, std::string_view message);
// NamedMessage with NumberRangeMessage:
// "「%1」には %2 から %3 までの数値を入力してください。"
std::string FieldRangeMessage(std::string_view field, double min, double max, int digits);

// A whole text as a decimal integer, blanks around it allowed; nothing for an
// empty text, other characters or a value beyond long long.
std::optional<long long> ParseInteger(std::string_view text);
// A whole text as a finite decimal number ("12", "-0.5", "1e3"), blanks around
// it allowed; nothing otherwise (hexadecimal, inf and nan are refused).
std::optional<double> ParseNumber(std::string_view text);
// The finite decimal number that a text starts with, after blanks; what
// follows it is ignored ("12mm" gives 12). Nothing when it starts with none.
std::optional<double> ParseLeadingNumber(std::string_view text);

// A number as a field shows it: the shortest of %.*g with `digits` significant
// digits (150 -> "150", 0.1 -> "0.1").
std::string FormatNumber(double value, int digits);

// Whether a UTF-8 text holds nothing but blanks (spaces, tabs, line ends and
// the ideographic space U+3000 that a Japanese input method types): such a
// text names nothing and would show as an empty label.
bool IsBlankText(std::string_view text);

// Characters (not bytes) of a UTF-8 text.
int CountCharacters(std::string_view text);

inline constexpr int kDoubleDigits = 15;
inline constexpr int kFloatDigits = 6;

}  // namespace orv
