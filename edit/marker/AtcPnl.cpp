/*
 * Computes, draws and picks the rectangle on which a part meets its carrier. Update derives the
 * rectangle and margins from the part's box, BuildSection fits the panel and cuts the section in
 * the rectangle's plane, and Enlarge widens the rectangle and builds the frame around the panel.
 * They depend on each other in that order, because the frame needs both the margins and the panel.
 * Markers also read one another through the document: a main surface on a wall starts from the
 * attach area, and the far side of a through-wall part from the main surface.
 */
#include "edit/marker/AtcPnl.h"

#include <GL/gl.h>

#include <array>
#include <cmath>
#include <utility>

#include "core/scene/mesh/PgnMesh.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/render/pick/PickContext.h"
#include "edit/draw/EditGL.h"
#include "edit/marker/MarkerPass.h"
#include "edit/section/PrtSec.h"

namespace {

// The enlarged rectangle measures this many times the part's largest extent.
constexpr double kEnlargement = 1.5;
// The section outlines are drawn this far in front of the rectangle.
constexpr double kSectionLift = 1.0;
// The axis tripod's arms are this share of the rectangle's first edge.
constexpr double kAxisShare = 0.1;
constexpr float kAxisLineWidth = 2.0f;
constexpr float kCentrePointSize = 4.0f;
// Panel modes of the part: the section's rectangle, a fixed panel, or the
// whole surface.
constexpr uint8_t kPanelSection = 0;
constexpr uint8_t kPanelFixed = 1;
constexpr uint8_t kPanelWhole = 2;

// These modes turn on two things: the frame mesh in Enlarge and the collecting of section outlines
// in BuildSection.
bool IsFrameMode(uint8_t holeMode) { return holeMode == 2 || holeMode == 3; }

bool IsEmbedded(const CParts& part) {
  return part.m_fixing == CParts::kFixEmbedded || part.m_fixing == CParts::kFixThroughWall;
}

// The box edge through which a wall part is embedded, by the side facing the wall.
CVector3D WallEdge(const std::array<CVector3D, 8>& c, uint8_t wallSide) {
  // The edge is a difference of two box corners, so its length is the part's extent across the
  // wall, which the callers store as the embedding depth.
  switch (wallSide) {
    case CParts::kWallSideBack:
      return c[3] - c[1];
    case CParts::kWallSideFront:
      return c[0] - c[2];
    case CParts::kWallSideRight:
      return c[1] - c[0];
    default:
      return c[2] - c[3];
  }
}

std::array<CVector3D, 8> BoxCorners(const CBox3D& box) {
  std::array<CVector3D, 8> c;
  for (int i = 0; i < 8; ++i) c[static_cast<size_t>(i)] = box.GetCorner(i);
  return c;
}

CQuad3D Shifted(const CQuad3D& quad, const CVector3D& by) {
  CQuad3D moved;
  moved.Set(quad.corners[0] + by, quad.corners[1] + by, quad.corners[2] + by, quad.corners[3] + by);
  return moved;
}

CVector3D Scaled(const CVector3D& v, double length) {
  CVector3D u = v;
  u.Normalize(length);
  return u;
}

// A polygon of four-cornered faces, for the frame around an embedded part.
std::unique_ptr<CPolygon> MakeQuads(const std::vector<std::array<CVector3D, 4>>& quads, const CVector3D& normal) {
  auto polygon = std::make_unique<CPolygon>();
  const auto count = static_cast<int>(quads.size());
  polygon->AllocVertex(count * 4, CPolygon::kPositions);
  polygon->AllocIndex(count * 4);
  polygon->AllocFace(count);
  // Each face owns four vertices and shares none, so face q uses the indices q * 4 to q * 4 + 3.
  // There is one normal per face, not per corner.
  for (size_t q = 0; q < quads.size(); ++q) {
    polygon->m_corners[q] = 4;
    for (size_t c = 0; c < 4; ++c) {
      polygon->m_positions[q * 4 + c] = CVector3F(quads[q][c]);
      polygon->m_indices[q * 4 + c] = static_cast<int32_t>(q * 4 + c);
    }
  }
  polygon->m_normals.assign(quads.size(), CVector3F(normal));
  return polygon;
}

}  // namespace

