/*
 * Resolves pairs of polygon set and face to the corners, normals and positions kept in the sets.
 * The constructor finds where each face starts in its set's index array, and the accessors add a
 * corner number to that start. The list keeps raw pointers and these starts, so the sets must
 * outlive it and keep their corner counts.
 */
#include "edit/face/FaceList.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <utility>

#include "core/scene/mesh/Polygon.h"
#include "edit/state/EditState.h"

namespace {

// The selection kind of faces of the part's shapes.
constexpr int kFaceSelection = 9;

}  // namespace

CFaceList::CFaceList(std::vector<CPolygon*> pgns, std::vector<int32_t> faces)
    : m_pgns(std::move(pgns)), m_faces(std::move(faces)) {
  // First corners come from one running sum per set, so that a long list
  // of faces of one big set costs no more than the set itself.
  std::unordered_map<const CPolygon*, std::vector<int32_t>> starts;
  m_firsts.reserve(m_faces.size());
  for (size_t i = 0; i < m_pgns.size(); ++i) {
    const CPolygon& pgn = *m_pgns[i];
    auto [at, added] = starts.try_emplace(&pgn);
    if (added) {
      at->second.reserve(pgn.m_corners.size());
      int32_t sum = 0;
      for (const int8_t count : pgn.m_corners) {
        at->second.push_back(sum);
        // Counts 4, 3, 4 give the starts 0, 4, 7.
        sum += count;
      }
    }
    // A face number outside the set, negative ones included, makes at() throw.
    m_firsts.push_back(at->second.at(static_cast<size_t>(m_faces[i])));
  }
}

CFaceList CFaceList::FromSelection(const CEditState& state) {
  // Lists of unequal length cannot be paired by position.
  if (state.m_selKind != kFaceSelection || state.m_selList.size() != state.m_selPolys.size()) return {};
  std::vector<CPolygon*> pgns;
  pgns.reserve(state.m_selList.size());
  for (CElement* element : state.m_selList) pgns.push_back(static_cast<CPolygon*>(element));
  return CFaceList(std::move(pgns), state.m_selPolys);
}

int32_t CFaceList::GetCornerCount(size_t i) const { return m_pgns[i]->m_corners[static_cast<size_t>(m_faces[i])]; }

CVector3F& CFaceList::CornerNormal(size_t i, int32_t c) const {
  CPolygon& pgn = *m_pgns[i];
  if (!pgn.HasVertexNormals()) return pgn.m_normals[static_cast<size_t>(m_faces[i])];
  // Normals are stored per vertex here, so faces sharing the vertex see a write.
  return pgn.m_normals[static_cast<size_t>(pgn.m_indices[static_cast<size_t>(m_firsts[i] + c)])];
}

const CVector3F& CFaceList::CornerPosition(size_t i, int32_t c) const {
  const CPolygon& pgn = *m_pgns[i];
  return pgn.m_positions[static_cast<size_t>(pgn.m_indices[static_cast<size_t>(m_firsts[i] + c)])];
}

CQuad3D CFaceList::GetQuad(size_t i) const {
  const int32_t n = GetCornerCount(i);
  std::array<CVector3D, CQuad3D::kCornerCount> corners;
  for (int32_t c = 0; c < CQuad3D::kCornerCount; ++c) {
    // Corners after the fourth are ignored.
    corners[static_cast<size_t>(c)] = CVector3D(CornerPosition(i, std::min(c, n - 1)));
  }
  return CQuad3D(corners[0], corners[1], corners[2], corners[3]);
}

void CFaceList::UpdateLayers() const {
  std::vector<CPolygon*> sets = m_pgns;
  // Sorting by address brings repeats together, since unique drops only neighbours.
  std::sort(sets.begin(), sets.end());
  sets.erase(std::unique(sets.begin(), sets.end()), sets.end());
  for (CPolygon* pgn : sets) pgn->UpdateLayers();
}
