#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// A test-only encoder of viewer-file bytes, little-endian, written from the
// record layouts: each call appends one field.
class KvvEncoder {
 public:
  KvvEncoder& U8(uint8_t v) { return Put(v); }
  KvvEncoder& I8(int8_t v) { return Put(v); }
  KvvEncoder& I16(int16_t v) { return Put(v); }
  KvvEncoder& U16(uint16_t v) { return Put(v); }
  KvvEncoder& I32(int32_t v) { return Put(v); }
  KvvEncoder& U32(uint32_t v) { return Put(v); }
  KvvEncoder& F32(float v) { return Put(v); }
  KvvEncoder& F64(double v) { return Put(v); }
  // A 16-double matrix: the identity moved by (x, y, z).
  KvvEncoder& Matrix(double x = 0, double y = 0, double z = 0) {
    for (double v : {1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, x, y, z, 1.0}) F64(v);
    return *this;
  }
  KvvEncoder& Floats(std::initializer_list<float> values) {
    for (float v : values) F32(v);
    return *this;
  }
  KvvEncoder& Raw(std::initializer_list<uint8_t> values) {
    bytes.insert(bytes.end(), values);
    return *this;
  }
  KvvEncoder& Raw(const std::vector<uint8_t>& values) {
    bytes.insert(bytes.end(), values.begin(), values.end());
    return *this;
  }
  KvvEncoder& Zeros(size_t count) {
    bytes.insert(bytes.end(), count, 0);
    return *this;
  }
  // An archive string of fewer than 255 bytes.
  KvvEncoder& Str(const std::string& s) {
    U8(static_cast<uint8_t>(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
  // A sub-block stored raw: raw length L, compressed length 0, the bytes.
  KvvEncoder& RawBlock(const std::vector<uint8_t>& data) {
    I32(static_cast<int32_t>(data.size()));
    if (!data.empty()) I32(0).Raw(data);
    return *this;
  }
  std::vector<uint8_t> bytes;

 private:
  template <typename T>
  KvvEncoder& Put(T v) {
    uint8_t raw[sizeof(T)];
    std::memcpy(raw, &v, sizeof(T));
    bytes.insert(bytes.end(), raw, raw + sizeof(T));
    return *this;
  }
};
