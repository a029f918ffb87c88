#pragma once

#include <memory>

#include "core/geometry/primitives/Line.h"
#include "core/geometry/primitives/Loop.h"
#include "core/geometry/primitives/Quad.h"

class CTexture;

// How the underlay-picture wizard turns what the user marked on the picture
// (picture pixels, origin at the picture's centre, y up) into the main work
// plane's picture: a scale in millimetres per picture pixel, a north angle,
// and the picture's corners and texture coordinates on the plane.

// Units of a reference area.
inline constexpr int kAreaSquareMetres = 0;  // ㎡
inline constexpr int kAreaTatami = 1;        // 畳
inline constexpr double kTatamiSquareMetres = 1.65;
// Lengths and areas below this give no scale.
inline constexpr double kMinReference = 0.001;

// The north angle in degrees of a line from the symbol's centre towards
// north: 0 for north up the picture, 90 to the right, 180 down, 270 left.
double GetNorthAngle(const CLine2D& north);
// Millimetres per picture pixel when the line is lengthMm long.
double GetLengthScale(double lengthMm, const CLine2D& measure);
// The area of an outline in square picture pixels, as a positive number.
double GetOutlineArea(const CLoop2D& outline);
// Millimetres per picture pixel when an outline of outlineArea square
// pixels is `area` large in the unit.
double GetAreaScale(double area, int unit, double outlineArea);
// The rectangle with corner 0 at its smallest and corner 2 at its largest x
// and y, counter-clockwise.
CQuad2D NormalizeRect(const CQuad2D& rect);

// The picture as the main work plane takes it.
struct PlaneImage {
  // Alpha 192 is about three quarters opaque: the plan shows over the floor.
  static constexpr uint8_t kAlpha = 192;

  std::unique_ptr<CTexture> texture;
  CQuad2D corners;    // plane millimetres, the axis origin at the plane's origin
  CQuad2D texCoords;  // the picture turned so that the plane's x runs along the axis
  double north = 0.0;
};
// The trim rectangle moved to the axis origin and scaled; the axis direction
// turns the texture coordinates only.
PlaneImage PlacePlaneImage(const CTexture& picture, const CQuad2D& trim, const CLine2D& axis, double scale,
                           double north);
