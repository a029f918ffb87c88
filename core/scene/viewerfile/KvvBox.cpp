/*
 * Maps floats to integer steps across an extent and back, one axis at a time, with positions and
 * texture coordinates going through the same two scalar functions. A position box is grown point
 * by point and must have CalcSize run after the last point, because coding and decoding scale by
 * the stored size. Texture boxes work out their extent on each call.
 */
#include "core/scene/viewerfile/KvvBox.h"

#include <algorithm>

uint32_t KvvBoxCode(float value, float min, float size, int steps) {
  // A flat axis would divide by zero; code 0 decodes to min, which is its one value. An empty box
  // has size -2e10 and also lands here.
  if (size <= 0.0f) return 0;
  // With min 0, size 2 and 255 steps, value 1 gives 127.5, is cut to 127 and decodes to about
  // 0.996.
  const double code = static_cast<double>(value - min) * steps / size;
  if (code <= 0.0) return 0;
  return static_cast<uint32_t>(std::min(code, static_cast<double>(steps)));
}

float KvvBoxDecode(uint32_t code, float min, float size, int steps) {
  return min + static_cast<float>(static_cast<double>(code) * size / steps);
}

void CBox3F::Reset() {
  min = {kEmpty, kEmpty, kEmpty};
  max = {-kEmpty, -kEmpty, -kEmpty};
  size = {};
}

void CBox3F::AddPnt(const CVector3F& p) {
  min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
  max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
}

void CBox3F::CalcSize() { size = {max.x - min.x, max.y - min.y, max.z - min.z}; }

float CBox3F::GetMaxLen() const { return std::max({size.x, size.y, size.z}); }

void CBox3F::Code(const CVector3F& p, int steps, uint32_t out[3]) const {
  out[0] = KvvBoxCode(p.x, min.x, size.x, steps);
  out[1] = KvvBoxCode(p.y, min.y, size.y, steps);
  out[2] = KvvBoxCode(p.z, min.z, size.z, steps);
}

CVector3F CBox3F::Decode(const uint32_t code[3], int steps) const {
  return {KvvBoxDecode(code[0], min.x, size.x, steps), KvvBoxDecode(code[1], min.y, size.y, steps),
          KvvBoxDecode(code[2], min.z, size.z, steps)};
}

void KvvTexCode(const CBox2F& box, const CTexCoord& t, int steps, uint32_t out[2]) {
  out[0] = KvvBoxCode(t.u, box.min.u, box.max.u - box.min.u, steps);
  out[1] = KvvBoxCode(t.v, box.min.v, box.max.v - box.min.v, steps);
}

CTexCoord KvvTexDecode(const CBox2F& box, const uint32_t code[2], int steps) {
  return {KvvBoxDecode(code[0], box.min.u, box.max.u - box.min.u, steps),
          KvvBoxDecode(code[1], box.min.v, box.max.v - box.min.v, steps)};
}

float KvvTexMaxLen(const CBox2F& box) { return std::max(box.max.u - box.min.u, box.max.v - box.min.v); }