CAtcPnl::CAtcPnl(edt::IMarkerDoc* doc) : m_pDoc(doc) {
  m_category = kCategoryAtcPnl;
  m_type = kTypeAtcPnl;
  SetAlive(true);
}

CAtcPnl::~CAtcPnl() = default;

// Only the number is stored. The frame and the section are built from the moved rectangle, so
// BuildSection and Enlarge must run again before they follow a new offset.
int CAtcPnl::SetOffset(double offset) {
  if (offset == m_offset) return 0;
  m_offset = offset;
  return 1;
}

CQuad3D CAtcPnl::GetCorners() const { return Shifted(m_quad, m_quad.normal * m_offset); }

CQuad3D CAtcPnl::GetDrawnCorners() const { return Shifted(m_enlarged, m_quad.normal * m_offset); }

void CAtcPnl::SetMargins(double size, uint8_t flip) {
  const CVector3D a = m_quad.corners[1] - m_quad.corners[0];
  const CVector3D b = m_quad.corners[3] - m_quad.corners[0];
  // Each margin is half of what the edge lacks to 1.5 times the size. With size 100 and an edge of
  // 40 it is (150 - 40) / 2 = 55, so the edge grows to 150 when both ends are enlarged.
  m_marginA = Scaled(a, (kEnlargement * size - a.Length()) / 2);
  m_marginB = Scaled(b, (kEnlargement * size - b.Length()) / 2);
  m_flip = flip;
}

void CAtcPnl::Enlarge() {
  // Work starts from the unenlarged corners each time, so repeated calls do not add up. A corner
  // between two enlarged sides is moved by both margins.
  std::array<CVector3D, 4> c = m_quad.corners;
  if ((m_sideFlags & kSideFar) == 0) {
    c[2] += m_marginB;
    c[3] += m_marginB;
  }
  if ((m_sideFlags & kSideNear) == 0) {
    c[0] -= m_marginB;
    c[1] -= m_marginB;
  }
  if ((m_sideFlags & kSideRight) == 0) {
    c[1] += m_marginA;
    c[2] += m_marginA;
  }
  if ((m_sideFlags & kSideLeft) == 0) {
    c[0] -= m_marginA;
    c[3] -= m_marginA;
  }
  m_enlarged.corners = c;
  m_enlarged.normal = m_quad.normal;
  m_enlarged.CalcNormal();
  m_holeShape.reset();
  // Without a frame mesh DrawBase fills the whole rectangle instead.
  if (!IsFrameMode(m_holeMode) || !m_panel.IsValid(kTolerance)) return;
  // The frame between the drawn rectangle and the panel, one face per side;
  // a side that is not enlarged leaves no face, so the frame opens there.
  const CQuad3D outer = GetDrawnCorners();
  std::vector<std::array<CVector3D, 4>> faces;
  for (size_t i = 0; i < 4; ++i) {
    const size_t j = (i + 1) % 4;
    const std::array<CVector3D, 4> face{outer.corners[i], outer.corners[j], m_panel.corners[j], m_panel.corners[i]};
    const bool flat = face[0].IsEqual(face[3]) && face[1].IsEqual(face[2]);
    if (!flat) faces.push_back(face);
  }
  if (!faces.empty()) m_holeShape = MakeQuads(faces, outer.normal);
}

