/*
 * Keeps the fixed areas of an axis as sorted, separate intervals and shows each as two faces
 * across the part's box. An area stores only its start and end; the faces are computed from the
 * current box at every draw and pick, so they follow a resized part. Add and MoveEdge check a new
 * interval against the neighbours and rely on the sort order to stop early, whereas Rebuild and
 * CopyIntervals store what they are given, so their ranges must already be sorted and apart.
 */
#include "edit/marker/StcBox.h"

#include <algorithm>

#include "core/scene/parts/Parts.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/render/pick/PickContext.h"
#include "edit/draw/EditGL.h"
#include "edit/marker/MarkerPass.h"
#include "edit/state/EditState.h"

namespace {

// Corners of the near and far faces per axis (bit 0 of an index: maximum x,
// bit 1: y, bit 2: z).
constexpr int kFaceCorners[3][2][4] = {
    {{2, 0, 4, 6}, {1, 3, 7, 5}},
    {{0, 1, 5, 4}, {3, 2, 6, 7}},
    {{1, 0, 2, 3}, {4, 5, 7, 6}},
};
// Face modes tried in turn: front faces, back faces, edges.
constexpr uint8_t kFaceModes[] = {CPC::kFrontFaces, CPC::kBackFaces, CPC::kEdgesFirst};

double& Coord(CVector3D& p, int axis) { return axis == 0 ? p.x : (axis == 1 ? p.y : p.z); }
double Coord(const CVector3D& p, int axis) { return axis == 0 ? p.x : (axis == 1 ? p.y : p.z); }

bool IsFixedType(int8_t type) { return type >= kTypeStcBX && type <= kTypeStcBZ; }

}  // namespace

CStcBox::CStcBox(edt::IMarkerDoc* doc, int8_t type, double start, double end)
    : m_pDoc(doc), m_start(start), m_end(end) {
  m_category = kCategoryStcBox;
  m_type = type;
  SetAlive(true);
}

int CStcBox::MoveEdge(int edge, double* value) {
  CParts* part = m_pDoc != nullptr ? m_pDoc->GetParts() : nullptr;
  if (part == nullptr || value == nullptr) return 0;
  // Only the dragged edge takes the new value; the other stays, so an area cannot jump over a
  // neighbour and the order of the list holds.
  double start = edge == kNearFace ? *value : m_start;
  double end = edge == kNearFace ? m_end : *value;
  if (start > end) return 0;
  const CBox3D box = part->GetBox();
  const int axis = GetAxis();
  // Clamping lets a drag run past the box: with a box ending at 10, a far edge pulled to 12 is
  // stored, and handed back, as 10.
  start = std::max(start, Coord(box.min, axis));
  end = std::min(end, Coord(box.max, axis));
  const CStcBoxAry& set = m_pDoc->FixedSet(axis);
  for (const std::unique_ptr<CStcBox>& other : set.m_areas) {
    if (other.get() == this) continue;
    // Touching counts as overlap: next to an area [6, 8], a far edge may go to 5.9 but not to 6.
    if (start <= other->m_end && end >= other->m_start) return 0;
    // This area starts at or after the new start and does not overlap, so it lies wholly beyond
    // the interval, as do the ones sorted after it.
    if (other->m_start >= start) break;
  }
  // Nothing is written before this point, so a refused move leaves both the area and *value as
  // they were.
  m_start = start;
  m_end = end;
  *value = edge == kNearFace ? start : end;
  return 1;
}

int CStcBox::GetFaces(std::array<CQuad3D, 2>& faces) const {
  CParts* part = m_pDoc != nullptr ? m_pDoc->GetParts() : nullptr;
  if (part == nullptr) return 0;
  const CBox3D box = part->GetBox();
  const int axis = GetAxis();
  for (int side = 0; side < 2; ++side) {
    std::array<CVector3D, 4> c;
    for (int i = 0; i < 4; ++i) {
      c[static_cast<size_t>(i)] = box.GetCorner(kFaceCorners[axis][side][i]);
      // The box corner supplies the two cross coordinates; the one along the axis is replaced by
      // the area's own edge.
      Coord(c[static_cast<size_t>(i)], axis) = side == kNearFace ? m_start : m_end;
    }
    faces[static_cast<size_t>(side)].Set(c[0], c[1], c[2], c[3]);
  }
  return 1;
}

