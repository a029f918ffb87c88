/*
 * Builds and edits a mesh of nested rectangles, in which four band faces join a frame to the
 * rectangle around it. A new frame is first tested for position and nesting depth, then spliced
 * between its live neighbours. Removal closes the gap by joining the inner neighbour to the outer
 * rectangle and notes where the pieces stood; insertion rebuilds them and uses those notes. Frames
 * and lines hold plain pointers into the section's vertex, edge and face lists, so links are moved
 * before pieces are deleted. The first four vertices serve as the border and face 0 as the
 * innermost rectangle throughout.
 */
#include "model/elements/sections/sections/UneSlp.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr double kMinSpacing = CSlpEdgAry::kMinSpacing;
constexpr double kNoLimit = 1e10;
// Preset 2: one frame of 5000 either way of the centre.
constexpr double kPresetHalfSize = 5000.0;

// Corners of a rectangle: bottom-left, bottom-right, top-left, top-right.
enum Corner { kBL, kBR, kTL, kTR };

// A rectangle of the mesh: its corner vertices and its edges by CSlpFrm::Band.
struct Rect {
  std::array<CVector3D*, 4> corners{};
  std::array<CVtxRef*, 4> edges{};
};

constexpr CVtxEdge::Flags kBottomFlags{1, 1, 0, 0};
constexpr CVtxEdge::Flags kRightFlags{0, 1, 0, 0};
constexpr CVtxEdge::Flags kTopFlags{1, 1, 0, 0};
constexpr CVtxEdge::Flags kLeftFlags{1, 1, 1, 0};

// Must hold before RectOf, OuterOfBands, PiecesOf or RelinkBands is used, since they follow these
// pointers unchecked. RemoveFrame clears both the bands and the lines' edges, so a frame that is
// out of the mesh fails here.
bool IsComplete(const CSlpFrm* frame) {
  const auto linked = [](const auto* p) { return p != nullptr; };
  return std::all_of(frame->m_faces.begin(), frame->m_faces.end(), linked) &&
         std::all_of(frame->m_lines.begin(), frame->m_lines.end(),
                     [](const CSlpEdg* line) { return line != nullptr && line->m_pEdge != nullptr; });
}

// The frame's own rectangle, from its lines' edges.
Rect RectOf(const CSlpFrm* frame) {
  const CVtxRef* bottom = frame->m_lines[CSlpFrm::kBottom]->m_pEdge;
  const CVtxRef* top = frame->m_lines[CSlpFrm::kTop]->m_pEdge;
  Rect rect;
  rect.corners = {bottom->m_start, bottom->m_end, top->m_start, top->m_end};
  // Lines are numbered bottom, top, left, right but bands bottom, right, top, left, so the edges
  // are reordered here.
  rect.edges = {frame->m_lines[CSlpFrm::kBottom]->m_pEdge, frame->m_lines[CSlpFrm::kRight]->m_pEdge,
                frame->m_lines[CSlpFrm::kTop]->m_pEdge, frame->m_lines[CSlpFrm::kLeft]->m_pEdge};
  return rect;
}

// The rectangle that the frame's bands join it to, from its bands.
Rect OuterOfBands(const CSlpFrm* frame) {
  const CVtxEdge* bottom = frame->m_faces[CSlpFrm::kBandBottom];
  const CVtxEdge* top = frame->m_faces[CSlpFrm::kBandTop];
  Rect rect;
  // The bottom connectors run from the outer corner to the frame and the top ones from the frame
  // to the outer corner. The outer corners are therefore starts below and ends above.
  rect.corners = {bottom->m_refs[3]->m_start, bottom->m_refs[1]->m_start, top->m_refs[3]->m_end, top->m_refs[1]->m_end};
  // A band keeps its outer edge in the slot of its own number: bottom 0, right 1, top 2, left 3.
  rect.edges = {frame->m_faces[CSlpFrm::kBandBottom]->m_refs[0], frame->m_faces[CSlpFrm::kBandRight]->m_refs[1],
                frame->m_faces[CSlpFrm::kBandTop]->m_refs[2], frame->m_faces[CSlpFrm::kBandLeft]->m_refs[3]};
  return rect;
}

