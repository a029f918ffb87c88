#include "core/scene/viewerfile/KvvMatrix.h"

#include <initializer_list>

#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/primitives/Vector.h"
#include "platform/io/Archive.h"

namespace {

// Element numbers of the matrix (OpenGL order: row r column c is r * 4 + c).
constexpr std::initializer_list<int> kRowsXY = {0, 1, 2, 4, 5, 6};
constexpr std::initializer_list<int> kRowZ = {8, 9, 10};
constexpr std::initializer_list<int> kTranslation = {12, 13, 14};
constexpr std::initializer_list<int> kColumn3 = {3, 7};
// First elements of the x and y axes.
constexpr size_t kRowXAt = 0;
constexpr size_t kRowYAt = 4;

template <typename Visit>
void ForEachElement(uint8_t mode, Visit visit) {
  if ((mode & kKvvMatrixAxesXY) != 0)
    for (int i : kRowsXY) visit(i);
  if ((mode & kKvvMatrixAxisZ) != 0)
    for (int i : kRowZ) visit(i);
  for (int i : kTranslation) visit(i);
  if ((mode & kKvvMatrixProjective) != 0)
    for (int i : kColumn3) visit(i);
}

}  // namespace

void WriteKvvMatrix(CArchive& ar, const CMatrix3D& matrix, uint8_t mode) {
  ForEachElement(mode, [&](int i) { ar << static_cast<float>(matrix.m[static_cast<size_t>(i)]); });
}

CMatrix3D ReadKvvMatrix(CArchive& ar, uint8_t mode) {
  CMatrix3D matrix;
  // Without their record the x and y axes are zero.
  if ((mode & kKvvMatrixAxesXY) == 0)
    for (int i : kRowsXY) matrix.m[static_cast<size_t>(i)] = 0.0;
  ForEachElement(mode, [&](int i) {
    float value = 0.0f;
    ar >> value;
    matrix.m[static_cast<size_t>(i)] = value;
  });
  if ((mode & kKvvMatrixAxisZ) == 0) {
    // Without its own record the z axis is the unit vector of x cross y.
    const auto axis = [&](size_t at) {
      return CVector3F(static_cast<float>(matrix.m[at]), static_cast<float>(matrix.m[at + 1]),
                       static_cast<float>(matrix.m[at + 2]));
    };
    const CVector3F z = axis(kRowXAt).Cross(axis(kRowYAt)).Unit();
    const float values[] = {z.x, z.y, z.z};
    size_t k = 0;
    for (int i : kRowZ) matrix.m[static_cast<size_t>(i)] = values[k++];
  }
  return matrix;
}
