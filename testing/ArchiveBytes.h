#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "platform/io/Archive.h"
#include "platform/io/MemFile.h"

// The bytes that `write` stores through a memory archive.
template <typename Writer>
std::vector<uint8_t> StoreBytes(Writer write) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    write(ar);
    ar.Close();
  }
  return file.Detach();
}

// Runs `read` on a loading archive over the given bytes.
template <typename Reader>
void LoadBytes(const std::vector<uint8_t>& bytes, Reader read) {
  CMemFile file(bytes.data(), bytes.size());
  CArchive ar(&file, CArchive::load);
  read(ar);
}

// Little-endian bytes of a value, for building expected layouts by hand.
template <typename T>
std::vector<uint8_t> LeBytes(T value) {
  std::vector<uint8_t> bytes(sizeof(T));
  std::memcpy(bytes.data(), &value, sizeof(T));
  return bytes;
}

inline std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}
