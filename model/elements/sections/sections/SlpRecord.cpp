// The section record: the common part (kind, heights, angle, centre and the
// mesh's vertex, edge and face lists), then the live edit lines of a stepped
// section, or the live lines and frames of a raised one. Indices in the
// record are checked against their lists before use: one outside its list,
// or an unknown role byte, throws the archive's error as the mesh lists'
// own indices do, so the reader reports the document unreadable.
#include "model/elements/sections/sections/SlpRecord.h"

#include <array>
#include <cstdint>
#include <vector>

#include "model/context/ModelContext.h"
#include "model/elements/sections/sections/Slp.h"
#include "model/elements/sections/sections/UneSlp.h"
#include "model/elements/sections/sections/ZigSlp.h"
#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"

namespace {

// Archive sizes of a stored edit line (edge index, position) and of a stored
// frame (per line: list byte, line index, face index).
constexpr size_t kStoredLineBytes = sizeof(int32_t) + sizeof(double);
constexpr size_t kStoredFrameBytes = 4 * (sizeof(uint8_t) + 2 * sizeof(int32_t));
constexpr uint8_t kNoKind = 0;

[[noreturn]] void Damaged(CArchiveException::Cause cause = CArchiveException::badIndex) {
  throw CArchiveException(cause);
}

int32_t ReadIndex(CArchive& ar, int size) {
  int32_t index = 0;
  ar >> index;
  if (index < 0 || index >= size) Damaged();
  return index;
}

// The index of a live line's edge, which the record needs.
int32_t EdgeIndexOf(const CSlp& section, const CSlpEdg& line) {
  const int index = section.m_edges.GetIndex(line.m_pEdge);
  if (index < 0) Damaged();
  return index;
}

void WriteLines(CArchive& ar, const CSlp& section, const CSlpEdgAry& lines) {
  std::vector<std::pair<int32_t, double>> stored;
  for (int i = 0; i < lines.GetSize(); ++i) {
    if (lines[i]->IsAlive()) stored.emplace_back(EdgeIndexOf(section, *lines[i]), lines[i]->m_pos);
  }
  ar << static_cast<int32_t>(stored.size());
  for (const auto& [edge, pos] : stored) ar << edge << pos;
}

void ReadLines(CArchive& ar, CSlp& section, CSlpEdgAry& lines, int isX) {
  const int32_t count = ar.ReadCount(kStoredLineBytes);
  for (int32_t i = 0; i < count; ++i) {
    CVtxRef* edge = section.m_edges[ReadIndex(ar, section.m_edges.GetSize())];
    double pos = 0.0;
    ar >> pos;
    auto line = std::make_unique<CSlpEdg>(&section, edge);
    line->m_isX = isX;
    line->m_pos = pos;
    line->Update();
    lines.Add(std::move(line));
  }
}

bool IsKnownKind(uint8_t kind) {
  return kind == kNoKind || kind == CModelContext::kSlpGround || kind == CModelContext::kSlpFloor ||
         kind == CModelContext::kSlpCeiling;
}

}  // namespace

void CSlp::WriteCommon(CArchive& ar) const {
  ar << static_cast<uint8_t>(m_type) << m_subKind << m_height << m_upperHeight << m_angle << m_center.x << m_center.y;
  ar << m_vertices;
  m_edges.Write(ar);
  m_faces.Write(ar);
}

void CSlp::ReadCommon(CArchive& ar) {
  uint8_t kind = 0;
  ar >> kind;
  if (!IsKnownKind(kind)) Damaged(CArchiveException::badClass);
  m_subKind = kind;
  ar >> m_height >> m_upperHeight >> m_angle >> m_center.x >> m_center.y;
  ar >> m_vertices;
  m_edges.Read(ar);
  m_faces.Read(ar);
}

void CSlp::Write(CArchive& ar) const { WriteCommon(ar); }

void CSlp::Read(CArchive& ar) {
  ReadCommon(ar);
  SetAngle(m_angle);
}

