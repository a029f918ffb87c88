/*
 * Converts the settings record to and from its stored bytes by copying the object's memory, so the
 * struct has to stay trivially copyable.
 */
#include "core/scene/element/OrvState.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/os/Time.h"

static_assert(std::endian::native == std::endian::little, "the record's image is little-endian");

COrvState::COrvState() : m_time(static_cast<int32_t>(CTime::GetCurrentTime().To32())) {}

std::array<uint8_t, COrvState::kSize> COrvState::ToBytes() const {
  std::array<uint8_t, kSize> bytes;
  std::memcpy(bytes.data(), this, kSize);
  return bytes;
}

// A longer image is cut at kSize; after a shorter one the remaining fields keep their present
// values.
void COrvState::FromBytes(const uint8_t* bytes, size_t size) { std::memcpy(this, bytes, std::min(size, kSize)); }
