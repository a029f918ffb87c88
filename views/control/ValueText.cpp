#include "views/control/ValueText.h"

#include <cmath>
#include <cstdio>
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

QString Get(const COptVector3D& point, int i) {
  if (!point.IsSet()) return {};
  const double values[] = {point.point.x, point.point.y, point.point.z};
  return FormatValue(values[i]);
}

void Put(COptVector3D& point, int i, const QString& text) {
  double* values[] = {&point.point.x, &point.point.y, &point.point.z};
  point.kind = ParseValue(text, *values[i]) ? COptVector3D::kSet : COptVector3D::kUnset;
}

QString TypeName(int type) { return QString::fromUtf8(std::string(GetTypeName(type)).c_str()); }

}  // namespace vw
