/*
 * Parses what people type into number fields and builds the Japanese messages for input that is
 * refused. The parsers trim ASCII blanks, drop a leading plus and return nothing on failure,
 * leaving range checks to the caller. The range messages print their limits with FormatNumber, and
 * NamedMessage puts a field's name in front.
 */
#include "platform/ui/FieldCheck.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace orv {
namespace {

std::string_view Trim(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// from_chars refuses a leading plus, which people type.
std::string_view DropPlus(std::string_view text) {
  // "+-5" keeps its plus, so that from_chars refuses it instead of reading -5; a lone "+" fails
  // the same way.
  if (text.size() > 1 && text[0] == '+' && text[1] != '-') {
    text.remove_prefix(1);
  }
  return text;
}

}  // namespace

std::string IntegerRangeMessage(long long min, long long max) {
  return std::to_string(min) + " から " + std::to_string(max) + " までの整数を入力してください。";
}

std::string NumberRangeMessage(double min, double max, int digits) {
  return FormatNumber(min, digits) + " から " + FormatNumber(max, digits) + " までの数値を入力してください。";
}

std::string NamedMessage(std::string_view field, std::string_view message) {
  if (field.empty()) return std::string(message);
  // A message that starts with a number gets a space between it and the Japanese text before it.
  const bool number = !message.empty() && (message[0] == '-' || (message[0] >= '0' && message[0] <= '9'));
  return "「" + std::string(field) + "」には" + (number ? " " : "") + std::string(message);
}

std::string FieldRangeMessage(std::string_view field, double min, double max, int digits) {
  return NamedMessage(field, NumberRangeMessage(min, max, digits));
}

bool IsBlankText(std::string_view text) {
  // The full-width space, three bytes in UTF-8. It counts as blank here, but Trim leaves it in
  // place.
  constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";
  while (!text.empty()) {
    if (text.substr(0, kIdeographicSpace.size()) == kIdeographicSpace) {
      text.remove_prefix(kIdeographicSpace.size());
    } else if (text[0] == ' ' || text[0] == '\t' || text[0] == '\r' || text[0] == '\n') {
      text.remove_prefix(1);
    } else {
      return false;
    }
  }
  return true;
}

std::string TextLengthMessage(int maxChars) { return std::to_string(maxChars) + " 文字以内で入力してください。"; }

std::optional<long long> ParseInteger(std::string_view text) {
  text = DropPlus(Trim(text));
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text has to be used up, so "12a" is refused; a number too large for long long
  // reports an error.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

std::optional<double> ParseNumber(std::string_view text) {
  text = DropPlus(Trim(text));
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  // from_chars also reads "inf" and "nan", which no field can use.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<double> ParseLeadingNumber(std::string_view text) {
  text = DropPlus(Trim(text));
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  // Here the end is not checked, so "12.5mm" gives 12.5, while text that does not start with a
  // number still fails.
  if (text.empty() || error != std::errc() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::string FormatNumber(double value, int digits) {
  char buffer[64];
  // The digits are significant ones, not decimals: with 3, 0.5 gives "0.5" and 1234.5 gives
  // "1.23e+03".
  std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
  return buffer;
}

// Counts code points, not bytes: "壁a" has four bytes and counts as 2.
int CountCharacters(std::string_view text) {
  int count = 0;
  for (const char c : text) {
    // Every byte but UTF-8 continuation bytes starts a character.
    count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }
  return count;
}

}  // namespace orv
