/*
 * Keeps a section's surface as a row of strips, where every edit line is one cross edge shared by
 * the strips on its two sides. Adding a line runs from CheckLinePos, which finds the list and face
 * indices, through AddCrossEdge to SplitFace; RemoveLine undoes that split and notes the places
 * that InsertLine later restores. Heights live in the vertices, and the outermost live lines pass
 * theirs on to the corner vertices. A line is marked dead before RemoveLine and made live again
 * after InsertLine, since both compare it with the lines still live.
 */
#include "model/elements/sections/sections/ZigSlp.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr double kMinSpacing = CSlpEdgAry::kMinSpacing;
constexpr double kNoLimit = 1e10;
// For a strip's bottom, right, top and left edge in that order. Going round the strip, the first
// two run from start to end and the other two from end to start.
constexpr CVtxEdge::Flags kFaceFlags{1, 1, 0, 0};

// Preset 3: level towards both borders, rising to a level middle part.
constexpr double kPreset3[][2] = {{-4000.0, 2000.0}, {-750.0, 3750.0}, {750.0, 3750.0}, {4000.0, 2000.0}};
// Preset 4: five steps of rise 200 and going 1000, each riser a slope 25 wide.
constexpr int kStairSteps = 5;
constexpr double kStairGoing = 1000.0;
constexpr double kStairRise = 200.0;
// Must not fall below kMinSpacing, or the second line of each riser would be refused.
constexpr double kStairRiser = 25.0;
constexpr double kStairStart = -2000.0;
constexpr double kStairUpper = 1000.0;
// Preset 5: nine lines on a half circle springing at 1500.
constexpr int kVaultLines = 9;
constexpr double kVaultRadius = 2000.0;
constexpr double kVaultSpring = 1500.0;
constexpr double kVaultUpper = 4000.0;
constexpr double kPreset1Line = 5000.0;

}  // namespace

CZigSlp::CZigSlp() {
  m_type = kTypeZigSlp;
  SetAlive(true);
}

CZigSlp::CZigSlp(CBasPln* owner, double height, int kind) : CZigSlp() {
  m_pOwner = owner;
  m_height = height;
  m_subKind = static_cast<uint8_t>(kind);
  BuildBase();
}

void CZigSlp::Reset() {
  m_lines.DeleteAll();
  CSlp::Reset();
}

std::unique_ptr<CSlp> CZigSlp::Clone() const {
  auto copy = std::make_unique<CZigSlp>();
  copy->CopyFrom(*this);
  copy->m_lines.CopyFrom(m_lines, copy.get());
  return copy;
}

// A number without a case adds no lines. AddLine's answer is not looked at, so a position outside
// the extent just leaves that line out.
void CZigSlp::BuildPreset(int preset) {
  const double h = m_height;
  switch (preset) {
    case 1:
      AddLine(-kPreset1Line, h);
      AddLine(kPreset1Line, h);
      break;
    case 3:
      for (const auto& [pos, height] : kPreset3) AddLine(pos, height);
      break;
    case 4:
      m_upperHeight = h + kStairUpper;
      for (int i = 0; i < kStairSteps; ++i) {
        const double pos = kStairGoing * i + kStairStart;
        AddLine(pos, h + kStairRise * i);
        // With i = 1 the lines are -1000 at h + 200 and -975 at h + 400. The next step starts at
        // 0, also at h + 400, so the tread between is level. The last line, at 2025, reaches h +
        // 1000, the upper height.
        AddLine(pos + kStairRiser, h + kStairRise * i + kStairRise);
      }
      break;
    case 5:
      m_height = kVaultSpring;
      m_upperHeight = kVaultUpper;
      for (int i = 0; i < kVaultLines; ++i) {
        // Steps of 22.5 degrees from 2000 down to -2000, with the crown at i = 4 and height 3500.
        // The lines arrive from right to left, and CheckLinePos sorts them into ascending order.
        const double a = i * (std::numbers::pi / 8.0);
        AddLine(kVaultRadius * std::cos(a), kVaultSpring + kVaultRadius * std::sin(a));
      }
      break;
    default:
      break;
  }
}

