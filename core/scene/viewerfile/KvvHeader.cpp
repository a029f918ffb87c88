#include "core/scene/viewerfile/KvvHeader.h"

#include <array>
#include <cstring>

#include "core/scene/viewerfile/KvvState.h"
#include "platform/io/Archive.h"

namespace {

constexpr size_t kMagicLength = sizeof(kKvvMagic) - 1;
// Files before version 3 carry three reserved bytes in place of the lead values and texts.
constexpr uint8_t kVersionLead = 3;
constexpr size_t kReservedBytes = 3;

}  // namespace

void WriteKvvHeader(CArchive& ar, const CKvvState& state, uint8_t version) {
  ar.Write(kKvvMagic, kMagicLength);
  ar << kKvvKind << version;
  if (version < kVersionLead) {
    const std::array<uint8_t, kReservedBytes> reserved{};
    ar.Write(reserved.data(), reserved.size());
    return;
  }
  ar << state.leadValue1 << state.leadValue2 << state.leadValue3 << state.leadText1 << state.leadText2;
  ar.Write(state.leadData.data(), state.leadData.size());
  ar << state.leadValue4;
}

KvvHeader ReadKvvHeader(CArchive& ar, CKvvState& state) {
  KvvHeader header;
  std::array<char, kMagicLength> magic{};
  ar.ReadExact(magic.data(), magic.size());
  ar >> header.kind >> header.version;
  if (std::memcmp(magic.data(), kKvvMagic, kMagicLength) != 0 ||
      (header.kind != kKvvKind && header.kind != kKvvKindAlternate)) {
    header.check = KvvHeaderCheck::kForeign;
    return header;
  }
  if (header.version > kKvvReaderVersion) {
    header.check = KvvHeaderCheck::kNewer;
    return header;
  }
  header.check = KvvHeaderCheck::kAccepted;
  if (header.version < kVersionLead) {
    std::array<uint8_t, kReservedBytes> reserved{};
    ar.ReadExact(reserved.data(), reserved.size());
    return header;
  }
  ar >> state.leadValue1 >> state.leadValue2 >> state.leadValue3 >> state.leadText1 >> state.leadText2;
  ar.ReadExact(state.leadData.data(), state.leadData.size());
  ar >> state.leadValue4;
  return header;
}
