#include "core/scene/viewerfile/KvvBlock.h"

#include <zlib.h>

#include <algorithm>

#include "core/scene/viewerfile/KvvInflate.h"
#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"

namespace {

// The first room an inflated block gets; it doubles as the output comes.
constexpr size_t kFirstRoom = size_t{64} << 10;

// Takes `bytes` more from the budget; false when it has not that much left.
bool Charge(KvvBlockBudget& budget, uint64_t bytes) {
  if (bytes > budget.limit - std::min(budget.used, budget.limit)) return false;
  budget.used += bytes;
  return true;
}

// Inflates the packed bytes into exactly `length` bytes, the buffer growing
// with the output and charged to the budget as it grows.
std::vector<uint8_t> Inflate(const std::vector<uint8_t>& packed, size_t length, KvvBlockBudget& budget) {
  std::vector<uint8_t> bytes;
  const auto take = [&](const uint8_t* data, size_t size) {
    if (size > length - bytes.size()) return false;  // more than the block announced
    if (bytes.size() + size > bytes.capacity()) {
      const size_t room = std::min(length, std::max({bytes.size() + size, 2 * bytes.capacity(), kFirstRoom}));
      if (!Charge(budget, room - bytes.capacity())) return false;
      bytes.reserve(room);
    }
    bytes.insert(bytes.end(), data, data + size);
    return true;
  };
  if (!InflateStream(packed, take) || bytes.size() != length) throw CArchiveException(CArchiveException::badIndex);
  return bytes;
}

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

std::vector<uint8_t> ReadZipBlock(CArchive& ar, KvvBlockBudget& budget) {
  int32_t length = 0;
  ar >> length;
  return ReadZipBlock(ar, length, budget);
}

std::vector<uint8_t> ReadZipBlock(CArchive& ar) {
  KvvBlockBudget budget;
  return ReadZipBlock(ar, budget);
}

std::vector<uint8_t> ReadZipBlock(CArchive& ar, int32_t length) {
  KvvBlockBudget budget;
  return ReadZipBlock(ar, length, budget);
}

std::vector<uint8_t> ReadZipBlock(CArchive& ar, int32_t length, KvvBlockBudget& budget) {
  if (length == 0) return {};
  if (length < 0) throw CArchiveException(CArchiveException::badIndex);
  int32_t packedLength = 0;
  ar >> packedLength;
  if (packedLength < 0 || static_cast<uint64_t>(packedLength) > ar.Remaining())
    throw CArchiveException(CArchiveException::endOfFile);
  if (packedLength == 0) {
    if (static_cast<uint64_t>(length) > ar.Remaining()) throw CArchiveException(CArchiveException::endOfFile);
    if (!Charge(budget, static_cast<uint64_t>(length))) throw CArchiveException(CArchiveException::badIndex);
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    ar.ReadExact(bytes.data(), bytes.size());
    return bytes;
  }
  std::vector<uint8_t> packed(static_cast<size_t>(packedLength));
  ar.ReadExact(packed.data(), packed.size());
  return Inflate(packed, static_cast<size_t>(length), budget);
}
