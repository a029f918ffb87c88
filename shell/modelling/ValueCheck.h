#pragma once

#include <optional>
#include <string>

#include "shell/modelling/ValueSlots.h"

// The check of a typed value before the modelling window hands it to its
// view: a field must hold one number, inside the range of what it sets.

// The limits of a field, both allowed.
struct ValueLimits {
  double min = 0.0;
  double max = 0.0;
};

// The extents of the work plane that typed points lie on.
struct PlaneExtents {
  double xmin = 0.0;
  double xmax = 0.0;
  double ymin = 0.0;
  double ymax = 0.0;
};

// Which coordinate a reference line's place is: the x of a line along y, the
// y of a line along x, or either while no line tool says which.
enum class LinePlace { Either, X, Y };

// What a slot may hold on that plane: x and y coordinates within its
// extents, a line's place within the extent of its coordinate, a height
// within the plane's span either way, a measured length from 0 to the span
// and an angle of at most a whole turn either way.
ValueLimits SlotLimits(ValueSlot slot, const PlaneExtents& plane, LinePlace place = LinePlace::Either);

// The number of a field's text: the whole text, blanks around it and the
// field's own unit after it ("mm" for the measure, "°" for the angle)
// allowed; nothing for an empty text or any other text.
std::optional<double> FieldNumber(ValueSlot slot, const std::string& text);

// Whether the text holds a number within the limits.
bool FieldAccepts(ValueSlot slot, const std::string& text, const ValueLimits& limits);