void CAtcPnl::BuildSection(CPrtSec* section) {
  m_sections.clear();
  CParts* part = m_pDoc != nullptr ? m_pDoc->GetParts() : nullptr;
  if (part == nullptr || section == nullptr) return;
  // Without a frame mode no outlines are collected, and Draw then shows the panel's red outline
  // instead.
  std::vector<std::unique_ptr<CLoop3D>>* outlines = IsFrameMode(m_holeMode) ? &m_sections : nullptr;
  const CQuad3D g = GetCorners();
  switch (part->m_sizeBoxMode) {
    case kPanelSection:
      m_panel = g;
      section->SectionRect(m_panel, outlines);
      break;
    case kPanelFixed: {
      if (!m_panel.IsValid(kTolerance)) m_panel = g;
      // The distance from the panel to the rectangle's plane, measured along the normal. A panel
      // 30 below the plane gets d = 30 and is moved up into it, keeping its size and its place
      // across the plane.
      const double d = (g.corners[0] - m_panel.corners[0]).Dot(g.normal);
      m_panel = Shifted(m_panel, g.normal * d);
      // The section works on a copy, so the fixed panel cannot be altered by the call.
      CQuad3D plane = g;
      section->SectionRect(plane, outlines);
      break;
    }
    // Reached for kPanelWhole and for any other value: the panel is the whole rectangle, whatever
    // the section gives.
    default: {
      CQuad3D plane = g;
      section->SectionRect(plane, outlines);
      m_panel = g;
      break;
    }
  }
  // Replaces the centre that Update took from the rectangle, so the axes sit on the panel once the
  // section is built.
  m_center = m_panel.GetCenter();
  m_sectionFill.reset();
  // A part whose hole follows its shape shows the panel with the section cut out.
  if ((part->m_placeFlags & CParts::kPlacePolygonHole) == 0 || m_sections.empty() || !m_panel.IsValid(kTolerance)) {
    return;
  }
  CLoop3DAry loops;
  CLoop3D outline;
  outline.points.assign(m_panel.corners.begin(), m_panel.corners.end());
  outline.CalcNormal();
  // The panel's outline goes in first, followed by the section loops that are cut out of it.
  loops.Add(outline);
  for (const std::unique_ptr<CLoop3D>& section : m_sections) loops.Add(*section);
  m_sectionFill = CreateRegionMesh(&loops);
}

void CAtcPnl::Update() {
  CParts* part = m_pDoc != nullptr ? m_pDoc->GetParts() : nullptr;
  // Without a part or a valid box the last rectangle is kept.
  if (part == nullptr || !part->GetBox().IsValid()) return;
  // The roles build on each other, so the attach area must be updated before a main surface on a
  // wall, and the main surface before the extras.
  if (m_kind == kMainSurface) UpdateMain();
  if (m_kind == kAttachArea) UpdateArea();
  if (m_kind == kExtraSurface) UpdateExtra();
  m_center = m_quad.GetCenter();
}

void CAtcPnl::UpdateArea() {
  CParts& part = *m_pDoc->GetParts();
  const CBox3D box = part.GetBox();
  const std::array<CVector3D, 8> c = BoxCorners(box);
  // One row of box corners per wall side, with the matching winding flag in kFlips.
  static constexpr int kCorners[4][4] = {{2, 3, 7, 6}, {1, 0, 4, 5}, {3, 1, 5, 7}, {0, 2, 6, 4}};
  static constexpr uint8_t kFlips[4] = {1, 0, 0, 1};
  // The mask keeps the table index within 0 to 3.
  const int side = part.m_wallSide & 3;
  const int* k = kCorners[side];
  m_quad.Set(c[static_cast<size_t>(k[0])], c[static_cast<size_t>(k[1])], c[static_cast<size_t>(k[2])],
             c[static_cast<size_t>(k[3])]);
  SetMargins(box.GetMaxSize(), kFlips[side]);
}

