/*
 * Keeps a room's plan loop as corner points and the wall faces between them, and derives from it
 * the area, the 3D outlines and the moulding line. Face i runs from point i to point i + 1, and
 * one extra point after the last closes the loop. UpdatePoints works the points out from the
 * faces, while SetFaceDirections goes the other way and sets each face's direction from the
 * points. Face pointers are used but never deleted here.
 */
#include "model/elements/structure/rooms/RomLop.h"

#include <algorithm>

#include "core/scene/attach/Attach.h"
#include "model/elements/faces/panels/LinPnl.h"
#include "model/elements/structure/moldings/MldLine.h"

// The limit is the count, so the extra closing point cannot be reached this way.
CVector2D* CRomLop::GetPoint(int i) { return i >= 0 && i < m_count ? &m_points[static_cast<size_t>(i)] : nullptr; }

const CVector2D* CRomLop::GetPoint(int i) const {
  return i >= 0 && i < m_count ? &m_points[static_cast<size_t>(i)] : nullptr;
}

CLinPnl* CRomLop::GetPnl(int i) const { return i >= 0 && i < m_count ? m_faces[static_cast<size_t>(i)] : nullptr; }

void CRomLop::SetCount(int n) {
  if (n < 0) return;
  // One more point than faces: a count of 4 holds five points and four faces.
  m_points.resize(static_cast<size_t>(n) + 1);
  m_faces.resize(static_cast<size_t>(n));
  // When the loop grows, the old closing point becomes an ordinary one, so it is blanked together
  // with the new entries.
  for (int i = std::min(n, m_count); i < n; ++i) {
    m_points[static_cast<size_t>(i)] = CVector2D();
    m_faces[static_cast<size_t>(i)] = nullptr;
  }
  m_points[static_cast<size_t>(n)] = CVector2D();
  m_count = n;
}

int CRomLop::SetItem(int i, const CVector2D* point, CLinPnl* face) {
  if (i < 0 || i >= m_count) return 0;
  // A null argument leaves that half of the item as it was.
  if (point != nullptr) m_points[static_cast<size_t>(i)] = *point;
  if (face != nullptr) m_faces[static_cast<size_t>(i)] = face;
  return 1;
}

void CRomLop::Append(const CVector2D& point, CLinPnl* face) {
  SetCount(m_count + 1);
  SetItem(m_count - 1, &point, face);
}

CLoop2D CRomLop::GetLoop2D() const {
  CLoop2D loop;
  loop.points.assign(m_points.begin(), m_points.begin() + m_count);
  return loop;
}

bool CRomLop::IsInside(const CVector2D& p) const { return GetLoop2D().IsInside(p, false); }

double CRomLop::GetArea() const {
  if (m_count < 3) return 0.0;
  const CVector2D& p0 = m_points[0];
  double sum = 0.0;
  // Adds signed triangles that fan out from point 0, so a concave loop comes out right and the
  // opposite order changes the sign. A room of 4000 x 3000 gives 6,000,000 + 6,000,000.
  for (int i = 1; i + 1 < m_count; ++i) {
    sum += (m_points[static_cast<size_t>(i)] - p0).Cross(m_points[static_cast<size_t>(i) + 1] - p0) / 2.0;
  }
  return sum;
}

void CRomLop::Reverse() {
  // Point 0 keeps its place while all faces are reversed. Points A, B, C, D with faces AB, BC, CD,
  // DA become A, D, C, B with DA, CD, BC, AB, so each face still starts at its point.
  if (m_count > 1) std::reverse(m_points.begin() + 1, m_points.begin() + m_count);
  std::reverse(m_faces.begin(), m_faces.begin() + m_count);
  for (int i = 0; i < m_count; ++i) {
    if (CLinPnl* face = m_faces[static_cast<size_t>(i)]) face->m_forward = face->m_forward ? 0 : 1;
  }
}

