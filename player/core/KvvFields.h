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

inline void CheckIndex(int64_t index, size_t size) {
  if (index < 0 || static_cast<uint64_t>(index) >= size) throw CArchiveException(CArchiveException::badIndex);
}

}  // namespace kvv
