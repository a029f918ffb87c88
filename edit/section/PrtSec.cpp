/*
 * Cuts a flat copy of a part's faces with the plane of a rectangle and joins the resulting
 * segments into closed outlines. Rebuild fills the copy and has to run again when the part
 * changes, while SectionRect can cut the same copy many times. Each cut works in the rectangle's
 * own frame, where the plane is z = 0: MarkCutFaces picks candidates, CutFace adds at most one
 * segment for each, and BuildLoops chains them. Two end-point indexes serve this, one kept during
 * the cut to drop repeated segments and one built afresh for chaining.
 */
#include "edit/section/PrtSec.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/parts/ShapeGrp.h"

namespace {

constexpr int kFaceCorners = 4;
constexpr int kTriangleCorners = 3;
// Signs of a face's first corner, of its further corners, and of edge ends.
constexpr double kFirstCornerTol = 0.0005;
constexpr double kCornerTol = 0.001;
constexpr double kEdgeTol = 0.0005;
// Chains enter a segment within this distance and close within the smaller one.
constexpr double kJoinTol = 0.0015;
constexpr double kCloseTol = 0.001;
// Sections thinner than this in either direction are no sections.
constexpr double kMinSectionSize = 0.001;
// The fallback rectangle is this share of the part's box around the centre.
constexpr double kFallbackShare = 0.1;
// Cells of the end-point index: larger than the join distance, so that a
// point's partners lie in its cell or the eight around it.
constexpr double kIndexCell = 0.01;

// Values within the tolerance count as lying on the plane: with 0.0005, a height of 0.0003 gives 0
// and 0.002 gives 1.
int SignOf(double z, double tol) {
  if (z > tol) return 1;
  if (z < -tol) return -1;
  return 0;
}

}  // namespace

// Segment ends by grid cell, so that a chain finds the segments that may
// continue it, and a cut the segments it may repeat, without looking at all
// of them.
class CPrtSec::EndIndex {
 public:
  // The index keeps a reference to the vector, not a copy, so the vector must outlive it. Later
  // segments are found only after Insert, and Clear must go with emptying the vector, or old
  // numbers would point past its end.
  explicit EndIndex(const std::vector<Segment>& segments) : m_segments(segments) {
    for (size_t i = 0; i < segments.size(); ++i) Insert(static_cast<int32_t>(i));
  }

  void Insert(int32_t i) {
    for (const CVector2D& p : m_segments[static_cast<size_t>(i)]) m_cells[KeyOf(Cell(p.x), Cell(p.y))].push_back(i);
  }

  // Segments with an end within tol (at most the join distance) of p, in
  // index order.
  std::vector<int32_t> Near(const CVector2D& p, double tol) const {
    // The neighbouring cells are needed because close points can fall on either side of a cell
    // border: 0.0095 is in cell 0 and 0.0105 in cell 1, though they are only 0.001 apart.
    std::vector<int32_t> found;
    const int64_t cx = Cell(p.x);
    const int64_t cy = Cell(p.y);
    for (int64_t dx = -1; dx <= 1; ++dx) {
      for (int64_t dy = -1; dy <= 1; ++dy) {
        const auto at = m_cells.find(KeyOf(cx + dx, cy + dy));
        if (at == m_cells.end()) continue;
        for (int32_t i : at->second) {
          const Segment& s = m_segments[static_cast<size_t>(i)];
          if (p.IsEqual(s[0], tol) || p.IsEqual(s[1], tol)) found.push_back(i);
        }
      }
    }
    // A segment with both ends near p is listed twice, so repeats are removed. Sorting also makes
    // the order of the search independent of the hash map.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
  }

  void Clear() { m_cells.clear(); }

