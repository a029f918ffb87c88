// The panel record of the model document.
#include <memory>
#include <optional>
#include <vector>

#include "core/geometry/ArcVersion.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/attach/AttachElm.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/parts/SurfaceShape.h"
#include "model/context/ModelContext.h"
#include "model/elements/faces/panels/CarriedElm.h"
#include "model/elements/faces/panels/LinPnl.h"
#include "model/elements/faces/panels/PanelBase.h"
#include "model/elements/faces/panels/PnlAtc.h"
#include "model/elements/reference/planes/SurfacePln.h"
#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"
#include "platform/io/ArchiveRecord.h"
#include "platform/io/MemFile.h"

namespace {

// Files of these format versions and later hold the name and display byte,
// and the attribute record.
constexpr int kNameVersion = 2;
constexpr int kAttrVersion = 5;
// The least bytes of one attachment entry: its type byte and part index.
constexpr size_t kAttachEntryMin = 5;
// The index a beam entry stores in place of a part index.
constexpr int32_t kBeamIndex = -1;

bool Has(const CArchive& ar, int version) { return ar.m_pDocument == nullptr || ar.m_pDocument->HasVersion(version); }

// The attribute record of a panel. Earlier builds stored its four bytes bare
// and gave every own work plane an underlay byte; such a panel is told apart
// by its first five bytes: a record opens with its tag and the int32 -1,
// while bare bytes end in the own-plane byte (0 or 1), never in 0xFF. For a
// bare record the own-plane byte, already read, comes back in `planeByte`.
bool ReadAttr(CArchive& ar, CPgnAttr& attr, std::optional<uint8_t>& planeByte) {
  constexpr int kByteBits = 8;
  uint8_t first = 0;
  ar >> first;
  if (first == CPgnAttr::kRecordTag) {
    uint32_t marker = 0;
    ar >> marker;
    if (static_cast<int32_t>(marker) == kArcRecordEnd) {
      CPgnAttr::ReadFields(ar, attr);
      return false;
    }
    attr.flags = first;
    attr.second = static_cast<uint8_t>(marker);
    attr.level = static_cast<int8_t>(marker >> kByteBits);
    attr.fourth = static_cast<uint8_t>(marker >> (2 * kByteBits));
    planeByte = static_cast<uint8_t>(marker >> (3 * kByteBits));
    return true;
  }
  attr.flags = first;
  ar >> attr.second >> attr.level >> attr.fourth;
  return true;
}

// An index of a list as stored: -1 for none, else it must name an entry;
// one beyond is refused with what is wrong, not the bare subscript error.
template <typename List>
auto* Lookup(const List& list, int32_t index) {
  if (index < 0) return decltype(list.GetAt(0))(nullptr);
  if (index >= list.GetSize()) {
    throw CArchiveException::Refusal(CArchiveException::badIndex, "ﾌｧｲﾙの一覧にない番号を指しています");
  }
  return list.GetAt(index);
}

}  // namespace

