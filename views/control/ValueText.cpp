#include "views/control/ValueText.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "core/scene/element/ElementType.h"

namespace vw {

double RoundToStep(double value) { return std::round(value / kValueStep) * kValueStep; }

QString FormatValue(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", RoundToStep(value));
  return QString::fromLatin1(text);
}

bool ParseValue(const QString& text, double& value) {
  double read = 0.0;
  if (std::sscanf(text.toStdString().c_str(), "%lf", &read) != 1) return false;
  value = read;
  return true;
}

QString Get(const COptDouble& value) { return value.IsSet() ? FormatValue(value.value) : QString(); }

void Put(COptDouble& value, const QString& text) {
  value.valid = ParseValue(text, value.value) ? COptDouble::kSet : COptDouble::kUnset;
}

namespace {

// A coordinate whose field holds no number: the point waits for it.
constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

bool LacksCoordinate(const CVector3D& p) { return std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z); }

}  // namespace

QString Get(const COptVector3D& point, int i) {
  const double values[] = {point.point.x, point.point.y, point.point.z};
  // A point that waits for a coordinate still shows those typed into it.
  const bool typedSoFar = LacksCoordinate(point.point) && !std::isnan(values[i]);
  if (!point.IsSet() && !typedSoFar) return {};
  return FormatValue(values[i]);
}

void Put(COptVector3D& point, int i, const QString& text) {
  double* values[] = {&point.point.x, &point.point.y, &point.point.z};
  if (!ParseValue(text, *values[i])) *values[i] = kMissing;
  point.kind = LacksCoordinate(point.point) ? COptVector3D::kUnset : COptVector3D::kSet;
}

QString TypeName(int type) { return QString::fromUtf8(std::string(GetTypeName(type)).c_str()); }

}  // namespace vw