 private:
  // Rounds down also below zero, so the cells on both sides of 0 have the same width; a plain cast
  // would merge them into one.
  static int64_t Cell(double v) { return static_cast<int64_t>(std::floor(v / kIndexCell)); }
  static uint64_t KeyOf(int64_t cx, int64_t cy) {
    // Two cells may share a key. That only adds candidates, since Near checks the real distance of
    // each.
    return (static_cast<uint64_t>(cx) * 0x9E3779B97F4A7C15ULL) ^ static_cast<uint64_t>(cy);
  }

  const std::vector<Segment>& m_segments;
  std::unordered_map<uint64_t, std::vector<int32_t>> m_cells;
};

namespace {

// One step of the chain search: the segment reached, the point it leaves
// open and the segments that may continue from there.
struct ChainStep {
  int32_t segment;
  CVector2D open;
  std::vector<int32_t> candidates;
  size_t next = 0;
};

void AppendFaces(const CPolygon& polygon, std::vector<const CPolygon*>& out) {
  if (polygon.m_nFace > 0) out.push_back(&polygon);
}

// Goes down through nested groups, so polygons at any depth are collected; null entries are
// skipped.
void CollectPolygons(const CShapeGrp& group, std::vector<const CPolygon*>& out) {
  for (int i = 0; i < group.m_polygons.GetSize(); ++i) {
    if (const CPolygon* p = group.m_polygons[i]) AppendFaces(*p, out);
  }
  for (int i = 0; i < group.m_children.GetSize(); ++i) {
    if (const CShapeGrp* child = group.m_children[i]) CollectPolygons(*child, out);
  }
}

std::vector<const CPolygon*> PolygonsOf(const CParts& part) {
  std::vector<const CPolygon*> polygons;
  for (int i = 0; i < part.m_shapes.GetSize(); ++i) {
    if (const CPolygon* p = part.m_shapes[i]) AppendFaces(*p, polygons);
  }
  for (int i = 0; i < part.m_groups.GetSize(); ++i) {
    if (const CShapeGrp* group = part.m_groups[i]) CollectPolygons(*group, polygons);
  }
  return polygons;
}

CVector3D PlaneToWorld(const CMatrix3D& frame, double x, double y) { return frame.Transform(CVector3D(x, y, 0.0)); }

}  // namespace

// m_found is declared after m_segments, so the vector already exists when the index takes its
// reference.
CPrtSec::CPrtSec() : m_found(std::make_unique<EndIndex>(m_segments)) {}

CPrtSec::~CPrtSec() = default;

void CPrtSec::SetSegments(std::vector<Segment> segments) {
  m_segments = std::move(segments);
  // The new segments are not entered here, because BuildLoops makes its own index and m_found only
  // serves the cutting of faces.
  m_found->Clear();
}

void CPrtSec::Rebuild(CParts* part) {
  // The count fixes the size of the per-face arrays, and CopyFaces stops when they are full.
  m_capacity = part != nullptr ? part->CountPolygon(1) : 0;
  m_cutFlags.assign(static_cast<size_t>(m_capacity), 0);
  m_cornerMask.assign(static_cast<size_t>(m_capacity), 0);
  m_corners.assign(static_cast<size_t>(m_capacity), {});
  m_segState.clear();
  m_segLink.clear();
  m_segments.clear();
  m_found->Clear();
  m_segments.reserve(static_cast<size_t>(m_capacity) * kFaceCorners);
  m_faceCount = 0;
  m_box.Reset();
  if (part != nullptr) CopyFaces(part);
}

