#include "core/scene/viewerfile/KvvMatrix.h"

#include <initializer_list>

#include "core/geometry/primitives/Matrix.h"
#include "platform/io/Archive.h"

namespace {

// Element numbers of the matrix (OpenGL order: row r column c is r * 4 + c).
constexpr std::initializer_list<int> kRowsXY = {0, 1, 2, 4, 5, 6};
constexpr std::initializer_list<int> kRowZ = {8, 9, 10};
constexpr std::initializer_list<int> kTranslation = {12, 13, 14};
constexpr std::initializer_list<int> kColumn3 = {3, 7};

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
  ForEachElement(mode, [&](int i) {
    float value = 0.0f;
    ar >> value;
    matrix.m[static_cast<size_t>(i)] = value;
  });
  return matrix;
}
