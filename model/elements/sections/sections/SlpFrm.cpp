/*
 * Derives a frame's corner quad from its lines' edges and keeps the ordered list that owns the
 * frames. The list offers insertion by position, deletion by pointer and a search for the nearest
 * live frame in either direction. Copying rebuilds the live frames for another section by
 * translating their line and face links into that section's own lists, so those lists must be
 * filled before CopyFrom runs.
 */
#include "model/elements/sections/sections/SlpFrm.h"

#include <stdexcept>

#include "core/scene/mesh/Profile.h"
#include "model/elements/sections/sections/SlpEdg.h"

namespace {

// The line of the same live index in `to` as `line` has in `from`.
CSlpEdg* MatchingLine(const CSlpEdgAry& from, const CSlpEdgAry& to, const CSlpEdg* line) {
  // Live indices are compared instead of list positions, so dead entries on either side do not
  // shift the match.
  CSlpEdg* match = to.GetLive(from.GetLiveIndex(line));
  if (match == nullptr) throw std::out_of_range("edit frame links a line outside its list");
  return match;
}

}  // namespace

CSlpFrm::CSlpFrm(CSlp* owner) : m_pOwner(owner) {
  m_category = kCategorySlp;
  m_type = kTypeSlpFrm;
  SetAlive(true);
}

int CSlpFrm::UpdateQuad() {
  const CSlpEdg* bottom = m_lines[kBottom];
  const CSlpEdg* top = m_lines[kTop];
  if (bottom == nullptr || top == nullptr || bottom->m_pEdge == nullptr || top->m_pEdge == nullptr) return 0;
  // Both edges run left to right, so the top one is read end first to walk round the outline
  // instead of crossing it.
  m_corners.Set(*bottom->m_pEdge->m_start, *bottom->m_pEdge->m_end, *top->m_pEdge->m_end, *top->m_pEdge->m_start);
  return 1;
}

CSlpFrm* CSlpFrmAry::InsertAt(int i, std::unique_ptr<CSlpFrm> frame) {
  if (i < 0 || i > GetSize()) throw std::out_of_range("edit frame inserted outside its list");
  return m_frames.insert(m_frames.begin() + i, std::move(frame))->get();
}

int CSlpFrmAry::Delete(CSlpFrm* frame) {
  const int i = IndexOf(frame);
  if (i < 0) return 0;
  m_frames.erase(m_frames.begin() + i);
  return 1;
}

int CSlpFrmAry::IndexOf(const CSlpFrm* frame) const {
  for (size_t i = 0; i < m_frames.size(); ++i) {
    if (m_frames[i].get() == frame) return static_cast<int>(i);
  }
  return -1;
}

CSlpFrm* CSlpFrmAry::GetLive(int n, int upward) const {
  // An n of -1 gives null, so a caller can ask for the frame outside index 0 without a check of
  // its own.
  if (n < 0 || n >= GetSize()) return nullptr;
  if (upward) {
    for (int i = n; i < GetSize(); ++i) {
      if (GetAt(i)->IsAlive()) return GetAt(i);
    }
  } else {
    for (int i = n; i >= 0; --i) {
      if (GetAt(i)->IsAlive()) return GetAt(i);
    }
  }
  return nullptr;
}

void CSlpFrmAry::CopyFrom(const CSlpFrmAry& source, CSlp* owner) {
  std::vector<std::unique_ptr<CSlpFrm>> frames;
  for (const auto& from : source.m_frames) {
    // Dead frames are dropped, so positions can change: live frames at 0 and 2 of the source
    // become 0 and 1 here.
    if (!from->IsAlive()) continue;
    auto frame = std::make_unique<CSlpFrm>(owner);
    frame->m_corners = from->m_corners;
    frame->m_height = from->m_height;
    for (int i = 0; i < 4; ++i) {
      const bool isX = i == CSlpFrm::kLeft || i == CSlpFrm::kRight;
      const CSlpEdgAry& fromList = isX ? *source.m_pXLines : *source.m_pYLines;
      const CSlpEdgAry& toList = isX ? *m_pXLines : *m_pYLines;
      CSlpEdg* line = MatchingLine(fromList, toList, from->m_lines[static_cast<size_t>(i)]);
      line->m_pFrame = frame.get();
      frame->m_lines[static_cast<size_t>(i)] = line;
      // Unlike lines, faces are matched by plain index, which needs both face lists to hold the
      // same faces in the same order.
      const int face = source.m_pFaces->GetIndex(from->m_faces[static_cast<size_t>(i)]);
      if (face < 0 || face >= m_pFaces->GetSize()) throw std::out_of_range("edit frame links a face outside its list");
      frame->m_faces[static_cast<size_t>(i)] = m_pFaces->GetAt(face);
    }
    frames.push_back(std::move(frame));
  }
  m_frames = std::move(frames);
}
