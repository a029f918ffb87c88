/*
 * Turns marks made on the picture into an image placed on the plane. The measuring functions give
 * a north angle and a scale in millimetres per pixel, taken from a line or an outline;
 * PlacePlaneImage then uses such values to build the corners, the texture coordinates and a partly
 * transparent texture.
 */
#include "model/elements/underlay/underlay/PlaneImage.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Texture.h"

namespace {

constexpr double kFullTurn = 360.0;
constexpr double kQuarterTurn = 90.0;
constexpr double kSquareMillimetresPerMetre = 1.0e6;
constexpr int kRgbaBytes = 4;
constexpr int kAlphaByte = 3;

double Degrees(double radians) { return radians * 180.0 / std::numbers::pi; }

}  // namespace

double GetNorthAngle(const CLine2D& north) {
  double angle = 0.0;
  north.GetVector().GetAngle(angle);
  // GetAngle runs counter-clockwise from x, north clockwise from up, hence the quarter turn. A
  // line to the right has angle 0 and gives 450, brought back to 90; one straight up gives 360,
  // brought back to 0.
  const double north360 = kFullTurn - Degrees(angle) + kQuarterTurn;
  return north360 >= kFullTurn ? north360 - kFullTurn : north360;
}

double GetLengthScale(double lengthMm, const CLine2D& measure) { return lengthMm / measure.GetLength(); }

double GetOutlineArea(const CLoop2D& outline) {
  double twice = 0.0;
  const auto& p = outline.points;
  // Sums signed triangles fanned out from point 0, so dents in the outline subtract. Fewer than
  // three points give 0.
  for (size_t i = 1; i + 1 < p.size(); ++i) twice += (p[i] - p[0]).Cross(p[i + 1] - p[0]);
  return std::abs(twice) / 2.0;
}

double GetAreaScale(double area, int unit, double outlineArea) {
  const double squareMetres = unit == kAreaTatami ? area * kTatamiSquareMetres : area;
  // The root is needed because area grows with the square of the scale: 10 ㎡ over 100000 square
  // pixels is 100 square millimetres each, so 10 mm a pixel.
  return std::sqrt(squareMetres * kSquareMillimetresPerMetre / outlineArea);
}

CQuad2D NormalizeRect(const CQuad2D& rect) {
  double xMin = rect.corners[0].x;
  double xMax = xMin;
  double yMin = rect.corners[0].y;
  double yMax = yMin;
  for (const CVector2D& c : rect.corners) {
    xMin = std::min(xMin, c.x);
    xMax = std::max(xMax, c.x);
    yMin = std::min(yMin, c.y);
    yMax = std::max(yMax, c.y);
  }
  return CQuad2D({xMin, yMin}, {xMax, yMin}, {xMax, yMax}, {xMin, yMax});
}

PlaneImage PlacePlaneImage(const CTexture& picture, const CQuad2D& trim, const CLine2D& axis, double scale,
                           double north) {
  PlaneImage image;
  image.texture = std::make_unique<CTexture>(picture);
  if (CBMP* bitmap = image.texture->GetPicture(); bitmap != nullptr && bitmap->GetBitCount() == CBMP::kBitCount32) {
    for (int y = 0; y < bitmap->m_height; ++y) {
      uint8_t* row = bitmap->m_pBits.data() + static_cast<size_t>(y) * static_cast<size_t>(bitmap->m_stride);
      for (int x = 0; x < bitmap->m_width; ++x) row[x * kRgbaBytes + kAlphaByte] = PlaneImage::kAlpha;
    }
  }
  const CVector2D origin = axis.start;
  double angle = 0.0;
  axis.GetVector().GetAngle(angle);
  const double width = picture.m_pixelWidth;
  const double height = picture.m_pixelHeight;
  for (int i = 0; i < CQuad2D::kCornerCount; ++i) {
    const CVector2D offset = trim.corners[i] - origin;
    image.corners.corners[i] = offset * scale;
    CVector2D turned = offset;
    turned.Rotate(angle);
    const CVector2D q = origin + turned;
    // Adding 0.5 moves the origin from the picture's centre to the texture's corner: x -100 in a
    // 256 wide texture becomes 0.109375.
    image.texCoords.corners[i] = {q.x / width + 0.5, q.y / height + 0.5};
  }
  image.north = north;
  return image;
}
