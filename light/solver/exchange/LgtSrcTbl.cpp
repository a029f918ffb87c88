/*
 * Samples the summed form factors of a source's faces over a coarse grid of directions once, in
 * the constructor, and answers later queries by bilinear interpolation between those samples.
 */
#include "light/solver/exchange/LgtSrcTbl.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "light/solver/exchange/FormFactor.h"

namespace {

constexpr double kStep = std::numbers::pi / 4.0;
constexpr double kMetresToMillimetres = 1000.0;
// Within this of the polar axis every azimuth is the same.
constexpr double kOnAxis = 0.001;

}  // namespace

double FacesFactor(const std::vector<std::vector<CVector3D>>& faces, const CVector3D& point, const CVector3D& normal) {
  double sum = 0.0;
  for (const std::vector<CVector3D>& face : faces) sum += lgt::PolygonFactor(face.data(), face.size(), point, normal);
  return sum;
}

CLgtSrcTbl::CLgtSrcTbl(const std::vector<std::vector<CVector3D>>& faces, double reach2)
    : azStep(static_cast<float>(kStep)), polStep(static_cast<float>(kStep)) {
  // The reach comes in square metres and the faces are in millimetres: a reach2 of 25 samples at
  // 5000.
  const double r = kMetresToMillimetres * std::sqrt(reach2);
  for (int i = 0; i < rows; ++i) {
    const double a = i * kStep;
    for (int j = 0; j < cols; ++j) {
      const double b = j * kStep;
      const CVector3D n(-std::cos(a) * std::sin(b), -std::sin(a) * std::sin(b), -std::cos(b));
      // The sample point lies at n * -r and its normal n looks back at the origin.
      values[static_cast<size_t>(i * cols + j)] = static_cast<float>(FacesFactor(faces, n * -r, n) * reach2);
    }
  }
}

float CLgtSrcTbl::Lookup(const CVector3D& d) const {
  const double c = std::sqrt(d.x * d.x + d.y * d.y);
  double a = 0.0;
  if (c > kOnAxis) {
    a = std::acos(std::clamp(d.x / c, -1.0, 1.0));
    // acos covers only half a turn, so a negative y mirrors it: (0, -1, 0) gives three quarters of
    // a turn, row 6.
    if (d.y / c < 0.0) a = 2.0 * std::numbers::pi - a;
  }
  const double b = std::acos(std::clamp(d.z, -1.0, 1.0));
  // A full turn lands on row 8, and row 9 repeats row 1, so the upper neighbour exists without
  // wrapping.
  const int i = std::min(static_cast<int>(a / azStep), rows - 2);
  const int j = std::min(static_cast<int>(b / polStep), cols - 2);
  const double fa = a / azStep - i;
  const double fb = b / polStep - j;
  const auto at = [&](int row, int col) { return static_cast<double>(values[static_cast<size_t>(row * cols + col)]); };
  const double lo = at(i, j) + (at(i + 1, j) - at(i, j)) * fa;
  const double hi = at(i, j + 1) + (at(i + 1, j + 1) - at(i, j + 1)) * fa;
  return static_cast<float>(lo + (hi - lo) * fb);
}
