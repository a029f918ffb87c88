#include "core/scene/attach/AttachList.h"

#include <memory>
#include <stdexcept>
#include <vector>

#include "core/scene/attach/Attach.h"
#include "core/scene/attach/AttachElm.h"
#include "core/scene/attach/AttachHolder.h"
#include "platform/io/Archive.h"

namespace {

// The smallest entry: type byte, index, and a record with an empty name
// (marker, int32, one length byte, two tree bytes, kind, outline flag,
// 16 + 2 + 3 + 2 doubles, closing marker).
constexpr size_t kMinEntryBytes = 1 + 4 + 1 + 4 + 1 + 2 + 2 + (16 + 2 + 3 + 2) * 8 + 1;

bool IsNamedType(int type) { return type == kTypePrt || type == kTypeLmp; }

// The index of an attachment's element, or -1 when the record cannot name it.
int32_t IndexOf(const CAttach& attach, const CAttachElmIndex& index) {
  if (attach.m_pElm == nullptr || !IsNamedType(attach.m_pElm->m_type)) return -1;
  return index.GetIndex(attach.m_pElm);
}

}  // namespace

void WriteAttachList(CArchive& ar, const CAttachHolder& holder, const CAttachElmIndex& index) {
  std::vector<std::pair<const CAttach*, int32_t>> entries;
  for (const CAttach* attach : holder.GetAttaches()) {
    const int32_t i = IndexOf(*attach, index);
    if (i >= 0) entries.emplace_back(attach, i);
  }
  ar << static_cast<int32_t>(entries.size());
  for (const auto& [attach, i] : entries) {
    ar << attach->m_pElm->m_type << i << *attach;
  }
}

void ReadAttachList(CArchive& ar, CTreeElm& carrier, const CAttachElmIndex& index) {
  CAttachHolder* holder = CAttachHolder::Of(&carrier);
  if (holder == nullptr) throw std::invalid_argument("the carrier keeps no attachment list");
  const int32_t count = ar.ReadCount(kMinEntryBytes);
  std::vector<std::unique_ptr<CAttach>> attaches;
  attaches.reserve(static_cast<size_t>(count));
  for (int32_t n = 0; n < count; ++n) {
    int8_t type = 0;
    int32_t i = 0;
    ar >> type >> i;
    CAttachElm* elm = IsNamedType(type) ? index.GetAt(type, i) : nullptr;
    if (elm == nullptr) throw CArchiveException(CArchiveException::badIndex);
    auto attach = std::make_unique<CAttach>();
    ar >> *attach;
    attach->m_pElm = elm;
    attaches.push_back(std::move(attach));
  }
  for (auto& attach : attaches) {
    attach->SetCarrier(&carrier);
    holder->Add(std::move(attach));
  }
}
