#pragma once

#include <cstdint>

class CArchive;
class CMatrix3D;

// Matrix records of viewer files: the parts of a placement that a mode selects, as floats.
inline constexpr uint8_t kKvvMatrixAxesXY = 1;      // X and Y axes
inline constexpr uint8_t kKvvMatrixAxisZ = 2;       // Z axis
inline constexpr uint8_t kKvvMatrixProjective = 8;  // column 3 of rows 0 and 1
inline constexpr uint8_t kKvvMatrixPlacement = kKvvMatrixAxesXY | kKvvMatrixAxisZ;
inline constexpr uint8_t kKvvMatrixProjection = kKvvMatrixAxesXY | kKvvMatrixProjective;

// Rows 0 and 1 (columns 0-2), row 2, the translation, then column 3 of rows
// 0 and 1, each as the mode asks; the translation always.
void WriteKvvMatrix(CArchive& ar, const CMatrix3D& matrix, uint8_t mode);
// Reads into an identity matrix the parts the mode selects: the x and y axes
// are zero without theirs, and the z axis is then the unit vector of x cross y.
CMatrix3D ReadKvvMatrix(CArchive& ar, uint8_t mode);
