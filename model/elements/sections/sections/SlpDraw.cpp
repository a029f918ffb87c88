// Drawing and picking of sections and their edit lines.
#include <GL/gl.h>

#include <algorithm>

#include "core/geometry/primitives/Triangle.h"
#include "core/scene/render/camera/Camera.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/render/pick/PickContext.h"
#include "model/context/ModelContext.h"
#include "model/elements/sections/sections/UneSlp.h"
#include "model/elements/sections/sections/ZigSlp.h"

namespace {

// Draw modes: plain lines; filled without culling; filled, lit, depth-tested without culling.
constexpr int kDrawLines = 0;
constexpr int kDrawMarker = kDrawFilled | kDrawNoCulling;
constexpr int kDrawFaces = kDrawDepthTest | kDrawFilled | kDrawLighting | kDrawNoCulling;
constexpr float kEdgeGrey = 0.6f;
// Faces are drawn this far above the section, over a surface at its height.
constexpr double kFaceLift = 1.0;
constexpr float kFaceAlpha = 0.5f;
// Length of the drag direction in the local frame and on screen.
constexpr double kDragLength = 100.0;

float LineWidth(const CRC* rc) { return (rc->highlightMode & kHighlightSelected) ? 3.0f : 2.0f; }

void SetColor(const CColor& color) { glColor3f(color.r, color.g, color.b); }

// The colour of a section's faces by its role.
CColor FaceColor(int kind) {
  switch (kind) {
    case CModelContext::kSlpGround:
      return {0.5f, 1.0f, 0.5f};
    case CModelContext::kSlpFloor:
      return {1.0f, 0.5f, 0.0f};
    case CModelContext::kSlpCeiling:
      return {0.8f, 0.8f, 0.8f};
    default:
      return CColor::White;
  }
}

// The handle corner that the context shows as selected, or null.
const CVector3D* SelectedCorner(const CRC* rc, const CLoop3D& handle) {
  // The selected part is matched by address, so the corner must be a point of this very loop; an
  // equal point of a copy would not be found.
  for (const CVector3D& corner : handle.points) {
    if (rc->selectedPart == &corner) return &corner;
  }
  return nullptr;
}

// A line pick of the lines in order: the first hit records the line.
int HitLines(CSlp* section, const CSlpEdgAry& lines, CPC* pc) {
  // Dead lines need no check of their own because their HitTest returns 0. Where lines overlap,
  // the one earlier in the list wins.
  for (int i = 0; i < lines.GetSize(); ++i) {
    CSlpEdg* line = lines[i];
    if (line->HitTest(pc) == 0) continue;
    pc->hitElement = section;
    pc->hitType = kTypeSlpEdg;
    pc->hitKind = kTypeSlpEdg;
    pc->hitItem = line;
    return 1;
  }
  return 0;
}

// Draws the lines inside the section's own drawing, without highlight.
void DrawLines(CRC* rc, const CSlpEdgAry& lines) {
  // With a highlight bit set, CSlpEdg::Draw would push the placement again and the line would be
  // turned twice. Clearing the bits selects its plain branch, and the bits returned are put back
  // afterwards.
  const int bits = rc->SetHighlight(rc->highlightMode & ~kHighlightAny);
  for (int i = 0; i < lines.GetSize(); ++i) lines[i]->Draw(rc);
  rc->SetHighlight(bits);
}

}  // namespace

// Draws in the local frame as it stands; a caller whose section is turned must have pushed the
// placement before.
void CSlp::DrawCommon(CRC* rc, bool withHandle) {
  const bool selected = (rc->highlightMode & kHighlightSelected) != 0;
  if (withHandle) {
    rc->SetDrawMode(kDrawLines);
    // The handle's size depends on the view, so it is set anew for every drawing.
    SetHandle(rc->camera);
    glLineWidth(LineWidth(rc));
    const CVector3D* corner = SelectedCorner(rc, m_handle);
    // A selected section with a chosen corner shows its whole handle in the highlight colour.
    // Otherwise the handle is white, and a chosen corner alone is drawn over in that colour below.
    SetColor(selected && corner != nullptr ? rc->highlightColor : CColor::White);
    m_handle.DrawFrame(rc, true);
    m_handle.DrawVertices(rc);
    if (!selected && corner != nullptr) {
      SetColor(rc->highlightColor);
      m_handle.DrawVertices(rc, corner);
    }
  }
  glLineWidth(2.0f);
  glColor3f(kEdgeGrey, kEdgeGrey, kEdgeGrey);
  for (int i = 0; i < m_edges.GetSize(); ++i) m_edges[i]->GetLine().Draw(rc);
  // Any selected part, not just a handle corner, has all the edges drawn again in the highlight
  // colour.
  if (rc->selectedPart != nullptr) {
    glLineWidth(LineWidth(rc));
    SetColor(rc->highlightColor);
    for (int i = 0; i < m_edges.GetSize(); ++i) m_edges[i]->GetLine().Draw(rc);
  }
  glLineWidth(1.0f);
  // The line width is already back at 1 here, so leaving early does not pass a wide line on to
  // later drawing.
  if (!selected || rc->SetBlendMode(kPassOpaque) == 0) return;
  const CColor color = FaceColor(m_subKind);
  const GLfloat diffuse[] = {color.r, color.g, color.b, kFaceAlpha};
  rc->SetBlendMode(kPassTransparent);
  rc->SetDrawMode(kDrawFaces);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
  for (const CQuad3D& quad : GetQuads()) {
    // The lift goes to a copy, so the mesh keeps its heights: a face at 2400 is drawn at 2401.
    CQuad3D lifted = quad;
    for (CVector3D& corner : lifted.corners) corner.z += kFaceLift;
    lifted.CalcNormal();
    lifted.Draw(rc);
  }
  rc->SetBlendMode(kPassNone);
}

