#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "core/geometry/primitives/Vector.h"

// Library surface files written byte by byte, big-endian, for the cases the
// stored fixtures do not show.
class SrfBytes {
 public:
  // The 24-byte header and the version word of major.minor.
  SrfBytes(uint8_t major, uint8_t minor) {
    std::string header = "Glimra         srf      ";
    bytes.assign(header.begin(), header.end());
    bytes.insert(bytes.end(), {0xFF, 0x03, major, minor});
  }

  SrfBytes& U8(uint8_t v) {
    bytes.push_back(v);
    return *this;
  }
  SrfBytes& I32(int32_t v) { return Big(static_cast<uint32_t>(v)); }
  SrfBytes& F32(float v) { return Big(std::bit_cast<uint32_t>(v)); }
  SrfBytes& F64(double v) {
    const auto bits = std::bit_cast<uint64_t>(v);
    Big(static_cast<uint32_t>(bits >> 32));
    return Big(static_cast<uint32_t>(bits));
  }
  SrfBytes& Vec(const CVector3D& v) { return F64(v.x).F64(v.y).F64(v.z); }
  // A name with its closing zero byte.
  SrfBytes& Name(const std::string& name) {
    I32(static_cast<int32_t>(name.size() + 1));
    bytes.insert(bytes.end(), name.begin(), name.end());
    return U8(0);
  }
  // Scale, translation, rotation and centre of the files from 1.1 to 2.7.
  SrfBytes& Placement() { return F64(1.0).Vec({}).Vec({}).Vec({}); }

  std::vector<uint8_t> bytes;

 private:
  SrfBytes& Big(uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(v >> shift));
    return *this;
  }
};

// A version 1.1 patch surface without objects: four curved sides of the unit
// square, each divided `div` times, shared by `patches` patches.
inline SrfBytes SharedSidesSurface(int patches, uint8_t div) {
  SrfBytes f(1, 1);
  f.I32(0).I32(1);                                 // no objects, one surface
  f.U8(0).I32(0).Vec({0, 0, 0}).Vec({1, 1, 0.5});  // form, material, box
  f.Placement().I32(1).I32(4).I32(4);              // one group, four sides, four points
  for (const CVector3D& p : {CVector3D(0, 0, 0), CVector3D(1, 0, 0), CVector3D(0, 1, 0), CVector3D(1, 1, 0)}) f.Vec(p);
  const int32_t ends[4][2] = {{0, 1}, {2, 3}, {0, 2}, {1, 3}};
  for (const auto& e : ends) f.U8(1).U8(div).I32(e[0]).I32(e[1]).Vec({0.3, 0.3, 0.5}).Vec({0.6, 0.6, 0.5});
  f.U8(0).I32(patches);
  for (int i = 0; i < patches; ++i) {
    f.I32(0).I32(1).I32(2).I32(3).U8(1).U8(1).U8(1).U8(1);
    for (int k = 0; k < 4; ++k) f.Vec({0.5, 0.5, 0.5});
  }
  return f.U8(0);  // no projection
}