void CAtcPnl::UpdateMain() {
  CParts& part = *m_pDoc->GetParts();
  const CBox3D box = part.GetBox();
  const std::array<CVector3D, 8> c = BoxCorners(box);
  const bool embedded = IsEmbedded(part);
  CVector3D e;
  uint8_t flip = 0;
  if (part.m_carrierKind == CParts::kCarrierFloor) {
    // Subtracting e takes corner 0 to corner 4, the opposite face of the box, so an embedded part
    // meets the floor there. If it is not embedded, e keeps its default value and the rectangle
    // stays on the face at corner 0.
    if (embedded) e = c[0] - c[4];
    m_quad.Set(c[0] - e, c[1] - e, c[3] - e, c[2] - e);
    part.m_direction = CVector3D(0, 0, 1);
  } else if (part.m_carrierKind == CParts::kCarrierCeiling) {
    if (embedded) e = c[4] - c[0];
    m_quad.Set(c[5] - e, c[4] - e, c[6] - e, c[7] - e);
    flip = 1;
    part.m_direction = CVector3D(0, 0, -1);
  } else {
    if (embedded) e = WallEdge(c, part.m_wallSide);
    const CAtcPnl& area = m_pDoc->AttachArea();
    // The wall rectangle is the attach area's, moved against the embedding edge, and its winding
    // flag is the opposite of the area's.
    m_quad = Shifted(area.m_quad, -e);
    flip = area.m_flip != 0 ? 0 : 1;
    part.m_direction = m_quad.normal;
  }
  SetMargins(box.GetMaxSize(), flip);
  m_center = m_quad.GetCenter();
  // A private copy leaves the part's reference point alone, though the direction above is written
  // in either case.
  if (!m_pDoc->IsPrivateCopy()) part.m_reference = m_center;
  m_depth = e.Length();
}

void CAtcPnl::UpdateExtra() {
  CParts& part = *m_pDoc->GetParts();
  const CBox3D box = part.GetBox();
  const std::array<CVector3D, 8> c = BoxCorners(box);
  // The extras take, in order, the bottom, the top and the far side of a
  // part set through the wall.
  std::vector<std::pair<CQuad3D, uint8_t>> faces;
  if ((part.m_contact & CParts::kContactFloor) != 0) faces.emplace_back(CQuad3D(c[0], c[1], c[3], c[2]), 0);
  if ((part.m_contact & CParts::kContactCeiling) != 0) faces.emplace_back(CQuad3D(c[5], c[4], c[6], c[7]), 1);
  double depth = 0.0;
  if (part.m_fixing == CParts::kFixThroughWall) {
    const CAtcPnl& main = m_pDoc->MainSurface();
    const CVector3D edge = WallEdge(c, part.m_wallSide);
    const std::array<CVector3D, 4>& m = main.m_quad.corners;
    // For a part in a wall the main rectangle was moved by minus this edge, so adding it returns
    // to the attach area's plane. Taking the corners as 0, 3, 2, 1 reverses the winding, and the
    // flag is inverted with it.
    faces.emplace_back(CQuad3D(m[0] + edge, m[3] + edge, m[2] + edge, m[1] + edge), main.m_flip != 0 ? 0 : 1);
    depth = edge.Length();
  }
  // The position among the extras picks the face. With ceiling contact and a through-wall part but
  // no floor contact, extra 0 gets the top and extra 1 the far side. An extra with no face left
  // keeps its old rectangle.
  const int index = m_pDoc->IndexOfExtra(this);
  if (index < 0 || index >= static_cast<int>(faces.size())) return;
  m_quad = faces[static_cast<size_t>(index)].first;
  // The far side is added last, so the last index belongs to it, and it alone takes the depth.
  if (part.m_fixing == CParts::kFixThroughWall && index == static_cast<int>(faces.size()) - 1) m_depth = depth;
  SetMargins(box.GetMaxSize(), faces[static_cast<size_t>(index)].second);
}

