/*
 * Turns the text of a value field into a number and tests it against the range its slot may hold
 * on a work plane. SlotLimits derives that range from the plane's extents; FieldAccepts takes it
 * from the caller, parses through FieldNumber and compares. Nothing is kept between calls, so
 * limits taken from one plane don't follow a later change of it.
 */
#include "shell/modelling/ValueCheck.h"

#include <algorithm>
#include <string_view>

#include "platform/ui/FieldCheck.h"

namespace {

using S = ValueSlot;

constexpr double kWholeTurn = 360.0;
constexpr std::string_view kMeasureUnit = "mm";
constexpr std::string_view kAngleUnit = "°";

// The text without trailing blanks and, when it ends with it, the unit.
std::string_view WithoutUnit(std::string_view text, std::string_view unit) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // Trailing blanks are already gone, so "2700 mm " matches here and leaves "2700 " for
  // ParseNumber.
  if (!unit.empty() && text.size() >= unit.size() && text.substr(text.size() - unit.size()) == unit) {
    text.remove_suffix(unit.size());
  }
  return text;
}

}  // namespace

ValueLimits SlotLimits(ValueSlot slot, const PlaneExtents& plane, LinePlace place) {
  // The longer side: x 0 to 6000 and y -1000 to 3000 give 6000.
  const double span = std::max(plane.xmax - plane.xmin, plane.ymax - plane.ymin);
  switch (slot) {
    case S::ValueX0:
    case S::ValueX1:
      return {plane.xmin, plane.xmax};
    case S::ValueY0:
    case S::ValueY1:
      return {plane.ymin, plane.ymax};
    case S::Value:
      if (place == LinePlace::X) return {plane.xmin, plane.xmax};
      if (place == LinePlace::Y) return {plane.ymin, plane.ymax};
      return {std::min(plane.xmin, plane.ymin), std::max(plane.xmax, plane.ymax)};
    case S::ValueMsr:
      return {0.0, span};
    case S::ValueAgl:
      return {-kWholeTurn, kWholeTurn};
    default:
      return {-span, span};
  }
}

std::optional<double> FieldNumber(ValueSlot slot, const std::string& text) {
  const std::string_view unit = slot == S::ValueMsr ? kMeasureUnit : slot == S::ValueAgl ? kAngleUnit : "";
  return orv::ParseNumber(WithoutUnit(text, unit));
}

bool FieldAccepts(ValueSlot slot, const std::string& text, const ValueLimits& limits) {
  const std::optional<double> value = FieldNumber(slot, text);
  return value.has_value() && *value >= limits.min && *value <= limits.max;
}
