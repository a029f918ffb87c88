#pragma once

#include <cstddef>

#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"

// Small reading steps shared by the readers of the light document archive.
namespace kvr {

// A count or index that does not fit its file or list.
[[noreturn]] inline void Damaged() { throw CArchiveException(CArchiveException::badIndex); }

template <typename T>
T Get(CArchive& ar) {
  T value{};
  ar >> value;
  return value;
}

// Fails as a cut file unless the bytes are left.
inline void Need(CArchive& ar, size_t bytes) {
  if (bytes > ar.Remaining()) throw CArchiveException(CArchiveException::endOfFile);
}

inline void Skip(CArchive& ar, size_t bytes) {
  Need(ar, bytes);
  for (size_t i = 0; i < bytes; ++i) Get<unsigned char>(ar);
}

}  // namespace kvr
