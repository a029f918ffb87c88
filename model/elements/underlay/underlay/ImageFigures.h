#pragma once

#include <array>
#include <vector>

#include "core/geometry/primitives/Line.h"
#include "core/geometry/primitives/Triangle.h"
#include "core/geometry/primitives/Vector.h"

// The figures that the picture pane draws over the picture and picks, in
// picture coordinates, for a symbol size s (a fixed fraction of the view, so
// that they keep their size on screen).

// An arrow head with its tip at `tip`, its base centre at tip - toTip and
// half the width of |toTip| / 3; corners counter-clockwise.
CTriangle2D MakeArrowHead(const CVector2D& tip, const CVector2D& toTip);

struct AxisFigure {
  static constexpr double kLength = 6.25;  // symbol sizes, head included
  CLine2D xLine;                           // from the origin to the base of its head
  CLine2D yLine;
  CTriangle2D xHead;
  CTriangle2D yHead;
};
AxisFigure MakeAxisFigure(const CLine2D& axis, double s);

struct NorthFigure {
  static constexpr int kCirclePoints = 72;
  CTriangle2D triangle;  // tip first
  CVector2D centre;
  double radius = 0.0;
  CVector2D baseMiddle;
  // The circle's points at 5° steps.
  std::vector<CVector2D> CirclePoints() const;
};
NorthFigure MakeNorthFigure(const CLine2D& north, double s);

struct MeasureFigure {
  CTriangle2D startHead;
  CTriangle2D endHead;
  CLine2D shaft;
};
MeasureFigure MakeMeasureFigure(const CLine2D& measure, double s);
