/*
 * Ties each edit line to the mesh edge it carries and keeps a section's lines in an ordered list
 * that owns them. Data runs both ways: Update reads segment, height and arrows from the edge's
 * vertices, while MoveTo writes position and height into those vertices and then calls Update.
 * SetPos puts the owner's range check in front of MoveTo. Update leaves m_pos alone, so code that
 * makes a line or shifts its vertices directly has to set it. Dead lines keep their entries, so an
 * index among all entries differs from a live index.
 */
#include "model/elements/sections/sections/SlpEdg.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "core/scene/mesh/Profile.h"
#include "model/elements/sections/sections/Slp.h"
#include "model/elements/sections/sections/SlpFrm.h"

namespace {

constexpr double kNoLimit = 1e10;

// The arrow head with its tip at `tip`, its base `back` behind it along the line.
CTriangle2D Arrow(const CVector2D& tip, const CVector2D& back, const CVector2D& side) {
  CTriangle2D arrow;
  // The sign of side decides which way round the corners run, which is why the two heads are built
  // with opposite signs.
  arrow.corners = {tip, tip + back + side, tip + back - side};
  return arrow;
}

}  // namespace

// The line is alive at once, but its segment, height and arrows stay unset until Update; direction
// and position are the caller's to fill in.
CSlpEdg::CSlpEdg(CSlp* owner, CVtxRef* edge) : m_pOwner(owner), m_pEdge(edge) {
  m_category = kCategorySlp;
  m_type = kTypeSlpEdg;
  SetAlive(true);
}

void CSlpEdg::Update() {
  if (!IsAlive() || m_pEdge == nullptr) return;
  m_line = CLine2D(*m_pEdge->m_start, *m_pEdge->m_end);
  // The start vertex speaks for the whole line, as MoveTo gives both ends the same height.
  m_height = m_pEdge->m_start->z;
  // For a line from (0, 0) to (0, 4000) the start head has its tip at (0, 0) and its base corners
  // at (100, 300) and (-100, 300); the end head has its tip at (0, 4000) and its base at y 3700.
  const CVector2D d = m_line.GetDirection();
  CVector2D n = d;
  n.RotateQuarter(1);
  // Both heads run counter-clockwise seen from above.
  m_startArrow = Arrow(m_line.start, d * kArrowLength, n * -kArrowHalfBase);
  m_endArrow = Arrow(m_line.end, d * -kArrowLength, n * kArrowHalfBase);
  if (m_pFrame != nullptr) m_pFrame->m_height = m_height;
}

int CSlpEdg::SetPos(double pos, double height) {
  if (!IsAlive() || m_pOwner == nullptr || m_pEdge == nullptr) return 0;
  double lowHeight = 0.0;
  double highHeight = 0.0;
  double lowPos = 0.0;
  double highPos = 0.0;
  m_pOwner->GetLineRange(this, lowHeight, highHeight, lowPos, highPos);
  // Both limits are themselves allowed. Only the position is compared; the height is handed on as
  // given.
  if (pos < lowPos || pos > highPos) return 0;
  MoveTo(pos, height);
  return 1;
}

void CSlpEdg::MoveTo(double pos, double height) {
  if (!IsAlive() || m_pEdge == nullptr) return;
  // Both ends get the same height and position, so the line stays level and straight across. The
  // coordinate along the line is kept, and faces that share the vertices follow.
  for (CVector3D* vertex : {m_pEdge->m_start, m_pEdge->m_end}) {
    vertex->z = height;
    (IsX() ? vertex->x : vertex->y) = pos;
  }
  m_pos = pos;
  // The frame keeps its height: the owner's OnLineChanged brings it along.
  CSlpFrm* frame = std::exchange(m_pFrame, nullptr);
  Update();
  m_pFrame = frame;
}

CLine2D CSlpEdg::GetWorldLine() const {
  // Without a live owner there is no placement to apply, so the local segment is returned as it
  // is.
  if (m_pOwner == nullptr || !m_pOwner->IsAlive()) return m_line;
  const CMatrix3D& placement = m_pOwner->m_placement;
  return {placement.Transform(CVector3D(m_line.start)), placement.Transform(CVector3D(m_line.end))};
}

CSlpEdg* CSlpEdgAry::InsertAt(int i, std::unique_ptr<CSlpEdg> line) {
  // An index equal to the size appends. The position is not compared with the neighbours, so the
  // caller must choose an index that keeps the order ascending.
  if (i < 0 || i > GetSize()) throw std::out_of_range("edit line inserted outside its list");
  return m_lines.insert(m_lines.begin() + i, std::move(line))->get();
}

