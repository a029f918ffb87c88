#pragma once

#include <array>
#include <cstdint>

class CMaterial;

// A colour channel 0..1 as a viewer-file byte (clamped, x 255, truncated).
uint8_t KvvChannel(float value);
// The face colour of viewer files: the material's colour and alpha, or for a
// textured face white with the opacity of a transparent material; white
// without a material.
std::array<uint8_t, 4> KvvFaceColor(const CMaterial* material, bool textured);
// The self-illumination byte of patch and object records: the material's
// reflection x 255 when its reflection switch is on, else 0. The viewers take
// it as the surface's mirror switch and strength.
uint8_t KvvSelfIllumination(const CMaterial* material);
// The colour of a light-emitting surface: emission x colour per channel, or black without a material.
std::array<uint8_t, 3> KvvEmissionColor(const CMaterial* material);
