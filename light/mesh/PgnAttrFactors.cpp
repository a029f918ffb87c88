/*
 * Turns a face's flag bits and level values into lighting factors: a clear flag gives a fixed
 * answer, a set one sends the level to a table lookup that both factors share.
 */
#include "light/mesh/PgnAttrFactors.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/scene/mesh/PgnAttr.h"

namespace lgt {
namespace {

constexpr int kLevelOffset = 5;  // levels -5 .. 5 index 0 .. 10
constexpr size_t kLevelCount = 11;

// By level from -5 to 5; level 0 has no factor of its own.
constexpr std::array<float, kLevelCount> kLumFactor = {0.0003f, 0.001f, 0.0031f, 0.01f, 0.0316f, 0.1f,
                                                       0.316f,  1.0f,   3.16f,   10.0f, 31.6f};
constexpr std::array<float, kLevelCount> kMeshFactor = {1000.0f, 10.0f, 7.5f, 5.0f, 2.5f, 1.0f,
                                                        0.8f,    0.6f,  0.4f, 0.2f, 0.1f};
constexpr float kOtherLumFactor = 0.1f;
constexpr float kOtherMeshFactor = 1.0f;

template <typename Table>
float ByLevel(const Table& table, int level, float other) {
  // Level 2 gives index 7, which is 1.0 in kLumFactor; level 6 gives 11, past the end, and falls
  // back to other.
  const int index = level + kLevelOffset;
  if (index < 0 || index >= static_cast<int>(kLevelCount)) return other;
  return table[static_cast<size_t>(index)];
}

}  // namespace

float GetLumFactor(const CPgnAttr& attr) {
  if ((attr.flags & kSelfLuminous) == 0) return 0.0f;
  // The cast makes the value signed, so a byte of 0xFB reads as level -5 and picks 0.0003.
  return ByLevel(kLumFactor, static_cast<int8_t>(attr.second), kOtherLumFactor);
}

float GetMeshFactor(const CPgnAttr& attr) {
  if ((attr.flags & CPgnAttr::kMeshDivision) == 0) return kOtherMeshFactor;
  return ByLevel(kMeshFactor, attr.level, kOtherMeshFactor);
}

// Any nonzero on sets the bit; the other flags keep their values.
void SetSunFlag(CPgnAttr& attr, int on) {
  attr.flags = on != 0 ? static_cast<uint8_t>(attr.flags | kSunOpening)
                       : static_cast<uint8_t>(attr.flags & ~kSunOpening);
}

}  // namespace lgt