void CAtcPnl::DrawBase(CRC* rc) {
  const CQuad3D corners = GetDrawnCorners();
  // Highlight passes draw just an outline in the highlight colour, wider or narrower for selection
  // and hover, and skip the fill.
  if (edt::IsHighlightPass(rc)) {
    rc->SetDrawMode(kDrawNoCulling);
    edt::SetColor(rc->highlightColor);
    const edt::LineWidth width(edt::IsSelectionPass(rc) ? edt::kSelectionLineWidth : edt::kHoverLineWidth);
    edt::DrawLineLoop(corners.corners);
    return;
  }
  if (m_kind == kAttachArea) {
    rc->SetDrawMode(kDrawNoCulling);
    edt::SetColor(CColor::White);
    const edt::LineWidth width(edt::kSelectionLineWidth);
    edt::DrawLineLoop(corners.corners);
    return;
  }
  rc->SetDrawMode(kDrawDepthTest | kDrawFilled | kDrawLighting | kDrawNoCulling);
  edt::SetColor(CColor::Gray90);
  if (m_holeShape == nullptr) {
    const std::array<CVector3D, 4>& c = corners.corners;
    if (m_flip != 0) {
      // Swapping the corners in pairs reverses the winding, and the negated normal keeps the
      // lighting in step with it.
      const std::array<CVector3D, 4> reversed{c[1], c[0], c[3], c[2]};
      edt::DrawPolygon(reversed, -corners.normal);
    } else {
      edt::DrawPolygon(c, corners.normal);
    }
  } else if (rc->solid != 0) {
    m_holeShape->Draw(rc, nullptr);
  }
}

void CAtcPnl::Draw(CRC* rc) {
  DrawBase(rc);
  // Sections and panel are left out of highlight passes, so only the rectangle's outline lights
  // up.
  if (edt::IsHighlightPass(rc)) return;
  rc->SetDrawMode(kDrawDepthTest | kDrawNoCulling);
  const edt::LineWidth width(edt::kSelectionLineWidth);
  // The lines lie in the plane of the filled rectangle and are depth tested, so without this lift
  // the two would compete for the same depth.
  const CVector3D lift = Scaled(m_quad.normal, kSectionLift);
  glPushMatrix();
  glTranslated(lift.x, lift.y, lift.z);
  if (!m_sections.empty()) {
    edt::SetColor(CColor::Blue);
    for (const std::unique_ptr<CLoop3D>& outline : m_sections) edt::DrawLineLoop(outline->points);
    if (m_sectionFill != nullptr && rc->solid != 0) {
      rc->SetDrawMode(kDrawDepthTest | kDrawFilled | kDrawLighting | kDrawNoCulling);
      m_sectionFill->Draw(rc, nullptr);
    }
  } else {
    edt::SetColor(CColor::Red);
    edt::DrawLineLoop(m_panel.corners);
  }
  glPopMatrix();
}

int CAtcPnl::HitTest(CPC* pc) {
  const CQuad3D corners = GetDrawnCorners();
  // The flags belong to the caller's pick context. They are changed for the two tries below and
  // put back before either return.
  const uint8_t saved = pc->faceFlags;
  pc->faceFlags = CPC::kFrontFaces | CPC::kBackFaces;
  int hit = corners.HitTest(pc);
  // The face is tried first from both sides, and the edges only if that misses.
  if (hit == 0) {
    pc->faceFlags = CPC::kEdgesFirst;
    hit = corners.HitTest(pc);
  }
  pc->faceFlags = saved;
  if (hit == 0) return 0;
  pc->hitElement = this;
  pc->hitType = m_type;
  pc->hitKind = 0;
  edt::SetDragFactor(pc, pc->hitPoint, m_quad.normal);
  return 1;
}

void CAtcPnl::DrawAxes(CRC* rc) {
  // With no depth test flag set, the axes are not hidden behind the part.
  rc->SetDrawMode(0);
  const edt::LineWidth width(kAxisLineWidth);
  // Of the drawn rectangle, enlarged around the part, so that the axes of a
  // narrow part still show.
  const double length = kAxisShare * (m_enlarged.corners[1] - m_enlarged.corners[0]).Length();
  const CVector3D axes[] = {{length, 0, 0}, {0, length, 0}, {0, 0, length}};
  for (int axis = 0; axis < 3; ++axis) {
    edt::SetColor(edt::AxisColor(axis));
    edt::DrawLine(m_center, m_center + axes[axis]);
  }
  edt::SetColor(CColor::White);
  glPointSize(kCentrePointSize);
  glBegin(GL_POINTS);
  glVertex3d(m_center.x, m_center.y, m_center.z);
  glEnd();
  glPointSize(1.0f);
}