void CSlp::Draw(CRC* rc) {
  if (IsAlive()) DrawCommon(rc, false);
}

// The handle and the lines come first because they lie on the surface: a hit there ends the test,
// and PickFace cannot replace the recorded part by a face.
int CSlp::HitTest(CPC* pc) { return IsAlive() && (HitHandleOrLines(pc) || PickFace(pc)) ? 1 : 0; }

void CZigSlp::Draw(CRC* rc) {
  if (!IsAlive()) return;
  // One push covers the handle, the edges and the lines, which are all stored in the local frame.
  // The check for a dead section comes before it, so that push and pop stay paired.
  m_placement.PushGL();
  DrawCommon(rc, true);
  DrawLines(rc, m_lines);
  CMatrix3D::PopGL();
}

void CZigSlp::DrawEditLines(CRC* rc) {
  if (!IsAlive()) return;
  // Called outside Draw, so the placement has to be pushed here; DrawLines does not do it.
  m_placement.PushGL();
  DrawLines(rc, m_lines);
  CMatrix3D::PopGL();
}

int CZigSlp::HitHandleOrLines(CPC* pc) { return IsAlive() && (HitHandle(pc) || HitLines(this, m_lines, pc)) ? 1 : 0; }

void CUneSlp::Draw(CRC* rc) {
  if (!IsAlive()) return;
  m_placement.PushGL();
  DrawCommon(rc, true);
  DrawLines(rc, m_xLines);
  DrawLines(rc, m_yLines);
  CMatrix3D::PopGL();
}

void CUneSlp::DrawEditLines(CRC* rc) {
  if (!IsAlive()) return;
  m_placement.PushGL();
  DrawLines(rc, m_xLines);
  DrawLines(rc, m_yLines);
  CMatrix3D::PopGL();
}

// The handle goes before the lines, and lines at constant x before those at constant y, so at a
// frame corner where both are hit the first kind is picked.
int CUneSlp::HitHandleOrLines(CPC* pc) {
  return IsAlive() && (HitHandle(pc) || HitLines(this, m_xLines, pc) || HitLines(this, m_yLines, pc)) ? 1 : 0;
}

void CSlpEdg::Draw(CRC* rc) {
  if (!IsAlive() || m_pOwner == nullptr || !m_pOwner->IsAlive()) return;
  // Kept in a variable because the pop at the end must follow the same decision as the push.
  const bool highlighted = (rc->highlightMode & kHighlightAny) != 0;
  if (highlighted) {
    // Outside the section's own drawing: the placement is not pushed yet.
    m_pOwner->m_placement.PushGL();
    SetColor(rc->highlightColor);
    glLineWidth(LineWidth(rc));
  } else {
    SetColor(CColor::White);
    glLineWidth(2.0f);
  }
  rc->SetDrawMode(kDrawMarker);
  DrawShape(rc);
  if (highlighted) CMatrix3D::PopGL();
  glLineWidth(1.0f);
}

void CSlpEdg::DrawShape(CRC* rc) {
  if (!IsAlive() || m_pOwner == nullptr || !m_pOwner->IsAlive()) return;
  glPushMatrix();
  // The segment and the arrows are plan figures without a height of their own, so the matrix lifts
  // them.
  glTranslated(0.0, 0.0, m_height);
  // The segment runs between the arrow heads' bases at their screen size.
  const CLine2D shortened(m_line.start - m_startArrow.GetTipOffset(rc), m_line.end - m_endArrow.GetTipOffset(rc));
  shortened.Draw(rc);
  m_startArrow.Draw(rc, true);
  m_endArrow.Draw(rc, true);
  glPopMatrix();
}

int CSlpEdg::HitTest(CPC* pc) {
  if (!IsAlive() || m_pOwner == nullptr) return 0;
  CMatrix3D lift;
  lift.Translate(0.0, 0.0, m_height);
  // The pick uses the same lift and placement as the drawing, but builds them itself, since it
  // does not depend on the matrix stack.
  const CMatrix3D toWorld = lift * m_pOwner->m_placement;
  if (CTriangle3D(m_startArrow, toWorld).HitTest(pc, true)) return kTypeSlpEdg;
  if (CTriangle3D(m_endArrow, toWorld).HitTest(pc, true)) return kTypeSlpEdg;
  if (CLine3D(m_line, toWorld).HitTest(pc)) return kTypeSlpEdg;
  return 0;
}

CVector2D CSlpEdg::GetDragDir(CPC* pc, int across) const {
  if (m_pOwner == nullptr || !m_pOwner->IsAlive() || pc->camera == nullptr) return {};
  // Across a line at constant x means along local x, across one at constant y along local y;
  // without across the direction is vertical.
  CVector3D dir = across ? (IsX() ? CVector3D(1.0, 0.0, 0.0) : CVector3D(0.0, 1.0, 0.0)) : CVector3D(0.0, 0.0, 1.0);
  dir.Rotate(m_pOwner->m_placement);
  dir.Normalize(kDragLength);
  // The direction is projected as the difference of two screen points starting at the hit point,
  // so that perspective is right where the user took hold. Points (400, 300) and (400, 260) give
  // (0, -40), stretched to (0, -100). The hit point must have been recorded before.
  const CVector3D a = pc->camera->WorldToScreen(pc->hitPoint);
  const CVector3D b = pc->camera->WorldToScreen(pc->hitPoint + dir);
  CVector2D screen(b.x - a.x, b.y - a.y);
  screen.Normalize(kDragLength);
  return screen;
}
