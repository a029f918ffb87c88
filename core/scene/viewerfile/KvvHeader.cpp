#include "core/scene/viewerfile/KvvHeader.h"

#include <array>
#include <cstring>
#include <optional>

#include "core/scene/viewerfile/KvvState.h"
#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"

namespace {

constexpr size_t kMagicLength = sizeof(kKvvMagic) - 1;
// Every file carries three reserved bytes after its version byte; from
// version 3 the lead values and texts follow them.
constexpr size_t kReservedBytes = 3;
constexpr uint8_t kVersionLead = 3;

void WriteLead(CArchive& ar, const CKvvState& state) {
  ar << state.leadValue1 << state.leadValue2 << state.leadValue3 << state.leadText1 << state.leadText2;
  ar.Write(state.leadData.data(), state.leadData.size());
  ar << state.leadValue4;
}

void ReadLead(CArchive& ar, CKvvState& state) {
  ar >> state.leadValue1 >> state.leadValue2 >> state.leadValue3 >> state.leadText1 >> state.leadText2;
  ar.ReadExact(state.leadData.data(), state.leadData.size());
  ar >> state.leadValue4;
}

void SkipReserved(CArchive& ar) {
  std::array<uint8_t, kReservedBytes> reserved{};
  ar.ReadExact(reserved.data(), reserved.size());
}

// Earlier builds of this program wrote the lead values right after the
// version byte, without the reserved bytes. A file is read in that layout
// only when its bytes tell it without doubt: the total-size field that
// follows the lead values is the length of the bytes at hand in that layout
// and is not in the current one. A file still arriving, or one whose size
// field is 0, is read in the current layout.
bool IsEarlierLayout(CArchive& ar) {
  const uint64_t start = ar.GetPosition();
  const uint64_t length = start + ar.Remaining();
  const auto totalSize = [&](bool reserved) -> std::optional<uint64_t> {
    try {
      ar.Seek(start);
      if (reserved) SkipReserved(ar);
      CKvvState scratch;
      ReadLead(ar, scratch);
      int32_t total = 0;
      ar >> total;
      if (total <= 0) return std::nullopt;
      return static_cast<uint64_t>(total);
    } catch (const CArchiveException&) {
      return std::nullopt;
    }
  };
  const bool current = totalSize(true) == length;
  const bool earlier = totalSize(false) == length;
  ar.Seek(start);
  return earlier && !current;
}

}  // namespace

void WriteKvvHeader(CArchive& ar, const CKvvState& state, uint8_t version) {
  ar.Write(kKvvMagic, kMagicLength);
  ar << kKvvKind << version;
  const std::array<uint8_t, kReservedBytes> reserved{};
  ar.Write(reserved.data(), reserved.size());
  if (version >= kVersionLead) WriteLead(ar, state);
}

KvvHeader ReadKvvHeader(CArchive& ar, CKvvState& state) {
  KvvHeader header;
  std::array<char, kMagicLength> magic{};
  ar.ReadExact(magic.data(), magic.size());
  // A foreign file is told by its first bytes, however short it is.
  if (std::memcmp(magic.data(), kKvvMagic, kMagicLength) != 0) {
    header.check = KvvHeaderCheck::kForeign;
    return header;
  }
  ar >> header.kind >> header.version;
  if (header.kind != kKvvKind && header.kind != kKvvKindAlternate) {
    header.check = KvvHeaderCheck::kForeign;
    return header;
  }
  if (header.version > kKvvReaderVersion) {
    header.check = KvvHeaderCheck::kNewer;
    return header;
  }
  header.check = KvvHeaderCheck::kAccepted;
  if (header.version < kVersionLead) {
    SkipReserved(ar);
    return header;
  }
  header.earlierLayout = IsEarlierLayout(ar);
  if (!header.earlierLayout) SkipReserved(ar);
  ReadLead(ar, state);
  return header;
}
