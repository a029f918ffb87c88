#pragma once

#include <array>

class CMaterial;
class CTexture;

// What a surface reflects of the light it receives, red, green and blue:
// nothing for an emitter (its light is its own) or without a material; else
// the mean colour of its texture when it has one, else its material's colour,
// times the material's brightness factor. Every set-up of the calculation
// takes it from here, so a surface reflects the same whenever its texture
// came.
std::array<float, 3> SurfaceReflectance(const CMaterial* material, const CTexture* texture);
