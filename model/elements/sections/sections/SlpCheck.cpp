// Whether a section read from a file has exactly the mesh that adding its
// edit lines or frames builds. Editing relinks and frees vertices, edges and
// faces on that assumption, so a record whose mesh differs is damaged.
#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "model/elements/sections/sections/UneSlp.h"
#include "model/elements/sections/sections/ZigSlp.h"

namespace {

// The four flags follow a face's segments in the order bottom, right, top, left: 1 where the
// segment runs the way that walk goes round the face, 0 where it runs against it. In a strip the
// top runs left to right and the left edge runs upward, both against the walk, hence 1, 1, 0, 0.
constexpr CVtxEdge::Flags kStripFlags{1, 1, 0, 0};
// The segment between the lower right corners runs from the outer to the inner one, against the
// walk round this band, so its first flag is 0.
constexpr CVtxEdge::Flags kRightBandFlags{0, 1, 0, 0};
// Here the lower and the upper corner segment and the inner left edge all run with the walk; only
// the outer left edge runs against it.
constexpr CVtxEdge::Flags kLeftBandFlags{1, 1, 1, 0};

// Vertices are compared by address, not by coordinates, and the direction counts: an edge from end
// to start does not join them, nor does one between other vertices at the same places.
bool Joins(const CVtxRef* edge, const CVector3D* start, const CVector3D* end) {
  return edge->m_start == start && edge->m_end == end;
}

bool Is(const CVtxEdge* face, const CVtxEdge::Refs& refs, const CVtxEdge::Flags& flags) {
  return face->m_refs == refs && face->m_flags == flags;
}

// Adds every item; false when one was there already.
template <typename T>
bool AddNew(std::set<const T*>& seen, std::initializer_list<const T*> items) {
  // Items ahead of a repeated one stay in the set, so a set is of no further use after false; the
  // callers give up at once. A repeat within the same list is caught too.
  for (const T* item : items) {
    if (!seen.insert(item).second) return false;
  }
  return true;
}

// The four corners (bottom-left, bottom-right, top-left, top-right) and the
// edges (bottom, right, top, left) of a rectangle of the mesh.
struct Rect {
  const CVector3D* bl;
  const CVector3D* br;
  const CVector3D* tl;
  const CVector3D* tr;
  CVtxRef* bottom;
  CVtxRef* right;
  CVtxRef* top;
  CVtxRef* left;
};

// The border: corners 0 to 3 and edges bottom 0, top 1, left 2, right 3.
bool BorderOf(const CSlp& section, Rect& border) {
  // The sizes are checked before the first four entries of both lists are read.
  if (section.m_vertices.GetSize() < 4 || section.m_edges.GetSize() < 4) return false;
  const auto& v = section.m_vertices;
  const auto& e = section.m_edges;
  // The edge list holds bottom, top, left, right while Rect wants bottom, right, top, left, hence
  // the order 0, 3, 1, 2.
  border = {v[0], v[1], v[2], v[3], e[0], e[3], e[1], e[2]};
  // Only the left and right edges are checked here. On a stepped section edges 0 and 1 reach just
  // to the first line, so the ends of bottom and top are left to the callers.
  return Joins(border.left, border.bl, border.tl) && Joins(border.right, border.br, border.tr);
}

// Live lines stand in strictly ascending position: adding and putting back
// lines find their strip by position.
bool IsAscending(const CSlpEdgAry& lines) {
  // Starting below every finite number lets the first live line stand anywhere.
  double last = -std::numeric_limits<double>::infinity();
  for (int i = 0; i < lines.GetSize(); ++i) {
    const CSlpEdg* line = lines[i];
    if (!line->IsAlive()) continue;
    // Written as a negated comparison, this also turns down equal positions: live lines at 500 and
    // 500 fail, 500 and 510 pass.
    if (!std::isfinite(line->m_pos) || !(line->m_pos > last)) return false;
    last = line->m_pos;
  }
  return true;
}

}  // namespace

// Walks the strips from left to right and compares each with the live lines on its two sides. The
// exact list sizes together with the sets of pieces already met make sure that no vertex or edge
// serves twice and none is left over.
bool CZigSlp::IsSoundMesh() const {
  Rect border{};
  if (!BorderOf(*this, border) || !IsAscending(m_lines)) return false;
  const int lines = m_lines.GetLiveCount();
  // Each live line adds its two vertices, three edges (its own and one more piece of bottom and
  // top) and one face. Two lines thus need 8 vertices, 10 edges and 3 faces.
  if (m_vertices.GetSize() != 4 + 2 * lines || m_edges.GetSize() != 4 + 3 * lines || m_faces.GetSize() != lines + 1) {
    return false;
  }
  std::set<const CVtxRef*> edges = {border.left, border.right};
  std::set<const CVector3D*> vertices = {border.bl, border.br, border.tl, border.tr};
  for (int i = 0; i <= lines; ++i) {
    const CVtxEdge* face = m_faces[i];
    const auto& [bottom, right, top, left] = face->m_refs;
    // Face i lies between live lines i - 1 and i, with the section's border standing in at both
    // ends. The faces must therefore be stored from left to right.
    const CVtxRef* wantLeft = i == 0 ? border.left : m_lines.GetLive(i - 1)->m_pEdge;
    const CVtxRef* wantRight = i == lines ? border.right : m_lines.GetLive(i)->m_pEdge;
    if (face->m_flags != kStripFlags || left != wantLeft || right != wantRight) return false;
    if (!Joins(bottom, left->m_start, right->m_start) || !Joins(top, left->m_end, right->m_end)) return false;
    if (!AddNew<CVtxRef>(edges, {bottom, top})) return false;
    // The right edge of a strip is the left edge of the next, so it is entered once, here. The
    // last strip ends at the border, whose pieces were entered at the start.
    if (i < lines &&
        (!AddNew<CVtxRef>(edges, {right}) || !AddNew<CVector3D>(vertices, {right->m_start, right->m_end}))) {
      return false;
    }
  }
  // The leftmost strip keeps the border edges 0 and 1 as its bottom and top; further strips have
  // segments of their own.
  return m_faces[0]->m_refs[0] == border.bottom && m_faces[0]->m_refs[2] == border.top;
}