// What the frame brings into the section's lists: its corners (as in Rect),
// its lines' edges by Band, its bands' connectors (from the bottom-left,
// bottom-right, top-right and top-left corner) and its bands.
struct FramePieces {
  std::array<CVector3D*, 4> corners{};
  std::array<CVtxRef*, 4> edges{};
  std::array<CVtxRef*, 4> connectors{};
  std::array<CVtxEdge*, 4> bands{};
};

FramePieces PiecesOf(const CSlpFrm* frame) {
  const Rect own = RectOf(frame);
  const CVtxEdge* bottom = frame->m_faces[CSlpFrm::kBandBottom];
  const CVtxEdge* top = frame->m_faces[CSlpFrm::kBandTop];
  return {
      own.corners, own.edges, {bottom->m_refs[3], bottom->m_refs[1], top->m_refs[1], top->m_refs[3]}, frame->m_faces};
}

// The frame's bands end at the rectangle instead: their connectors start at
// its corners and their outer edges are its edges.
void RelinkBands(CSlpFrm* frame, const Rect& rect) {
  CVtxEdge* bottom = frame->m_faces[CSlpFrm::kBandBottom];
  CVtxEdge* top = frame->m_faces[CSlpFrm::kBandTop];
  // Neighbouring bands share a connector, so changing the four through the bottom and top bands
  // also moves the ends of the left and right bands.
  bottom->m_refs[3]->m_start = rect.corners[kBL];
  bottom->m_refs[1]->m_start = rect.corners[kBR];
  top->m_refs[1]->m_end = rect.corners[kTR];
  top->m_refs[3]->m_end = rect.corners[kTL];
  for (int band = 0; band < 4; ++band)
    frame->m_faces[static_cast<size_t>(band)]->m_refs[static_cast<size_t>(band)] =
        rect.edges[static_cast<size_t>(band)];
}

}  // namespace

CUneSlp::CUneSlp() {
  m_type = kTypeUneSlp;
  SetAlive(true);
}

CUneSlp::CUneSlp(CBasPln* owner, double height, int kind) : CUneSlp() {
  m_pOwner = owner;
  m_height = height;
  m_subKind = static_cast<uint8_t>(kind);
  BuildBase();
}

void CUneSlp::Reset() {
  // Frames point at lines and lines at edges, so the holders go before what they point to.
  m_frames.DeleteAll();
  m_xLines.DeleteAll();
  m_yLines.DeleteAll();
  CSlp::Reset();
}

std::unique_ptr<CSlp> CUneSlp::Clone() const {
  auto copy = std::make_unique<CUneSlp>();
  // The order matters: the copied lines need the copied edges, and the frames look up their links
  // in the copied line and face lists.
  copy->CopyFrom(*this);
  copy->m_xLines.CopyFrom(m_xLines, copy.get());
  copy->m_yLines.CopyFrom(m_yLines, copy.get());
  copy->m_frames.CopyFrom(m_frames, copy.get());
  return copy;
}

void CUneSlp::BuildPreset(int preset) {
  // The frame lies at the section's own height, so it starts without a step. Other preset numbers
  // add nothing here.
  if (preset == 2) AddFrame(CVector3D(kPresetHalfSize, kPresetHalfSize, m_height));
}

// Counts list entries passed from the low end and from the high end; the smaller count is the
// depth. With live lines at -5000, -2000, 2000 and 5000, a position of -3000 passes 1 from below
// and 3 from above, giving list index 1 and depth 1. Both scans rely on the lines standing in
// ascending order.
CUneSlp::NestPos CUneSlp::GetNestDepth(double pos, int isX) const {
  NestPos result;
  const CSlpEdgAry& lines = isX ? m_xLines : m_yLines;
  const int count = lines.GetSize();
  int before = 0;
  for (; before < count; ++before) {
    const CSlpEdg* line = lines[before];
    if (!line->IsAlive()) continue;
    // The comparison is strict, so a position exactly the minimum spacing away is accepted.
    if (std::fabs(pos - line->m_pos) < kMinSpacing) return result;
    if (pos < line->m_pos) break;
  }
  int after = 0;
  for (; after < count; ++after) {
    const CSlpEdg* line = lines[count - 1 - after];
    if (!line->IsAlive()) continue;
    if (std::fabs(pos - line->m_pos) < kMinSpacing) return result;
    if (line->m_pos < pos) break;
  }
  result.ok = true;
  result.listIndex = before;
  // Dead lines are counted in both scans, so the two counts can overlap. With live lines at -5000
  // and 5000 and two dead ones between them, position 0 gives 3 and 3; half the list size caps the
  // depth at 2, since a frame has two lines in each list.
  result.depth = std::min({before, after, count / 2});
  return result;
}

