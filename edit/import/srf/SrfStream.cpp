/*
 * Turns the big-endian bytes of a surface file into native numbers, and guards the counts read
 * from it. Typed reads go through ReadBin, which reads, optionally cleans and then reverses the
 * bytes. SrfStream remembers the file's length, so a count can be compared with the bytes left
 * before anything is allocated for it.
 */
#include "edit/import/srf/SrfStream.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "edit/import/ImportFile.h"

namespace {

// A big-endian value whose top exponent bits are all set or all clear.
bool Unclean(const uint8_t* v) {
  // The test works on bytes still in file order. It sees the sign and the top eight exponent bits:
  // the whole exponent of a float, but only part of a double's eleven bits, so very large or small
  // finite doubles count as unclean too.
  const bool high = (v[0] & 0x7F) == 0x7F && (v[1] & 0x80) != 0;
  const bool low = (v[0] & 0x7F) == 0 && (v[1] & 0x80) == 0;
  return high || low;
}

size_t ReadRaw(void* buffer, size_t elemSize, size_t count, std::FILE* file) {
  size_t got = std::fread(buffer, elemSize, count, file);
  // A read that yields nothing is tried once more; a partial one is returned as it is.
  if (got == 0 && count > 0) got = std::fread(buffer, elemSize, count, file);
  return got;
}

void Swap(uint8_t* bytes, size_t total, size_t width) {
  // A width of 0 would never advance the loop below, and single bytes need no reversal.
  if (width < 2) return;
  for (size_t at = 0; at + width <= total; at += width) std::reverse(bytes + at, bytes + at + width);
}

}  // namespace

size_t ReadBin(void* buffer, size_t elemSize, size_t swapWidth, size_t count, std::FILE* file, bool clean) {
  const size_t got = ReadRaw(buffer, elemSize, count, file);
  auto* bytes = static_cast<uint8_t*>(buffer);
  // Cleaning must come before the swap, because Unclean expects the sign and exponent in the first
  // two bytes.
  if (clean && (elemSize == 4 || elemSize == 8)) {
    for (size_t i = 0; i < got; ++i) {
      uint8_t* v = bytes + i * elemSize;
      if (Unclean(v)) std::memset(v, 0, elemSize);
    }
  }
  Swap(bytes, got * elemSize, swapWidth == 0 ? elemSize : swapWidth);
  return got;
}

size_t ReadSwp(void* buffer, size_t elemSize, size_t swapWidth, size_t count, std::FILE* file) {
  return ReadBin(buffer, elemSize, swapWidth, count, file, false);
}

SrfStream::SrfStream(std::FILE* file) : m_file(file) {
  // The length is counted from the start of the file, even if the stream is opened further in, so
  // that Fits can subtract the current position.
  const long here = std::ftell(file);
  m_size = here + BytesLeft(file);
}

bool SrfStream::Name(std::string& name) {
  int32_t length = 0;
  if (!Count(length, 1)) return false;
  std::vector<char> bytes(static_cast<size_t>(length));
  if (length > 0 && std::fread(bytes.data(), 1, bytes.size(), m_file) != bytes.size()) return false;
  // The name ends at its first zero byte, or at the stored length if it has none; a length of 0
  // gives an empty name.
  const size_t end = std::find(bytes.begin(), bytes.end(), '\0') - bytes.begin();
  name = NameFromFile(std::string_view(bytes.data(), end));
  return true;
}

bool SrfStream::SpendGrid(long long vertices) {
  // The total runs over the whole file and is never reset; exactly kSrfGridVerticesMax still
  // passes.
  m_gridVertices += vertices;
  return m_gridVertices <= kSrfGridVerticesMax;
}

bool SrfStream::Count(int32_t& n, long long bytes) { return Int(n) && Fits(n, bytes); }

bool SrfStream::Fits(long long n, long long bytes) {
  if (n < 0) return false;
  const long long left = m_size - std::ftell(m_file);
  // Dividing the bytes left avoids the overflow that n * bytes could have, and the lower bound of
  // 1 avoids a division by zero.
  return n == 0 || n <= left / std::max(bytes, 1LL);
}