void CPrtSec::CopyFaces(CParts* part) {
  m_box = part->GetBox();
  for (const CPolygon* polygon : PolygonsOf(*part)) {
    size_t first = 0;
    for (size_t face = 0; face < polygon->m_corners.size(); ++face) {
      const int count = std::max<int>(polygon->m_corners[face], 0);
      const size_t start = first;
      // `first` moves on before any test, so a skipped face still leaves the next one reading its
      // own indices: counts 3, 2, 4 start at 0, 3 and 5.
      first += static_cast<size_t>(count);
      if (count < kTriangleCorners || first > polygon->m_indices.size()) continue;
      if (m_faceCount >= m_capacity) return;
      const auto slot = static_cast<size_t>(m_faceCount);
      m_cutFlags[slot] = 0;
      m_cornerMask[slot] = 0;
      bool valid = true;
      const int taken = std::min(count, kFaceCorners);
      for (int j = 0; j < taken; ++j) {
        const auto vertex = static_cast<size_t>(polygon->m_indices[start + static_cast<size_t>(j)]);
        if (vertex >= polygon->m_positions.size()) {
          valid = false;
          break;
        }
        m_cornerMask[slot] |= static_cast<uint8_t>(1u << j);
        m_corners[slot][static_cast<size_t>(j)] = polygon->m_positions[vertex];
      }
      // The slot is not counted, so the next face reuses it; this is why the flag and the mask are
      // reset at the start of each face.
      if (!valid) continue;
      // Repeating the corner lets MarkCutFaces test four corners for every face. CutFace tells
      // triangles apart by bit 3 of the mask, which stays clear.
      if (taken == kTriangleCorners) m_corners[slot][3] = m_corners[slot][2];
      ++m_faceCount;
    }
  }
}

// Flags the faces whose corners do not all have the same sign. A face lying in the plane has only
// zeros and is passed over, so its border comes from the neighbouring faces. The flag only names
// candidates; CutFace decides with its own tolerance.
void CPrtSec::MarkCutFaces(const CMatrix3D& toPlane) {
  for (size_t face = 0; face < static_cast<size_t>(m_faceCount); ++face) {
    const std::array<CVector3F, 4>& c = m_corners[face];
    const int first = SignOf(toPlane.Transform(CVector3D(c[0])).z, kFirstCornerTol);
    m_cutFlags[face] = 0;
    for (size_t j = 1; j < c.size(); ++j) {
      if (SignOf(toPlane.Transform(CVector3D(c[j])).z, kCornerTol) != first) {
        m_cutFlags[face] = 1;
        break;
      }
    }
  }
}

void CPrtSec::CutFace(int face, const CMatrix3D& toPlane) {
  const auto slot = static_cast<size_t>(face);
  std::array<CVector3D, 4> p;
  for (size_t j = 0; j < p.size(); ++j) p[j] = toPlane.Transform(CVector3D(m_corners[slot][j]));
  // Edges run round the face's own corners: a triangle's closing edge goes
  // from corner 2 back to corner 0.
  const int corners = (m_cornerMask[slot] & 0x8) != 0 ? kFaceCorners : kTriangleCorners;
  std::vector<CVector2D> points;
  for (int b = 0; b < corners && points.size() < 2; ++b) {
    const CVector3D& a = p[static_cast<size_t>(b)];
    const CVector3D& e = p[static_cast<size_t>((b + 1) % corners)];
    if (a.IsEqual(e, kEdgeTol)) continue;
    const int s1 = SignOf(a.z, kEdgeTol);
    const int s2 = SignOf(e.z, kEdgeTol);
    if (s1 != 0 && s2 != 0 && s1 != s2) {
      // The share of the edge at which z reaches 0: from a.z = 1 to e.z = -3, t is -1 / -4 = 0.25.
      // The signs differ here, so the divisor is not zero.
      const double t = -a.z / (e.z - a.z);
      points.emplace_back(a.x + (e.x - a.x) * t, a.y + (e.y - a.y) * t);
    } else if (s1 == 0 && s2 == 0) {
      // An edge lying in the plane is itself the cut and supplies both points at once.
      points.emplace_back(a.x, a.y);
      points.emplace_back(e.x, e.y);
    }
  }
  if (points.size() < 2 || points[0].IsEqual(points[1], kEdgeTol)) return;
  const Segment segment{points[0], points[1]};
  // Two faces that share an edge in the plane both yield it, often in opposite directions. Only
  // the first is kept, since a second copy could close a chain by running straight back.
  for (int32_t i : m_found->Near(segment[0], kEdgeTol)) {
    const Segment& s = m_segments[static_cast<size_t>(i)];
    const bool same = (s[0].IsEqual(segment[0], kEdgeTol) && s[1].IsEqual(segment[1], kEdgeTol)) ||
                      (s[0].IsEqual(segment[1], kEdgeTol) && s[1].IsEqual(segment[0], kEdgeTol));
    if (same) return;
  }
  m_segments.push_back(segment);
  m_found->Insert(static_cast<int32_t>(m_segments.size() - 1));
}