CUneSlp::FramePos CUneSlp::CheckFrame(double x0, double x1, double y0, double y1) const {
  FramePos result;
  const Extent e = GetExtent();
  const auto within = [](double v, double low, double high) { return low <= v && v <= high; };
  // Positions on the extent itself are accepted. A NaN fails the comparisons and is refused here.
  if (!within(x0, e.xmin, e.xmax) || !within(x1, e.xmin, e.xmax) || !within(y0, e.ymin, e.ymax) ||
      !within(y1, e.ymin, e.ymax)) {
    return result;
  }
  // The opposite sides are not in the lists yet, so GetNestDepth cannot notice that they stand too
  // close to each other.
  if (!(x1 - x0 >= kMinSpacing) || !(y1 - y0 >= kMinSpacing)) return result;
  const NestPos left = GetNestDepth(x0, 1);
  const NestPos right = GetNestDepth(x1, 1);
  const NestPos bottom = GetNestDepth(y0, 0);
  const NestPos top = GetNestDepth(y1, 0);
  if (!left.ok || !right.ok || !bottom.ok || !top.ok) return result;
  // Unequal depths mean the sides would cross an existing frame. Inside a single frame of half
  // size 5000, a new one of 2000 by 6000 has depth 1 in x but 0 in y and is refused.
  if (left.depth != right.depth || left.depth != bottom.depth || left.depth != top.depth) return result;
  result = {true, left.listIndex, right.listIndex, bottom.listIndex, top.listIndex, left.depth};
  return result;
}

// The signs of x and y are ignored, so the new frame is symmetric about the local origin. Refusals
// come before the first Add, which leaves the lists untouched when null is returned.
CSlpFrm* CUneSlp::AddFrame(const CVector3D& size) {
  const double x0 = -std::fabs(size.x);
  const double x1 = std::fabs(size.x);
  const double y0 = -std::fabs(size.y);
  const double y1 = std::fabs(size.y);
  const double h = size.z;
  const FramePos at = CheckFrame(x0, x1, y0, y1);
  if (!at.ok || m_faces.GetSize() == 0 || m_vertices.GetSize() < 4) return nullptr;
  // Dead frames are skipped in both directions. At depth 0 the outer search starts at -1 and
  // yields null, which LinkBands takes as the border; a null inner means the new frame becomes the
  // innermost.
  CSlpFrm* outer = m_frames.GetLive(at.depth - 1, 0);
  CSlpFrm* inner = m_frames.GetLive(at.depth, 1);
  if ((outer != nullptr && !IsComplete(outer)) || (inner != nullptr && !IsComplete(inner))) return nullptr;

  auto frame = std::make_unique<CSlpFrm>(this);
  CVector3D* c0 = m_vertices.Add(CVector3D(x0, y0, h));
  CVector3D* c1 = m_vertices.Add(CVector3D(x1, y0, h));
  CVector3D* c2 = m_vertices.Add(CVector3D(x0, y1, h));
  CVector3D* c3 = m_vertices.Add(CVector3D(x1, y1, h));
  const struct {
    CVector3D* start;
    CVector3D* end;
    double pos;
    int isX;
  } sides[4] = {{c0, c1, y0, 0}, {c2, c3, y1, 0}, {c0, c2, x0, 1}, {c1, c3, x1, 1}};
  std::array<std::unique_ptr<CSlpEdg>, 4> lines;
  for (size_t i = 0; i < 4; ++i) {
    CVtxRef* edge = m_edges.Add(std::make_unique<CVtxRef>(sides[i].start, sides[i].end));
    lines[i] = std::make_unique<CSlpEdg>(this, edge);
    lines[i]->m_isX = sides[i].isX;
    lines[i]->m_pos = sides[i].pos;
    // The pointer stays valid when the frame is moved into the list below, because only its
    // unique_ptr moves, not the object.
    lines[i]->m_pFrame = frame.get();
    lines[i]->Update();
  }
  // Each higher index first, so the lower one stays valid.
  frame->m_lines[CSlpFrm::kTop] = m_yLines.InsertAt(at.y1, std::move(lines[CSlpFrm::kTop]));
  // Both sides often share one index. Between lines at -5000 and 5000, new ones at -2000 and 2000
  // both get index 1; inserting 2000 first and then -2000 at 1 leaves the list ascending.
  frame->m_lines[CSlpFrm::kBottom] = m_yLines.InsertAt(at.y0, std::move(lines[CSlpFrm::kBottom]));
  frame->m_lines[CSlpFrm::kRight] = m_xLines.InsertAt(at.x1, std::move(lines[CSlpFrm::kRight]));
  frame->m_lines[CSlpFrm::kLeft] = m_xLines.InsertAt(at.x0, std::move(lines[CSlpFrm::kLeft]));
  // Called once all four lines are in their lists, because it tests whether the line is the first
  // or last live one. For a new outermost frame it brings the border to the frame's height.
  OnLineChanged(frame->m_lines[CSlpFrm::kBottom]);
  LinkBands(frame.get(), outer, inner);
  frame->UpdateQuad();
  return m_frames.InsertAt(at.depth, std::move(frame));
}

