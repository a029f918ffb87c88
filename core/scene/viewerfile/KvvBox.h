#pragma once

#include <cstdint>

#include "core/geometry/primitives/Box.h"
#include "core/geometry/primitives/Vector.h"

// Codes of a value quantised in a box: 8-bit codes take 255 steps over the
// box size, 16-bit codes 65535; a flat axis codes every value as 0.
inline constexpr int kKvvCode8Steps = 255;
inline constexpr int kKvvCode16Steps = 65535;

// A float box of positions with the quantisation of viewer files.
class CBox3F {
 public:
  // Empty: every point extends it.
  void Reset();
  void AddPnt(const CVector3F& p);
  // Stores max - min.
  void CalcSize();
  float GetMaxLen() const;

  // Per axis (value - min) x steps / size, truncated, kept within 0..steps.
  void Code(const CVector3F& p, int steps, uint32_t out[3]) const;
  CVector3F Decode(const uint32_t code[3], int steps) const;

  CVector3F min{kEmpty, kEmpty, kEmpty};
  CVector3F max{-kEmpty, -kEmpty, -kEmpty};
  CVector3F size;

 private:
  static constexpr float kEmpty = 1e10f;
};

// The codes of texture coordinates in a texture-coordinate box; its size is
// max - min.
void KvvTexCode(const CBox2F& box, const CTexCoord& t, int steps, uint32_t out[2]);
CTexCoord KvvTexDecode(const CBox2F& box, const uint32_t code[2], int steps);
// The larger extent of a texture-coordinate box.
float KvvTexMaxLen(const CBox2F& box);

// One axis of either box.
uint32_t KvvBoxCode(float value, float min, float size, int steps);
float KvvBoxDecode(uint32_t code, float min, float size, int steps);