int CSlpEdgAry::Delete(CSlpEdg* line) {
  const int i = IndexOf(line);
  if (i < 0) return 0;
  // The line is destroyed here, so pointers to it are invalid after a result of 1.
  m_lines.erase(m_lines.begin() + i);
  return 1;
}

int CSlpEdgAry::IndexOf(const CSlpEdg* line) const {
  for (size_t i = 0; i < m_lines.size(); ++i) {
    if (m_lines[i].get() == line) return static_cast<int>(i);
  }
  return -1;
}

// With entries live, dead, live the third has index 2 in IndexOf but live index 1.
int CSlpEdgAry::GetLiveIndex(const CSlpEdg* line) const {
  int live = 0;
  for (const auto& held : m_lines) {
    if (!held->IsAlive()) continue;
    if (held.get() == line) return live;
    ++live;
  }
  return -1;
}

CSlpEdg* CSlpEdgAry::GetLive(int liveIndex) const {
  if (liveIndex < 0) return nullptr;
  for (const auto& held : m_lines) {
    // The count goes down only at live entries, because the second condition is not evaluated for
    // a dead one.
    if (held->IsAlive() && liveIndex-- == 0) return held.get();
  }
  return nullptr;
}

int CSlpEdgAry::GetLiveCount() const {
  return static_cast<int>(std::count_if(m_lines.begin(), m_lines.end(), [](const auto& l) { return l->IsAlive(); }));
}

CSlpEdg* CSlpEdgAry::GetFirstLive() const {
  const auto at = std::find_if(m_lines.begin(), m_lines.end(), [](const auto& l) { return l->IsAlive(); });
  return at == m_lines.end() ? nullptr : at->get();
}

CSlpEdg* CSlpEdgAry::GetLastLive() const {
  const auto at = std::find_if(m_lines.rbegin(), m_lines.rend(), [](const auto& l) { return l->IsAlive(); });
  return at == m_lines.rend() ? nullptr : at->get();
}

void CSlpEdgAry::CopyFrom(const CSlpEdgAry& source, CSlp* owner) {
  // The copies are gathered aside and take over at the end, so an exception leaves the present
  // lines untouched.
  std::vector<std::unique_ptr<CSlpEdg>> lines;
  for (const auto& from : source.m_lines) {
    if (!from->IsAlive()) continue;
    // Edges are matched by index, so the owner's mesh must already be copied in the same order.
    // The copies belong to no frame yet; linking them is up to the caller.
    const int index = source.m_pEdges->GetIndex(from->m_pEdge);
    if (index < 0 || index >= m_pEdges->GetSize())
      throw std::out_of_range("edit line carries an edge outside its list");
    auto line = std::make_unique<CSlpEdg>(owner, m_pEdges->GetAt(index));
    line->m_isX = from->m_isX;
    line->m_pos = from->m_pos;
    line->Update();
    lines.push_back(std::move(line));
  }
  m_lines = std::move(lines);
}

void CSlpEdgAry::UpdateAll() {
  for (const auto& line : m_lines) line->Update();
}

void CSlpEdgAry::GetPosRange(const CSlpEdg* line, double& lowPos, double& highPos) const {
  lowPos = -kNoLimit;
  highPos = kNoLimit;
  const int i = IndexOf(line);
  if (i < 0) return;
  // Between entries at 1000 and 3000 the range is 1010 to 2990.
  if (i > 0) lowPos = GetAt(i - 1)->m_pos + kMinSpacing;
  if (i + 1 < GetSize()) highPos = GetAt(i + 1)->m_pos - kMinSpacing;
}

void CSlpEdgAry::Reseat(const CSlpEdg* line, double pos) {
  int i = IndexOf(line);
  if (i < 0) return;
  // Only dead entries are passed; the first live one stops the walk. With a line at 500, a dead
  // one at 700 and a live one at 1000, moving to 800 puts the line between the two. The line's own
  // position is not changed here.
  while (i > 0 && !GetAt(i - 1)->IsAlive() && GetAt(i - 1)->m_pos > pos) {
    std::swap(m_lines[static_cast<size_t>(i - 1)], m_lines[static_cast<size_t>(i)]);
    --i;
  }
  while (i + 1 < GetSize() && !GetAt(i + 1)->IsAlive() && GetAt(i + 1)->m_pos < pos) {
    std::swap(m_lines[static_cast<size_t>(i)], m_lines[static_cast<size_t>(i + 1)]);
    ++i;
  }
}
