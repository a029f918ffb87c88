#pragma once

#include <cstdint>
#include <memory>

#include "core/scene/projection/Projection.h"

class CBox3D;
class CTexture;

// A new projection of a kind (planar, six-face, cylindrical or spherical)
// fitted around a box for a texture: named after the texture and linked to
// it, turned by its rotation, its frame at the box centre with the z axis
// across the box's thinnest extent, and sized from the pattern size and the
// box. Null for any other kind.
std::unique_ptr<CProjection> FitProjection(uint8_t kind, CTexture& texture, const CBox3D& box);
