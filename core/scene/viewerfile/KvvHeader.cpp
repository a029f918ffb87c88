#include "core/scene/viewerfile/KvvHeader.h"

#include <array>
#include <cstring>

#include "core/scene/viewerfile/KvvState.h"
#include "platform/io/Archive.h"

namespace {

constexpr size_t kMagicLength = sizeof(kKvvMagic) - 1;

}  // namespace

void WriteKvvHeader(CArchive& ar, const CKvvState& state, uint8_t version) {
  ar.Write(kKvvMagic, kMagicLength);
  ar << kKvvKind << version;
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
  ar >> state.leadValue1 >> state.leadValue2 >> state.leadValue3 >> state.leadText1 >> state.leadText2;
  ar.ReadExact(state.leadData.data(), state.leadData.size());
  ar >> state.leadValue4;
  header.check = KvvHeaderCheck::kAccepted;
  return header;
}
