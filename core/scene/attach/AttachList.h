#pragma once

#include <cstdint>

class CArchive;
class CAttachElm;
class CAttachHolder;
class CTreeElm;

// How a part's record names the elements attached to the part: by their
// index in the part's child part list (type byte 33) or lamp list (type byte
// 61). The part supplies it when it writes and reads its attachments.
class CAttachElmIndex {
 public:
  virtual ~CAttachElmIndex() = default;
  // The element's index in the list of its type; -1 when it is in none.
  virtual int32_t GetIndex(const CAttachElm* elm) const = 0;
  // The element at the index of the list of that type; null when there is no
  // such list or entry.
  virtual CAttachElm* GetAt(int8_t type, int32_t index) const = 0;
};

// The attachments of a carrier as its record stores them: an int32 count,
// then per attachment the type byte of its element, the element's int32
// index and the attachment record. Attachments whose element cannot be
// named (neither a part nor a lamp, or missing from its list) are left out.
void WriteAttachList(CArchive& ar, const CAttachHolder& holder, const CAttachElmIndex& index);
// Reads such a list into new attachments carried by `carrier`, which must
// keep an attachment list, and lists them there once all were read. A type
// or index that names no element makes the record unreadable: it throws
// CArchiveException and leaves the carrier as it was.
void ReadAttachList(CArchive& ar, CTreeElm& carrier, const CAttachElmIndex& index);
