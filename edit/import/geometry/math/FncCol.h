#pragma once

#include "core/geometry/primitives/Vector.h"

// Hue (0 to 360), lightness and saturation (0 to 100) of a colour whose
// channels run from 0 to 255.
CVector3D CvtRGBToHLS(double r, double g, double b);