std::vector<CLoop2D> CPrtSec::BuildLoops() {
  m_segState.assign(m_segments.size(), 0);
  m_segLink.assign(m_segments.size(), -1);
  const EndIndex index(m_segments);
  std::vector<CLoop2D> loops;
  for (size_t i = 0; i < m_segments.size(); ++i) {
    // A segment used by an earlier outline or found to be a dead end has a state other than 0, so
    // no segment joins two outlines.
    if (m_segState[i] != 0) continue;
    m_segState[i] = kChainStart | kOnChain;
    if (!ChainFrom(static_cast<int>(i), index)) continue;
    CLoop2D loop = CollectLoop(static_cast<int>(i));
    // Chains of one or two segments enclose no area and are dropped, though their segments stay
    // marked as used.
    if (loop.GetSize() > 2) loops.push_back(std::move(loop));
  }
  return loops;
}

// A depth-first search over the segments that meet the open end, in index
// order, kept on a stack of its own so that long chains cost no recursion;
// a segment that led nowhere is a dead end for the rest of the search.
bool CPrtSec::ChainFrom(int start, const EndIndex& index) {
  std::vector<ChainStep> chain;
  const CVector2D open = m_segments[static_cast<size_t>(start)][1];
  chain.push_back({start, open, index.Near(open, kJoinTol)});
  while (!chain.empty()) {
    ChainStep& step = chain.back();
    // With no candidates left, the segment is marked dead and the search goes back to the one
    // before it, which continues with its next candidate.
    if (step.next == step.candidates.size()) {
      m_segState[static_cast<size_t>(step.segment)] |= kDeadEnd;
      chain.pop_back();
      continue;
    }
    const int32_t i = step.candidates[step.next++];
    const auto at = static_cast<size_t>(i);
    const uint8_t state = m_segState[at];
    // This test comes before the one for kChainStart because starts of earlier searches keep that
    // bit. Past it, only the current start can still carry it.
    if ((state & (kClosed | kDeadEnd)) != 0) continue;
    if ((state & kChainStart) != 0) {
      if (!step.open.IsEqual(m_segments[at][0], kCloseTol)) continue;
      // The last segment may still hold a link from a branch that was tried and given up. Clearing
      // it makes CollectLoop stop here.
      m_segLink[static_cast<size_t>(step.segment)] = -1;
      for (ChainStep& done : chain) m_segState[static_cast<size_t>(done.segment)] |= kClosed;
      return true;
    }
    if ((state & kOnChain) != 0) continue;
    CVector2D next;
    // A segment may be entered at either end and is left by the other, so faces need not supply
    // their segments in a common direction.
    if (step.open.IsEqual(m_segments[at][0], kJoinTol)) {
      m_segState[at] = kOnChain;
      next = m_segments[at][1];
    } else if (step.open.IsEqual(m_segments[at][1], kJoinTol)) {
      m_segState[at] = kOnChain | kEnteredAtSecond;
      next = m_segments[at][0];
    } else {
      continue;
    }
    // The link is written before push_back, which may move the stack and leave `step` dangling. A
    // later candidate of the same step simply overwrites it.
    m_segLink[static_cast<size_t>(step.segment)] = i;
    chain.push_back({i, next, index.Near(next, kJoinTol)});
  }
  return false;
}

