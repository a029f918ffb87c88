#include <GL/gl.h>

#include <array>

#include "core/scene/attach/Attach.h"
#include "core/scene/element/ElementType.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/parts/ShapeGrp.h"
#include "core/scene/projection/Projection.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/surface/Material.h"
#include "edit/doc/EditMng.h"
#include "edit/draw/EditAttach.h"
#include "edit/draw/EditGL.h"

namespace {

// The selection kinds of the pick that are not element types.
constexpr int kSelSurface = 1;
constexpr int kSelFaces = 9;
constexpr float kBoxLineWidth = 2.0f;
// Greys of the box lines and of the attach surfaces by role.
const CColor kBoxGrey = CColor::Gray20;
const CColor kMainGrey = CColor::Gray80;
const CColor kExtraGrey = CColor::Gray60;
const CColor kAreaGrey = CColor::Gray40;
// Polygon offsets of a highlighted projection: factors for the selection
// and the hover, and the units of both.
constexpr float kSelectionOffset = -2.0f;
constexpr float kHoverOffset = -4.0f;
constexpr float kOffsetUnits = -1.0f;
// The first draw mode of the part: depth test, filled and lit.
constexpr int kPartDrawMode = kDrawDepthTest | kDrawFilled | kDrawLighting;

void DrawBoxLines(const CBox3D& box) {
  static constexpr int kEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                        {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  for (const auto& edge : kEdges) edt::DrawLine(box.GetCorner(edge[0]), box.GetCorner(edge[1]));
}

// Draws the marker with a material of the grey set on the context.
void DrawInGrey(CRC* rc, CAtcPnl& marker, const CColor& grey) {
  CMaterial material;
  material.m_color = grey;
  CMaterial* previous = rc->currentMaterial;
  rc->SetMaterial(&material);
  marker.Draw(rc);
  rc->currentMaterial = previous;
}

void DrawFace(const CPolygon& polygon, int face) {
  int position = 0;
  for (int f = 0; f < face && f < polygon.m_nFace; ++f) position += polygon.m_corners[static_cast<size_t>(f)];
  if (face < 0 || face >= polygon.m_nFace) return;
  CQuad3D quad;
  std::array<CVector3F, CQuad3D::kCornerCount> normals;
  polygon.GetFace(quad, face, &position, nullptr, normals);
  edt::DrawPolygon(quad.corners, quad.normal);
}

}  // namespace

void CEditMng::Draw(CRC* rc) {
  if (m_parts == nullptr || rc == nullptr) return;
  glMatrixMode(GL_MODELVIEW);
  rc->currentMaterial = nullptr;
  rc->currentTexture = nullptr;
  rc->SetDrawMode(kPartDrawMode);
  const bool textured = rc->texturing != 0 && rc->solid != 0;
  if (textured) {
    m_parts->CreateTextures(rc);
    glEnable(GL_TEXTURE_2D);
  } else {
    glDisable(GL_TEXTURE_2D);
  }
  rc->SetBlendMode(kPassOpaque);
  m_parts->Draw(rc);
  if (rc->SetBlendMode(kPassTransparent) != 0) m_parts->Draw(rc);
  rc->SetBlendMode(kPassNone);
  if (textured) {
    m_parts->DeleteTextures(rc);
    glDisable(GL_TEXTURE_2D);
  }

  const CEditState& s = m_state;
  if (s.m_dspAtc != 0) edt::DrawAttachments(*m_parts, rc);
  if (s.m_dspBox != 0) {
    rc->SetDrawMode(kDrawDepthTest);
    m_attachSurface.DrawAxes(rc);
    const edt::LineWidth width(kBoxLineWidth);
    edt::SetColor(kBoxGrey);
    DrawBoxLines(m_parts->GetBox());
  }
  if (s.m_dspPnl != 0) {
    DrawInGrey(rc, m_attachSurface, kMainGrey);
    for (const std::unique_ptr<CAtcPnl>& extra : m_extraSurfaces) DrawInGrey(rc, *extra, kExtraGrey);
    DrawInGrey(rc, m_attachArea, kAreaGrey);
  }
  if (s.m_dspStcX != 0) m_fixedX.DrawAll(rc);
  if (s.m_dspStcY != 0) m_fixedY.DrawAll(rc);
  if (s.m_dspStcZ != 0) m_fixedZ.DrawAll(rc);
  if (s.m_dspSiz != 0) m_sizeBox.Draw(rc);
  DrawHighlights(rc, true);
  DrawHighlights(rc, false);
}

void CEditMng::DrawHighlights(CRC* rc, bool selection) {
  const CEditState& s = m_state;
  const std::vector<CElement*>& list = selection ? s.m_selList : s.m_hoverList;
  const int kind = selection ? s.m_selKind : s.m_hoverKind;
  const int sub = selection ? s.m_selSub : s.m_hoverSub;
  if (list.empty() || kind == 0) return;
  const int previous = rc->SetHighlight(selection ? kHighlightSelected : kHighlightDimmed);
  for (size_t i = 0; i < list.size(); ++i) {
    CElement* element = list[i];
    if (element == nullptr || !element->IsAlive()) continue;
    switch (kind) {
      case kTypePnlAtc:
      case kTypePrtAtc:
        edt::DrawAttachOutline(*static_cast<CAttach*>(element), rc, sub);
        break;
      case kTypePgn:
        static_cast<CPolygon*>(element)->DrawHighlight(rc, nullptr);
        break;
      case kSelFaces: {
        rc->SetDrawMode(kDrawDepthTest | kDrawFilled | kDrawNoCulling);
        edt::SetColor(rc->highlightColor);
        const int face = selection ? (i < s.m_selPolys.size() ? s.m_selPolys[i] : -1) : sub;
        DrawFace(*static_cast<CPolygon*>(element), face);
        break;
      }
      case kTypeGrp:
        static_cast<CShapeGrp*>(element)->Draw(rc);
        break;
      case kTypeStcBX:
      case kTypeStcBY:
      case kTypeStcBZ:
        static_cast<CStcBox*>(element)->Draw(rc);
        break;
      case kTypeSizAX:
      case kTypeSizAY:
      case kTypeSizAZ:
        static_cast<CSizArw*>(element)->Draw(rc);
        break;
      case kSelSurface:
      case kTypeAtcPnl:
        static_cast<CAtcPnl*>(element)->Draw(rc);
        break;
      case kTypePrj: {
        // The projection shows the handle, edge or outline that the pick
        // named (the one under the pointer, or the one being dragged) in
        // the highlight colour.
        int handle = sub;
        int* const previousHandle = rc->handleState;
        rc->handleState = &handle;
        // Pulled towards the eye so that a projection lying on a face shows over it.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(selection ? kSelectionOffset : kHoverOffset, kOffsetUnits);
        static_cast<CProjection*>(element)->Draw(rc);
        rc->handleState = previousHandle;
        glPolygonOffset(0.0f, 0.0f);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDisable(GL_BLEND);
        break;
      }
      default:
        break;
    }
  }
  rc->SetDrawMode(0);
  rc->SetHighlight(previous);
  glFlush();
}