// Live lines advance both indices, dead ones just the list index, because a dead line has no strip
// of its own. The indices mean nothing unless ok is set: a refusal can return them half counted.
CZigSlp::LinePos CZigSlp::CheckLinePos(double pos) const {
  LinePos result;
  const Extent extent = GetExtent();
  if (pos < extent.xmin || pos > extent.xmax) return result;
  for (int i = 0; i < m_lines.GetSize(); ++i) {
    const CSlpEdg* line = m_lines[i];
    if (line->IsAlive()) {
      // Strictly less, so a line exactly kMinSpacing away is accepted.
      if (std::fabs(pos - line->m_pos) < kMinSpacing) return result;
      if (pos < line->m_pos) break;
      ++result.faceIndex;
    }
    ++result.listIndex;
  }
  result.ok = true;
  return result;
}

// The start lies at ymin and the end at ymax. SplitFace and RemoveLine rely on this when they join
// starts to bottom edges and ends to top edges.
CLine3D CZigSlp::GetLineAt(double pos, double height) const {
  const Extent extent = GetExtent();
  return {CVector3D(pos, extent.ymin, height), CVector3D(pos, extent.ymax, height)};
}

CVtxRef* CZigSlp::AddCrossEdge(double pos, double height) {
  const CLine3D line = GetLineAt(pos, height);
  CVector3D* start = m_vertices.Add(line.start);
  CVector3D* end = m_vertices.Add(line.end);
  return m_edges.Add(std::make_unique<CVtxRef>(start, end));
}

CSlpEdg* CZigSlp::AddLine(double pos, double height) {
  const LinePos at = CheckLinePos(pos);
  if (!at.ok) return nullptr;
  FaceAt(at.faceIndex);  // a damaged mesh stops here, before anything changes
  CVtxRef* edge = AddCrossEdge(pos, height);
  auto made = std::make_unique<CSlpEdg>(this, edge);
  made->m_pos = pos;
  made->Update();
  CSlpEdg* line = m_lines.InsertAt(at.listIndex, std::move(made));
  // Needs the line in the list already, since it is compared with the first and last live ones.
  OnLineChanged(line);
  SplitFace(at.faceIndex, edge);
  return line;
}

CSlpEdg* CZigSlp::AddLineAt(double pos) {
  const LinePos at = CheckLinePos(pos);
  if (!at.ok) return nullptr;
  // Any y would do, as both ends of a cross edge have the same height.
  return AddLine(pos, FaceAt(at.faceIndex)->GetQuad().GetZ(CVector2D(pos, 0.0)));
}

// The old face keeps the left part and its left edge. Splitting a strip from -5000 to 5000 at 0
// leaves it -5000 to 0, and the new face takes 0 to 5000 with the old right edge.
void CZigSlp::SplitFace(int faceIndex, CVtxRef* edge) {
  CVtxEdge* face = FaceAt(faceIndex);
  CVtxRef* bottom = face->m_refs[0];
  CVtxRef* right = face->m_refs[1];
  CVtxRef* top = face->m_refs[2];
  // Both new edges copy the old far ends, so they must be made before those ends are moved to the
  // new line.
  CVtxRef* newBottom = m_edges.Add(std::make_unique<CVtxRef>(edge->m_start, bottom->m_end));
  CVtxRef* newTop = m_edges.Add(std::make_unique<CVtxRef>(edge->m_end, top->m_end));
  m_faces.InsertAt(faceIndex + 1,
                   std::make_unique<CVtxEdge>(CVtxEdge::Refs{newBottom, right, newTop, edge}, kFaceFlags));
  bottom->m_end = edge->m_start;
  top->m_end = edge->m_end;
  face->m_refs[1] = edge;
}