// Walks the live frames from the border inwards. Each frame's rectangle must hang inside the
// previous one by four corner segments and four bands, and then serves as the outer rectangle of
// the next.
bool CUneSlp::IsSoundMesh() const {
  Rect outer{};
  if (!BorderOf(*this, outer) || !IsAscending(m_xLines) || !IsAscending(m_yLines)) return false;
  if (!Joins(outer.bottom, outer.bl, outer.br) || !Joins(outer.top, outer.tl, outer.tr)) return false;
  std::vector<const CSlpFrm*> live;
  for (int j = 0; j < m_frames.GetSize(); ++j) {
    // The list order of the live frames is taken as their nesting order, the outermost first.
    if (m_frames[j]->IsAlive()) live.push_back(m_frames[j]);
  }
  const int frames = static_cast<int>(live.size());
  // Each frame has two lines in either direction and adds 4 vertices, 8 edges (its sides and the
  // corner segments) and 4 faces. Two frames thus need 12 vertices, 20 edges and 9 faces.
  if (m_xLines.GetLiveCount() != 2 * frames || m_yLines.GetLiveCount() != 2 * frames ||
      m_vertices.GetSize() != 4 + 4 * frames || m_edges.GetSize() != 4 + 8 * frames ||
      m_faces.GetSize() != 1 + 4 * frames) {
    return false;
  }
  std::set<const CVtxRef*> edges = {outer.bottom, outer.right, outer.top, outer.left};
  std::set<const CVector3D*> vertices = {outer.bl, outer.br, outer.tl, outer.tr};
  // Face 0 is the innermost rectangle, entered beforehand so that no frame can claim it as a band.
  std::set<const CVtxEdge*> faces = {m_faces[0]};
  for (const CSlpFrm* frame : live) {
    const auto& lines = frame->m_lines;
    for (size_t k = 0; k < 4; ++k) {
      const bool wantX = k == CSlpFrm::kLeft || k == CSlpFrm::kRight;
      if (lines[k] == nullptr || !lines[k]->IsAlive() || lines[k]->m_pEdge == nullptr) return false;
      if (lines[k]->m_pFrame != frame || lines[k]->IsX() != wantX) return false;
    }
    // The bands are dereferenced below, so an empty place has to be turned down first.
    if (std::find(frame->m_faces.begin(), frame->m_faces.end(), nullptr) != frame->m_faces.end()) return false;
    // The inner corners are taken from the bottom and top lines; the left and right lines must
    // then join these same vertices.
    CVtxRef* bottomEdge = lines[CSlpFrm::kBottom]->m_pEdge;
    CVtxRef* topEdge = lines[CSlpFrm::kTop]->m_pEdge;
    const Rect inner = {bottomEdge->m_start,
                        bottomEdge->m_end,
                        topEdge->m_start,
                        topEdge->m_end,
                        bottomEdge,
                        lines[CSlpFrm::kRight]->m_pEdge,
                        topEdge,
                        lines[CSlpFrm::kLeft]->m_pEdge};
    if (!Joins(inner.left, inner.bl, inner.tl) || !Joins(inner.right, inner.br, inner.tr)) return false;
    if (!AddNew<CVector3D>(vertices, {inner.bl, inner.br, inner.tl, inner.tr}) ||
        !AddNew<CVtxRef>(edges, {inner.bottom, inner.right, inner.top, inner.left})) {
      return false;
    }
    const auto& [bottomBand, rightBand, topBand, leftBand] = frame->m_faces;
    // The corner segments are read from the bottom and top bands alone. The comparison of the side
    // bands below then proves that they share the same segments with them.
    CVtxRef* c0 = bottomBand->m_refs[3];
    CVtxRef* c1 = bottomBand->m_refs[1];
    CVtxRef* c2 = topBand->m_refs[1];
    CVtxRef* c3 = topBand->m_refs[3];
    // The lower two segments run from the outer to the inner corner, the upper two from the inner
    // to the outer, which is what the band flags rely on.
    if (!Joins(c0, outer.bl, inner.bl) || !Joins(c1, outer.br, inner.br) || !Joins(c2, inner.tr, outer.tr) ||
        !Joins(c3, inner.tl, outer.tl)) {
      return false;
    }
    if (!Is(bottomBand, {outer.bottom, c1, inner.bottom, c0}, kStripFlags) ||
        !Is(rightBand, {c1, outer.right, c2, inner.right}, kRightBandFlags) ||
        !Is(topBand, {inner.top, c2, outer.top, c3}, kStripFlags) ||
        !Is(leftBand, {c0, inner.left, c3, outer.left}, kLeftBandFlags)) {
      return false;
    }
    if (!AddNew<CVtxRef>(edges, {c0, c1, c2, c3}) ||
        !AddNew<CVtxEdge>(faces, {bottomBand, rightBand, topBand, leftBand})) {
      return false;
    }
    outer = inner;
  }
  // Whatever rectangle is left after the last frame must be face 0; without frames that is the
  // whole border.
  return Is(m_faces[0], {outer.bottom, outer.right, outer.top, outer.left}, kStripFlags);
}
