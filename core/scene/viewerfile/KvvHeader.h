#pragma once

#include <cstdint>

class CArchive;
struct CKvvState;

// The leading block of viewer files: "KVV", the kind byte, the version byte,
// then the lead values and texts of the settings record.
inline constexpr char kKvvMagic[] = "KVV";
inline constexpr uint8_t kKvvKind = 9;
inline constexpr uint8_t kKvvKindAlternate = 14;
// The newest layout the writers produce and the newest the readers take.
inline constexpr uint8_t kKvvWriterVersion = 8;
inline constexpr uint8_t kKvvReaderVersion = 13;

// Messages of a reader that refuses a file.
inline constexpr char kKvvMessageForeign[] = "このViewerでは扱えないﾌｧｲﾙが指定されました。";
inline constexpr char kKvvMessageNewer[] =
    "このViewerでは対応できないﾊﾞｰｼﾞｮﾝのﾌｧｲﾙが指定されました。\n\n最新のViewerにﾊﾞｰｼﾞｮﾝｱｯﾌﾟしてください。";

void WriteKvvHeader(CArchive& ar, const CKvvState& state, uint8_t version);

// What a reader learnt from the leading block.
enum class KvvHeaderCheck { kAccepted, kForeign, kNewer };
struct KvvHeader {
  KvvHeaderCheck check = KvvHeaderCheck::kForeign;
  uint8_t kind = 0;
  uint8_t version = 0;
};
// Reads the leading block into the lead fields of state; stops after the
// version byte of a refused file.
KvvHeader ReadKvvHeader(CArchive& ar, CKvvState& state);
