/*
 * Turns numbers and point coordinates into text for input fields and back. Reading rounds to a
 * step, while writing stores the number as typed and marks the value unset when the text has none.
 * The versions with a TypedPoint let a point be typed one coordinate at a time.
 */
#include "views/control/ValueText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/scene/element/ElementType.h"

namespace vw {

// Halves go away from zero: 2.5 steps become 3, and -2.5 become -3.
double RoundToStep(double value) { return std::round(value / kValueStep) * kValueStep; }

QString FormatValue(double value) {
  char text[64];
  // %g keeps six significant digits, so a rounded 1234567 reads 1.23457e+06.
  std::snprintf(text, sizeof text, "%g", RoundToStep(value));
  return QString::fromLatin1(text);
}

bool ParseValue(const QString& text, double& value) {
  double read = 0.0;
  // Text after a leading number is ignored: "12abc" gives 12. On failure the caller's value is
  // untouched.
  if (std::sscanf(text.toStdString().c_str(), "%lf", &read) != 1) return false;
  value = read;
  return true;
}

QString Get(const COptDouble& value) { return value.IsSet() ? FormatValue(value.value) : QString(); }

void Put(COptDouble& value, const QString& text) {
  value.valid = ParseValue(text, value.value) ? COptDouble::kSet : COptDouble::kUnset;
}

QString Get(const COptVector3D& point, int i) {
  const double values[] = {point.point.x, point.point.y, point.point.z};
  return point.IsSet() ? FormatValue(values[i]) : QString();
}

void Put(COptVector3D& point, int i, const QString& text) {
  double* values[] = {&point.point.x, &point.point.y, &point.point.z};
  point.kind = ParseValue(text, *values[i]) ? COptVector3D::kSet : COptVector3D::kUnset;
}

bool TypedPoint::Holds(const COptVector3D& point) const {
  return point.kind == written.kind && point.point.x == written.point.x && point.point.y == written.point.y &&
         point.point.z == written.point.z;
}

QString Get(const COptVector3D& point, int i, const TypedPoint& typed) {
  const double values[] = {point.point.x, point.point.y, point.point.z};
  // A point that waits for a coordinate still shows those typed into it.
  const bool waiting = typed.Holds(point) &&
                       std::find(typed.missing.begin(), typed.missing.end(), true) != typed.missing.end();
  if (!point.IsSet() && !(waiting && !typed.missing[static_cast<size_t>(i)])) return {};
  return FormatValue(values[i]);
}

// Clearing y of a set point (1, 2, 3) unsets it but keeps x and z on show; typing 7 there then
// sets (1, 7, 3).
void Put(COptVector3D& point, int i, const QString& text, TypedPoint& typed) {
  // A point the tools set since the last typing starts afresh.
  if (!typed.Holds(point)) typed.missing = {};
  double* values[] = {&point.point.x, &point.point.y, &point.point.z};
  typed.missing[static_cast<size_t>(i)] = !ParseValue(text, *values[i]);
  const bool complete = std::find(typed.missing.begin(), typed.missing.end(), true) == typed.missing.end();
  point.kind = complete ? COptVector3D::kSet : COptVector3D::kUnset;
  // Stored after kind is updated, or Holds would fail at the next call.
  typed.written = point;
}

QString TypeName(int type) { return QString::fromUtf8(std::string(GetTypeName(type)).c_str()); }

}  // namespace vw
