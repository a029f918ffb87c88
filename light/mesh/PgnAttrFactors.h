#pragma once

class CPgnAttr;

// What a face's attribute record asks of the lighting calculation: how
// bright a self-luminous face shines, how finely its mesh is cut, and
// whether it belongs to a sun opening.
namespace lgt {

// Flag bits that only the lighting engine gives meaning to.
inline constexpr unsigned char kSelfLuminous = 0x08;  // level in the second byte
inline constexpr unsigned char kSunOpening = 0x40;

// 0 for a face that does not shine; else by its level, 1 at level 2, a
// factor of about 3.16 a level.
float GetLumFactor(const CPgnAttr& attr);
// 1 unless the face has its own mesh division; else by its level, finer
// (below 1) for positive levels, coarser for negative ones.
float GetMeshFactor(const CPgnAttr& attr);
void SetSunFlag(CPgnAttr& attr, int on);

}  // namespace lgt