void CRomLop::UpdatePoints() {
  if (m_count < 3) return;
  const CLinPnl* first = m_faces[0];
  const CLinPnl* second = m_faces[1];
  // The loop starts at the end of the first face that the second one does not touch. From there
  // each face leads to its other end, and the last step fills the closing point. With three or
  // more items, every face must be set.
  const bool startShared = first->GetStart().IsEqual(second->GetStart()) || first->GetStart().IsEqual(second->GetEnd());
  m_points[0] = startShared ? first->GetEnd() : first->GetStart();
  for (int i = 0; i < m_count; ++i) {
    const CLinPnl* face = m_faces[static_cast<size_t>(i)];
    const CVector2D& here = m_points[static_cast<size_t>(i)];
    m_points[static_cast<size_t>(i) + 1] = face->GetStart().IsEqual(here) ? face->GetEnd() : face->GetStart();
  }
}

void CRomLop::SetFaceDirections() {
  for (int i = 0; i < m_count; ++i) {
    CLinPnl* face = m_faces[static_cast<size_t>(i)];
    if (face == nullptr) continue;
    const CVector2D& here = m_points[static_cast<size_t>(i)];
    const bool atStart = face->GetStart().IsEqual(here);
    // The flag changes only when exactly one end lies on the point; if both or neither do, the
    // direction cannot be told and the old value stays.
    if (atStart != face->GetEnd().IsEqual(here)) face->m_forward = atStart ? 1 : 0;
  }
}

std::vector<CVector3D> CRomLop::GetFaceLine(const CLinPnl* face, int floor) {
  std::vector<CVector3D> line;
  const CLoop3D* outline = face->m_pOutline.get();
  if (outline == nullptr) return line;
  const auto& points = outline->points;
  // The outline's first m_floorCount points are the floor line and the rest the ceiling line.
  // Clamping keeps the split inside the list.
  const auto split = points.begin() + std::clamp<int32_t>(face->m_floorCount, 0, outline->GetSize());
  if (floor) {
    line.assign(points.begin(), split);
  } else {
    // The ceiling points follow the outline back, so they are reversed to run the same way as the
    // floor. Four points with a floor count of 2 give 0, 1 for the floor and 3, 2 for the ceiling.
    line.assign(std::make_reverse_iterator(points.end()), std::make_reverse_iterator(split));
  }
  return line;
}

void CRomLop::GetOutline3D(int floor, std::vector<CVector3D>& out) const {
  for (int i = 0; i < m_count; ++i) {
    const std::vector<CVector3D> line = GetFaceLine(m_faces[static_cast<size_t>(i)], floor);
    // Points are added to what the caller's list already holds.
    out.insert(out.end(), line.begin(), line.end());
  }
}

std::unique_ptr<CMldLine> CRomLop::GetMoldingLine(int floor) const {
  std::vector<std::vector<CVector3D>> lines;
  std::vector<std::vector<const CLoop3D*>> openings;
  int capacity = 0;
  for (int i = 0; i < m_count; ++i) {
    CLinPnl* face = m_faces[static_cast<size_t>(i)];
    lines.push_back(GetFaceLine(face, floor));
    std::vector<const CLoop3D*>& cuts = openings.emplace_back();
    int factor = 1;
    for (CAttach* attach : face->GetAttaches()) {
      if (const CLoop3D* hole = attach->GetHoleLoop(face)) {
        cuts.push_back(hole);
        // An estimate for the reservation: a hole of four points raises the factor from 1 to 3, so
        // a line of two points reserves six.
        factor += hole->GetSize() / 2;
      }
    }
    capacity += static_cast<int>(lines.back().size()) * factor;
  }
  auto molding = std::make_unique<CMldLine>(floor, capacity);
  for (size_t i = 0; i < lines.size(); ++i) molding->AddFaceLine(lines[i], openings[i]);
  // Closing has to wait until every face is in. The line returned is not swept yet, so the caller
  // must still give it a thickness and height.
  molding->Close();
  return molding;
}