// Adds the end by which each segment is left. The start's first end needs no entry, since the last
// segment leads back to it: AB, BC, DC, DA gives B, C, D, A, with DC entered at its second end.
// The step limit bounds the walk.
CLoop2D CPrtSec::CollectLoop(int start) const {
  CLoop2D loop;
  int s = start;
  for (size_t steps = 0; s >= 0 && steps < m_segments.size(); ++steps) {
    const auto at = static_cast<size_t>(s);
    loop.points.push_back(m_segments[at][(m_segState[at] & kEnteredAtSecond) != 0 ? 0 : 1]);
    s = m_segLink[at];
  }
  return loop;
}

int CPrtSec::SectionRect(CQuad3D& rect, std::vector<std::unique_ptr<CLoop3D>>* outlines) {
  CMatrix3D frame;
  rect.GetMatrix(frame);
  CMatrix3D toPlane;
  frame.Inverse(toPlane);
  MarkCutFaces(toPlane);
  // The segments and their index are emptied together; entries from the previous cut would
  // otherwise refer to segments that are gone.
  m_segments.clear();
  m_found->Clear();
  for (int face = 0; face < m_faceCount; ++face) {
    if (m_cutFlags[static_cast<size_t>(face)] != 0) CutFace(face, toPlane);
  }

  CBox2D bounds;
  for (const Segment& s : m_segments) {
    bounds.Extend(s[0]);
    bounds.Extend(s[1]);
  }
  if (m_segments.empty() && m_box.IsValid()) {
    const CVector3D lo = toPlane.Transform(m_box.min);
    const CVector3D hi = toPlane.Transform(m_box.max);
    bounds.Extend(CVector2D(lo.x, lo.y));
    bounds.Extend(CVector2D(hi.x, hi.y));
  }
  const bool section = !m_segments.empty() && bounds.max.x - bounds.min.x >= kMinSectionSize &&
                       bounds.max.y - bounds.min.y >= kMinSectionSize;
  if (section) {
    if (outlines != nullptr) {
      std::vector<CLoop2D> loops = BuildLoops();
      std::vector<bool> inside(loops.size(), false);
      for (size_t k = 0; k < loops.size(); ++k) {
        for (size_t j = 0; j < loops.size() && !inside[k]; ++j) {
          // A loop inside another that has not itself been ruled out is dropped, such as the edge
          // of a hole. Leaving out loops already ruled out means that two loops each reported
          // inside the other do not both vanish.
          inside[k] = j != k && !inside[j] && loops[j].IsInside(loops[k]);
        }
        if (!inside[k]) outlines->push_back(std::make_unique<CLoop3D>(loops[k], &frame));
      }
    }
    rect.Set(PlaneToWorld(frame, bounds.min.x, bounds.min.y), PlaneToWorld(frame, bounds.max.x, bounds.min.y),
             PlaneToWorld(frame, bounds.max.x, bounds.max.y), PlaneToWorld(frame, bounds.min.x, bounds.max.y));
    return 1;
  }
  // The centre is taken before Set overwrites the rectangle, and it is converted because the new
  // corners are laid out in plane coordinates.
  const CVector3D q = toPlane.Transform(rect.GetCenter());
  const CVector3D extent = m_box.IsValid() ? m_box.max - m_box.min : CVector3D();
  // The share is applied to each side of the centre: a box 200 long in x gives w = 20 and a
  // rectangle 40 wide.
  const double w = kFallbackShare * extent.x;
  const double h = kFallbackShare * (rect.normal.z >= kMinSectionSize ? extent.y : extent.z);
  rect.Set(PlaneToWorld(frame, q.x - w, q.y - h), PlaneToWorld(frame, q.x + w, q.y - h),
           PlaneToWorld(frame, q.x + w, q.y + h), PlaneToWorld(frame, q.x - w, q.y + h));
  return 0;
}