void CPanelBase::WriteRecord(CArchive& ar, const CModelContext& doc) const {
  const CTreeInfo* info = GetTreeInfo();
  ar << info->GetName() << info->GetDisplay();
  ar << static_cast<int32_t>(doc.GetMaterials().GetIndex(m_pMaterial));
  ar << static_cast<int32_t>(doc.GetTextures().GetIndex(m_pTexture));
  if (Has(ar, kAttrVersion)) CPgnAttr::Write(ar, m_attr);
  ar << static_cast<uint8_t>(m_pPlane != nullptr ? 1 : 0);
  if (m_pPlane != nullptr) m_pPlane->Write(ar);

  std::vector<std::pair<const CAttach*, int32_t>> entries;
  for (const CAttach* attach : GetAttaches()) {
    if (!attach->CElement::IsAlive() || attach->GetCarrier() != this) continue;
    const CAttachElm* elm = attach->m_pElm;
    if (elm == nullptr || !elm->IsAlive()) continue;
    // A beam travels with its own record after the placement.
    if (elm->m_type == kTypeBem) {
      entries.emplace_back(attach, kBeamIndex);
      continue;
    }
    const int index = doc.GetParts().GetIndex(dynamic_cast<const CParts*>(elm));
    // What the reader could not find again is left out.
    if (index >= 0) entries.emplace_back(attach, index);
  }
  ar << static_cast<int32_t>(entries.size());
  for (const auto& [attach, index] : entries) {
    // A surface shape read back is a plain part of its plate and frames:
    // it is written as the shape it is, so a home saved again keeps its bytes.
    const int8_t type = IsSurfaceShape(attach->m_pElm) ? kTypePlyHol : attach->m_pElm->m_type;
    ar << static_cast<uint8_t>(type) << index;
    ar << *attach;
    if (index == kBeamIndex) static_cast<const CCarriedElm*>(attach->m_pElm)->Write(ar, doc);
  }
}

void CPanelBase::ReadRecord(CArchive& ar, CModelContext& doc) {
  const ArchiveRecordScope reading(ar, "面");
  std::string name = GetTreeInfo()->GetName();
  uint8_t display = GetTreeInfo()->GetDisplay();
  if (Has(ar, kNameVersion)) ar >> name >> display;
  ArchiveRecordScope::NameCurrent(name);
  int32_t materialIndex = -1;
  int32_t textureIndex = -1;
  ar >> materialIndex >> textureIndex;
  CMaterial* material = Lookup(doc.GetMaterials(), materialIndex);
  CTexture* texture = Lookup(doc.GetTextures(), textureIndex);
  CPgnAttr attr = m_attr;
  std::optional<uint8_t> planeByte;
  const bool bare = Has(ar, kAttrVersion) && ReadAttr(ar, attr, planeByte);

  std::unique_ptr<CSurfacePln> plane;
  uint8_t hasPlane = 0;
  if (planeByte) {
    hasPlane = *planeByte;
  } else {
    ar >> hasPlane;
  }
  if (hasPlane != 0) {
    uint8_t type = 0;
    ar >> type;
    if (type == kTypeWalPln) {
      plane = std::make_unique<CWalPln>();
    } else if (type == kTypeRomPln) {
      plane = std::make_unique<CRomPln>();
    } else {
      throw CArchiveException::Refusal(CArchiveException::badClass, "面の作業平面の種類が不明です");
    }
    plane->m_pDoc = &doc;
    plane->Read(ar, &doc);
    if (bare) CPln::SkipImageRecord(ar);
  }

  const int32_t count = ar.ReadCount(kAttachEntryMin);
  std::vector<std::unique_ptr<CPnlAtc>> attaches;
  // Beams read here; they leave the document again when the record breaks off.
  std::vector<std::unique_ptr<CCarriedElm>> beams;
  for (int32_t i = 0; i < count; ++i) {
    uint8_t type = 0;
    int32_t index = 0;
    ar >> type >> index;
    auto attach = std::make_unique<CPnlAtc>();
    if (static_cast<int8_t>(type) == kTypeBem) {
      // Only a wall-surface panel carries beams: a beam inside a beam face
      // or a room surface is a damaged record.
      if (index != kBeamIndex || dynamic_cast<CLinPnl*>(this) == nullptr) {
        throw CArchiveException::Refusal(CArchiveException::badIndex, "梁を持てない面に梁があります");
      }
      ar >> *attach;
      std::unique_ptr<CCarriedElm> beam = CCarriedElm::MakeBeam();
      if (beam == nullptr) throw CArchiveException(CArchiveException::badClass);
      beam->Read(ar, doc);
      attach->m_pElm = beam.get();
      beams.push_back(std::move(beam));
    } else {
      CParts* part = Lookup(doc.GetParts(), index);
      if (part == nullptr) {
        throw CArchiveException::Refusal(CArchiveException::badIndex, "設置部品がﾌｧｲﾙの一覧にありません");
      }
      ar >> *attach;
      attach->m_pElm = part;
    }
    attach->m_kind = static_cast<int8_t>(attach->m_pElm->GetAttachKind());
    attaches.push_back(std::move(attach));
  }

  GetTreeInfo()->SetName(std::move(name));
  GetTreeInfo()->SetDisplay(display);
  m_pMaterial = material;
  m_pTexture = texture;
  m_attr = attr;
  if (plane != nullptr) {
    plane->m_pSurface = this;
    SetOwnPlane(plane.release());
  }
  for (auto& attach : attaches) {
    attach->SetCarrier(this);
    if (attach->m_pElm->m_type == kTypeBem) {
      auto* beam = static_cast<CCarriedElm*>(attach->m_pElm);
      beam->SetAttach(attach.get());
      beam->m_pCarrier = this;
    }
    Add(std::move(attach));
  }
  // The document's beam list holds them from now on.
  for (auto& beam : beams) (void)beam.release();
}

