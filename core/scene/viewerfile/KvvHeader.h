#pragma once

#include <cstdint>

class CArchive;
struct CKvvState;

// The leading block of viewer files: "KVV", the kind byte, the version byte,
// three reserved bytes, then from version 3 the lead values and texts of the
// settings record.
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
  // The file was written by an earlier build, without the reserved bytes
  // before its lead values.
  bool earlierLayout = false;
};
// Reads the leading block into the lead fields of state; stops after the
// version byte of a refused file. A file of an earlier build, whose lead
// values follow the version byte, is read as such when the total-size field
// after them is the length of the bytes the archive holds and the one the
// current layout finds is not.
KvvHeader ReadKvvHeader(CArchive& ar, CKvvState& state);