int CZigSlp::InsertLine(CSlpEdg* line, int keepHeight) {
  // The line must still be dead, or it would be found at distance 0 from itself and refused.
  const LinePos at = CheckLinePos(line->m_pos);
  if (!at.ok) return 0;
  const double height = keepHeight ? line->m_height : FaceAt(at.faceIndex)->GetQuad().GetZ(CVector2D(line->m_pos, 0.0));
  line->m_pEdge = AddCrossEdge(line->m_pos, height);
  line->Update();
  // Still dead here: outermost when no live line lies beyond it.
  const CSlpEdg* first = m_lines.GetFirstLive();
  const CSlpEdg* last = m_lines.GetLastLive();
  LevelBorders(line, first == nullptr || line->m_pos < first->m_pos, last == nullptr || line->m_pos > last->m_pos);
  SplitFace(at.faceIndex, line->m_pEdge);
  // A line put back where it was taken out (its deletion undone) puts its
  // points and segments back in their places too.
  if (const std::optional<CSlpEdg::MeshPlaces> places = std::exchange(line->m_takenFrom, std::nullopt)) {
    // The strip SplitFace has just made; its bottom and top edges stand for the two that
    // RemoveLine deleted.
    const CVtxEdge* strip = m_faces[at.faceIndex + 1];
    CVtxRef* edge = line->m_pEdge;
    PutInPlaces<CVector3DAry, CVector3D>(m_vertices, {{places->start, edge->m_start}, {places->end, edge->m_end}});
    PutInPlaces<CVtxList, CVtxRef>(
        m_edges, {{places->edge, edge}, {places->bottom, strip->m_refs[0]}, {places->top, strip->m_refs[2]}});
  }
  return 1;
}

int CZigSlp::RemoveLine(CSlpEdg* line) {
  CVtxRef* edge = line->m_pEdge;
  if (edge == nullptr) return 0;
  CVtxEdge* left = nullptr;   // the strip whose right edge is the line
  CVtxEdge* right = nullptr;  // the strip whose left edge is the line
  for (int i = m_faces.GetSize() - 1; i >= 0; --i) {
    CVtxEdge* face = m_faces[i];
    if (left == nullptr && face->m_refs[1] == edge) left = face;
    if (right == nullptr && face->m_refs[3] == edge) right = face;
  }
  // The last refusal, made before anything is changed.
  if (left == nullptr || right == nullptr || left == right) return 0;
  // Read before the deletions below, which shift the indices.
  line->m_takenFrom = CSlpEdg::MeshPlaces{m_vertices.Find(edge->m_start), m_vertices.Find(edge->m_end),
                                          m_edges.GetIndex(edge), m_edges.GetIndex(right->m_refs[0]),
                                          m_edges.GetIndex(right->m_refs[2])};
  CVtxRef* outer = right->m_refs[1];
  // The left strip is stretched to the far edge of the right one, the reverse of SplitFace.
  left->m_refs[0]->m_end = outer->m_start;
  left->m_refs[2]->m_end = outer->m_end;
  left->m_refs[1] = outer;
  m_vertices.Delete(edge->m_start);
  m_vertices.Delete(edge->m_end);
  m_edges.Delete(right->m_refs[0]);
  m_edges.Delete(right->m_refs[2]);
  m_edges.Delete(edge);
  m_faces.Delete(right);
  // Marks the line as out of the mesh, so a second removal returns 0.
  line->m_pEdge = nullptr;
  UpdateLines();
  // The border strip stays level with the outermost line: with the first or
  // last line gone, it follows the one now outermost, as it did before that
  // line was added.
  const CSlpEdg* first = m_lines.GetFirstLive();
  const CSlpEdg* last = m_lines.GetLastLive();
  if (first != nullptr && line->m_pos < first->m_pos) LevelBorders(first, true, false);
  if (last != nullptr && line->m_pos > last->m_pos) LevelBorders(last, false, true);
  return 1;
}

// A sole live line is both first and last and levels both borders; a line between others changes
// neither.
void CZigSlp::OnLineChanged(CSlpEdg* line) {
  LevelBorders(line, line == m_lines.GetFirstLive(), line == m_lines.GetLastLive());
}

// Relies on the first four vertices being the corners: 0 and 2 on the low side, 1 and 3 on the
// high side.
void CZigSlp::LevelBorders(const CSlpEdg* line, bool low, bool high) {
  if (line->m_pEdge == nullptr || m_vertices.GetSize() < 4) return;
  const double h = line->m_pEdge->m_start->z;
  if (low) {
    m_vertices[0]->z = h;
    m_vertices[2]->z = h;
  }
  if (high) {
    m_vertices[1]->z = h;
    m_vertices[3]->z = h;
  }
}

void CZigSlp::UpdateLines() { m_lines.UpdateAll(); }

void CZigSlp::GetLineRange(const CSlpEdg* line, double& lowHeight, double& highHeight, double& lowPos,
                           double& highPos) const {
  lowHeight = 0.0;
  highHeight = kNoLimit;
  m_lines.GetPosRange(line, lowPos, highPos);
}
