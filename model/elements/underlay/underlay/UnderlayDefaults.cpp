/*
 * Keeps the placement defaults as four registry texts and converts between those numbers and
 * geometry. Reading is all or nothing: each text must yield its full count of finite numbers
 * before a result is built. Both directions use conversions that ignore the locale, so a text
 * written under one locale reads back the same under another. The trim is stored as two opposite
 * corners, the axis as a point and an angle in degrees.
 */
#include "model/elements/underlay/underlay/UnderlayDefaults.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "platform/os/Registry.h"

namespace {

constexpr char kTrimValue[] = "IWPTrim";
constexpr char kAxisValue[] = "IWPAxis";
constexpr char kNorthValue[] = "IWPNorth";
constexpr char kScaleValue[] = "IWPScale";
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kDegreesPerRadian = 57.29577951308232;

// The first n numbers of a text as "%lf %lf ..." scans them, whatever the
// locale; nothing when fewer are there. Numbers that are not finite count
// as missing: a scale or a corner must never become infinite in a document.
template <size_t n>
std::optional<std::array<double, n>> ScanNumbers(std::string_view text) {
  std::array<double, n> numbers{};
  for (double& number : numbers) {
    const size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) return std::nullopt;
    text.remove_prefix(start);
    // std::from_chars takes neither leading blanks nor a plus sign, so both are removed first.
    if (text.front() == '+') text.remove_prefix(1);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || !std::isfinite(number)) return std::nullopt;
    // The next search starts right behind this number; whatever follows the nth number is ignored.
    text.remove_prefix(static_cast<size_t>(end - text.data()));
  }
  return numbers;
}

template <size_t n>
std::optional<std::array<double, n>> ReadNumbers(const orv::RegistryKey& key, const char* name) {
  const std::optional<std::string> text = key.GetString(name);
  if (!text) return std::nullopt;
  return ScanNumbers<n>(*text);
}

// "%f": six decimals, a point whatever the locale.
std::string Fixed(double value) {
  constexpr int kDecimals = 6;
  // The largest double has 309 digits before the point; with a sign, the point and six decimals
  // that makes 317 characters, so 512 hold any value.
  std::array<char, 512> text{};
  const auto [end, error] =
      std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, kDecimals);
  return error == std::errc() ? std::string(text.data(), end) : std::string();
}

}  // namespace

std::optional<UnderlayDefaults> ReadUnderlayDefaults() {
  const std::optional<orv::RegistryKey> key = orv::RegistryKey::Open(kUnderlayDefaultsKey);
  if (!key) return std::nullopt;
  const auto trim = ReadNumbers<4>(*key, kTrimValue);
  if (!trim) return std::nullopt;
  const auto axis = ReadNumbers<3>(*key, kAxisValue);
  if (!axis) return std::nullopt;
  const auto north = ReadNumbers<1>(*key, kNorthValue);
  if (!north) return std::nullopt;
  const auto scale = ReadNumbers<1>(*key, kScaleValue);
  if (!scale) return std::nullopt;

  const auto [x1, y1, x2, y2] = *trim;
  UnderlayDefaults defaults;
  // Two corners are enough because the rectangle is parallel to x and y; the smaller one is stored
  // first and becomes corner 0.
  defaults.trim = CQuad2D({x1, y1}, {x2, y1}, {x2, y2}, {x1, y2});
  const auto [x, y, degrees] = *axis;
  CVector2D direction(1.0, 0.0);
  direction.Rotate(degrees * kRadiansPerDegree);
  // The axis comes back with length 1 whatever its length when saved: "10 20 90" starts at (10,
  // 20) and ends at (10, 21).
  defaults.axis = {{x, y}, CVector2D(x, y) + direction};
  defaults.north = (*north)[0];
  defaults.scale = (*scale)[0];
  return defaults;
}

int WriteUnderlayDefaults(const UnderlayDefaults& defaults) {
  std::optional<orv::RegistryKey> key = orv::RegistryKey::Open(kUnderlayDefaultsKey);
  if (!key) return 0;
  const CVector2D& low = defaults.trim.corners[0];
  const CVector2D& high = defaults.trim.corners[2];
  double angle = 0.0;
  defaults.axis.GetVector().GetAngle(angle);
  const std::string values[][2] = {
      {kTrimValue, Fixed(low.x) + " " + Fixed(low.y) + " " + Fixed(high.x) + " " + Fixed(high.y)},
      {kAxisValue,
       Fixed(defaults.axis.start.x) + " " + Fixed(defaults.axis.start.y) + " " + Fixed(angle * kDegreesPerRadian)},
      {kNorthValue, Fixed(defaults.north)},
      {kScaleValue, Fixed(defaults.scale)},
  };
  for (const auto& [name, text] : values) {
    if (!key->SetString(name, text)) return 0;
  }
  return 1;
}
