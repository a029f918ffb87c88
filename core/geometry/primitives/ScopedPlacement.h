#pragma once

#include "core/geometry/primitives/Matrix.h"

// Multiplies a placement onto GL's model-view matrix for the time of a draw;
// a null placement leaves the matrix as it is.
class ScopedPlacement {
 public:
  explicit ScopedPlacement(const CMatrix3D* matrix) : m_matrix(matrix) {
    if (m_matrix != nullptr) m_matrix->PushGL();
  }
  ~ScopedPlacement() {
    if (m_matrix != nullptr) CMatrix3D::PopGL();
  }
  ScopedPlacement(const ScopedPlacement&) = delete;
  ScopedPlacement& operator=(const ScopedPlacement&) = delete;

 private:
  const CMatrix3D* m_matrix;
};
