#include "core/scene/attach/Attach.h"

#include <GL/gl.h>

#include "core/geometry/primitives/Loop.h"
#include "core/scene/attach/AttachElm.h"
#include "core/scene/attach/AttachHolder.h"
#include "core/scene/mesh/DspObj.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/mesh/StretchMap.h"
#include "core/scene/render/context/RenderContext.h"

namespace {

constexpr int kDrawOutlines = 0;
// The draw mode a moved attachment's outline leaves behind: depth test,
// filled polygons and lighting.
constexpr int kDrawShaded = kDrawDepthTest | kDrawFilled | kDrawLighting;
constexpr GLfloat kSelectedLineWidth = 3.0f;
constexpr GLfloat kLineWidth = 2.0f;
constexpr GLfloat kThinLineWidth = 1.0f;

}  // namespace

void CAttach::Draw(CRC* rc) {
  if (rc == nullptr) return;
  if (m_outline == 0 && !IsAlive()) return;
  if (m_pElm == nullptr || !m_pElm->IsAlive() || m_pElm->IsHidden()) return;
  if ((rc->highlightMode & kHighlightAny) != 0 && !m_links.empty()) {
    DrawHighlighted(rc);
  } else if (IsAlive()) {
    DrawElement(rc);
  }
  if (m_outline != 0 && !m_links.empty()) DrawOutlineOnTop(rc);
}

void CAttach::DrawFirstLinkFrame(CRC* rc) const {
  const CLoop3D& outline = m_links.front()->m_outline;
  if (outline.GetSize() == 0) return;
  // A dead attachment shows the crossed frame of a refused place.
  outline.DrawFrame(rc, IsAlive());
  if (IsNotBeam()) outline.DrawVertices(rc);
}

// The selected outline, or the first drawn, takes the highlight colour; the
// others drawn after it are dimmed, and the markers of the one before show
// again in the highlight colour over them. The placement then becomes the
// context's current element and its carrier is drawn in the highlight: the
// surface it stands and moves on.
void CAttach::DrawHighlighted(CRC* rc) {
  rc->SetDrawMode(kDrawOutlines);
  const bool selected = (rc->highlightMode & kHighlightSelected) != 0;
  glColor4fv(selected || rc->currentElement == nullptr ? rc->highlightColor : rc->dimColor);
  glLineWidth(selected ? kSelectedLineWidth : kLineWidth);
  DrawFirstLinkFrame(rc);
  if (const auto* current = dynamic_cast<const CAttach*>(rc->currentElement);
      current != nullptr && current != this && !current->m_links.empty()) {
    glColor4fv(rc->highlightColor);
    current->m_links.front()->m_outline.DrawVertices(rc);
  }
  glLineWidth(kThinLineWidth);
  rc->currentElement = this;
  if (m_pCarrierDspObj != nullptr) m_pCarrierDspObj->Draw(rc);
}

// A beam is drawn in world coordinates; every other element in its own
// frame under the placement. On a stretched part the element moves with the
// stretch of its placement point for the time of the draw.
void CAttach::DrawElement(CRC* rc) {
  const CVector3D position = m_position;
  const CVector3D origin = m_placement.GetOrigin();
  if (rc->stretchMap != nullptr) {
    CVector3D stretched = position;
    rc->stretchMap->Map(stretched);
    m_position = stretched;
    // The shift keeps the offset of the element's frame from its point.
    m_placement.SetOrigin(origin + (stretched - position));
  }
  const bool placed = IsNotBeam();
  if (placed) {
    m_pElm->SetAttach(this);
    m_placement.PushGL();
  }
  const uint8_t displayState = rc->displayState;
  rc->displayState = m_pElm->GetTreeInfo()->GetDisplay();
  m_pElm->Draw(rc);
  rc->displayState = displayState;
  if (placed) {
    CMatrix3D::PopGL();
    m_pElm->SetAttach(nullptr);
  }
  m_position = position;
  m_placement.SetOrigin(origin);
}

void CAttach::DrawOutlineOnTop(CRC* rc) {
  const int highlight = rc->SetHighlight(kHighlightGray);
  rc->SetDrawMode(kDrawOutlines);
  glColor4fv(rc->highlightColor);
  glLineWidth(kLineWidth);
  DrawFirstLinkFrame(rc);
  glLineWidth(kThinLineWidth);
  rc->SetHighlight(highlight);
  rc->SetDrawMode(kDrawShaded);
}

void CAttach::DrawLinkMesh(CRC* rc, const CTreeElm* panel) const {
  if (rc == nullptr || !IsAlive() || (rc->drawMode & kDrawFilled) == 0) return;
  const CAtcLink* first = GetLink(panel);
  if (first == nullptr) return;
  CAttachHolder* holder = first->GetTargetHolder();
  if (holder != nullptr) {
    rc->SetTexture(holder->GetTexture());
    rc->SetMaterial(holder->GetMaterial());
  }
  for (const auto& link : m_links) {
    if (link->GetTarget() == panel && link->GetMesh() != nullptr) link->GetMesh()->Draw(rc, &m_placement);
  }
}
