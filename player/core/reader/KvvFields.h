#pragma once

#include <cstdint>
#include <vector>

#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"

// Single fields of viewer files as values, and the checks of counts and
// indices read from them.
namespace kvv {

template <typename T>
T ReadField(CArchive& ar) {
  T value{};
  ar >> value;
  return value;
}

inline uint8_t Byte(CArchive& ar) { return ReadField<uint8_t>(ar); }

// Passes over count bytes that must all be there.
inline void Skip(CArchive& ar, uint64_t count) {
  if (count > ar.Remaining()) throw CArchiveException(CArchiveException::endOfFile);
  std::vector<uint8_t> scratch(static_cast<size_t>(count));
  ar.ReadExact(scratch.data(), scratch.size());
}

// A count whose items take at least bytesEach / perByte bytes must fit in the bytes left.
inline void CheckCount(CArchive& ar, int64_t count, uint64_t bytesEach, uint64_t perByte = 1) {
  if (count < 0 || static_cast<uint64_t>(count) * bytesEach > ar.Remaining() * perByte)
    throw CArchiveException(CArchiveException::endOfFile);
}

// The 16-byte version record at the head of materials, textures and
// animation sets; only its byte 5 gates their fields.
inline constexpr size_t kVersionRecordSize = 16;
inline constexpr size_t kVersionRecordByte = 5;
inline uint8_t ReadVersionRecord(CArchive& ar) {
  uint8_t record[kVersionRecordSize] = {};
  ar.ReadExact(record, kVersionRecordSize);
  return record[kVersionRecordByte];
}

// The bytes that material and texture records of version 2 or later carry before their names.
inline constexpr int kMaterialGapBytes = 7;

// The smallest material record: version record, three int32, empty name,
// five flag bytes, eight floats and the end byte.
inline constexpr uint64_t kMaterialMinBytes = kVersionRecordSize + 12 + 1 + 5 + 32 + 1;

// A picture record, checked and passed over: its pixels are not kept.
void SkipPicture(CArchive& ar);

inline void CheckIndex(int64_t index, size_t size) {
  if (index < 0 || static_cast<uint64_t>(index) >= size) throw CArchiveException(CArchiveException::badIndex);
}

}  // namespace kvv
