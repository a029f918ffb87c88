#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/geometry/primitives/Vector.h"

// The big-endian numbers of library surface files (.srf). Floats and
// doubles may be cleaned: values whose top exponent bits are all set (huge,
// infinite, not a number) or all clear (zero, tiny, denormal) read as 0.

// Reads count elements of elemSize bytes; with `clean` each 4- or 8-byte
// value is cleaned; then every run of swapWidth bytes (elemSize for 0) is
// reversed, none below 2. The number of elements read, 0 on failure.
size_t ReadBin(void* buffer, size_t elemSize, size_t swapWidth, size_t count, std::FILE* file, bool clean);
// The same without cleaning.
size_t ReadSwp(void* buffer, size_t elemSize, size_t swapWidth, size_t count, std::FILE* file);

// The most patch-grid vertices one surface file may ask for: some 128 MB of
// grids, many times what a library part holds, while patches sharing finely
// divided sides could otherwise ask a thousand vertices for a hundred bytes.
inline constexpr long long kSrfGridVerticesMax = 4'000'000;

// A surface file being read: its version and typed reads. Every read
// returns false at the end of the file.
class SrfStream {
 public:
  explicit SrfStream(std::FILE* file);

  void SetVersion(int major, int minor) { m_version = major * 256 + minor; }
  // The file's version is at least major.minor (ChkVer).
  bool Ver(int major, int minor) const { return m_version >= major * 256 + minor; }

  bool Byte(uint8_t& v) { return std::fread(&v, 1, 1, m_file) == 1; }
  bool Bytes(uint8_t* v, size_t n) { return n == 0 || std::fread(v, 1, n, m_file) == n; }
  bool Int(int32_t& v) { return ReadSwp(&v, 4, 0, 1, m_file) == 1; }
  bool Float(float& v) { return ReadBin(&v, 4, 0, 1, m_file, true) == 1; }
  bool Double(double& v) { return ReadBin(&v, 8, 0, 1, m_file, true) == 1; }
  bool Vec(CVector3D& v) { return Double(v.x) && Double(v.y) && Double(v.z); }
  bool VecF(CVector3F& v) { return Float(v.x) && Float(v.y) && Float(v.z); }
  // A length (with the closing zero byte) and the bytes, as UTF-8.
  bool Name(std::string& name);
  // A count that the bytes left can hold, each item at least `bytes` long.
  bool Count(int32_t& n, long long bytes);
  bool Fits(long long n, long long bytes);

  // Takes the patch-grid vertices of a surface from what the file may ask
  // for; false once the file asks for more than kSrfGridVerticesMax.
  bool SpendGrid(long long vertices);

  std::FILE* File() const { return m_file; }

 private:
  std::FILE* m_file;
  int m_version = 0;
  long long m_size = 0;  // the file's length
  long long m_gridVertices = 0;
};
