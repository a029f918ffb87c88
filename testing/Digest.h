#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A 64-bit FNV-1a digest of bytes, for pinning large computed results
// bit for bit in a test without storing them.
class Digest {
 public:
  void Add(const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) m_value = (m_value ^ bytes[i]) * kPrime;
  }
  // The element count first, so that moving a value between lists shows.
  template <typename T>
  void Add(const std::vector<T>& values) {
    const uint64_t count = values.size();
    Add(&count, sizeof count);
    Add(values.data(), values.size() * sizeof(T));
  }
  uint64_t Value() const { return m_value; }

 private:
  static constexpr uint64_t kOffsetBasis = 0xcbf29ce484222325ull;
  static constexpr uint64_t kPrime = 0x100000001b3ull;
  uint64_t m_value = kOffsetBasis;
};