// Expects the frame's four lines to have their edges already, and a non-null neighbour to be
// complete. It reads the old links around the gap first and overwrites them last, so the new bands
// take over the edges that the inner side used until now.
void CUneSlp::LinkBands(CSlpFrm* frame, const CSlpFrm* outer, CSlpFrm* inner) {
  Rect o;
  if (outer != nullptr) {
    o.corners = RectOf(outer).corners;
  } else {
    // The border has no frame of its own; its corners are the first four vertices, in the order of
    // Corner.
    o.corners = {m_vertices[0], m_vertices[1], m_vertices[2], m_vertices[3]};
  }
  // The edges around the outer rectangle's inside: the inner neighbour's
  // outer edges, or those of the innermost face.
  if (inner != nullptr) {
    o.edges = OuterOfBands(inner).edges;
  } else {
    // With no inner neighbour, face 0 still spans the outer rectangle, and its edges are held in
    // band order.
    const CVtxEdge* inside = FaceAt(0);
    o.edges = {inside->m_refs[0], inside->m_refs[1], inside->m_refs[2], inside->m_refs[3]};
  }
  const Rect n = RectOf(frame);
  const auto connect = [&](CVector3D* a, CVector3D* b) { return m_edges.Add(std::make_unique<CVtxRef>(a, b)); };
  // The directions, inwards at the bottom and outwards at the top, are what OuterOfBands and
  // RelinkBands count on when they pick a start or an end.
  CVtxRef* c0 = connect(o.corners[kBL], n.corners[kBL]);
  CVtxRef* c1 = connect(o.corners[kBR], n.corners[kBR]);
  CVtxRef* c2 = connect(n.corners[kTR], o.corners[kTR]);
  CVtxRef* c3 = connect(n.corners[kTL], o.corners[kTL]);
  using B = CSlpFrm;
  const auto add = [&](const CVtxEdge::Refs& refs, const CVtxEdge::Flags& flags) {
    return m_faces.Add(std::make_unique<CVtxEdge>(refs, flags));
  };
  // In each band the outer edge sits at the band's own number and the frame's edge two slots
  // further on, with connectors in the other two. The right band, for instance, has its outer edge
  // at 1 and the frame's at 3.
  frame->m_faces[B::kBandBottom] = add({o.edges[B::kBandBottom], c1, n.edges[B::kBandBottom], c0}, kBottomFlags);
  frame->m_faces[B::kBandRight] = add({c1, o.edges[B::kBandRight], c2, n.edges[B::kBandRight]}, kRightFlags);
  frame->m_faces[B::kBandTop] = add({n.edges[B::kBandTop], c2, o.edges[B::kBandTop], c3}, kTopFlags);
  frame->m_faces[B::kBandLeft] = add({c0, n.edges[B::kBandLeft], c3, o.edges[B::kBandLeft]}, kLeftFlags);
  if (inner != nullptr) {
    RelinkBands(inner, n);
  } else {
    // The frame is now the innermost, so face 0 shrinks to its rectangle.
    FaceAt(0)->m_refs = {n.edges[0], n.edges[1], n.edges[2], n.edges[3]};
  }
}