void CZigSlp::Write(CArchive& ar) const {
  WriteCommon(ar);
  WriteLines(ar, *this, m_lines);
}

void CZigSlp::Read(CArchive& ar) {
  ReadCommon(ar);
  ReadLines(ar, *this, m_lines, 1);
  if (!IsSoundMesh()) Damaged();
  SetAngle(m_angle);
}

void CUneSlp::Write(CArchive& ar) const {
  // Every index of the frames first, so a frame that cannot be named stops
  // the record before its lines are written.
  std::vector<std::array<int32_t, 12>> frames;
  for (int i = 0; i < m_frames.GetSize(); ++i) {
    const CSlpFrm* frame = m_frames[i];
    if (!frame->IsAlive()) continue;
    std::array<int32_t, 12>& stored = frames.emplace_back();
    for (size_t k = 0; k < 4; ++k) {
      const CSlpEdg* line = frame->m_lines[k];
      if (line == nullptr) Damaged();
      const int32_t lineIndex = LinesOf(line).GetLiveIndex(line);
      const int32_t faceIndex = m_faces.GetIndex(frame->m_faces[k]);
      // No -1 for a line not live: a live frame's lines live with it, and reading refuses a frame without one.
      if (lineIndex < 0 || faceIndex < 0) Damaged();
      stored[3 * k] = line->IsX() ? 1 : 0;
      stored[3 * k + 1] = lineIndex;
      stored[3 * k + 2] = faceIndex;
    }
  }
  WriteCommon(ar);
  WriteLines(ar, *this, m_xLines);
  WriteLines(ar, *this, m_yLines);
  ar << static_cast<int32_t>(frames.size());
  for (const auto& stored : frames) {
    for (size_t k = 0; k < 4; ++k) {
      ar << static_cast<uint8_t>(stored[3 * k]) << stored[3 * k + 1] << stored[3 * k + 2];
    }
  }
}

void CUneSlp::Read(CArchive& ar) {
  ReadCommon(ar);
  ReadLines(ar, *this, m_xLines, 1);
  ReadLines(ar, *this, m_yLines, 0);
  const int32_t count = ar.ReadCount(kStoredFrameBytes);
  for (int32_t i = 0; i < count; ++i) {
    auto frame = std::make_unique<CSlpFrm>(this);
    for (size_t k = 0; k < 4; ++k) {
      uint8_t isX = 0;
      ar >> isX;
      if (isX > 1) Damaged(CArchiveException::badClass);
      CSlpEdgAry& lines = isX ? m_xLines : m_yLines;
      CSlpEdg* line = lines[ReadIndex(ar, lines.GetSize())];
      frame->m_faces[k] = m_faces[ReadIndex(ar, m_faces.GetSize())];
      frame->m_lines[k] = line;
      line->m_pFrame = frame.get();
    }
    frame->UpdateQuad();
    frame->m_height = frame->m_lines[CSlpFrm::kBottom]->m_height;
    m_frames.InsertAt(m_frames.GetSize(), std::move(frame));
  }
  if (!IsSoundMesh()) Damaged();
  SetAngle(m_angle);
}

std::unique_ptr<CSlp> ReadSlp(CArchive& ar) {
  uint8_t type = 0;
  ar >> type;
  std::unique_ptr<CSlp> section;
  switch (type) {
    case kTypeEvnSlp:
      section = std::make_unique<CEvnSlp>();
      break;
    case kTypeZigSlp:
      section = std::make_unique<CZigSlp>();
      break;
    case kTypeUneSlp:
      section = std::make_unique<CUneSlp>();
      break;
    default:
      return nullptr;
  }
  section->Read(ar);
  return section;
}

void WriteOptionalSlp(CArchive& ar, const CSlp* section) {
  ar << static_cast<uint8_t>(section != nullptr ? 1 : 0);
  if (section != nullptr) section->Write(ar);
}

std::unique_ptr<CSlp> ReadOptionalSlp(CArchive& ar) {
  uint8_t present = 0;
  ar >> present;
  return present != 0 ? ReadSlp(ar) : nullptr;
}
