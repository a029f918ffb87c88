/*
 * Works out smooth or flat normals for listed faces and writes the old or new ones back on undo
 * and redo. One of the two setters fills a pair of parallel arrays, with an entry per listed
 * corner, and ApplyNormals walks the faces in that same order. Do writes no normals, so they have
 * to be applied separately. A setter appends to the arrays and takes the current normals as the
 * old ones, so it must run once, before anything is applied.
 */
#include "edit/face/SmtCmd.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "core/geometry/primitives/Quad.h"
#include "core/geometry/primitives/Tolerance.h"
#include "core/scene/mesh/Polygon.h"
#include "edit/doc/EditMng.h"

namespace {

constexpr char kInfoSmooth[] = "【面のｽﾑｰｽﾞ処理】";
constexpr char kInfoSmoothUndo[] = "【面のｽﾑｰｽﾞ処理の取り消し】";
constexpr char kInfoSmoothRedo[] = "【面のｽﾑｰｽﾞ処理のやり直し】";
constexpr char kInfoFlat[] = "【面のﾌﾗｯﾄ処理】";
constexpr char kInfoFlatUndo[] = "【面のﾌﾗｯﾄ処理の取り消し】";
constexpr char kInfoFlatRedo[] = "【面のﾌﾗｯﾄ処理のやり直し】";

// Corners are bucketed in cubes of this edge (millimetres); two corners
// within the tolerance lie in the same or a neighbouring cube.
constexpr double kSmoothCell = 1.0;
// Three fields of 21 bits take 63 bits, which fit an int64_t without touching the sign.
constexpr int kCellBits = 21;
constexpr int64_t kCellMask = (int64_t{1} << kCellBits) - 1;

struct CellIndex {
  int64_t x;
  int64_t y;
  int64_t z;
};

CellIndex CellOf(const CVector3F& p) {
  return {static_cast<int64_t>(std::floor(p.x / kSmoothCell)), static_cast<int64_t>(std::floor(p.y / kSmoothCell)),
          static_cast<int64_t>(std::floor(p.z / kSmoothCell))};
}

int64_t CellKey(int64_t x, int64_t y, int64_t z) {
  // The mask wraps cell numbers, so -1 becomes 2097151 and cells 2^21 apart share a key. That only
  // adds candidates, because positions are compared again afterwards.
  return ((x & kCellMask) << (2 * kCellBits)) | ((y & kCellMask) << kCellBits) | (z & kCellMask);
}

bool SamePosition(const CVector3F& a, const CVector3F& b) {
  return std::fabs(a.x - b.x) <= kTolerance && std::fabs(a.y - b.y) <= kTolerance && std::fabs(a.z - b.z) <= kTolerance;
}

float Dot(const CVector3F& a, const CVector3F& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

}  // namespace

void CSmtCmd::SetSmoothNormals() {
  std::vector<CVector3F> positions;
  for (size_t i = 0; i < m_faces.GetSize(); ++i) {
    for (int32_t c = 0; c < m_faces.GetCornerCount(i); ++c) {
      m_oldNormals.push_back(m_faces.CornerNormal(i, c));
      positions.push_back(m_faces.CornerPosition(i, c));
    }
  }
  const size_t count = m_oldNormals.size();
  m_newNormals.assign(count, CVector3F());
  std::unordered_map<int64_t, std::vector<uint32_t>> cells;
  for (size_t j = 0; j < count; ++j) {
    const CellIndex cell = CellOf(positions[j]);
    cells[CellKey(cell.x, cell.y, cell.z)].push_back(static_cast<uint32_t>(j));
  }
  std::vector<uint8_t> visited(count, 0);
  std::vector<uint32_t> group;
  for (size_t j = 0; j < count; ++j) {
    if (visited[j] != 0) continue;
    // Members join in list order, so the sum is the same as a plain scan's.
    group.assign(1, static_cast<uint32_t>(j));
    const CellIndex cell = CellOf(positions[j]);
    for (int64_t dx = -1; dx <= 1; ++dx) {
      for (int64_t dy = -1; dy <= 1; ++dy) {
        for (int64_t dz = -1; dz <= 1; ++dz) {
          const auto at = cells.find(CellKey(cell.x + dx, cell.y + dy, cell.z + dz));
          if (at == cells.end()) continue;
          for (const uint32_t k : at->second) {
            // Candidates are compared with the seed j, not with members already taken, so a group
            // cannot creep along a chain of close corners.
            if (k == j || visited[k] != 0 || !SamePosition(positions[j], positions[k])) continue;
            // Opposed unit normals, as on the two sides of a thin plate, give -1 and stay in
            // separate groups.
            if (Dot(m_oldNormals[j], m_oldNormals[k]) < kTolerance) continue;
            group.push_back(k);
          }
        }
      }
    }
    // The cubes were searched in spatial order. The seed can stay in front, because every earlier
    // corner is already visited.
    std::sort(group.begin() + 1, group.end());
    CVector3F sum;
    for (const uint32_t k : group) {
      sum += m_oldNormals[k];
      visited[k] = 1;
    }
    // Members joined to the seed do not point against its normal, so they cannot cancel it in the
    // sum.
    sum.Normalize();
    for (const uint32_t k : group) m_newNormals[k] = sum;
  }
}

void CSmtCmd::SetFlatNormals() {
  for (size_t i = 0; i < m_faces.GetSize(); ++i) {
    const int32_t n = m_faces.GetCornerCount(i);
    const CVector3F normal(m_faces.GetQuad(i).normal);
    for (int32_t c = 0; c < n; ++c) {
      m_oldNormals.push_back(m_faces.CornerNormal(i, c));
      m_newNormals.push_back(normal);
    }
  }
}

// Needs one normal per listed corner. Undo works with shared vertices because all corners of a
// vertex recorded the same old normal.
void CSmtCmd::ApplyNormals(const std::vector<CVector3F>& normals) {
  size_t k = 0;
  for (size_t i = 0; i < m_faces.GetSize(); ++i) {
    for (int32_t c = 0; c < m_faces.GetCornerCount(i); ++c) m_faces.CornerNormal(i, c) = normals[k++];
  }
  // Layers choose the faces they reach by the normals.
  m_faces.UpdateLayers();
}

int CSmtCmd::Do(CEditMng* doc) {
  CEditCmd::Do(doc);
  // The mode only picks the text; it does not choose which setter runs.
  doc->m_state.SetInfo(m_smooth != kFlat ? kInfoSmooth : kInfoFlat);
  return 1;
}

int CSmtCmd::Undo(CEditMng* doc) {
  if (CEditCmd::Undo(doc) == 0) return 0;
  ApplyNormals(m_oldNormals);
  doc->m_state.SetInfo(m_smooth != kFlat ? kInfoSmoothUndo : kInfoFlatUndo);
  return 1;
}

int CSmtCmd::Redo(CEditMng* doc) {
  if (CEditCmd::Redo(doc) == 0) return 0;
  ApplyNormals(m_newNormals);
  doc->m_state.SetInfo(m_smooth != kFlat ? kInfoSmoothRedo : kInfoFlatRedo);
  return 1;
}