int CUneSlp::RemoveFrame(CSlpFrm* frame) {
  // A frame already out of the mesh has no pieces to unlink: 0, nothing done.
  if (!IsComplete(frame) || m_faces.GetSize() == 0) return 0;
  // The frame must still be in the list, as its position tells where to look for the inner
  // neighbour.
  CSlpFrm* inner = m_frames.GetLive(m_frames.IndexOf(frame) + 1, 1);
  // A live inner frame without its pieces cannot take over the bands: 0.
  if (inner != nullptr && !IsComplete(inner)) return 0;
  const Rect outer = OuterOfBands(frame);
  if (inner != nullptr) {
    // Has to precede the deletions below: until then the inner bands, or face 0, still refer to
    // this frame's corners and edges.
    RelinkBands(inner, outer);
  } else {
    FaceAt(0)->m_refs = {outer.edges[0], outer.edges[1], outer.edges[2], outer.edges[3]};
  }
  // Its lines may have moved since it was added or read: putting it back
  // rebuilds it where it stands now.
  frame->UpdateQuad();
  const FramePieces pieces = PiecesOf(frame);
  CSlpFrm::MeshPlaces places;
  // All places are noted before the first deletion, since each deletion shifts what follows.
  // Pieces at 4, 5, 6 and 7, looked up and deleted one by one, would all be noted as 4.
  for (size_t i = 0; i < 4; ++i) {
    places.corners[i] = m_vertices.Find(pieces.corners[i]);
    places.edges[i] = m_edges.GetIndex(pieces.edges[i]);
    places.connectors[i] = m_edges.GetIndex(pieces.connectors[i]);
    places.bands[i] = m_faces.GetIndex(pieces.bands[i]);
  }
  frame->m_takenFrom = places;
  for (CVector3D* corner : pieces.corners) m_vertices.Delete(corner);
  for (CVtxRef* edge : pieces.connectors) m_edges.Delete(edge);
  for (CVtxRef* edge : pieces.edges) m_edges.Delete(edge);
  for (CVtxEdge*& band : frame->m_faces) {
    m_faces.Delete(band);
    band = nullptr;
  }
  // The lines stay in their lists without an edge. That marks the frame as out of the mesh for
  // IsComplete and makes OnLineChanged ignore them.
  for (CSlpEdg* line : frame->m_lines) line->m_pEdge = nullptr;
  UpdateLines();
  return 1;
}