void CStcBox::Draw(CRC* rc) {
  std::array<CQuad3D, 2> faces;
  // Success here also means that m_pDoc is set, which the highlight branch relies on.
  if (GetFaces(faces) == 0) return;
  if (edt::IsHighlightPass(rc)) {
    const bool selection = edt::IsSelectionPass(rc);
    const int sub = selection ? m_pDoc->State().m_selSub : m_pDoc->State().m_hoverSub;
    rc->SetDrawMode(kDrawDepthTest | kDrawFilled | kDrawNoCulling);
    edt::SetColor(rc->highlightColor);
    const edt::LineWidth width(selection ? edt::kSelectionLineWidth : edt::kHoverLineWidth);
    faces[sub != 0 ? kFarFace : kNearFace].Draw(rc);
    return;
  }
  rc->SetDrawMode(kDrawDepthTest | kDrawNoCulling);
  edt::SetColor(edt::AxisColor(GetAxis()));
  const edt::LineWidth width(edt::kSelectionLineWidth);
  for (const CQuad3D& face : faces) edt::DrawLineLoop(face.corners);
  for (size_t i = 0; i < 4; ++i) edt::DrawLine(faces[0].corners[i], faces[1].corners[i]);
}

int CStcBox::HitTest(CPC* pc) {
  std::array<CQuad3D, 2> faces;
  if (GetFaces(faces) == 0) return 0;
  const uint8_t saved = pc->faceFlags;
  int side = -1;
  // The mode is the outer loop, so a front hit on either face is preferred to a back hit, and
  // edges count only when both faces miss.
  for (uint8_t mode : kFaceModes) {
    pc->faceFlags = mode;
    for (int s = 0; s < 2 && side < 0; ++s) {
      if (faces[static_cast<size_t>(s)].HitTest(pc) != 0) side = s;
    }
    if (side >= 0) break;
  }
  pc->faceFlags = saved;
  if (side < 0) return 0;
  pc->hitElement = this;
  pc->hitType = m_type;
  pc->hitKind = side;
  edt::SetDragFactor(pc, pc->hitPoint, faces[static_cast<size_t>(side)].normal);
  return 1;
}

CStcBox* CStcBoxAry::Add(int8_t type, const CVector2D& range) {
  CParts* part = m_pDoc != nullptr ? m_pDoc->GetParts() : nullptr;
  if (part == nullptr) return nullptr;
  // Only the fixed types are held to the box; the overlap test below applies to any type.
  if (IsFixedType(type)) {
    const CBox3D box = part->GetBox();
    const int axis = type - kTypeStcBX;
    if (range.x < Coord(box.min, axis) || range.y > Coord(box.max, axis)) return nullptr;
  }
  auto at = m_areas.begin();
  for (; at != m_areas.end(); ++at) {
    // The overlap test precedes the stop, so the area that will follow the new one is checked too.
    // With [0, 1] and [4, 5] present, [2, 3] goes between them, while [1, 2] is refused for
    // touching the first.
    if (range.x <= (*at)->m_end && range.y >= (*at)->m_start) return nullptr;
    if ((*at)->m_start >= range.x) break;
  }
  return m_areas.insert(at, std::make_unique<CStcBox>(m_pDoc, type, range.x, range.y))->get();
}

int CStcBoxAry::Remove(const CStcBox* area) {
  const int i = IndexOf(area);
  if (i < 0) return 0;
  // Erasing destroys the area, so pointers to it, such as one held in a selection, must not be
  // used afterwards.
  m_areas.erase(m_areas.begin() + i);
  return 1;
}

int CStcBoxAry::IndexOf(const CStcBox* area) const {
  if (area == nullptr) return -1;
  for (size_t i = 0; i < m_areas.size(); ++i) {
    if (m_areas[i].get() == area) return static_cast<int>(i);
  }
  return -1;
}

void CStcBoxAry::Rebuild(int8_t type, const CFixedRangeList* ranges) {
  // The old areas are destroyed even when ranges is null, which leaves the list empty.
  m_areas.clear();
  if (ranges == nullptr) return;
  for (const CVector2D& range : *ranges) m_areas.push_back(std::make_unique<CStcBox>(m_pDoc, type, range.x, range.y));
}

void CStcBoxAry::CopyIntervals(const CFixedRangeList& ranges) {
  // The area objects survive, so pointers to them stay valid, unlike after Rebuild. With three
  // areas and two ranges the third keeps its interval; surplus ranges are ignored.
  for (size_t i = 0; i < m_areas.size() && i < ranges.size(); ++i) {
    m_areas[i]->m_start = ranges[i].x;
    m_areas[i]->m_end = ranges[i].y;
  }
}

void CStcBoxAry::DrawAll(CRC* rc) {
  for (const std::unique_ptr<CStcBox>& area : m_areas) area->Draw(rc);
}

int CStcBoxAry::HitTestAll(CPC* pc) {
  int hit = 0;
  // The call stands on the right of |= so that it runs for each area, even after a hit.
  for (const std::unique_ptr<CStcBox>& area : m_areas) hit |= area->HitTest(pc);
  return hit;
}
