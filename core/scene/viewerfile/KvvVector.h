#pragma once

#include "core/geometry/primitives/Vector.h"

class CArchive;

// A vector of viewer files: three floats x, y, z.
void WriteKvvVector(CArchive& ar, const CVector3D& v);
void WriteKvvVector(CArchive& ar, const CVector3F& v);
CVector3D ReadKvvVector(CArchive& ar);
