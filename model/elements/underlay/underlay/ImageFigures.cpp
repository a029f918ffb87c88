/*
 * Computes the arrow, axis, north and measure figures without drawing them. The three larger
 * figures are built from their line's direction and the symbol size, so drawing and picking can
 * share one geometry.
 */
#include "model/elements/underlay/underlay/ImageFigures.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kHeadWidthRatio = 1.0 / 3.0;
constexpr int kQuarterLeft = 1;

CVector2D TurnedLeft(CVector2D v) {
  v.RotateQuarter(kQuarterLeft);
  return v;
}

}  // namespace

CTriangle2D MakeArrowHead(const CVector2D& tip, const CVector2D& toTip) {
  const CVector2D side = TurnedLeft(toTip * kHeadWidthRatio);
  CTriangle2D head;
  // With tip (10, 0) and toTip (3, 0) the side is (0, 1), so the other corners are (7, 1) and (7,
  // -1).
  head.corners = {tip, tip - toTip + side, tip - toTip - side};
  return head;
}

AxisFigure MakeAxisFigure(const CLine2D& axis, double s) {
  const CVector2D origin = axis.start;
  const CVector2D d = axis.GetDirection();
  const CVector2D n = TurnedLeft(d);
  const double length = AxisFigure::kLength * s;
  AxisFigure figure;
  // At s = 10 the whole arrow is 62.5 long: the shaft ends at 52.5 and the head fills the last 10.
  figure.xLine = {origin, origin + d * (length - s)};
  figure.yLine = {origin, origin + n * (length - s)};
  figure.xHead = MakeArrowHead(origin + d * length, d * s);
  figure.yHead = MakeArrowHead(origin + n * length, n * s);
  return figure;
}

std::vector<CVector2D> NorthFigure::CirclePoints() const {
  std::vector<CVector2D> points;
  points.reserve(kCirclePoints);
  for (int i = 0; i < kCirclePoints; ++i) {
    const double angle = 2.0 * std::numbers::pi * i / kCirclePoints;
    points.push_back(centre + CVector2D(std::cos(angle), std::sin(angle)) * radius);
  }
  return points;
}

NorthFigure MakeNorthFigure(const CLine2D& north, double s) {
  const CVector2D c = north.start;
  const CVector2D u = north.GetDirection(s);
  // The base lies √3/2 of the size behind the centre and its corners half a size to either side,
  // which puts all three corners on the circle: 0.75 + 0.25 = 1.
  const CVector2D base = c - u * (std::numbers::sqrt3 / 2.0);
  const CVector2D half = TurnedLeft(u) * 0.5;
  NorthFigure figure;
  figure.triangle.corners = {c + u, base + half, base - half};
  figure.centre = c;
  figure.radius = s;
  figure.baseMiddle = base;
  return figure;
}

MeasureFigure MakeMeasureFigure(const CLine2D& measure, double s) {
  const CVector2D d = measure.GetDirection(s);
  MeasureFigure figure;
  figure.startHead = MakeArrowHead(measure.start, -d);
  figure.endHead = MakeArrowHead(measure.end, d);
  figure.shaft = {measure.start + d, measure.end - d};
  return figure;
}
