#pragma once

#include <array>
#include <vector>

#include "core/geometry/primitives/Vector.h"

// The direction table of a polygon source: how strongly the polygon's faces
// together light a point that faces them, by direction from the source's
// origin, so that a far receiver needs one lookup instead of every face.
// Values are form factors times the squared sample distance in square
// metres, 10 azimuth x 6 polar steps of a quarter turn's half.
class CLgtSrcTbl {
 public:
  static constexpr int kRows = 10;
  static constexpr int kCols = 6;

  // faces: each face's corners in the source frame, wound as the contour
  // integral wants them; reach2: the squared sample distance in m^2.
  CLgtSrcTbl(const std::vector<std::vector<CVector3D>>& faces, double reach2);
  virtual ~CLgtSrcTbl() = default;

  // Bilinear between the samples around the unit direction d.
  float Lookup(const CVector3D& d) const;

  int rows = kRows;
  int cols = kCols;
  float azStep;
  float polStep;
  std::array<float, kRows * kCols> values{};
};

// The sum of the faces' contour form factors at a point with its normal.
double FacesFactor(const std::vector<std::vector<CVector3D>>& faces, const CVector3D& point, const CVector3D& normal);
