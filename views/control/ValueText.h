#pragma once

#include <QString>
#include <array>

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
// Coordinate i of a point, or "" while the point is not set.
QString Get(const COptVector3D& point, int i);
// Reads coordinate i: one set mark serves the three coordinates; a text
// with a number sets it, any other text clears it and leaves the coordinate
// as it was, so that the point's three coordinates then read "".
void Put(COptVector3D& point, int i, const QString& text);
// What the fields of a point have put into it: the point as the last
// typing left it, and which coordinates were typed without a number. Once
// the tools change the point, it no longer holds.
struct TypedPoint {
  bool Holds(const COptVector3D& point) const;

  COptVector3D written{COptVector3D::kUnset};
  std::array<bool, 3> missing{};
};
// Coordinate i of a point, or "" while the point is not set; a point left
// unset because a field of it holds no number shows the others as typed.
QString Get(const COptVector3D& point, int i, const TypedPoint& typed);
// Reads coordinate i; the point is set while every coordinate typed since
// the tools last set it holds a number, so that nothing is built from a
// field refused or left empty. A field without a number leaves its
// coordinate as it was.
void Put(COptVector3D& point, int i, const QString& text, TypedPoint& typed);
// The short name of an element type code ("Unk" for 0).
QString TypeName(int type);

}  // namespace vw