void CPanelBase::CopyFinish(const CPanelBase& from) {
  const CTreeInfo* info = from.GetTreeInfo();
  GetTreeInfo()->SetName(info->GetName());
  GetTreeInfo()->SetDisplay(info->GetDisplay());
  m_pMaterial = from.m_pMaterial;
  m_pTexture = from.m_pTexture;
  m_attr = from.m_attr;
  m_dirty = 1;
  const auto* plane = dynamic_cast<const CSurfacePln*>(from.m_pPlane.get());
  if (plane == nullptr || m_pPlane != nullptr) return;
  // The copy is the plane's record read back: its lines and extent.
  std::unique_ptr<CSurfacePln> copy;
  if (plane->m_type == kTypeWalPln) {
    copy = std::make_unique<CWalPln>();
  } else {
    copy = std::make_unique<CRomPln>();
  }
  copy->m_pDoc = plane->m_pDoc;
  CMemFile file;
  {
    CArchive out(&file, CArchive::store);
    plane->Write(out);
    out.Close();
  }
  file.Seek(0, CFile::begin);
  CArchive in(&file, CArchive::load);
  uint8_t type = 0;
  in >> type;
  copy->Read(in, plane->m_pDoc);
  copy->m_pSurface = this;
  SetOwnPlane(copy.release());
}

bool CPanelBase::WearsSameFinish(const CPanelBase& other) const {
  return m_pMaterial == other.m_pMaterial && m_pTexture == other.m_pTexture && m_attr.IsEqual(other.m_attr) &&
         (m_pPlane == nullptr) == (other.m_pPlane == nullptr);
}

void CPanelBase::TakeStored(CPanelBase& placeholder) {
  const CTreeInfo* info = placeholder.GetTreeInfo();
  GetTreeInfo()->SetName(info->GetName());
  GetTreeInfo()->SetDisplay(info->GetDisplay());
  m_pMaterial = placeholder.m_pMaterial;
  m_pTexture = placeholder.m_pTexture;
  m_attr = placeholder.m_attr;
  if (placeholder.m_pPlane != nullptr) {
    CPln* plane = placeholder.m_pPlane.release();
    if (auto* surfacePlane = dynamic_cast<CSurfacePln*>(plane)) surfacePlane->m_pSurface = this;
    SetOwnPlane(plane);
  }
  const std::vector<CAttach*> attaches = placeholder.GetAttaches();
  for (CAttach* attach : attaches) {
    if (attach->GetCarrier() != &placeholder) continue;
    placeholder.Remove(attach);
    attach->SetCarrier(this);
    if (attach->m_pElm != nullptr && attach->m_pElm->m_type == kTypeBem)
      static_cast<CCarriedElm*>(attach->m_pElm)->m_pCarrier = this;
    Add(std::unique_ptr<CAttach>(attach));
    SettleAttachment(attach);
  }
  m_dirty = 1;
}
