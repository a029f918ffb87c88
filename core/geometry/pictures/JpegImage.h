#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/geometry/pictures/ImageImpl.h"

inline constexpr int kDefaultJpegQuality = 85;

// The quality of every JPEG written, shared by the whole module (0..100).
int GetJpegQuality();
void SetJpegQuality(int quality);

// A JPEG picture: 8-bit grey or 24-bit colour rows exactly as the JPEG
// library delivers and takes them (red, green, blue), from a named file, an
// open stream, or bytes in memory.
class CImageJpgImpl : public CImageFileImpl {
 public:
  using CImageFileImpl::CImageFileImpl;

  // Reads the named file, else the memory given by SetMemory, else `stream`.
  // Data that cannot be decoded gives 0, and no picture once decoding had
  // begun. A stream is never closed: its owner closes it.
  int Read(const std::string& name) override;
  // Writes a baseline JPEG at the module's quality to the named file, else to
  // `stream`. A named file appears only when it was written completely; a
  // failure leaves whatever was there before and returns 0.
  int Write(const std::string& name) override;

  // Bytes to read when there is no file name; the caller keeps them alive.
  void SetMemory(const uint8_t* data, size_t size) {
    m_memory = data;
    m_memorySize = size;
  }

  int quality = kDefaultJpegQuality;

 private:
  bool CanEncode() const;
  // Null file: the memory bytes.
  int Decode(std::FILE* file);
  int Encode(std::FILE* file) const;

  const uint8_t* m_memory = nullptr;
  size_t m_memorySize = 0;
};
