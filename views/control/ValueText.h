#pragma once

#include <QString>

#include "core/geometry/primitives/OptValue.h"

// The texts of the typed values and type names that the view controls
// exchange with the shell.
namespace vw {

// Shown values are rounded half away from zero to this step.
inline constexpr double kValueStep = 0.001;

double RoundToStep(double value);
// "%g" of the value rounded to the step.
QString FormatValue(double value);
// The number at the start of the text, as "%lf" reads it; false for none.
bool ParseValue(const QString& text, double& value);
// A set value as text, or "" while it is not set.
QString Get(const COptDouble& value);
// Reads the text into the value; the value is set when a number was read.
void Put(COptDouble& value, const QString& text);
// Coordinate i of a point, or "" while the point is not set; a point unset
// because a field of it holds no number shows the others as typed.
QString Get(const COptVector3D& point, int i);
// Reads coordinate i; the point is set while every coordinate read holds a
// number, so that nothing is built from a field refused or left empty.
void Put(COptVector3D& point, int i, const QString& text);
// The short name of an element type code ("Unk" for 0).
QString TypeName(int type);

}  // namespace vw