int CUneSlp::InsertFrame(CSlpFrm* frame, int takeHeight) {
  const auto& lines = frame->m_lines;
  // Without a mesh or all four lines there is nothing to link it into: 0, nothing done.
  if (m_faces.GetSize() == 0 || m_vertices.GetSize() < 4 ||
      std::any_of(lines.begin(), lines.end(), [](const CSlpEdg* line) { return line == nullptr; })) {
    return 0;
  }
  // The searches start on either side of the frame, so it cannot be found as its own neighbour.
  // The frame must already hold its position in the list.
  const int index = m_frames.IndexOf(frame);
  CSlpFrm* outer = m_frames.GetLive(index - 1, 0);
  CSlpFrm* inner = m_frames.GetLive(index + 1, 1);
  // A live neighbour without its pieces has no rectangle to join the bands to: 0.
  if ((outer != nullptr && !IsComplete(outer)) || (inner != nullptr && !IsComplete(inner))) return 0;
  // Recorded corners run bottom-left, bottom-right, top-right, top-left.
  std::array<CVector3D*, 4> corners{};
  const int order[4] = {0, 1, 3, 2};
  for (size_t i = 0; i < 4; ++i) {
    CVector3D corner = frame->m_corners.corners[static_cast<size_t>(order[i])];
    // Only z is replaced; x and y stay as recorded.
    if (takeHeight) corner.z = frame->m_height;
    corners[i] = m_vertices.Add(corner);
  }
  // Listed by Line, with horizontal edges running left to right and vertical ones bottom to top,
  // as in AddFrame. RectOf and UpdateQuad find the corners by these directions.
  const std::array<std::array<CVector3D*, 2>, 4> ends = {{{corners[kBL], corners[kBR]},
                                                          {corners[kTL], corners[kTR]},
                                                          {corners[kBL], corners[kTL]},
                                                          {corners[kBR], corners[kTR]}}};
  for (size_t i = 0; i < 4; ++i) {
    // The line objects never left their lists, so they only need a new edge and the live mark. The
    // frame's own live mark is not touched here and is left to the caller.
    CSlpEdg* line = lines[i];
    line->m_pEdge = m_edges.Add(std::make_unique<CVtxRef>(ends[i][0], ends[i][1]));
    line->SetAlive(true);
    line->Update();
  }
  LinkBands(frame, outer, inner);
  // A frame put back where it was taken out (its deletion undone) puts its
  // points, segments and bands back in their places too.
  if (const std::optional<CSlpFrm::MeshPlaces> places = std::exchange(frame->m_takenFrom, std::nullopt)) {
    const FramePieces pieces = PiecesOf(frame);
    std::vector<std::pair<int, const CVector3D*>> points;
    std::vector<std::pair<int, const CVtxRef*>> segments;
    std::vector<std::pair<int, const CVtxEdge*>> bands;
    for (size_t i = 0; i < 4; ++i) {
      points.emplace_back(places->corners[i], pieces.corners[i]);
      // Line edges and connectors live in the same edge list, so all eight are gathered for a
      // single placing call.
      segments.emplace_back(places->edges[i], pieces.edges[i]);
      segments.emplace_back(places->connectors[i], pieces.connectors[i]);
      bands.emplace_back(places->bands[i], pieces.bands[i]);
    }
    PutInPlaces(m_vertices, std::move(points));
    PutInPlaces(m_edges, std::move(segments));
    PutInPlaces(m_faces, std::move(bands));
  }
  return 1;
}

void CUneSlp::OnLineChanged(CSlpEdg* line) {
  if (line->m_pEdge == nullptr) return;
  // The start vertex of the changed line's edge carries the new height, so a caller has to set
  // that one before calling.
  const double h = line->m_pEdge->m_start->z;
  if (CSlpFrm* frame = line->m_pFrame) {
    // The sides share corner vertices, so all of them follow to keep the frame level and each line
    // is refreshed.
    for (CSlpEdg* side : frame->m_lines) {
      if (side == nullptr || side->m_pEdge == nullptr) continue;
      side->m_pEdge->m_start->z = h;
      side->m_pEdge->m_end->z = h;
      side->Update();
    }
  }
  const CSlpEdgAry& lines = LinesOf(line);
  // The border follows the outermost live frame. With lines at -5000, -2000, 2000 and 5000, a
  // change at -5000 or 5000 moves it, while one at -2000 or 2000 does not.
  if ((line == lines.GetFirstLive() || line == lines.GetLastLive()) && m_vertices.GetSize() >= 4) {
    for (int i = 0; i < 4; ++i) m_vertices[i]->z = h;
  }
}

void CUneSlp::UpdateLines() {
  m_xLines.UpdateAll();
  m_yLines.UpdateAll();
}

void CUneSlp::GetLineRange(const CSlpEdg* line, double& lowHeight, double& highHeight, double& lowPos,
                           double& highPos) const {
  // Height has a fixed range from 0 up to a bound that stands for no limit; only the position
  // range depends on the line's own list.
  lowHeight = 0.0;
  highHeight = kNoLimit;
  LinesOf(line).GetPosRange(line, lowPos, highPos);
}
