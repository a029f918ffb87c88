#pragma once

#include "core/geometry/pictures/Color.h"
#include "core/geometry/primitives/Vector.h"

class CMaterial;

// The colour times the material's brightness factor when its factor switch
// is on, else the colour as it is (alpha unchanged).
CColor GetFactorColor(const CMaterial& material, const CColor& color);
// The same on a light value in place.
void ApplyFactor(const CMaterial& material, CVector3F& light);
