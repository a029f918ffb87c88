#include "core/scene/viewerfile/KvvBlock.h"

#include <zlib.h>

#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"

namespace {

// zlib never inflates a stream by more than this factor: a larger raw length is a damaged block.
constexpr uint64_t kMaxInflateRatio = 1032;

}  // namespace

void WriteZipBlock(CArchive& ar, const std::vector<uint8_t>& bytes) {
  const auto length = static_cast<int32_t>(bytes.size());
  ar << length;
  if (length == 0) return;
  // Compressed output that would not be smaller than the bytes is not taken.
  std::vector<uint8_t> packed(bytes.size());
  uLongf packedLength = static_cast<uLongf>(packed.size());
  if (compress(packed.data(), &packedLength, bytes.data(), static_cast<uLong>(bytes.size())) == Z_OK) {
    ar << static_cast<int32_t>(packedLength);
    ar.Write(packed.data(), packedLength);
    return;
  }
  ar << static_cast<int32_t>(0);
  ar.Write(bytes.data(), bytes.size());
}

std::vector<uint8_t> ReadZipBlock(CArchive& ar) {
  int32_t length = 0;
  ar >> length;
  return ReadZipBlock(ar, length);
}

std::vector<uint8_t> ReadZipBlock(CArchive& ar, int32_t length) {
  if (length == 0) return {};
  if (length < 0) throw CArchiveException(CArchiveException::badIndex);
  int32_t packedLength = 0;
  ar >> packedLength;
  if (packedLength < 0 || static_cast<uint64_t>(packedLength) > ar.Remaining())
    throw CArchiveException(CArchiveException::endOfFile);
  if (packedLength == 0) {
    if (static_cast<uint64_t>(length) > ar.Remaining()) throw CArchiveException(CArchiveException::endOfFile);
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    ar.ReadExact(bytes.data(), bytes.size());
    return bytes;
  }
  if (static_cast<uint64_t>(length) > static_cast<uint64_t>(packedLength) * kMaxInflateRatio)
    throw CArchiveException(CArchiveException::badIndex);
  std::vector<uint8_t> packed(static_cast<size_t>(packedLength));
  ar.ReadExact(packed.data(), packed.size());
  std::vector<uint8_t> bytes(static_cast<size_t>(length));
  uLongf inflated = static_cast<uLongf>(bytes.size());
  if (uncompress(bytes.data(), &inflated, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
      inflated != bytes.size())
    throw CArchiveException(CArchiveException::badIndex);
  return bytes;
}
