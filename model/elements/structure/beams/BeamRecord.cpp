// The beam record, written inside its carrier's panel record.
#include <array>
#include <memory>

#include "core/geometry/ArcVersion.h"
#include "model/context/ModelContext.h"
#include "model/elements/faces/panels/RomPnl.h"
#include "model/elements/structure/beams/Beam.h"
#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"
#include "platform/io/ArchiveRecord.h"

namespace {

// Files of this format version and later hold the name and display byte.
constexpr int kNameVersion = 2;

}  // namespace

void CBeam::Write(CArchive& ar, const CModelContext& doc) const {
  const CTreeInfo* info = GetTreeInfo();
  ar << info->GetName() << info->GetDisplay();
  ar << m_def.m_width << m_def.m_height << m_def.m_offsetA << m_def.m_offsetB;
  // Where the placement stands now on its carrier's plane: the face may have
  // moved or risen under it since the beam was last placed (a wall moved and
  // moved back, a floor raised), which leaves the world place as it was.
  CVector2D pos = m_pos;
  GetPlanePosition(pos);
  ar << m_kind << pos.x << pos.y;
  for (const auto& face : m_faces) ar << static_cast<uint8_t>(face->IsAlive() ? 1 : 0);
  for (const auto& face : m_faces) face->WriteRecord(ar, doc);
}

void CBeam::Read(CArchive& ar, CModelContext& doc) {
  const ArchiveRecordScope reading(ar, "梁");
  std::string name = GetTreeInfo()->GetName();
  uint8_t display = GetTreeInfo()->GetDisplay();
  const CArcVersion* version = ar.m_pDocument;
  if (version == nullptr || version->HasVersion(kNameVersion)) ar >> name >> display;
  ArchiveRecordScope::NameCurrent(name);
  CBeamDef def;
  ar >> def.m_width >> def.m_height >> def.m_offsetA >> def.m_offsetB;
  int32_t kind = 0;
  CVector2D pos;
  ar >> kind >> pos.x >> pos.y;
  if (kind != kHorizontal && kind != kPerpendicular) {
    throw CArchiveException::Refusal(CArchiveException::badClass, "梁の種類が水平でも垂直でもありません");
  }
  std::array<uint8_t, kFaceCount> alive{};
  for (uint8_t& byte : alive) ar >> byte;
  // The faces are this beam's own: a record that breaks off leaves a beam
  // that its reader deletes.
  for (const auto& face : m_faces) face->ReadRecord(ar, doc);

  GetTreeInfo()->SetName(std::move(name));
  GetTreeInfo()->SetDisplay(display);
  m_def = def;
  m_kind = kind;
  m_pos = pos;
  for (size_t i = 0; i < m_faces.size(); ++i) m_faces[i]->SetAlive(alive[i] != 0);
  m_pDoc = &doc;
  doc.AddElement(this);
  CountReadName(doc);
}

std::unique_ptr<CCarriedElm> CBeam::MakeForReader() { return std::make_unique<CBeam>(); }
